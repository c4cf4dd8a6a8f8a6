#pragma once

#include "tulk/kernel/cgenericevent.h"
#include "tulk/xml/ctypedvalue.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace tulk
{
class CEventReceiver;
class CEventSignalBase;

/// One connection of a signal to a receiver's member; owned by its signal and listed (not
/// owned) by its receiver, so either side can cut it when it goes.
struct CEventConnection
{
    std::unique_ptr<IGenericEvent> functor;
    /// Null for a connection without a receiver.
    CEventReceiver* receiver;
    CEventSignalBase* signal;
    /// False once cut; an emit in progress then skips it.
    bool connected = true;
};

/// Base of every object whose members can be connected to signals: it lists its
/// connections and cuts them all when it is destroyed.
class CEventReceiver
{
public:
    CEventReceiver() = default;
    CEventReceiver(const CEventReceiver&) = delete;
    CEventReceiver& operator=(const CEventReceiver&) = delete;
    virtual ~CEventReceiver();

private:
    friend class CEventSignalBase;
    friend void DisconnectAll(CEventReceiver& receiver);

    /// In connection order.
    std::vector<CEventConnection*> myConnections;
};

/// The connection list of a signal, in connection order, and the rules that keep an emit
/// safe: a called member may connect to the signal (heard from the next emit on), cut its
/// receiver's connections (skipped from then on) or destroy the signal (the emit ends).
class CEventSignalBase
{
public:
    CEventSignalBase() = default;
    CEventSignalBase(const CEventSignalBase&) = delete;
    CEventSignalBase& operator=(const CEventSignalBase&) = delete;
    virtual ~CEventSignalBase();

    /// Binds the member to the receiver (which may be null) and appends the connection.
    void AddConnection(std::unique_ptr<IGenericEvent> functor, CEventReceiver* receiver);
    /// Cuts every connection, also from the receivers' lists.
    void DestroySignal();
    bool IsEmpty() const { return myConnections.empty(); }

protected:
    /// Calls invoke(functor) for every connection present when the emit began.
    template <class Invoker> void EmitToAll(Invoker invoke)
    {
        const std::vector<std::shared_ptr<CEventConnection>> connections = myConnections;
        CEmitFrame frame{true, myEmitFrame};
        myEmitFrame = &frame;
        for (const std::shared_ptr<CEventConnection>& connection : connections)
        {
            if (!connection->connected)
                continue;
            invoke(*connection->functor);
            if (!frame.alive)
                return;
        }
        myEmitFrame = frame.outer;
    }

    /// Calls only the first connection, through the Invoke without arguments.
    void EmitToFirst();

private:
    friend void DisconnectAll(CEventReceiver& receiver);

    /// One emit in progress; the signal's destructor marks every frame dead.
    struct CEmitFrame
    {
        bool alive;
        CEmitFrame* outer;
    };

    /// Cuts this signal's connections to the receiver and drops them from its list.
    void RemoveReceiver(CEventReceiver& receiver);

    // Shared: an emit holds the connections it walks, so one cut during it is freed after.
    std::vector<std::shared_ptr<CEventConnection>> myConnections;
    CEmitFrame* myEmitFrame = nullptr;
};

/// A signal carrying zero to three values (int or bool) to its connections. An emit with
/// values calls every connection in order; an emit without values calls only the first.
template <class... Args> class CEventSignal : public CEventSignalBase
{
    static_assert(sizeof...(Args) <= 3, "signals carry at most three values");

public:
    void Emit(Args... values)
    {
        if constexpr (sizeof...(Args) == 0)
            EmitToFirst();
        else
            EmitToAll([&values...](IGenericEvent& functor) { functor.Invoke(CTypedValue(values)...); });
    }
};

/// Connects the signal to a member of the receiver (null for none) taking zero to three ints.
template <class R, class... Ints>
void Connect(CEventSignalBase& signal, R* receiver, void (R::*member)(Ints...))
{
    static_assert(std::is_base_of_v<CEventReceiver, R>, "receivers derive from CEventReceiver");
    static_assert((std::is_same_v<Ints, int> && ...), "connected members take ints");
    std::unique_ptr<IGenericEvent> functor;
    if constexpr (sizeof...(Ints) == 0)
        functor = std::make_unique<CGenericEvent0<R>>(receiver, member);
    else if constexpr (sizeof...(Ints) == 1)
        functor = std::make_unique<CGenericEvent1<R>>(receiver, member);
    else if constexpr (sizeof...(Ints) == 2)
        functor = std::make_unique<CGenericEvent2<R>>(receiver, member);
    else
        functor = std::make_unique<CGenericEvent3<R>>(receiver, member);
    signal.AddConnection(std::move(functor), receiver);
}

/// Cuts every connection of the receiver from every signal.
void DisconnectAll(CEventReceiver& receiver);

inline void DestroySignal(CEventSignalBase& signal)
{
    signal.DestroySignal();
}
} // namespace tulk
