#include "skribo_full/options/coptions.h"

#include "tulk/xml/cxmlserializer.h"

COptions::COptions()
{
    LoadGameOptions(*this);
}

COptions& GetGameOptions()
{
    static COptions options;
    return options;
}

void LoadGameOptions(COptions& options)
{
    tulk::LoadXmlFile(options.GetGame(), COptions::FileName);
}

bool SaveGameOptions(COptions& options)
{
    return tulk::SaveXmlFile(options.GetGame(), COptions::FileName, COptions::RootName);
}
