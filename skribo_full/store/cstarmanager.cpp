#include "skribo_full/store/cstarmanager.h"

#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

namespace
{
constexpr const char* StarElement = "StarData";

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

void SerializeStarData(StarData& star, tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "id", star.myId);
    tulk::SerializeAttribute(serializer, "value", star.myValue);
}

std::string CStarManager::MakeStarKey(const std::string& levelFile, int starIndex)
{
    std::string key = levelFile;
    std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
    return key + "_s" + std::to_string(starIndex);
}

bool CStarManager::IsCollected(const std::string& levelFile, int starIndex) const
{
    const auto record = myRecords.find(MakeStarKey(levelFile, starIndex));
    return record != myRecords.end() && record->second;
}

void CStarManager::SetCollected(const std::string& levelFile, int starIndex)
{
    myRecords[MakeStarKey(levelFile, starIndex)] = true;
}

int CStarManager::CountCollected() const
{
    return static_cast<int>(
        std::count_if(myRecords.begin(), myRecords.end(), [](const auto& record) { return record.second; }));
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
