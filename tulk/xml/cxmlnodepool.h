#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tulk
{
/// The allocator behind every CXmlNode: fixed-size slots carved from large chunks, so making
/// and freeing a node is a free-list operation instead of a heap call. Lives from first use
/// until program exit; main thread only.
class CXmlNodePool
{
public:
    static CXmlNodePool& GetInstance();

    CXmlNodePool();
    ~CXmlNodePool();
    CXmlNodePool(const CXmlNodePool&) = delete;
    CXmlNodePool& operator=(const CXmlNodePool&) = delete;

    /// Memory for one node; a request larger than a slot (a derived node type) goes to the
    /// general heap.
    void* Allocate(size_t size);
    /// Gives back memory from Allocate; `size` must be the size that was asked for.
    void Release(void* address, size_t size);

    /// Frees the chunks that hold no node (all but the one serving requests). Empty chunks
    /// are otherwise kept for the next load.
    void ReleaseUnusedChunks();

    /// Nodes currently handed out from slots (heap-served requests are not counted).
    size_t GetLiveCount() const { return myLiveCount; }
    size_t GetChunkCount() const { return myChunks.size(); }

    /// Slots per chunk: a level or an options document fits in one chunk.
    static constexpr size_t SlotsPerChunk = 5000;

private:
    struct Chunk;
    struct Slot;

    Chunk* FindChunkWithFreeSlot();

    std::vector<std::unique_ptr<Chunk>> myChunks;
    Chunk* myCurrent = nullptr;
    size_t myLiveCount = 0;
};
} // namespace tulk
