#include "tulk/util/cexpressionevaluator.h"

#include <cctype>
#include <cmath>
#include <utility>

// Design note. Expressions are converted to postfix text by a shunting-yard pass and the text
// is then run on a value stack; keeping the two stages apart keeps the converter free of the
// value type, so the double and float instances differ only in their calculator.
// - A sign directly before a number (after an operator, an opening parenthesis or at the
//   start) becomes part of the number, so "2*-3" needs no unary operator. A "-" before a
//   parenthesis or a function becomes the prefix negation instead; a "+" there is dropped.
//   Treating those signs as binary operators with a missing operand was rejected: it lets
//   "2*-(1+2)" lose the factor 2.
// - Functions are prefix operators, pushed without popping anything, and popped when their
//   argument is complete (after the closing parenthesis, or before the next binary
//   operator). Giving them an ordinary precedence was rejected: "2^sqrt(4)" would pop the
//   pending "^" before its right operand exists.
// - Operator names made of letters match only as whole words, so "distance" holds no "tan".

namespace tulk
{
namespace
{
constexpr const char* NegateName = CExpressionNodeFactory<double>::NegateName;

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsWhiteSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A name that begins (ends) with a word character must not have one before (after) it.
bool MatchesAt(std::string_view text, size_t position, std::string_view name)
{
    if (name.empty() || text.compare(position, name.size(), name) != 0)
        return false;
    const size_t end = position + name.size();
    if (IsWordCharacter(name.front()) && position > 0 && IsWordCharacter(text[position - 1]))
        return false;
    return !(IsWordCharacter(name.back()) && end < text.size() && IsWordCharacter(text[end]));
}

void AppendToken(std::string& output, const std::string& token)
{
    if (!output.empty())
        output += ' ';
    output += token;
}

double Sine(double x)
{
    return std::sin(x);
}

double Cosine(double x)
{
    return std::cos(x);
}

double Tangent(double x)
{
    return std::tan(x);
}

double SquareRoot(double x)
{
    return std::sqrt(x);
}

template <typename T> T Power(T base, T exponent)
{
    return static_cast<T>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

CExpressionInstance<double>& GetSharedInstance()
{
    static CExpressionInstance<double> instance;
    return instance;
}
} // namespace

CExpressionEvaluator::CExpressionEvaluator()
{
    AddOperator("+", 0);
    AddOperator("-", 0);
    AddOperator("/", 1);
    AddOperator("*", 1);
}

void CExpressionEvaluator::AddOperator(const std::string& name, int32_t precedence)
{
    Register(Operator{name, precedence, false});
}

void CExpressionEvaluator::AddFunction(const std::string& name)
{
    Register(Operator{name, 0, true});
}

std::string CExpressionEvaluator::ToPostfix(const std::string& infix) const
{
    std::string output;
    std::vector<Token> stack;
    TokenKind previous = TokenKind::None;
    for (Token token = NextToken(infix, 0, previous); token.kind != TokenKind::None;
         token = NextToken(infix, token.end, previous))
    {
        previous = token.kind;
        switch (token.kind)
        {
        case TokenKind::Operand:
            AppendToken(output, token.text);
            break;
        case TokenKind::Operator:
            PushOperator(std::move(token), stack, output);
            break;
        case TokenKind::Function:
        case TokenKind::Open:
            stack.push_back(std::move(token));
            break;
        case TokenKind::Close:
            CloseParenthesis(stack, output);
            break;
        case TokenKind::None:
            break;
        }
    }
    for (auto pending = stack.rbegin(); pending != stack.rend(); ++pending)
    {
        if (pending->kind != TokenKind::Open)
            AppendToken(output, pending->text);
    }
    return output;
}

void CExpressionEvaluator::Init()
{
    GetSharedInstance();
}

double CExpressionEvaluator::Evaluate(const std::string& text)
{
    return GetSharedInstance().Evaluate(text);
}

void CExpressionEvaluator::Register(const Operator& entry)
{
    if (entry.name.empty())
        return;
    for (Operator& existing : myOperators)
    {
        if (existing.name == entry.name)
        {
            existing = entry;
            return;
        }
    }
    myOperators.push_back(entry);
    myFirstCharacters.set(static_cast<unsigned char>(entry.name.front()));
}

CExpressionEvaluator::Token CExpressionEvaluator::NextToken(std::string_view text, size_t from,
                                                            TokenKind previous) const
{
    const bool signPosition = previous == TokenKind::None || previous == TokenKind::Operator ||
                              previous == TokenKind::Function || previous == TokenKind::Open;
    Token token = NextPlainToken(text, from);
    // A run of "+" signs changes nothing; skipping them in a loop keeps "+++...1" flat.
    while (signPosition && token.kind == TokenKind::Operator && token.text == "+")
    {
        Token next = NextPlainToken(text, token.end);
        if (next.kind == TokenKind::Operand)
            return Token{TokenKind::Operand, "+" + next.text, next.end};
        token = std::move(next);
    }
    if (!signPosition || token.kind != TokenKind::Operator || token.text != "-")
        return token;
    const Token next = NextPlainToken(text, token.end);
    if (next.kind == TokenKind::Operand)
        return Token{TokenKind::Operand, "-" + next.text, next.end};
    return Token{TokenKind::Function, NegateName, token.end};
}

CExpressionEvaluator::Token CExpressionEvaluator::NextPlainToken(std::string_view text, size_t from) const
{
    const Symbol symbol = FindSymbol(text, from);
    const size_t stop = symbol.kind == TokenKind::None ? text.size() : symbol.position;
    const std::string_view operand = TrimView(text.substr(from, stop - from));
    if (!operand.empty())
        return Token{TokenKind::Operand, std::string(operand), stop};
    if (symbol.kind == TokenKind::None)
        return Token{};
    return Token{symbol.kind, std::string(text.substr(symbol.position, symbol.length)),
                 symbol.position + symbol.length, symbol.precedence};
}

// The earliest operator, function or parenthesis at or after `from`; at one position the
// longest name wins.
CExpressionEvaluator::Symbol CExpressionEvaluator::FindSymbol(std::string_view text, size_t from) const
{
    for (size_t position = from; position < text.size(); ++position)
    {
        const char c = text[position];
        if (c == '(' || c == ')')
            return Symbol{c == '(' ? TokenKind::Open : TokenKind::Close, position, 1};
        if (!myFirstCharacters.test(static_cast<unsigned char>(c)))
            continue;
        Symbol best;
        for (const Operator& entry : myOperators)
        {
            if (entry.name.front() == c && entry.name.size() > best.length &&
                MatchesAt(text, position, entry.name))
            {
                const TokenKind kind = entry.isFunction ? TokenKind::Function : TokenKind::Operator;
                best = Symbol{kind, position, entry.name.size(), entry.precedence};
            }
        }
        if (best.kind != TokenKind::None)
            return best;
    }
    return Symbol{};
}

// Left association: pending operators of equal or higher precedence go out first, and so does
// every pending prefix, whose argument ends where a binary operator begins.
void CExpressionEvaluator::PushOperator(Token token, std::vector<Token>& stack, std::string& output)
{
    while (!stack.empty() && stack.back().kind != TokenKind::Open &&
           (stack.back().kind == TokenKind::Function || token.precedence <= stack.back().precedence))
    {
        AppendToken(output, stack.back().text);
        stack.pop_back();
    }
    stack.push_back(std::move(token));
}

void CExpressionEvaluator::CloseParenthesis(std::vector<Token>& stack, std::string& output)
{
    while (!stack.empty() && stack.back().kind != TokenKind::Open)
    {
        AppendToken(output, stack.back().text);
        stack.pop_back();
    }
    if (stack.empty())
        return;
    stack.pop_back();
    // The parenthesis was the argument of the prefixes just before it.
    while (!stack.empty() && stack.back().kind == TokenKind::Function)
    {
        AppendToken(output, stack.back().text);
        stack.pop_back();
    }
}

template <typename T>
CExpressionInstance<T>::CExpressionInstance()
    : mySin(&Sine), myCos(&Cosine), myTan(&Tangent), mySqrt(&SquareRoot), myPower(&Power<T>)
{
    const std::pair<const char*, const CFunctionNode<T>*> functions[] = {
        {"sin", &mySin}, {"cos", &myCos}, {"tan", &myTan}, {"sqrt", &mySqrt}};
    for (const auto& [name, node] : functions)
    {
        myCalculator.Add(name, node);
        myConverter.AddFunction(name);
    }
    myCalculator.Add("^", &myPower);
    myConverter.AddOperator("^", 2);
}

template <typename T> T CExpressionInstance<T>::Evaluate(const std::string& text)
{
    if (text.empty())
        return T(0);
    return myCalculator.EvaluatePostfix(myConverter.ToPostfix(text));
}

template class CExpressionInstance<float>;
template class CExpressionInstance<double>;
} // namespace tulk
