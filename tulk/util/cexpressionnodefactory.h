#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tulk
{
/// One stateless operation of the postfix calculator: takes its operands from the top of the
/// value stack and pushes its result.
template <typename T> class CExpressionNode
{
public:
    virtual ~CExpressionNode() = default;
    virtual void Evaluate(std::deque<T>& stack) const = 0;
};

/// "+" or "-": a lone operand is kept ("+") or negated ("-").
template <typename T> class CSumNode : public CExpressionNode<T>
{
public:
    explicit CSumNode(bool subtract) : mySubtract(subtract) {}
    void Evaluate(std::deque<T>& stack) const override;

private:
    bool mySubtract;
};

/// A two-operand operation; with only one operand on the stack that operand is dropped.
template <typename T> class CBinaryNode : public CExpressionNode<T>
{
public:
    using Function = T (*)(T left, T right);
    explicit CBinaryNode(Function function) : myFunction(function) {}
    void Evaluate(std::deque<T>& stack) const override;

private:
    Function myFunction;
};

/// A one-operand function, computed in double precision whatever T is.
template <typename T> class CFunctionNode : public CExpressionNode<T>
{
public:
    using Function = double (*)(double);
    explicit CFunctionNode(Function function) : myFunction(function) {}
    void Evaluate(std::deque<T>& stack) const override;

private:
    Function myFunction;
};

/// The postfix calculator: runs a text of blank-separated numbers and operation names on a
/// value stack. Knows "+", "-", "*", "/" and the unary negation that the infix converter
/// emits; further operations are added by the owner, who keeps them alive.
template <typename T> class CExpressionNodeFactory
{
public:
    /// Emitted by the converter for a sign that applies to a parenthesis or a function.
    /// No operand can be spelled so: the converter always splits words at "-".
    static constexpr const char* NegateName = "u-";

    CExpressionNodeFactory();
    CExpressionNodeFactory(const CExpressionNodeFactory&) = delete;
    CExpressionNodeFactory& operator=(const CExpressionNodeFactory&) = delete;

    /// The operation is not owned and must outlive this calculator.
    void Add(const std::string& name, const CExpressionNode<T>* operation);

    /// Each call starts from an empty stack. Words that are neither operations nor numbers
    /// are ignored; the result is the top of the stack, or 0 when it is empty. A number piece
    /// that does not read ("-", ".") counts as 0, and a division by zero gives 0.
    T EvaluatePostfix(const std::string& postfix);

private:
    void EvaluatePiece(std::string_view piece);

    std::deque<T> myStack;
    std::map<std::string, const CExpressionNode<T>*, std::less<>> myOperations;
    CSumNode<T> myPlus{false};
    CSumNode<T> myMinus{true};
    CBinaryNode<T> myTimes;
    CBinaryNode<T> myDivide;
    CFunctionNode<T> myNegate;
};

extern template class CSumNode<float>;
extern template class CSumNode<double>;
extern template class CBinaryNode<float>;
extern template class CBinaryNode<double>;
extern template class CFunctionNode<float>;
extern template class CFunctionNode<double>;
extern template class CExpressionNodeFactory<float>;
extern template class CExpressionNodeFactory<double>;
} // namespace tulk
