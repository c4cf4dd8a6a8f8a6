/*
 * Takes a non-blocking exclusive flock on a lock file and keeps its descriptor open until
 * destruction, so the lock lasts as long as the object.
 */
#include "tulk/platform/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tulk
{
CInstanceLock::~CInstanceLock()
{
    if (myDescriptor >= 0)
        close(myDescriptor);
}

bool CInstanceLock::Acquire(const std::string& path)
{
    // A second call while the lock is held changes nothing.
    if (myDescriptor >= 0)
        return true;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return true;
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        // Only EWOULDBLOCK means another holder; any other flock failure answers true, as an
        // unopenable file does.
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(descriptor);
        return !heldElsewhere;
    }
    myDescriptor = descriptor;
    return true;
}
} // namespace tulk
