#pragma once

#include "tulk/xml/ctypedvalue.h"

#include <typeinfo>

namespace tulk
{
/// A bound call of a receiver's member with zero to three int arguments. Each functor answers
/// only the Invoke of its own arity; the others do nothing, so a signal that emits a
/// different number of values than the member takes never calls it.
class IGenericEvent
{
public:
    virtual ~IGenericEvent() = default;
    virtual void Invoke(const CTypedValue&, const CTypedValue&, const CTypedValue&) {}
    virtual void Invoke(const CTypedValue&, const CTypedValue&) {}
    virtual void Invoke(const CTypedValue&) {}
    virtual void Invoke() {}
    /// The receiver, not owned; null for a functor bound to none (it then calls nothing).
    virtual const void* GetObject() const = 0;
    /// Same functor type and same member; the receivers are not compared.
    virtual bool IsEqual(const IGenericEvent& other) const = 0;
};

/// The functor family over receiver class R and member type M, calling through Call.
template <class R, class M> class CGenericEventBase : public IGenericEvent
{
public:
    CGenericEventBase(R* object, M member) : myMember(member), myObject(object) {}

    const void* GetObject() const override { return myObject; }
    bool IsEqual(const IGenericEvent& other) const override
    {
        if (typeid(other) != typeid(*this))
            return false;
        return static_cast<const CGenericEventBase&>(other).myMember == myMember;
    }

protected:
    template <class... Values> void Call(const Values&... values)
    {
        if (myObject != nullptr)
            (myObject->*myMember)(values.GetInt()...);
    }

private:
    M myMember;
    R* myObject;
};

template <class R> class CGenericEvent0 : public CGenericEventBase<R, void (R::*)()>
{
public:
    using CGenericEventBase<R, void (R::*)()>::CGenericEventBase;
    using IGenericEvent::Invoke;
    void Invoke() override { this->Call(); }
};

template <class R> class CGenericEvent1 : public CGenericEventBase<R, void (R::*)(int)>
{
public:
    using CGenericEventBase<R, void (R::*)(int)>::CGenericEventBase;
    using IGenericEvent::Invoke;
    void Invoke(const CTypedValue& a) override { this->Call(a); }
};

template <class R> class CGenericEvent2 : public CGenericEventBase<R, void (R::*)(int, int)>
{
public:
    using CGenericEventBase<R, void (R::*)(int, int)>::CGenericEventBase;
    using IGenericEvent::Invoke;
    void Invoke(const CTypedValue& a, const CTypedValue& b) override { this->Call(a, b); }
};

template <class R> class CGenericEvent3 : public CGenericEventBase<R, void (R::*)(int, int, int)>
{
public:
    using CGenericEventBase<R, void (R::*)(int, int, int)>::CGenericEventBase;
    using IGenericEvent::Invoke;
    void Invoke(const CTypedValue& a, const CTypedValue& b, const CTypedValue& c) override
    {
        this->Call(a, b, c);
    }
};
} // namespace tulk
