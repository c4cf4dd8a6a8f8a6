#pragma once

namespace tulk
{
/// Base of the engine's singletons: the getter creates the instance on first use, and
/// deleting it (the application does so at shut-down, in a fixed order) clears the global
/// pointer, so a later use builds a fresh one instead of touching freed memory.
template <class T>
class CSingleton
{
public:
    static T& GetSingleton()
    {
        if (!ourInstance)
            ourInstance = new T;
        return *ourInstance;
    }

    static bool SingletonExists() { return ourInstance != nullptr; }

    /// Deletes the instance when there is one; the destructor clears the pointer.
    static void DeleteSingleton() { delete ourInstance; }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

protected:
    CSingleton() = default;
    virtual ~CSingleton()
    {
        if (ourInstance == this)
            ourInstance = nullptr;
    }

private:
    static inline T* ourInstance = nullptr;
};
} // namespace tulk
