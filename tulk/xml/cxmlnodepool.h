#pragma once

#include <cstddef>
#include <cstdint>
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
        if (ourDestroyed || size > myNodeSlab.GetSlotBytes())
            return ::operator new(size);
        return SlabFor(size).Allocate();
    }
    /// The reader's path, without Allocate's checks: memory for one attribute record (a small
    /// slot), or for one node of exactly CXmlNode's size (a node slot).
    static void* AllocateSmall(size_t size)
    {
        if (CSlab* slab = ourSmallSlab)
            return slab->Allocate();
        return AllocateFirst(size, true);
    }
    static void* AllocateNode(size_t size)
    {
        if (CSlab* slab = ourNodeSlab)
            return slab->Allocate();
        return AllocateFirst(size, false);
    }
    /// Gives back memory from AllocateSmall or AllocateNode.
    static void ReleaseSmall(void* address)
    {
        if (address && ourSmallSlab)
            ourSmallSlab->Release(address); // after exit, as Release
    }
    static void ReleaseNode(void* address)
    {
        if (address && ourNodeSlab)
            ourNodeSlab->Release(address);
    }
    /// Gives back memory from Allocate; `size` must be the size that was asked for.
    void Release(void* address, size_t size)
    {
        if (!address || ourDestroyed)
            return; // after exit the chunks of live slots are left to the system
        if (size > myNodeSlab.GetSlotBytes())
            ::operator delete(address);
        else
            SlabFor(size).Release(address);
    }

    /// Frees the chunks that hold nothing. Empty chunks are otherwise kept for the next load.
    void ReleaseUnusedChunks();

    /// Slots currently handed out, nodes and attribute records together.
    size_t GetLiveCount() const;
    size_t GetChunkCount() const;

    /// Each chunk is one block of this size, aligned to it, so a slot's chunk is found from
    /// the slot's address; a level or an options document fits in one chunk of nodes.
    static constexpr size_t ChunkBytes = size_t(1) << 20;

private:
    /// Chunks of equal slots. A chunk's bookkeeping sits at the start of its block.
    class CSlab
    {
    public:
        explicit CSlab(size_t payloadBytes);
        ~CSlab();
        CSlab(const CSlab&) = delete;
        CSlab& operator=(const CSlab&) = delete;

        size_t GetSlotBytes() const { return mySlotBytes; }
        size_t GetLiveCount() const;
        size_t GetChunkCount() const { return myChunks.size(); }

        void* Allocate()
        {
            Chunk* const chunk = myCurrent;
            void* slot = chunk->freeList;
            if (slot)
                chunk->freeList = *static_cast<void**>(slot);
            else if (chunk->untouched != chunk->end)
            {
                slot = chunk->untouched;
                chunk->untouched += mySlotBytes;
            }
            else
                return AllocateInOtherChunk();
            ++chunk->inUse;
            return slot;
        }

        void Release(void* slot)
        {
            Chunk* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(slot) & ~(ChunkBytes - 1));
            *static_cast<void**>(slot) = chunk->freeList;
            chunk->freeList = slot;
            if (--chunk->inUse == 0)
            {
                // Usually a whole tree went: hand the chunk out in address order again.
                chunk->freeList = nullptr;
                chunk->untouched = chunk->slots;
            }
        }

        void ReleaseUnusedChunks();

    private:
        struct Chunk
        {
            bool HasRoom() const { return freeList || untouched != end; }

            unsigned char* slots = nullptr;     // behind this record, in the same block
            unsigned char* untouched = nullptr; // slots from here to the end were never handed out
            unsigned char* end = nullptr;
            void* freeList = nullptr; // released slots, each holding the next
            size_t inUse = 0;
        };

        void* AllocateInOtherChunk();
        Chunk* AddChunk();
        Chunk* FindChunkWithRoom();
        static void FreeChunk(Chunk* chunk);

        const size_t mySlotBytes;
        std::vector<Chunk*> myChunks; // owned
        Chunk* myCurrent = nullptr;
    };

    static CXmlNodePool& CreateInstance();
    static void* AllocateFirst(size_t size, bool small);
    CSlab& SlabFor(size_t size) { return size <= mySmallSlab.GetSlotBytes() ? mySmallSlab : myNodeSlab; }

    CSlab mySmallSlab;
    CSlab myNodeSlab;

    // Every node allocation asks for the pool: a plain pointer test, not a guarded static.
    static inline CXmlNodePool* ourInstance = nullptr;
    static inline bool ourDestroyed = false;
    // The instance's slabs while it lives, null before and after.
    static inline CSlab* ourSmallSlab = nullptr;
    static inline CSlab* ourNodeSlab = nullptr;
};
} // namespace tulk
