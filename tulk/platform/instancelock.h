#pragma once

#include <string>

namespace tulk
{
/// Holds an exclusive lock on a file while the program runs, so a second copy started from
/// the same program folder can tell that the first one is running. Released on destruction
/// (and by the system when the process ends, however it ends).
class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    /// False when another process holds the lock. A lock file that cannot be created at all
    /// (a read-only folder) does not stop the program: it answers true.
    bool Acquire(const std::string& path);

private:
    int myDescriptor = -1;
};
} // namespace tulk
