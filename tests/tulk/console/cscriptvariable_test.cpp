/*
 * Tests script variables: CScriptVariableRef binds a name to a caller's field and converts
 * assigned text into it, and CScriptStringVariable keeps text as it is. FromString writes the
 * value and ToString shows it.
 */
#include "tulk/console/cscriptvariable.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
// One assignment through a bound variable: the text assigned, the field afterwards and the
// text the variable shows then (what the console prints as the statement's result).
template <class T> struct AssignCase
{
    T before;
    const char* text;
    T after;
    const char* shown;
};

// Each case makes its own field and variable, so no case sees another's result.
template <class T> void RunAssignments(const std::vector<AssignCase<T>>& cases)
{
    for (const AssignCase<T>& c : cases)
    {
        T field = c.before;
        CScriptVariableRef<T> variable("gameplay_value", &field);
        variable.FromString(c.text);
        EXPECT_EQ(field, c.after) << '"' << c.text << '"';
        EXPECT_EQ(variable.ToString(), c.shown) << '"' << c.text << '"';
    }
}

TEST(ScriptVariable, BoundIntReadsTheLeadingNumber)
{
    // Fractions are truncated ("3.9" gives 3), and text with no leading number leaves the field
    // unchanged.
    RunAssignments<int>({
        {5, "12abc", 12, "12"},
        {5, " -3", -3, "-3"},
        {5, "abc", 5, "5"},
        {5, "", 5, "5"},
        {5, "-", 5, "5"},
        {5, "3.9", 3, "3"},
    });
}

TEST(ScriptVariable, BoundBoolReadsOnlyZeroAndOne)
{
    // "7" and "true" leave the field as it was; only "0" and "1" change it here.
    RunAssignments<bool>({
        {false, "1", true, "1"},
        {true, "0", false, "0"},
        {false, "7", false, "0"},
        {true, "true", true, "1"},
    });
}

TEST(ScriptVariable, BoundFloatAndUnsigned)
{
    // Floats accept an exponent ("1e2" gives 100), and a lone dot leaves the field alone.
    RunAssignments<float>({
        {1.0f, "0.5", 0.5f, "0.5"},
        {1.0f, "1e2", 100.0f, "100"},
        {1.0f, ".", 1.0f, "1"},
    });
    // 4000000000 is beyond the int range but fits the unsigned field.
    RunAssignments<unsigned>({
        {1u, "4000000000", 4000000000u, "4000000000"},
        {1u, "x", 1u, "1"},
    });
}

TEST(ScriptVariable, StringVariableKeepsTheWholeText)
{
    CScriptStringVariable variable("Greeting");
    EXPECT_EQ(variable.ToString(), "");
    variable.FromString("  two words ");
    EXPECT_EQ(variable.ToString(), "  two words ");
    EXPECT_EQ(variable.GetName(), "Greeting");
    EXPECT_FALSE(variable.IsReadOnly());
}

TEST(ScriptVariable, BoundVariableDescribesItself)
{
    int field = 0;
    CScriptVariableRef<int> variable("debug_Count", &field);
    EXPECT_EQ(variable.GetName(), "debug_Count");
    // The type name is whatever typeid gives, so the test compares it with the same call, not with
    // fixed text.
    EXPECT_EQ(variable.GetTypeName(), typeid(int).name());
    EXPECT_FALSE(variable.IsReadOnly());
}
} // namespace
} // namespace tulk
