/*
 * Checks that tulk::GetHeapBytesInUse rises when each C-library allocator makes a block and falls
 * back when the block is freed. It also checks that calloc inside a Load work window returns
 * zeroed memory even right after dirtied memory was freed. Last, it checks that posix_memalign
 * answers bad alignments with the C library's error codes and leaves its output alone. Each case
 * reads the count just before its own allocation, so leftovers from earlier cases never enter its
 * difference.
 */
#include "tulk/platform/heapusage.h"

#include "tulk/platform/addresssanitizer.h"
#include "tulk/platform/cworkguard.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace
{
// 3 << 20 is 3,145,728 bytes. The free check below allows a drift of less than a sixteenth of
// that, 196,608 bytes.
constexpr int64_t BlockBytes = 3 << 20;

/// Every block made here is kept in it a moment: a block made and freed unseen may be left out
/// by the compiler, allocator call and all.
void* volatile Kept = nullptr;

TEST(HeapUsage, EveryAllocatorOfTheCLibraryIsCountedWhenItMakesAndWhenItFrees)
{
    // Each entry pairs a name with a maker. The maker asks for about BlockBytes in total, so one
    // set of bounds fits every allocator: calloc's count of BlockBytes / 16 items of 16 bytes
    // gives the same 3,145,728.
    const struct
    {
        const char* name;
        std::function<void*()> make;
    } cases[] = {
        {"malloc", [] { return std::malloc(BlockBytes); }},
        {"calloc", [] { return std::calloc(BlockBytes / 16, 16); }},
        {"realloc growing a block", [] { return std::realloc(std::malloc(16), BlockBytes); }},
        {"realloc of nothing", [] { return std::realloc(nullptr, BlockBytes); }},
        {"aligned_alloc", [] { return aligned_alloc(64, BlockBytes); }},
        {"memalign", [] { return memalign(64, BlockBytes); }},
        {"posix_memalign",
         []
         {
             void* block = nullptr;
             // A nonzero answer yields null, which the assertion below reports under this case's
             // name.
             return posix_memalign(&block, 64, BlockBytes) == 0 ? block : nullptr;
         }},
        {"valloc", [] { return valloc(BlockBytes); }},
        {"pvalloc", [] { return pvalloc(BlockBytes); }},
    };
    for (const auto& c : cases)
    {
        const int64_t before = tulk::GetHeapBytesInUse();
        Kept = c.make();
        ASSERT_NE(Kept, nullptr) << c.name;
        // The check is GE rather than EQ, since the count may also take in the allocator's own
        // overhead beyond the bytes asked for.
        EXPECT_GE(tulk::GetHeapBytesInUse() - before, BlockBytes) << c.name;
        std::free(Kept);
        // std::abs lets the count land a little below or a little above its start, as long as it
        // is within 196,608 bytes.
        EXPECT_LT(std::abs(tulk::GetHeapBytesInUse() - before), BlockBytes / 16) << c.name << ", freed";
    }
    // Shrunk in place or moved, a block counts what it holds after.
    const int64_t before = tulk::GetHeapBytesInUse();
    // Makes 3 MiB, then cuts it to BlockBytes / 8 = 393,216 bytes. Growth must stay under
    // BlockBytes / 4 = 786,432, so the dropped part must not stay counted.
    Kept = std::realloc(std::malloc(BlockBytes), BlockBytes / 8);
    EXPECT_LT(tulk::GetHeapBytesInUse() - before, BlockBytes / 4);
    std::free(Kept);
}

TEST(HeapUsage, APictureSizedBlockCallocMakesForALevelsWorkIsClearedAndCounted)
{
    // Inside a level's work calloc clears such a block itself, after the heap asked for huge
    // pages for it: memory written, given back and taken again must come back zero.
    tulk::CWorkLedger ledger;
    // The window marks this scope as Load work on the ledger, which is the condition the calloc
    // behaviour described above depends on.
    const tulk::CWorkWindow window(ledger, tulk::CWorkWindow::Kind::Load);
    constexpr size_t Bytes = size_t(1) << 20;
    // In each round, 1 MiB is filled with 0xA5 and freed just before the calloc, giving the
    // allocator dirtied memory it may reuse.
    for (int round = 0; round < 3; ++round)
    {
        auto* dirty = static_cast<unsigned char*>(std::malloc(Bytes));
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xA5, Bytes);
        Kept = dirty;
        std::free(dirty);
        const int64_t before = tulk::GetHeapBytesInUse();
        auto* block = static_cast<unsigned char*>(std::calloc(Bytes / 16, 16));
        Kept = block;
        ASSERT_NE(block, nullptr);
        EXPECT_GE(tulk::GetHeapBytesInUse() - before, int64_t(Bytes));
        // All 1,048,576 bytes must read zero.
        EXPECT_EQ(size_t(std::count(block, block + Bytes, 0)), Bytes) << "round " << round;
        std::free(block);
    }
}

TEST(HeapUsage, PosixMemalignAnswersAnAlignmentAsTheCLibraryDoes)
{
#ifdef TULK_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator answers here, and reports a bad alignment as a fault";
#endif
    int mark = 0;
    // Points at a local, so a failed call that writes to block shows up as a changed value.
    void* const untouched = &mark;
    // POSIX requires a power of two that is a multiple of sizeof(void*). 0 fails, and 3 *
    // sizeof(void*) is never a power of two.
    const struct
    {
        size_t alignment;
        int answer;
    } cases[] = {
        {0, EINVAL}, {4, EINVAL}, {3 * sizeof(void*), EINVAL}, {sizeof(void*), 0}, {4096, 0},
    };
    for (const auto& c : cases)
    {
        void* block = untouched;
        EXPECT_EQ(posix_memalign(&block, c.alignment, 100), c.answer) << c.alignment;
        if (c.answer != 0)
        {
            // On failure, the output argument must keep the value it came in with.
            EXPECT_EQ(block, untouched) << c.alignment;
            continue;
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u) << c.alignment;
        std::free(block);
    }
}
} // namespace
