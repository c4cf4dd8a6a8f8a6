#pragma once

#include "tulk/util/csingleton.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace tulk
{
template <class T> class CSharedPtrHolder;

/// Records which holders point at which object, one registry per pointee type; it deletes
/// an object when its last holder is released. Deleting the registry (the application does
/// so late in shut-down) deletes none of the objects it lists and forgets none of its holders.
template <class T> class CSharedPtrRegistry : public CSingleton<CSharedPtrRegistry<T>>
{
public:
    void AddHolder(T* pointee, const CSharedPtrHolder<T>* holder) { myHolders[pointee].push_back(holder); }

    /// Answers whether the holder was listed under the pointee.
    bool RemoveHolder(T* pointee, const CSharedPtrHolder<T>* holder)
    {
        const auto entry = myHolders.find(pointee);
        if (entry == myHolders.end())
            return false;
        std::vector<const CSharedPtrHolder<T>*>& holders = entry->second;
        const auto newEnd = std::remove(holders.begin(), holders.end(), holder);
        const bool listed = newEnd != holders.end();
        holders.erase(newEnd, holders.end());
        if (holders.empty())
            myHolders.erase(entry);
        return listed;
    }

    /// Deletes the pointee when this was its last listed holder.
    void ReleaseHolder(T* pointee, const CSharedPtrHolder<T>* holder)
    {
        const bool listed = RemoveHolder(pointee, holder);
        if (listed && pointee != nullptr && myHolders.count(pointee) == 0)
            delete pointee;
    }

    size_t GetHolderCount(const T* pointee) const
    {
        const auto entry = myHolders.find(const_cast<T*>(pointee));
        return entry == myHolders.end() ? 0 : entry->second.size();
    }

private:
    using HolderMap = std::map<T*, std::vector<const CSharedPtrHolder<T>*>>;

    friend class CSingleton<CSharedPtrRegistry<T>>;
    // Shut-down deletes the registries while static handles (the game clock's source) still
    // hold objects. Their records are kept aside and taken over by the next registry of the
    // type, so a handle released later still deletes its object exactly once.
    CSharedPtrRegistry()
    {
        if (ourLeftOver != nullptr)
        {
            myHolders = std::move(*ourLeftOver);
            delete ourLeftOver;
            ourLeftOver = nullptr;
        }
    }

    ~CSharedPtrRegistry() override
    {
        if (!myHolders.empty() && ourLeftOver == nullptr)
            ourLeftOver = new HolderMap(std::move(myHolders));
    }

    HolderMap myHolders;
    static inline HolderMap* ourLeftOver = nullptr;
};

/// One holding of a pointee (which may be null), listed in the registry of T while it lives;
/// owned by exactly one CSharedPtr.
template <class T> class CSharedPtrHolder
{
public:
    explicit CSharedPtrHolder(T* pointee) : myPointee(pointee)
    {
        CSharedPtrRegistry<T>::GetSingleton().AddHolder(myPointee, this);
    }

    CSharedPtrHolder(const CSharedPtrHolder&) = delete;
    CSharedPtrHolder& operator=(const CSharedPtrHolder&) = delete;

    T* Get() const { return myPointee; }

    /// Frees the holder; the pointee goes with its last holder.
    void Release()
    {
        CSharedPtrRegistry<T>::GetSingleton().ReleaseHolder(myPointee, this);
        delete this;
    }

private:
    ~CSharedPtrHolder() = default;

    T* myPointee;
};

/// A counted handle: every handle owns a holder of its own, and the registry of T deletes
/// the object when the last holder of it is released. T must be complete wherever a handle
/// is released, since the release may delete the object.
template <class T> class CSharedPtr
{
public:
    /// Empty: owns no holder.
    CSharedPtr() = default;
    /// A new holder, even for null or for an object that other handles already hold.
    explicit CSharedPtr(T* pointee) : myHolder(new CSharedPtrHolder<T>(pointee)) {}
    CSharedPtr(const CSharedPtr& other) : myHolder(new CSharedPtrHolder<T>(other.Get())) {}
    ~CSharedPtr() { Release(); }

    CSharedPtr& operator=(const CSharedPtr& other)
    {
        Reset(other.Get());
        return *this;
    }

    /// Nothing when the handle already holds the pointee (null counts as held when empty).
    void Reset(T* pointee)
    {
        if (pointee == Get())
            return;
        // The new holder comes first: releasing the old pointee may delete the only other
        // holder of the new one (assigning a child's handle over its parent's).
        CSharedPtrHolder<T>* old = myHolder;
        myHolder = new CSharedPtrHolder<T>(pointee);
        if (old != nullptr)
            old->Release();
    }

    void Release()
    {
        CSharedPtrHolder<T>* holder = myHolder;
        myHolder = nullptr;
        if (holder != nullptr)
            holder->Release();
    }

    T* Get() const { return myHolder == nullptr ? nullptr : myHolder->Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool IsValid() const { return Get() != nullptr; }

private:
    CSharedPtrHolder<T>* myHolder = nullptr;
};
} // namespace tulk
