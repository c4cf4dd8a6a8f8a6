/*
 * Keeps a map from star keys to collected flags and carries it through XML. Keys join a
 * lower-cased level file name, "_s" and a star index; the counting methods cut each key back to
 * its level part to tally stars per level. Reading clears the map and refills it from StarData
 * children, which FindWrongTypedValue can check beforehand.
 */
#include "skribo_full/store/cstarmanager.h"

#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/xmlfilecheck.h"

#include <algorithm>
#include <set>

namespace
{
constexpr const char* StarElement = "StarData";

constexpr const char* IndexMark = "_s";

// Lowers only A to Z with no locale lookup, so the same name always gives the same key.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The part of the level's star keys before the index.
std::string LevelPartOfKeys(const std::string& levelFile)
{
    std::string part = levelFile;
    std::transform(part.begin(), part.end(), part.begin(), LowerAscii);
    return part + IndexMark;
}

/// The part of the key before its index; empty when the key ends in no index.
std::string LevelPartOfKey(const std::string& key)
{
    const size_t mark = key.rfind(IndexMark);
    // Digits start just past the last mark; with no mark they start at the end, which the next
    // test refuses, as it does a non-digit such as the '-' of a negative index. Example:
    // "data/levels/a.xml_s2" has its mark at 17, so the digits start at 19 and the answer is
    // "data/levels/a.xml_s", which is what LevelPartOfKeys gives for "data/levels/A.xml".
    const size_t digits = mark == std::string::npos ? key.size() : mark + 2;
    if (digits >= key.size() || key.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::string();
    return key.substr(0, digits);
}
} // namespace

void SerializeStarData(StarData& star, tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "id", star.myId);
    tulk::SerializeAttribute(serializer, "value", star.myValue);
}

std::string CStarManager::MakeStarKey(const std::string& levelFile, int starIndex)
{
    return LevelPartOfKeys(levelFile) + std::to_string(starIndex);
}

bool CStarManager::IsCollected(const std::string& levelFile, int starIndex) const
{
    const auto record = myRecords.find(MakeStarKey(levelFile, starIndex));
    // An absent key and a record saying false both answer false.
    return record != myRecords.end() && record->second;
}

void CStarManager::SetCollected(const std::string& levelFile, int starIndex)
{
    // Inserts or overwrites, so taking a star again keeps one record.
    myRecords[MakeStarKey(levelFile, starIndex)] = true;
}

int CStarManager::CountCollected() const
{
    return static_cast<int>(
        std::count_if(myRecords.begin(), myRecords.end(), [](const auto& record) { return record.second; }));
}

int CStarManager::CountCollectedOf(const std::vector<std::string>& levelFiles) const
{
    std::set<std::string> levels;
    for (const std::string& file : levelFiles)
        levels.insert(LevelPartOfKeys(file));
    return static_cast<int>(std::count_if(myRecords.begin(), myRecords.end(), [&levels](const auto& record)
                                          { return record.second && levels.count(LevelPartOfKey(record.first)); }));
}

std::string CStarManager::FindWrongTypedValue(const tulk::CXmlNode& element)
{
    for (const tulk::CXmlNode* child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != StarElement)
            continue;
        const std::string fault =
            tulk::DescribeWrongTypedAttribute(*child, "value", tulk::XmlValueKind::Bool);
        if (!fault.empty())
            return fault + " for the star '" +
                   (child->HasAttribute("id") ? child->GetAttribute("id")->GetString() : std::string()) + "'";
    }
    return std::string();
}

void CStarManager::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        for (const auto& [key, collected] : myRecords)
        {
            StarData star{key, collected};
            tulk::CXmlNodePtr element = tulk::MakeXmlNode(StarElement);
            tulk::CXmlSerializer starSerializer(element.get(), tulk::CXmlSerializer::Mode::Writing);
            SerializeStarData(star, starSerializer);
            serializer.AddChild(std::move(element));
        }
        return;
    }
    // Records the file does not hold do not survive a read.
    myRecords.clear();
    for (tulk::CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child;
         child = child->GetNextSibling())
    {
        if (child->GetName() != StarElement)
            continue;
        StarData star;
        tulk::CXmlSerializer starSerializer(child, tulk::CXmlSerializer::Mode::Reading);
        SerializeStarData(star, starSerializer);
        myRecords.emplace(star.myId, star.myValue);
    }
}
