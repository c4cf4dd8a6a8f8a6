#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tulk
{
/// The allocator behind every CXmlNode and its attributes: fixed-size slots carved from large
/// chunks, so making and freeing a node is a free-list operation instead of a heap call. Two
/// slot sizes are kept, one for nodes and a smaller one for attribute records. Lives from
/// first use until program exit; main thread only.
class CXmlNodePool
{
public:
    static CXmlNodePool& GetInstance() { return ourInstance ? *ourInstance : CreateInstance(); }

    CXmlNodePool();
    ~CXmlNodePool();
    CXmlNodePool(const CXmlNodePool&) = delete;
    CXmlNodePool& operator=(const CXmlNodePool&) = delete;

    /// Memory for one node or attribute record; a request larger than a node slot (a derived
    /// node type) goes to the general heap.
    void* Allocate(size_t size);
    /// Gives back memory from Allocate; `size` must be the size that was asked for.
    void Release(void* address, size_t size);

    /// Frees the chunks that hold nothing. Empty chunks are otherwise kept for the next load.
    void ReleaseUnusedChunks();

    /// Slots currently handed out, nodes and attribute records together.
    size_t GetLiveCount() const;
    size_t GetChunkCount() const;

    /// Slots per chunk: a level or an options document fits in one chunk.
    static constexpr size_t SlotsPerChunk = 5000;

private:
    class CSlab;

    static CXmlNodePool& CreateInstance();

    CSlab& SlabFor(size_t size) const;

    std::unique_ptr<CSlab> mySmallSlab;
    std::unique_ptr<CSlab> myNodeSlab;

    // Every node allocation asks for the pool: a plain pointer test, not a guarded static.
    static inline CXmlNodePool* ourInstance = nullptr;
};
} // namespace tulk
