#pragma once

#include <cstdint>

namespace tulk
{
/// Bytes the program's heap hands out now: every block of every library (C++ objects, pictures,
/// the physics world, inflated files), as the allocator counts them, without its own overhead.
/// Cheap enough to ask at every place where work is made: one atomic read. The count is kept by
/// the allocator functions this program puts in front of the C library's (in the sanitizer builds,
/// the sanitizer's allocator keeps it); it is exact whatever thread allocates.
int64_t GetHeapBytesInUse();

/// Processor time the calling thread has used, in nanoseconds: work measured this way does not
/// grow when other processes share the machine.
int64_t GetThreadCpuNanoseconds();
} // namespace tulk
