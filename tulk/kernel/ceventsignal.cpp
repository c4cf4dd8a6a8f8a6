#include "tulk/kernel/ceventsignal.h"

#include <algorithm>

namespace tulk
{
CEventReceiver::~CEventReceiver()
{
    DisconnectAll(*this);
}

CEventSignalBase::~CEventSignalBase()
{
    DestroySignal();
    for (CEmitFrame* frame = myEmitFrame; frame != nullptr; frame = frame->outer)
        frame->alive = false;
}

void CEventSignalBase::AddConnection(std::unique_ptr<IGenericEvent> functor, CEventReceiver* receiver)
{
    auto connection =
        std::make_shared<CEventConnection>(CEventConnection{std::move(functor), receiver, this});
    if (receiver != nullptr)
        receiver->myConnections.push_back(connection.get());
    myConnections.push_back(std::move(connection));
}

void CEventSignalBase::DestroySignal()
{
    // Taken out first, so a receiver reached below finds nothing of this signal left.
    const std::vector<std::shared_ptr<CEventConnection>> connections = std::move(myConnections);
    myConnections.clear();
    for (const std::shared_ptr<CEventConnection>& connection : connections)
    {
        connection->connected = false;
        if (connection->receiver == nullptr)
            continue;
        std::vector<CEventConnection*>& listed = connection->receiver->myConnections;
        listed.erase(std::remove(listed.begin(), listed.end(), connection.get()), listed.end());
    }
}

void CEventSignalBase::EmitToFirst()
{
    if (myConnections.empty())
        return;
    // Held, so the functor outlives a call that destroys the signal or cuts the connection.
    const std::shared_ptr<CEventConnection> first = myConnections.front();
    first->functor->Invoke();
}

void CEventSignalBase::RemoveReceiver(CEventReceiver& receiver)
{
    std::vector<CEventConnection*>& listed = receiver.myConnections;
    for (auto connection = myConnections.begin(); connection != myConnections.end();)
    {
        if ((*connection)->receiver != &receiver)
        {
            ++connection;
            continue;
        }
        (*connection)->connected = false;
        listed.erase(std::remove(listed.begin(), listed.end(), connection->get()), listed.end());
        connection = myConnections.erase(connection);
    }
}

void DisconnectAll(CEventReceiver& receiver)
{
    std::vector<CEventConnection*>& listed = receiver.myConnections;
    while (!listed.empty())
    {
        CEventConnection* first = listed.front();
        first->signal->RemoveReceiver(receiver);
        // Each round drops at least the first, so the loop ends even on a broken record.
        if (!listed.empty() && listed.front() == first)
            listed.erase(listed.begin());
    }
}
} // namespace tulk
