#pragma once

#include <map>
#include <string>
#include <vector>

namespace tulk
{
class CXmlNode;
class CXmlSerializer;
}

/// One star record as it crosses the file: the star key and its collected flag.
struct StarData
{
    std::string myId;
    bool myValue = false;
};

/// Reads or writes one `StarData` element (attributes "id" and "value").
void SerializeStarData(StarData& star, tulk::CXmlSerializer& serializer);

/// The stars the ball has collected, one record per level and star index. A star counts once
/// however often it is taken. Held by value in the level list.
class CStarManager
{
public:
    /// The level file name lower-cased (A to Z only), "_s", the star index in decimal:
    /// "data/levels/A.xml", 2 gives "data/levels/a.xml_s2".
    static std::string MakeStarKey(const std::string& levelFile, int starIndex);

    bool IsCollected(const std::string& levelFile, int starIndex) const;
    void SetCollected(const std::string& levelFile, int starIndex);
    /// Records whose flag is set (a file may hold records that say false).
    int CountCollected() const;
    /// The collected stars of these levels only (names compared as their keys are).
    int CountCollectedOf(const std::vector<std::string>& levelFiles) const;
    void Clear() { myRecords.clear(); }

    /// The first `StarData` child of the `StarManager` element whose flag is not 0 or 1 (a
    /// value="nan" reads as false), described for the log; empty when there is none.
    static std::string FindWrongTypedValue(const tulk::CXmlNode& element);

    /// Reading replaces every record by the `StarData` children (the first of two equal ids
    /// stands); writing emits one per record in key order.
    void Serialize(tulk::CXmlSerializer& serializer);

private:
    /// Star key to collected flag, in byte order of the keys.
    std::map<std::string, bool> myRecords;
};
