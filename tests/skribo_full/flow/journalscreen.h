#pragma once

#include "tulk/kernel/ctask.h"
#include "tulk/console/cscriptvalue.h"

#include <string>
#include <utility>
#include <vector>

namespace gametest
{
/// A stand-in screen of the application task: it notes "<name> Init" with its arguments, each
/// as " [text]", in the journal and does nothing else.
class CJournalScreen : public tulk::CTask
{
public:
    CJournalScreen(std::vector<std::string>& journal, std::string name)
        : myJournal(journal), myName(std::move(name))
    {
    }
    bool Init(const tulk::CScriptArgumentList* arguments) override
    {
        std::string text = myName + " Init";
        for (size_t i = 0; arguments && i < arguments->size(); ++i)
            text += " [" + (*arguments)[i]->GetString() + "]";
        myJournal.push_back(text);
        return true;
    }
    void Update() override {}

private:
    std::vector<std::string>& myJournal;
    std::string myName;
};
} // namespace gametest
