/*
 * Reads or writes the player's options through the serializer, one child element per field, and
 * compares two option sets field by field so callers can tell whether anything changed.
 */
#include "skribo_full/options/coptionsgame.h"

#include "tulk/xml/cxmlserializer.h"

void COptionsGame::Serialize(tulk::CXmlSerializer& serializer)
{
    // The same call serves reading and writing; each string is the element name in the XML, so
    // renaming one changes which element that field uses.
    tulk::SerializeElement(serializer, "fullscreen", fullscreen);
    tulk::SerializeElement(serializer, "resolution", resolution);
    tulk::SerializeElement(serializer, "soundFxVolume", soundFxVolume);
    tulk::SerializeElement(serializer, "musicVolume", musicVolume);
    tulk::SerializeElement(serializer, "automaticUpdates", automaticUpdates);
    tulk::SerializeElement(serializer, "playOffline", playOffline);
    tulk::SerializeElement(serializer, "language", language);
}

bool COptionsGame::operator==(const COptionsGame& other) const
{
    // The volumes are floats compared exactly, so any difference in them counts as a change.
    return fullscreen == other.fullscreen && resolution == other.resolution && language == other.language &&
           soundFxVolume == other.soundFxVolume && musicVolume == other.musicVolume &&
           automaticUpdates == other.automaticUpdates && playOffline == other.playOffline;
}
