#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tulk
{
/// The allocator behind every CXmlNode and its attributes: fixed-size slots carved from large
/// chunks, so making and freeing a node is a few instructions instead of a heap call. Two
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
    void* Allocate(size_t size)
    {
        if (ourDestroyed || size > myNodeSlab.GetPayloadBytes())
            return ::operator new(size);
        return SlabFor(size).Allocate();
    }
    /// Gives back memory from Allocate; `size` must be the size that was asked for.
    void Release(void* address, size_t size)
    {
        if (!address || ourDestroyed)
            return; // after exit the chunks of live slots are left to the system
        if (size > myNodeSlab.GetPayloadBytes())
            ::operator delete(address);
        else
            SlabFor(size).Release(address);
    }

    /// Frees the chunks that hold nothing. Empty chunks are otherwise kept for the next load.
    void ReleaseUnusedChunks();

    /// Slots currently handed out, nodes and attribute records together.
    size_t GetLiveCount() const;
    size_t GetChunkCount() const;

    /// Slots per chunk: a level or an options document fits in one chunk.
    static constexpr size_t SlotsPerChunk = 5000;

private:
    /// Chunks of equal slots. Every slot starts with one word: the next released slot while it
    /// is free, its chunk while it is in use.
    class CSlab
    {
    public:
        explicit CSlab(size_t payloadBytes);
        ~CSlab();
        CSlab(const CSlab&) = delete;
        CSlab& operator=(const CSlab&) = delete;

        size_t GetPayloadBytes() const { return myPayloadBytes; }
        size_t GetLiveCount() const { return myLiveCount; }
        size_t GetChunkCount() const { return myChunks.size(); }

        void* Allocate()
        {
            if (!myCurrent->HasRoom())
                myCurrent = FindChunkWithRoom();
            Slot* slot = myCurrent->freeList;
            if (slot)
                myCurrent->freeList = slot->next;
            else
                slot = reinterpret_cast<Slot*>(myCurrent->block.get() + mySlotBytes * myCurrent->untouched++);
            slot->chunk = myCurrent;
            ++myCurrent->inUse;
            ++myLiveCount;
            return reinterpret_cast<unsigned char*>(slot) + HeaderBytes;
        }

        void Release(void* address)
        {
            Slot* slot = reinterpret_cast<Slot*>(static_cast<unsigned char*>(address) - HeaderBytes);
            Chunk* chunk = slot->chunk;
            slot->next = chunk->freeList;
            chunk->freeList = slot;
            --myLiveCount;
            if (--chunk->inUse == 0)
            {
                // Usually a whole tree went: hand the chunk out in address order again.
                chunk->freeList = nullptr;
                chunk->untouched = 0;
            }
        }

        void ReleaseUnusedChunks();

    private:
        struct Chunk;
        union Slot
        {
            Slot* next;
            Chunk* chunk;
        };
        /// One word; the payload behind it is aligned for anything up to a pointer.
        static constexpr size_t HeaderBytes = sizeof(void*);

        struct Chunk
        {
            bool HasRoom() const { return freeList || untouched < SlotsPerChunk; }

            std::unique_ptr<unsigned char[]> block;
            Slot* freeList = nullptr; // released slots
            size_t untouched = 0;     // slots from here to the end were never handed out
            size_t inUse = 0;
        };

        Chunk* AddChunk();
        Chunk* FindChunkWithRoom();

        const size_t mySlotBytes;
        const size_t myPayloadBytes;
        std::vector<std::unique_ptr<Chunk>> myChunks;
        Chunk* myCurrent = nullptr;
        size_t myLiveCount = 0;
    };

    static CXmlNodePool& CreateInstance();
    CSlab& SlabFor(size_t size) { return size <= mySmallSlab.GetPayloadBytes() ? mySmallSlab : myNodeSlab; }

    CSlab mySmallSlab;
    CSlab myNodeSlab;

    // Every node allocation asks for the pool: a plain pointer test, not a guarded static.
    static inline CXmlNodePool* ourInstance = nullptr;
    static inline bool ourDestroyed = false;
};
} // namespace tulk
