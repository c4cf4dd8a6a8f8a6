#include "tulk/xml/cxmlnodepool.h"

#include "tulk/xml/cxmlnode.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// Design note. Slots carry no header: every chunk is one block aligned to its own size, with
// its bookkeeping at the start, so Release finds a slot's chunk by masking the address. A
// chunk hands out its never-used slots in address order before it reuses released ones, and a
// chunk whose last slot comes back starts over in address order: a tree is usually freed as a
// whole, so the next load writes memory sequentially instead of chasing a cold free list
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
constexpr size_t RoundUp(size_t size, size_t unit)
{
    return (size + unit - 1) / unit * unit;
}
} // namespace

CXmlNodePool::CSlab::CSlab(size_t payloadBytes) : mySlotBytes(RoundUp(payloadBytes, sizeof(void*)))
{
    myCurrent = AddChunk();
}

CXmlNodePool::CSlab::~CSlab()
{
    for (Chunk* chunk : myChunks)
        if (chunk->inUse == 0)
            FreeChunk(chunk); // chunks with live slots after exit are left to the system
}

void CXmlNodePool::CSlab::ReleaseUnusedChunks()
{
    const auto unused =
        std::stable_partition(myChunks.begin(), myChunks.end(),
                              [this](Chunk* chunk) { return chunk->inUse != 0 || chunk == myCurrent; });
    std::for_each(unused, myChunks.end(), FreeChunk);
    myChunks.erase(unused, myChunks.end());
}

CXmlNodePool::CSlab::Chunk* CXmlNodePool::CSlab::AddChunk()
{
    void* block = std::aligned_alloc(ChunkBytes, ChunkBytes);
    if (!block)
        throw std::bad_alloc();
    Chunk* chunk = new (block) Chunk;
    const size_t header = RoundUp(sizeof(Chunk), alignof(std::max_align_t));
    chunk->slots = static_cast<unsigned char*>(block) + header;
    chunk->untouched = chunk->slots;
    chunk->end = chunk->slots + (ChunkBytes - header) / mySlotBytes * mySlotBytes;
    myChunks.push_back(chunk);
    return chunk;
}

void* CXmlNodePool::CSlab::AllocateInOtherChunk()
{
    myCurrent = FindChunkWithRoom();
    return Allocate();
}

CXmlNodePool::CSlab::Chunk* CXmlNodePool::CSlab::FindChunkWithRoom()
{
    for (Chunk* chunk : myChunks)
        if (chunk->HasRoom())
            return chunk;
    return AddChunk();
}

void CXmlNodePool::CSlab::FreeChunk(Chunk* chunk)
{
    chunk->~Chunk();
    std::free(chunk);
}

CXmlNodePool& CXmlNodePool::CreateInstance()
{
    static CXmlNodePool pool;
    ourInstance = &pool;
    ourSlabs[size_t(Slots::Record)] = &pool.mySmallSlab;
    ourSlabs[size_t(Slots::Node)] = &pool.myNodeSlab;
    return pool;
}

void* CXmlNodePool::AllocateFirst(Slots slots, size_t size)
{
    if (ourDestroyed)
        return ::operator new(size);
    GetInstance();
    return ourSlabs[size_t(slots)]->Allocate();
}

size_t CXmlNodePool::CSlab::GetLiveCount() const
{
    size_t count = 0;
    for (const Chunk* chunk : myChunks)
        count += chunk->inUse;
    return count;
}

CXmlNodePool::CXmlNodePool() : mySmallSlab(sizeof(CXmlAttributeRecord)), myNodeSlab(sizeof(CXmlNode))
{
    static_assert(sizeof(CXmlAttributeRecord) <= sizeof(CXmlNode),
                  "the small slots are the attribute records'");
    static_assert(alignof(CXmlNode) <= sizeof(void*) && alignof(CXmlAttributeRecord) <= sizeof(void*),
                  "slots are aligned to a pointer");
}

CXmlNodePool::~CXmlNodePool()
{
    ourDestroyed = true;
    ourSlabs[size_t(Slots::Record)] = ourSlabs[size_t(Slots::Node)] = nullptr;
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
