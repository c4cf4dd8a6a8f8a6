#include "tulk/xml/cxmlnodepool.h"

#include "tulk/xml/cxmlnode.h"

#include <algorithm>

// Design note. Release finds a slot's chunk in the word before the slot, without a search. A
// chunk hands out its never-used slots in address order before it reuses released ones, and
// a chunk whose last slot comes back starts over in address order: a tree is usually freed as
// a whole, so the next load writes memory sequentially instead of chasing a cold free list
// (which cost more than the parsing). Chunks that become empty are kept, so loading a level,
// freeing it and loading the next (or taking undo snapshots) reuses warm memory instead of
// faulting in fresh pages every time; the pool thus holds the most nodes ever alive at once
// until ReleaseUnusedChunks. It is never destroyed before a live node: at exit it frees only
// the chunks without live slots, so a tree that outlives the program is reported as a leak
// instead of touching freed memory.

namespace tulk
{
namespace
{
constexpr size_t RoundUp(size_t size)
{
    return (size + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
}
} // namespace

CXmlNodePool::CSlab::CSlab(size_t payloadBytes)
    : mySlotBytes(RoundUp(HeaderBytes + payloadBytes)), myPayloadBytes(payloadBytes)
{
    static_assert(sizeof(Slot) <= HeaderBytes, "a slot's header holds one pointer");
    myCurrent = AddChunk();
}

CXmlNodePool::CSlab::~CSlab()
{
    for (std::unique_ptr<Chunk>& chunk : myChunks)
        if (chunk->inUse != 0)
            chunk.release(); // live slots after exit: left to the system, reported as leaks
}

void CXmlNodePool::CSlab::ReleaseUnusedChunks()
{
    myChunks.erase(std::remove_if(myChunks.begin(), myChunks.end(),
                                  [this](const std::unique_ptr<Chunk>& chunk)
                                  { return chunk->inUse == 0 && chunk.get() != myCurrent; }),
                   myChunks.end());
}

CXmlNodePool::CSlab::Chunk* CXmlNodePool::CSlab::AddChunk()
{
    auto chunk = std::make_unique<Chunk>();
    chunk->block.reset(new unsigned char[mySlotBytes * SlotsPerChunk]);
    myChunks.push_back(std::move(chunk));
    return myChunks.back().get();
}

CXmlNodePool::CSlab::Chunk* CXmlNodePool::CSlab::FindChunkWithRoom()
{
    for (const std::unique_ptr<Chunk>& chunk : myChunks)
        if (chunk->HasRoom())
            return chunk.get();
    return AddChunk();
}

CXmlNodePool& CXmlNodePool::CreateInstance()
{
    static CXmlNodePool pool;
    ourInstance = &pool;
    return pool;
}

CXmlNodePool::CXmlNodePool() : mySmallSlab(sizeof(CXmlAttributeRecord)), myNodeSlab(sizeof(CXmlNode))
{
    static_assert(sizeof(CXmlAttributeRecord) <= sizeof(CXmlNode),
                  "the small slots are the attribute records'");
    static_assert(alignof(CXmlNode) <= sizeof(void*) && alignof(CXmlAttributeRecord) <= sizeof(void*),
                  "slots align their payload to a pointer");
}

CXmlNodePool::~CXmlNodePool()
{
    ourDestroyed = true;
}

void CXmlNodePool::ReleaseUnusedChunks()
{
    mySmallSlab.ReleaseUnusedChunks();
    myNodeSlab.ReleaseUnusedChunks();
}

size_t CXmlNodePool::GetLiveCount() const
{
    return mySmallSlab.GetLiveCount() + myNodeSlab.GetLiveCount();
}

size_t CXmlNodePool::GetChunkCount() const
{
    return mySmallSlab.GetChunkCount() + myNodeSlab.GetChunkCount();
}
} // namespace tulk
