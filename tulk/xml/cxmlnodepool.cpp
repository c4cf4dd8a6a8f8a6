#include "tulk/xml/cxmlnodepool.h"

#include "tulk/xml/cxmlnode.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Design note. Every slot starts with one word: the next free slot while it is free, its
// chunk while it is in use, so Release finds the chunk without a search. A chunk hands out
// its never-used slots in address order before it reuses released ones, and a chunk whose
// last slot comes back starts over in address order: a tree is usually freed as a whole, so
// the next load again writes memory sequentially instead of chasing a cold free list (which
// cost more than the parsing). Chunks that become empty are kept: loading a level, freeing it and loading the
// next (or taking undo snapshots) then reuses warm memory instead of mapping and faulting in fresh pages
// every time, which cost more than the parse itself. The pool thus holds the most nodes ever alive at once
// until ReleaseUnusedChunks. It is never destroyed before a live node: at exit it frees only
// the chunks without live slots, so a tree that outlives the program is reported as a leak
// instead of touching freed memory.

namespace tulk
{
namespace
{
bool poolDestroyed = false;

constexpr size_t RoundUp(size_t size)
{
    return (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}
} // namespace

/// Chunks of equal slots with one free list each.
class CXmlNodePool::CSlab
{
public:
    explicit CSlab(size_t payloadBytes)
        : mySlotBytes(RoundUp(HeaderBytes + payloadBytes)), myPayloadBytes(payloadBytes)
    {
        myCurrent = AddChunk();
    }

    ~CSlab()
    {
        for (std::unique_ptr<Chunk>& chunk : myChunks)
            if (chunk->inUse != 0)
                chunk.release(); // live slots after exit: left to the system, reported as leaks
    }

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
            chunk->freeList = nullptr;
            chunk->untouched = 0;
        }
    }

    void ReleaseUnusedChunks()
    {
        myChunks.erase(std::remove_if(myChunks.begin(), myChunks.end(),
                                      [this](const std::unique_ptr<Chunk>& chunk)
                                      { return chunk->inUse == 0 && chunk.get() != myCurrent; }),
                       myChunks.end());
    }

private:
    struct Chunk;
    union Slot
    {
        Slot* next;   // while free
        Chunk* chunk; // while in use
    };
    static constexpr size_t HeaderBytes = RoundUp(sizeof(Slot));

    struct Chunk
    {
        bool HasRoom() const { return freeList || untouched < SlotsPerChunk; }

        std::unique_ptr<unsigned char[]> block;
        Slot* freeList = nullptr; // released slots
        size_t untouched = 0;     // slots from here to the end were never handed out
        size_t inUse = 0;
    };

    Chunk* AddChunk()
    {
        auto chunk = std::make_unique<Chunk>();
        chunk->block.reset(new unsigned char[mySlotBytes * SlotsPerChunk]);
        myChunks.push_back(std::move(chunk));
        return myChunks.back().get();
    }

    Chunk* FindChunkWithRoom()
    {
        for (const std::unique_ptr<Chunk>& chunk : myChunks)
            if (chunk->HasRoom())
                return chunk.get();
        return AddChunk();
    }

    const size_t mySlotBytes;
    const size_t myPayloadBytes;
    std::vector<std::unique_ptr<Chunk>> myChunks;
    Chunk* myCurrent = nullptr;
    size_t myLiveCount = 0;
};

CXmlNodePool& CXmlNodePool::CreateInstance()
{
    static CXmlNodePool pool;
    ourInstance = &pool;
    return pool;
}

CXmlNodePool::CXmlNodePool()
    : mySmallSlab(std::make_unique<CSlab>(sizeof(CXmlAttributeRecord))),
      myNodeSlab(std::make_unique<CSlab>(sizeof(CXmlNode)))
{
    static_assert(sizeof(CXmlAttributeRecord) <= sizeof(CXmlNode),
                  "the small slots are the attribute records'");
}

CXmlNodePool::~CXmlNodePool()
{
    poolDestroyed = true;
}

CXmlNodePool::CSlab& CXmlNodePool::SlabFor(size_t size) const
{
    return size <= mySmallSlab->GetPayloadBytes() ? *mySmallSlab : *myNodeSlab;
}

void* CXmlNodePool::Allocate(size_t size)
{
    if (poolDestroyed || size > myNodeSlab->GetPayloadBytes())
        return ::operator new(size);
    return SlabFor(size).Allocate();
}

void CXmlNodePool::Release(void* address, size_t size)
{
    if (!address || poolDestroyed)
        return; // after exit the chunks of live slots are left to the system
    if (size > myNodeSlab->GetPayloadBytes())
        ::operator delete(address);
    else
        SlabFor(size).Release(address);
}

void CXmlNodePool::ReleaseUnusedChunks()
{
    mySmallSlab->ReleaseUnusedChunks();
    myNodeSlab->ReleaseUnusedChunks();
}

size_t CXmlNodePool::GetLiveCount() const
{
    return mySmallSlab->GetLiveCount() + myNodeSlab->GetLiveCount();
}

size_t CXmlNodePool::GetChunkCount() const
{
    return mySmallSlab->GetChunkCount() + myNodeSlab->GetChunkCount();
}
} // namespace tulk
