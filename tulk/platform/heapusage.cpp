#include "tulk/platform/heapusage.h"

#include "tulk/platform/addresssanitizer.h"
#include "tulk/platform/cworkguard.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// gives huge pages only to memory that asks for them, so the heap asks for what it grows by
// (before a picture's block is first cleared), grows in long steps, and keeps the blocks of a
// picture's size rather than mapping each on its own: the 300 boxes at the picture budget then
// load in some 0.1 s of processor time, not 0.15-0.2 s, 0.15 s not 0.3 s with eight loads at once
// on eight cores, and the program's peak stays as it was.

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
/// Where the heap was last seen to end: what it grows by past that asks for huge pages. A free
/// that gives the heap's top back to the system lowers it, so that the memory got again (a
/// level's next load) asks anew.
std::atomic<uintptr_t> SeenBreak{0};
/// Blocks from this size up that calloc clears itself, after the heap asked for huge pages for
/// them: the C library would clear them first, touching the new memory in small pages.
constexpr size_t ClearedBlockBytes = 64 << 10;
/// What the heap grows by beyond each request: memory not yet touched costs nothing, and the
/// system gives huge pages only where a whole one lies inside the heap, so the further the heap's
/// end runs ahead of its blocks the more of them lie in huge pages (at 4 MB about half of a
/// level's pictures did, at 32 MB nearly all).
constexpr int HeapStepBytes = 32 << 20;

/// Asks for huge pages for what the heap grew by since it was last seen, or for a block of its
/// own mapping; the first time, makes the heap grow in steps of HeapStepBytes and keeps blocks
/// up to HeapBlockBytes in it.
void AdviseHugePages(uintptr_t at, size_t size)
{
    // Only for work done for an owner (a level's load and frames): the program's own memory
    // stays in small pages, each huge one holding a little more than is used.
    if (!CWorkWindow::GetInnermost())
        return;
    static const bool steps =
        mallopt(M_TOP_PAD, HeapStepBytes) != 0 && mallopt(M_MMAP_THRESHOLD, HeapBlockBytes) != 0;
    (void)steps;
    // The C library keeps its heap's end: sbrk(0) makes no system call.
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    uintptr_t seen = SeenBreak.load(std::memory_order_relaxed);
    if (at < end)
    {
        if (end > seen && SeenBreak.compare_exchange_strong(seen, end, std::memory_order_relaxed))
        {
            const uintptr_t from = (seen != 0 ? seen : at) & ~(PageBytes - 1);
            madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
        }
        return;
    }
    const uintptr_t from = (at + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const uintptr_t to = (at + size) & ~(HugePageBytes - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

/// After a free: the heap's end as it is now, when the free gave its top back.
void NoteHeapEnd()
{
    uintptr_t seen = SeenBreak.load(std::memory_order_relaxed);
    if (seen == 0)
        return;
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    while (end < seen && !SeenBreak.compare_exchange_weak(seen, end, std::memory_order_relaxed))
    {
    }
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
    tulk::NoteHeapEnd();
}

void* calloc(size_t count, size_t size)
{
    size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes) || bytes < tulk::ClearedBlockBytes ||
        bytes >= size_t(tulk::HeapBlockBytes) || !tulk::CWorkWindow::GetInnermost())
        return tulk::Counted(__libc_calloc(count, size));
    // A picture's block: asked for huge pages before it is first touched.
    void* block = tulk::Counted(__libc_malloc(bytes));
    if (block)
        memset(block, 0, bytes);
    return block;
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
