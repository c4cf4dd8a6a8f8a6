/*
 * Tests script values: numbers written with six significant digits, text read as the number it
 * begins with, kind queries, and the argument-list helpers. A number value and a string given the
 * same number must print alike.
 */
#include "tulk/console/cscriptvalue.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
// 1234567 needs seven digits, so it switches to exponent form, 1.23457e+06.
TEST(ScriptValue, NumbersPrintWithSixSignificantDigits)
{
    const struct
    {
        double number;
        const char* text;
    } cases[] = {
        {1.0, "1"}, {0.5, "0.5"}, {2.25, "2.25"}, {0.1, "0.1"}, {-3.0, "-3"}, {1234567.0, "1.23457e+06"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CScriptNumber(c.number).GetString(), c.text);
        CScriptString text;
        text.SetNumber(c.number);
        EXPECT_EQ(text.GetString(), c.text);
    }
}

TEST(ScriptValue, TextsReadTheNumberTheyBeginWith)
{
    const struct
    {
        const char* text;
        double number;
    } cases[] = {
        {"42", 42.0}, {"4x", 4.0}, {"  7", 7.0}, {"1.5.2", 1.5}, {"3-4", 3.0}, {"-2.5", -2.5},
        {"+8", 8.0},  {"", 0.0},   {"-", 0.0},   {".", 0.0},     {"+", 0.0},   {"word", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScriptString(c.text).GetNumber(), c.number) << '"' << c.text << '"';
}

TEST(ScriptValue, KindsAndConversions)
{
    const CScriptValue none;
    const CScriptString text("abc");
    const CScriptNumber number(3.0);
    const struct
    {
        const CScriptValue* value;
        ScriptValueKind kind;
    } cases[] = {
        {&none, ScriptValueKind::None}, {&text, ScriptValueKind::String}, {&number, ScriptValueKind::Number}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value->GetKind(), c.kind);
        for (const ScriptValueKind other :
             {ScriptValueKind::None, ScriptValueKind::String, ScriptValueKind::Number})
            EXPECT_EQ(c.value->IsKind(other), other == c.kind);
    }
    EXPECT_EQ(none.GetString(), "");
    EXPECT_EQ(none.GetNumber(), 0.0);
}

TEST(ScriptValue, NumberKeepsItsValueWhenTextIsNotANumber)
{
    CScriptNumber number(5.0);
    // Text with no leading number leaves the old value; "12abc" takes its leading 12.
    number.SetString("x");
    EXPECT_EQ(number.GetNumber(), 5.0);
    number.SetString("-");
    EXPECT_EQ(number.GetNumber(), 5.0);
    number.SetString("12abc");
    EXPECT_EQ(number.GetNumber(), 12.0);
}

TEST(ScriptValue, ArgumentOperations)
{
    CScriptArgumentList list;
    list.push_back(std::make_unique<CScriptNumber>(0.1));
    AddStringArgument(list, "42");
    AddStringArgument(list, "tail");
    ASSERT_EQ(list.size(), 3u);

    EXPECT_TRUE(IsArgumentOfKind(list, 0, ScriptValueKind::Number));
    EXPECT_TRUE(IsArgumentOfKind(list, 1, ScriptValueKind::String));
    EXPECT_EQ(GetArgumentString(list, 0), "0.1");
    // A string argument is read as a number on request, so "42" gives 42.
    EXPECT_EQ(GetArgumentNumber(list, 1), 42.0);

    RemoveFirstArgument(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(GetArgumentString(list, 0), "42");
    EXPECT_EQ(GetArgumentString(list, 1), "tail");

    DeleteAllPointers(list);
    EXPECT_TRUE(list.empty());
    RemoveFirstArgument(list); // an empty list stays empty
    EXPECT_TRUE(list.empty());
}
} // namespace
} // namespace tulk
