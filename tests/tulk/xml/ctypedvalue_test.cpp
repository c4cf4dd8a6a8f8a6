/*
 * Tests for CTypedValue, a value that holds text, a signed or unsigned integer, a bool, a float or
 * a colour, and for CScriptConstRef, which shows a constant through the same text form. The checks
 * cover the text each held type prints, that the number and bool getters read that text rather
 * than the held type, and that colours come only from colour values. Copies, moves and assignments
 * must each keep their own characters, whether a text is stored inline or on the heap.
 */
#include "tulk/xml/ctypedvalue.h"

#include "tulk/xml/cscriptconstref.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tulk
{
namespace
{
TEST(TypedValue, TextForms)
{
    // Floats print with six significant digits and no trailing zeros, as printf's %g does: 1/3
    // gives 0.333333, 100 gives 100 and 1234567 gives 1.23457e+06. Colour and empty values give an
    // empty text.
    const struct
    {
        CTypedValue value;
        const char* text;
    } cases[] = {
        {CTypedValue("word"), "word"},
        {CTypedValue(std::string(" keeps blanks ")), " keeps blanks "},
        {CTypedValue(42), "42"},
        {CTypedValue(-7), "-7"},
        {CTypedValue(4000000000u), "4000000000"},
        {CTypedValue(true), "1"},
        {CTypedValue(false), "0"},
        {CTypedValue(0.5f), "0.5"},
        {CTypedValue(100.0f), "100"},
        {CTypedValue(0.1f), "0.1"},
        {CTypedValue(1.0f / 3.0f), "0.333333"},
        {CTypedValue(1234567.0f), "1.23457e+06"},
        {CTypedValue(CColor(1, 2, 3, 4)), ""},
        {CTypedValue(), ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value.GetString(), c.text);
        // Both getters are checked on every case, so they must agree for every held type, not only
        // for text.
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST(TypedValue, ConversionsGoThroughTheTextForm)
{
    // Each getter reads the leading number of the text form and stops at the first character that
    // does not fit, so "12abc" gives 12 and "3.9" gives 3 as an integer. Texts with no digits give
    // zero. GetBool is true only where the number read is exactly 1: 42 and "12abc" both give
    // false.
    const struct
    {
        const char* name;
        CTypedValue value;
        int asInt;
        unsigned asUnsigned;
        bool asBool;
        float asFloat;
    } cases[] = {
        {"int held", CTypedValue(42), 42, 42u, false, 42.0f},
        {"text 1", CTypedValue("1"), 1, 1u, true, 1.0f},
        {"text 0", CTypedValue("0"), 0, 0u, false, 0.0f},
        {"trailing junk", CTypedValue("12abc"), 12, 12u, false, 12.0f},
        {"leading blank", CTypedValue(" 7"), 7, 7u, false, 7.0f},
        {"decimal text", CTypedValue("3.9"), 3, 3u, false, 3.9f},
        {"float held", CTypedValue(2.5f), 2, 2u, false, 2.5f},
        {"bool held", CTypedValue(true), 1, 1u, true, 1.0f},
        {"empty text", CTypedValue(""), 0, 0u, false, 0.0f},
        {"minus alone", CTypedValue("-"), 0, 0u, false, 0.0f},
        {"point alone", CTypedValue("."), 0, 0u, false, 0.0f},
        {"word", CTypedValue("true"), 0, 0u, false, 0.0f},
        {"colour", CTypedValue(CColor(9, 9, 9, 9)), 0, 0u, false, 0.0f},
        {"empty value", CTypedValue(), 0, 0u, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value.GetInt(), c.asInt) << c.name;
        EXPECT_EQ(c.value.GetUnsigned(), c.asUnsigned) << c.name;
        EXPECT_EQ(c.value.GetBool(), c.asBool) << c.name;
        EXPECT_EQ(c.value.GetFloat(), c.asFloat) << c.name;
    }
}

TEST(TypedValue, ColoursOnlyFromColourValues)
{
    // Any other held type falls back to the same fixed colour instead of parsing its text, even
    // "255".
    EXPECT_EQ(CTypedValue(CColor(10, 20, 30, 40)).GetColor(), CColor(10, 20, 30, 40));
    for (const CTypedValue& other : {CTypedValue("255"), CTypedValue(-1), CTypedValue()})
        EXPECT_EQ(other.GetColor(), CColor(0, 0, 0, 255));
}

TEST(TypedValue, HeldTypeIsTheConstructedOne)
{
    // A character pointer converts to bool by a standard conversion, which overload resolution
    // prefers to the user-defined conversion to std::string, so this checks that a literal still
    // ends up as text.
    EXPECT_TRUE(CTypedValue("x").Holds<std::string>());
    EXPECT_TRUE(CTypedValue(std::string("x")).Holds<std::string>());
    EXPECT_TRUE(CTypedValue(1).Holds<int>());
    EXPECT_TRUE(CTypedValue(1u).Holds<unsigned>());
    EXPECT_TRUE(CTypedValue(false).Holds<bool>());
    EXPECT_TRUE(CTypedValue(1.0f).Holds<float>());
    EXPECT_TRUE(CTypedValue().IsEmpty());
}

TEST(TypedValue, CopiesAreIndependentOfTheirSource)
{
    // Copy chains in both destruction orders, and one source copied many times: each copy
    // keeps reading its value whatever happens to the others (the sanitizer build checks
    // that nothing is freed twice or read after being freed).
    auto source = std::make_unique<CTypedValue>(std::string("level_01"));
    // Two copies are made from one source and the source is destroyed first, so each copy must own
    // its text.
    CTypedValue first(*source);
    CTypedValue second(*source);
    source.reset();
    EXPECT_EQ(first.GetString(), "level_01");
    {
        // third is destroyed before first, giving the other destruction order.
        CTypedValue third(first);
        EXPECT_EQ(third.GetString(), "level_01");
    }
    EXPECT_EQ(first.GetString(), "level_01");
    EXPECT_EQ(second.GetString(), "level_01");

    std::vector<CTypedValue> values;
    // Each time the vector grows past its capacity it moves the values it holds, so move
    // construction of integer values is exercised many times.
    for (int i = 0; i < 100; ++i)
        values.emplace_back(i); // the vector moves its values as it grows
    EXPECT_EQ(values[99].GetInt(), 99);

    // Assigning over a value that already holds one must replace it and leave the source
    // unchanged.
    CTypedValue assigned = values[3];
    assigned = values[4];
    EXPECT_EQ(assigned.GetInt(), 4);
    EXPECT_EQ(values[3].GetInt(), 3);
}

// Short texts are held inside the value and long ones on the heap; every length keeps every
// character through copies, moves and assignments between the two kinds.
TEST(TypedValue, TextsOfEveryLengthKeepTheirCharacters)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    // It starts with a long text, so each pass assigns over whatever kind of storage the previous
    // pass left, crossing between inline and heap storage as the length grows.
    CTypedValue assigned("a text long enough to be kept on the heap");
    for (size_t length = 0; length <= 40; ++length)
    {
        const std::string text = alphabet.substr(0, length);
        const CTypedValue value(std::string_view(text.data(), text.size()));
        // From a buffer with 16 bytes to read whatever the length, as the reader makes them.
        const CTypedValue buffered(CTypedValue::CBufferedText{std::string_view(alphabet.data(), length)});
        CTypedValue copy(value);
        CTypedValue moved(std::move(copy));
        EXPECT_EQ(value.GetString(), text);
        EXPECT_EQ(buffered.GetString(), text);
        EXPECT_EQ(moved.GetString(), text);
        assigned = moved;
        EXPECT_EQ(assigned.GetString(), text);
        EXPECT_TRUE(assigned.Holds<std::string>());
    }
    EXPECT_EQ(CTypedValue(std::string_view("12.5 rest", 4)).GetFloat(), 12.5f); // a view's end counts
}

TEST(TypedValue, ConstRefShowsTheValueAndIgnoresAssignment)
{
    const float value = 0.25f;
    CScriptConstRef<float> reference("", &value);
    EXPECT_EQ(reference.ToString(), "0.25");
    // The referenced float is const, so FromString has no effect and the text stays 0.25.
    reference.FromString("9");
    EXPECT_EQ(reference.ToString(), "0.25");
    EXPECT_TRUE(reference.IsReadOnly());
    EXPECT_EQ(reference.GetName(), "");

    const CColor colour(1, 2, 3, 4);
    // As with CTypedValue, a colour has no text form and shows as empty.
    EXPECT_EQ(CScriptConstRef<CColor>("tint", &colour).ToString(), "");
}
} // namespace
} // namespace tulk
