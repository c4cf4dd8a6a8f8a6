#pragma once

#include "tulk/util/cexpressionnodefactory.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tulk
{
/// The infix-to-postfix converter (shunting-yard) of data-file expressions such as widget
/// rectangles and tween formulas. Callers replace variable names by numbers beforehand.
/// Binary operators associate to the left; functions are prefix operators that apply to the
/// operand or parenthesis after them, and are recognised only as whole words.
class CExpressionEvaluator
{
public:
    /// Starts with "+" and "-" (precedence 0) and "*" and "/" (precedence 1).
    CExpressionEvaluator();

    void AddOperator(const std::string& name, int32_t precedence);
    void AddFunction(const std::string& name);

    /// Tokens separated by single blanks. Unbalanced parentheses are tolerated: a ")" without
    /// "(" closes nothing and a "(" left open is dropped.
    std::string ToPostfix(const std::string& infix) const;

    /// Builds the shared double-precision instance; Evaluate also builds it on first use.
    static void Init();
    /// Evaluates on the shared instance; 0 for an empty text.
    static double Evaluate(const std::string& text);

private:
    enum class TokenKind
    {
        None,
        Operator,
        Function,
        Open,
        Close,
        Operand,
    };
    /// A token of the infix text; operators, functions and "(" also wait on the stack as one.
    struct Token
    {
        TokenKind kind = TokenKind::None;
        std::string text;
        size_t end = 0; ///< where the rest of the text begins
        int32_t precedence = 0;
    };
    struct Operator
    {
        std::string name;
        int32_t precedence = 0;
        bool isFunction = false;
    };
    struct Symbol
    {
        TokenKind kind = TokenKind::None;
        size_t position = 0;
        size_t length = 0;
        int32_t precedence = 0;
    };

    void Register(const Operator& entry);
    Token NextToken(std::string_view text, size_t from, TokenKind previous) const;
    Token NextPlainToken(std::string_view text, size_t from) const;
    Symbol FindSymbol(std::string_view text, size_t from) const;
    static void PushOperator(Token token, std::vector<Token>& stack, std::string& output);
    static void CloseParenthesis(std::vector<Token>& stack, std::string& output);

    /// Few entries, scanned at every position of the text, so a vector rather than a map.
    std::vector<Operator> myOperators;
    /// The first characters of the names, so the scan skips most positions.
    std::bitset<256> myFirstCharacters;
};

/// A complete evaluator over one value type: converter, calculator and the functions "sin",
/// "cos", "tan", "sqrt" and the operator "^" (precedence 2), which compute in double
/// precision. The widget rectangles share one double instance; each tween owns a float one.
template <typename T> class CExpressionInstance
{
public:
    CExpressionInstance();
    CExpressionInstance(const CExpressionInstance&) = delete;
    CExpressionInstance& operator=(const CExpressionInstance&) = delete;

    /// 0 for an empty text; no state carries over from earlier calls.
    T Evaluate(const std::string& text);

    const CExpressionEvaluator& GetConverter() const { return myConverter; }

private:
    CExpressionNodeFactory<T> myCalculator;
    CExpressionEvaluator myConverter;
    CFunctionNode<T> mySin;
    CFunctionNode<T> myCos;
    CFunctionNode<T> myTan;
    CFunctionNode<T> mySqrt;
    CBinaryNode<T> myPower;
};

extern template class CExpressionInstance<float>;
extern template class CExpressionInstance<double>;
} // namespace tulk
