#pragma once

#include "tulk/util/cexpressionnodefactory.h"

#include <cstdint>
#include <map>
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
    struct Token
    {
        TokenKind kind = TokenKind::None;
        std::string text;
        size_t end = 0; ///< where the rest of the text begins
    };
    struct Symbol
    {
        TokenKind kind = TokenKind::None;
        size_t position = 0;
        size_t length = 0;
    };
    struct Entry
    {
        int32_t precedence = 0;
        bool isFunction = false;
    };

    Token NextToken(std::string_view text, size_t from, TokenKind previous) const;
    Token NextPlainToken(std::string_view text, size_t from) const;
    Symbol FindSymbol(std::string_view text, size_t from) const;
    bool IsPrefix(const std::string& name) const;
    int32_t PrecedenceOf(const std::string& name) const;
    void PushOperator(const std::string& name, std::vector<std::string>& stack, std::string& output) const;
    void CloseParenthesis(std::vector<std::string>& stack, std::string& output) const;

    std::map<std::string, Entry, std::less<>> myOperators;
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
