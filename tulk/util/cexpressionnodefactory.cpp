/*
 * Runs postfix text on a value stack. EvaluatePostfix splits the text at blanks and hands each
 * piece to EvaluatePiece. A piece that names a registered node runs that node on the shared deque.
 * A piece made only of number characters is pushed as a number. Nodes take their operands from the
 * back of the deque and push their result there, so the value left at the back after the last
 * piece is the result.
 */
#include "tulk/util/cexpressionnodefactory.h"

#include <charconv>

namespace tulk
{
namespace
{
// A piece made only of these characters is read as a number; any other unregistered word is
// ignored.
constexpr std::string_view NumberCharacters = "0123456789.+-";
constexpr std::string_view WhiteSpace = " \t\r\n";

template <typename T> T Multiply(T left, T right)
{
    return left * right;
}

// A fixed 0 rather than an infinity or NaN: the results end up as pixel positions.
template <typename T> T Divide(T left, T right)
{
    return right == T(0) ? T(0) : left / right;
}

// Takes and returns double because CFunctionNode holds a double function, so a float value makes
// the round trip through double.
double Negate(double value)
{
    return -value;
}

template <typename T> T PopBack(std::deque<T>& stack)
{
    const T value = stack.back();
    stack.pop_back();
    return value;
}

std::string_view TrimView(std::string_view text)
{
    const size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos)
        return {};
    // Here first is not npos, so find_last_not_of finds a character too and the length is at least
    // 1.
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

// Reads the longest number at the start of the piece; a piece that holds none ("", "-", ".",
// "+-") is 0, so every piece made of number characters yields one defined value.
template <typename T> T ReadNumber(std::string_view piece)
{
    // from_chars rejects a leading '+', which the converter emits for signs, so "+3" is read as
    // "3".
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    T value = T(0);
    // Reads the longest prefix: "1.5.2" gives 1.5, while "-" or "." fails and gives 0.
    const std::from_chars_result result = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return result.ec == std::errc() ? value : T(0);
}
} // namespace

template <typename T> void CSumNode<T>::Evaluate(std::deque<T>& stack) const
{
    if (stack.empty())
        return;
    const T right = PopBack(stack);
    // A lone operand meets a left of 0, so "5 -" gives -5 and "5 +" gives 5.
    const T left = stack.empty() ? T(0) : PopBack(stack);
    stack.push_back(mySubtract ? left - right : left + right);
}

template <typename T> void CBinaryNode<T>::Evaluate(std::deque<T>& stack) const
{
    if (stack.empty())
        return;
    const T right = PopBack(stack);
    // With one operand, that operand is popped and not pushed back, so the stack is left empty.
    if (stack.empty())
        return;
    const T left = PopBack(stack);
    stack.push_back(myFunction(left, right));
}

template <typename T> void CFunctionNode<T>::Evaluate(std::deque<T>& stack) const
{
    if (stack.empty())
        return;
    // Replaces the top in place; nothing is popped or pushed.
    stack.back() = static_cast<T>(myFunction(static_cast<double>(stack.back())));
}

template <typename T>
CExpressionNodeFactory<T>::CExpressionNodeFactory()
    : myTimes(&Multiply<T>), myDivide(&Divide<T>), myNegate(&Negate)
{
    Add("+", &myPlus);
    Add("-", &myMinus);
    Add("*", &myTimes);
    Add("/", &myDivide);
    Add(NegateName, &myNegate);
}

template <typename T>
void CExpressionNodeFactory<T>::Add(const std::string& name, const CExpressionNode<T>* operation)
{
    myOperations[name] = operation;
}

template <typename T> T CExpressionNodeFactory<T>::EvaluatePostfix(const std::string& postfix)
{
    // A stack left over by an ill-formed text must not leak into this result.
    myStack.clear();
    const std::string_view text = postfix;
    size_t start = 0;
    // The "<=" also runs the piece after the last blank. Adjacent blanks give empty pieces, which
    // EvaluatePiece skips.
    while (start <= text.size())
    {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        EvaluatePiece(TrimView(text.substr(start, end - start)));
        start = end + 1;
    }
    // Only the back value is returned; any values below it are dropped by the next call's clear.
    return myStack.empty() ? T(0) : PopBack(myStack);
}

template <typename T> void CExpressionNodeFactory<T>::EvaluatePiece(std::string_view piece)
{
    if (piece.empty())
        return;
    // The std::less<> comparator lets the map be searched with a string_view without building a
    // string.
    const auto operation = myOperations.find(piece);
    if (operation != myOperations.end())
        operation->second->Evaluate(myStack);
    else if (piece.find_first_not_of(NumberCharacters) == std::string_view::npos)
        myStack.push_back(ReadNumber<T>(piece));
}

template class CSumNode<float>;
template class CSumNode<double>;
template class CBinaryNode<float>;
template class CBinaryNode<double>;
template class CFunctionNode<float>;
template class CFunctionNode<double>;
template class CExpressionNodeFactory<float>;
template class CExpressionNodeFactory<double>;
} // namespace tulk
