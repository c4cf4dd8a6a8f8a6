#include "tulk/xml/cxmlnodepool.h"

#include "tulk/xml/cxmlnode.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Design note. Every slot starts with one word: the next free slot while it is free, its
// chunk while it is in use, so Release finds the chunk without a search. Chunks that become
// empty are kept: loading a level, freeing it and loading the next (or taking undo snapshots)
// then reuses warm memory instead of mapping and faulting in fresh pages every time, which
// cost more than the parse itself. The pool thus holds the most nodes ever alive at once
// until ReleaseUnusedChunks. It is never destroyed before a live node: at exit it frees only
// the chunks without live nodes, so a tree that outlives the program is reported as a leak
// instead of touching freed memory.

namespace tulk
{
struct CXmlNodePool::Slot
{
    union
    {
        Slot* next;   // while free
        Chunk* chunk; // while in use
    };
    alignas(CXmlNode) unsigned char storage[sizeof(CXmlNode)];
};

struct CXmlNodePool::Chunk
{
    Chunk() : slots(new Slot[SlotsPerChunk])
    {
        for (size_t i = 0; i < SlotsPerChunk; ++i)
            slots[i].next = (i + 1 < SlotsPerChunk) ? &slots[i + 1] : nullptr;
        freeList = &slots[0];
    }

    std::unique_ptr<Slot[]> slots;
    Slot* freeList = nullptr;
    size_t inUse = 0;
};

namespace
{
bool poolDestroyed = false;
} // namespace

CXmlNodePool& CXmlNodePool::GetInstance()
{
    static CXmlNodePool pool;
    return pool;
}

CXmlNodePool::CXmlNodePool()
{
    myChunks.push_back(std::make_unique<Chunk>());
    myCurrent = myChunks.back().get();
}

CXmlNodePool::~CXmlNodePool()
{
    poolDestroyed = true;
    for (std::unique_ptr<Chunk>& chunk : myChunks)
        if (chunk->inUse != 0)
            chunk.release();
}

void* CXmlNodePool::Allocate(size_t size)
{
    if (size > sizeof(CXmlNode))
        return ::operator new(size);
    if (!myCurrent || !myCurrent->freeList)
        myCurrent = FindChunkWithFreeSlot();
    Slot* slot = myCurrent->freeList;
    myCurrent->freeList = slot->next;
    slot->chunk = myCurrent;
    ++myCurrent->inUse;
    ++myLiveCount;
    return slot->storage;
}

void CXmlNodePool::Release(void* address, size_t size)
{
    if (!address || poolDestroyed)
        return; // after exit the chunks of live nodes are left to the system
    if (size > sizeof(CXmlNode))
    {
        ::operator delete(address);
        return;
    }
    Slot* slot = reinterpret_cast<Slot*>(static_cast<unsigned char*>(address) - offsetof(Slot, storage));
    Chunk* chunk = slot->chunk;
    slot->next = chunk->freeList;
    chunk->freeList = slot;
    --chunk->inUse;
    --myLiveCount;
}

CXmlNodePool::Chunk* CXmlNodePool::FindChunkWithFreeSlot()
{
    for (const std::unique_ptr<Chunk>& chunk : myChunks)
        if (chunk->freeList)
            return chunk.get();
    myChunks.push_back(std::make_unique<Chunk>());
    return myChunks.back().get();
}

void CXmlNodePool::ReleaseUnusedChunks()
{
    myChunks.erase(std::remove_if(myChunks.begin(), myChunks.end(),
                                  [this](const std::unique_ptr<Chunk>& chunk)
                                  { return chunk->inUse == 0 && chunk.get() != myCurrent; }),
                   myChunks.end());
}
} // namespace tulk
