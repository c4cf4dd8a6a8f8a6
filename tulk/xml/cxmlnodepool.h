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

    /// The two kinds of slot: attribute records, and nodes of exactly CXmlNode's size (a larger,
    /// derived node type comes from the general heap).
    enum class Slots
    {
        Record,
        Node,
    };

    /// Memory for one slot of the kind; `size` (the slot's) only matters after exit, when the
    /// general heap serves.
    static void* Allocate(Slots slots, size_t size)
    {
        if (CSlab* slab = ourSlabs[size_t(slots)])
            return slab->Allocate();
        return AllocateFirst(slots, size);
    }
    /// Gives back memory from Allocate. After exit the chunks of live slots are left to the
    /// system.
    static void Release(Slots slots, void* address)
    {
        if (CSlab* slab = ourSlabs[size_t(slots)]; slab && address)
            slab->Release(address);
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
    static void* AllocateFirst(Slots slots, size_t size);

    CSlab mySmallSlab;
    CSlab myNodeSlab;

    static inline CXmlNodePool* ourInstance = nullptr;
    static inline bool ourDestroyed = false;
    // The instance's slabs by kind while it lives, null before and after: every allocation
    // asks for one, a plain pointer test, not a guarded static.
    static inline CSlab* ourSlabs[2] = {};
};
} // namespace tulk
