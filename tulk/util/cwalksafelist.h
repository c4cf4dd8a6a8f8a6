#pragma once

#include <cstdint>
#include <list>
#include <utility>

namespace tulk
{
/// A list in insertion order that callbacks may change while it is walked: listeners and
/// timed tasks add and remove themselves (and each other) from inside their own calls.
///
/// A walk visits the entries that were present when it began and are still present at
/// their turn; entries appended during a walk wait for the next one. An entry removed
/// during a walk is only marked and is destroyed when the outermost walk ends, so a walk
/// never steps through freed memory and an owned value outlives the call that removed it.
template <class T> class CWalkSafeList
{
public:
    void Append(T value) { myEntries.push_back({std::move(value), myNextSerial++, false}); }

    /// Appends unless an equal value is present; answers whether it appended.
    bool AppendUnique(T value)
    {
        if (Contains(value))
            return false;
        Append(std::move(value));
        return true;
    }

    /// Removes every entry equal to the value; answers whether there was one.
    bool Remove(const T& value)
    {
        return RemoveIf([&value](const T& entry) { return entry == value; });
    }

    template <class Predicate> bool RemoveIf(Predicate matches)
    {
        bool removed = false;
        for (auto entry = myEntries.begin(); entry != myEntries.end();)
        {
            if (entry->removed || !matches(entry->value))
            {
                ++entry;
                continue;
            }
            removed = true;
            if (myWalkDepth > 0)
            {
                entry->removed = true;
                ++entry;
            }
            else
            {
                entry = myEntries.erase(entry);
            }
        }
        return removed;
    }

    bool Contains(const T& value) const
    {
        for (const Entry& entry : myEntries)
        {
            if (!entry.removed && entry.value == value)
                return true;
        }
        return false;
    }

    bool IsEmpty() const
    {
        for (const Entry& entry : myEntries)
        {
            if (!entry.removed)
                return false;
        }
        return true;
    }

    /// Calls visit(value) for each entry as described above; walks may nest.
    template <class Visitor> void ForEach(Visitor visit)
    {
        ForEachWhile(
            [&visit](T& value)
            {
                visit(value);
                return true;
            });
    }

    /// As ForEach, but the walk ends after the first visit that answers false.
    template <class Visitor> void ForEachWhile(Visitor visit)
    {
        const uint64_t end = myNextSerial;
        CWalkGuard guard(*this);
        for (auto entry = myEntries.begin(); entry != myEntries.end() && entry->serial < end; ++entry)
        {
            if (entry->removed)
                continue;
            Entry* outer = myVisiting;
            myVisiting = &*entry;
            const bool goOn = visit(entry->value);
            myVisiting = outer;
            if (!goOn)
                return;
        }
    }

    /// Inside a visit: whether the entry being visited has been removed since its call began.
    bool WasVisitedRemoved() const { return myVisiting != nullptr && myVisiting->removed; }

private:
    struct Entry
    {
        T value;
        uint64_t serial;
        bool removed;
    };

    /// Counts the walks in progress and sweeps the marked entries when the last one ends.
    class CWalkGuard
    {
    public:
        explicit CWalkGuard(CWalkSafeList& list) : myList(list) { ++myList.myWalkDepth; }
        ~CWalkGuard()
        {
            if (--myList.myWalkDepth == 0)
                myList.EraseRemoved();
        }
        CWalkGuard(const CWalkGuard&) = delete;
        CWalkGuard& operator=(const CWalkGuard&) = delete;

    private:
        CWalkSafeList& myList;
    };

    void EraseRemoved()
    {
        // Moved out first: destroying an owned value may call back into this list.
        std::list<Entry> removed;
        for (auto entry = myEntries.begin(); entry != myEntries.end();)
        {
            auto next = std::next(entry);
            if (entry->removed)
                removed.splice(removed.end(), myEntries, entry);
            entry = next;
        }
    }

    std::list<Entry> myEntries;
    uint64_t myNextSerial = 0;
    int myWalkDepth = 0;
    Entry* myVisiting = nullptr;
};
} // namespace tulk
