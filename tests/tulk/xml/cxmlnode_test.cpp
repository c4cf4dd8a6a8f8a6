/*
 * Tests for CXmlNode and for CXmlNodePool, which supplies node memory and counts live nodes. Nodes
 * keep the first value set for a name, list attributes in the order they were set, answer null or
 * empty for bad indexes and names, and link each child to its parent. The pool grows in chunks,
 * gives freed chunks back, hands out the last freed slot first and leaves larger node types to the
 * heap.
 */
#include "tulk/xml/cxmlnode.h"

#include "tulk/xml/cxmlnodepool.h"

#include <gtest/gtest.h>

#include <vector>

namespace tulk
{
namespace
{
TEST(XmlNode, AttributesKeepTheFirstValue)
{
    CXmlNodePtr node = MakeXmlNode("Star");
    EXPECT_TRUE(node->SetAttribute("x", 5));
    // A second set of the same name returns false and leaves 5 in place.
    EXPECT_FALSE(node->SetAttribute("x", 7));
    EXPECT_TRUE(node->SetAttribute("a", "text"));
    EXPECT_EQ(node->GetAttributeCount(), 2u);
    EXPECT_EQ(node->GetAttribute("x")->GetInt(), 5);
    // Indexes follow the order of setting, not name order: "x" stays ahead of "a".
    EXPECT_EQ(node->GetAttributeName(0), "x");
    EXPECT_EQ(node->GetAttributeName(1), "a");
    EXPECT_EQ(node->GetAttributeValue(1)->GetString(), "text");
}

TEST(XmlNode, BadIndexOrNameAnswersNull)
{
    CXmlNodePtr node = MakeXmlNode("Level");
    node->AddChild(MakeXmlNode("World"));
    node->SetAttribute("version", 1);
    EXPECT_NE(node->GetChildAt(0), nullptr);
    EXPECT_EQ(node->GetChildAt(1), nullptr);
    // size_t(-1) is the largest index and must not wrap round to a valid one.
    EXPECT_EQ(node->GetChildAt(static_cast<size_t>(-1)), nullptr);
    EXPECT_EQ(node->GetAttribute("Version"), nullptr); // names are case-sensitive
    EXPECT_FALSE(node->HasAttribute("missing"));
    EXPECT_EQ(node->GetAttributeName(5), "");
    EXPECT_EQ(node->GetAttributeValue(5), nullptr);
    // A null child is refused and is not counted.
    EXPECT_EQ(node->AddChild(nullptr), nullptr);
    EXPECT_EQ(node->GetChildCount(), 1u);
}

TEST(XmlNode, ChildrenKnowTheirParent)
{
    CXmlNodePtr root = MakeXmlNode("A");
    CXmlNode* child = root->AddChild(MakeXmlNode("B"));
    CXmlNode* grandchild = child->AddChild(MakeXmlNode("C"));
    EXPECT_EQ(child->GetParent(), root.get());
    EXPECT_EQ(grandchild->GetParent(), child);
    EXPECT_EQ(root->GetParent(), nullptr);
}

TEST(XmlNodePool, DeletingARootFreesEveryNodeOnce)
{
    CXmlNodePool& pool = CXmlNodePool::GetInstance();
    // The pool is one instance shared by all tests, so counts are compared against the value taken
    // before.
    const size_t before = pool.GetLiveCount();
    {
        CXmlNodePtr root = MakeXmlNode("Root");
        for (int i = 0; i < 10; ++i)
        {
            CXmlNode* child = root->AddChild(MakeXmlNode("Child"));
            for (int j = 0; j < 10; ++j)
                child->AddChild(MakeXmlNode("Leaf"))->AddChild(MakeXmlNode("Deep"));
        }
        // 1 root, 10 children, and under each child 10 leaves with one deep node each (200), which
        // makes 211 nodes.
        EXPECT_EQ(pool.GetLiveCount(), before + 1 + 10 + 200);
    }
    EXPECT_EQ(pool.GetLiveCount(), before);
}

TEST(XmlNodePool, GrowsPastOneChunkAndGivesUnusedChunksBack)
{
    CXmlNodePool& pool = CXmlNodePool::GetInstance();
    const size_t liveBefore = pool.GetLiveCount();
    const size_t chunksBefore = pool.GetChunkCount();
    std::vector<CXmlNodePtr> nodes;
    // Three chunks' worth of node sizes; with any overhead per slot or chunk, this needs at least
    // three chunks.
    for (size_t i = 0; i < 3 * CXmlNodePool::ChunkBytes / sizeof(CXmlNode); ++i)
        nodes.push_back(MakeXmlNode("N"));
    EXPECT_EQ(pool.GetLiveCount(), liveBefore + nodes.size());
    EXPECT_GE(pool.GetChunkCount(), 3u);
    nodes.clear();
    EXPECT_EQ(pool.GetLiveCount(), liveBefore);
    pool.ReleaseUnusedChunks();
    // At most one chunk beyond the earlier count may remain; the max with 1 allows for a pool that
    // held no chunks before.
    EXPECT_LE(pool.GetChunkCount(), std::max<size_t>(chunksBefore, 1) + 1);
}

TEST(XmlNodePool, ReleasedSlotIsHandedOutNext)
{
    CXmlNodePtr keep = MakeXmlNode("keep");
    // Plain new and delete on CXmlNode also go through the pool, as the matching address below
    // shows.
    CXmlNode* first = new CXmlNode("first");
    void* const address = first;
    delete first;
    CXmlNodePtr second = MakeXmlNode("second");
    EXPECT_EQ(static_cast<void*>(second.get()), address);
}

/// A node type larger than a slot still works: its memory comes from the general heap.
class CBigNode : public CXmlNode
{
public:
    char myPayload[512] = {};
};

TEST(XmlNodePool, LargerNodeTypesUseTheHeap)
{
    CXmlNodePool& pool = CXmlNodePool::GetInstance();
    const size_t before = pool.GetLiveCount();
    CXmlNodePtr big(new CBigNode);
    big->AddChild(MakeXmlNode("child"));
    // Only the child adds to the count: the big node takes its memory from the heap, not from a
    // pool slot.
    EXPECT_EQ(pool.GetLiveCount(), before + 1);
    big.reset();
    EXPECT_EQ(pool.GetLiveCount(), before);
}
} // namespace
} // namespace tulk
