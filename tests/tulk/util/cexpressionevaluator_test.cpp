/*
 * Checks the evaluator that turns infix text into postfix and computes it. CExpressionInstance
 * converts with its converter and then evaluates the postfix. The cases pin down precedence, left
 * association, signs, prefix functions and the defined results for degenerate text, in both double
 * and float. A last test drives the postfix calculator directly to fix its rules for missing
 * operands.
 */
#include "tulk/util/cexpressionevaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tulk
{
namespace
{
struct ValueCase
{
    const char* text;
    double expected;
};

// For example, "2^3^2" is (2^3)^2 = 64, division by zero gives 0 so "5+1/0" is 5, and unknown
// names add nothing.
const ValueCase ValueCases[] = {
    {"1+2*3", 7},
    {"(1+2)*3", 9},
    {"10/4", 2.5},
    {"2^3^2", 64}, // left association
    {"3-2", 1},
    {"1 +\t2\n", 3},
    // signs
    {"-4", -4},
    {"2*-3", -6},
    {"2 * - 3 + 1", -5},
    {"2^-1", 0.5},
    {"-(2+3)", -5},
    {"2*-(1+2)", -6},
    {"2^-(1)", 0.5},
    {"2*+(3)", 6},
    {"--3", 3},
    {"+5", 5},
    // functions are prefix operators
    {"sqrt(16)+1", 5},
    {"sin(0)", 0},
    {"cos(0)*2", 2},
    {"tan(0)", 0},
    {"2^sqrt(4)", 4},
    {"-sqrt(4)", -2},
    {"sqrt(sqrt(16))", 2},
    {"sqrt 16 + 1", 5},
    {"sqrt(4)+sqrt(9)", 5},
    {"100+50*sin(3.14159265358979/2)", 150},
    // names match whole words only: "distance" holds no "tan"
    {"2+distance", 2},
    {"abc+2", 2},
    // defined values for degenerate input
    {"", 0},
    {"   ", 0},
    {"1/0", 0},
    {"5+1/0", 5},
    {"-", 0},
    {".", 0},
    {"+", 0},
    {"-.", 0},
    {"2*", 0},
    // unbalanced parentheses are tolerated
    {"(1+2", 3},
    {"1+2)", 3},
    {")", 0},
};

TEST(ExpressionEvaluator, EvaluatesInBothPrecisions)
{
    CExpressionInstance<double> doubles;
    CExpressionInstance<float> floats;
    for (const ValueCase& c : ValueCases)
    {
        EXPECT_NEAR(doubles.Evaluate(c.text), c.expected, 1e-9) << '"' << c.text << '"';
        EXPECT_NEAR(floats.Evaluate(c.text), c.expected, 1e-4) << '"' << c.text << '"';
    }
}

TEST(ExpressionEvaluator, ConvertsToPostfix)
{
    struct Case
    {
        const char* infix;
        const char* postfix;
    };
    // A sign before a number becomes part of it ("-3"), while a sign before a bracket becomes the
    // unary operator "u-"; unknown names pass through as words.
    const Case cases[] = {
        {"1+2*3", "1 2 3 * +"},
        {"sin(x)^2", "x sin 2 ^"},
        {"2^sqrt(4)", "2 4 sqrt ^"},
        {"-(2+3)", "2 3 + u-"},
        {"2 * - 3", "2 -3 *"},
        {"distance", "distance"},
        {"tan(distance)", "distance tan"},
        {"(1", "1"},
        {"", ""},
    };
    CExpressionInstance<double> instance;
    for (const Case& c : cases)
        EXPECT_EQ(instance.GetConverter().ToPostfix(c.infix), c.postfix) << '"' << c.infix << '"';
}

TEST(ExpressionEvaluator, NothingCarriesOverBetweenCalls)
{
    CExpressionInstance<double> instance;
    // When several values are left, the result is the last one pushed: "2 3" gives 3 and "7 8 9"
    // gives 9.
    EXPECT_DOUBLE_EQ(instance.Evaluate("2 3"), 3);
    EXPECT_DOUBLE_EQ(instance.Evaluate("-(1)"), -1);
    EXPECT_DOUBLE_EQ(instance.Evaluate("2 3"), 3);
    EXPECT_DOUBLE_EQ(instance.Evaluate("*3"), 0) << "the 2 left over became an operand";
    EXPECT_DOUBLE_EQ(instance.Evaluate("7 8 9"), 9);
    EXPECT_DOUBLE_EQ(instance.Evaluate("+"), 0);
}

TEST(ExpressionEvaluator, SharedInstance)
{
    // Init must come before the static Evaluate calls.
    CExpressionEvaluator::Init();
    EXPECT_DOUBLE_EQ(CExpressionEvaluator::Evaluate("800-2*(100)"), 600);
    EXPECT_DOUBLE_EQ(CExpressionEvaluator::Evaluate(""), 0);
}

TEST(ExpressionCalculator, StackRulesForMissingOperands)
{
    struct Case
    {
        const char* postfix;
        double expected;
    };
    // A missing left operand counts as 0: "3 -" is 0 - 3 = -3 and "5 *" is 0 * 5 = 0. "+7" is one
    // number, and "1.5.5" is read only up to its second point. By its expected 9, "9 x sqrt"
    // passes over both x and sqrt.
    const Case cases[] = {
        {"1 2 3 * +", 7},
        {"  2   3  +", 5},
        {"2 u-", -2},
        {"4 0 /", 0},
        {"3 +", 3},
        {"3 -", -3},
        {"5 *", 0},
        {"+7", 7},
        {"1.5.5", 1.5},
        {"+-", 0},
        // words that name no operation of this calculator are skipped
        {"( 3", 3},
        {"9 x sqrt", 9},
    };
    CExpressionNodeFactory<double> calculator;
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(calculator.EvaluatePostfix(c.postfix), c.expected) << '"' << c.postfix << '"';
}
} // namespace
} // namespace tulk
