#include "tulk/platform/heapusage.h"

#include "tulk/platform/addresssanitizer.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

// Why the program counts its heap itself: the C library's own statistics (mallinfo2) walk every
// free block under the allocator's lock, far too slow to ask at each XML node or stroke, and the
// resident size of the process stays high after memory is freed. So in the plain builds every
// allocation function of the C library is replaced here by one that calls the library's own
// implementation and adds what it handed out, by the block's usable size, to one counter. Every
// library's calls reach these (the C library calls malloc through its own interposable entry), so
// each block is counted once when made and once when freed. The sanitizer builds keep their own
// allocator in front and ask it instead.
//
// The same place asks the system for huge pages for the heap. A level's load makes its pictures
// by the thousand, blocks of tens or hundreds of kilobytes touched at once, and each 4 KB page of
// new memory costs a fault on its first touch: on our virtual machines the faults of a level's
// 32 MB of pictures took as long as painting them (0.25-0.48 s on a busy machine). The system
// gives huge pages only to memory that asks for them, so the heap asks for what it grows by, grows
// in steps of whole huge pages, and keeps the blocks of a picture's size rather than mapping each
// on its own: the level at every bound then loads in some 0.2 s, not 0.3-0.45 s, and the program
// holds at most a few megabytes more.

#ifdef TULK_ADDRESS_SANITIZER
// The sanitizer runtime's own count (its header comes with clang only).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
extern "C"
{
void* __libc_malloc(size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}
#endif

namespace tulk
{
#ifndef TULK_ADDRESS_SANITIZER
namespace
{
/// Zero before any constructor runs: the loader allocates before main.
std::atomic<int64_t> HeapBytes{0};

constexpr uintptr_t PageBytes = 4096;
constexpr uintptr_t HugePageBytes = uintptr_t(2) << 20;
/// Blocks up to this size come from the heap, which asks for huge pages, not each from a
/// mapping of its own: a picture is seldom larger.
constexpr int HeapBlockBytes = 32 << 20;
/// Where the heap ended when it last asked for huge pages.
std::atomic<uintptr_t> AdvisedBreak{0};

/// Asks for huge pages for what the heap grew by since it last asked, or for a block of its own
/// mapping; the first time, makes the heap grow in steps of whole huge pages and keeps blocks
/// up to HeapBlockBytes in it.
void AdviseHugePages(uintptr_t at, size_t size)
{
    static const bool steps = mallopt(M_TOP_PAD, int(2 * HugePageBytes)) != 0 &&
                              mallopt(M_MMAP_THRESHOLD, HeapBlockBytes) != 0;
    (void)steps;
    // The C library keeps its heap's end: sbrk(0) makes no system call.
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    uintptr_t advised = AdvisedBreak.load(std::memory_order_relaxed);
    if (at < end)
    {
        if (end > advised && AdvisedBreak.compare_exchange_strong(advised, end, std::memory_order_relaxed))
        {
            const uintptr_t from = (advised != 0 ? advised : at) & ~(PageBytes - 1);
            madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
        }
        return;
    }
    const uintptr_t from = (at + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const uintptr_t to = (at + size) & ~(HugePageBytes - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void* Counted(void* block)
{
    if (block)
    {
        const size_t size = malloc_usable_size(block);
        HeapBytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
        AdviseHugePages(reinterpret_cast<uintptr_t>(block), size);
    }
    return block;
}

void Uncount(void* block)
{
    if (block)
        HeapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}
} // namespace

int64_t GetHeapBytesInUse()
{
    return HeapBytes.load(std::memory_order_relaxed);
}
#else
int64_t GetHeapBytesInUse()
{
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
}
#endif

int64_t GetThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace tulk

#ifndef TULK_ADDRESS_SANITIZER
// The replaced allocation functions: each the C library's own, counted.
extern "C"
{
void* malloc(size_t size)
{
    return tulk::Counted(__libc_malloc(size));
}

void free(void* pointer)
{
    tulk::Uncount(pointer);
    __libc_free(pointer);
}

void* calloc(size_t count, size_t size)
{
    return tulk::Counted(__libc_calloc(count, size));
}

void* realloc(void* pointer, size_t size)
{
    // The old block's size must be read before the library may free it.
    const size_t before = pointer ? malloc_usable_size(pointer) : 0;
    void* block = __libc_realloc(pointer, size);
    // A failed realloc keeps the old block; realloc(p, 0) frees it and may answer null.
    if (!block && size != 0)
        return nullptr;
    const size_t after = block ? malloc_usable_size(block) : 0;
    tulk::HeapBytes.fetch_add(static_cast<int64_t>(after) - static_cast<int64_t>(before),
                              std::memory_order_relaxed);
    if (block)
        tulk::AdviseHugePages(reinterpret_cast<uintptr_t>(block), after);
    return block;
}

void* memalign(size_t alignment, size_t size)
{
    return tulk::Counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size)
{
    return tulk::Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    // As the C library answers: a power of two, and a multiple of a pointer's size (so not 0).
    if (alignment == 0 || alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = tulk::Counted(__libc_memalign(alignment, size));
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(size_t size)
{
    return tulk::Counted(__libc_valloc(size));
}

void* pvalloc(size_t size)
{
    return tulk::Counted(__libc_pvalloc(size));
}
}
#endif
