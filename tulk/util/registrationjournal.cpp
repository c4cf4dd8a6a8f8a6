/*
 * Keeps the journal in a function-local static vector that the three functions append to, hand out
 * by reference and clear.
 */
#include "tulk/util/registrationjournal.h"

namespace tulk
{
namespace
{
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}
} // namespace

void NoteRegistration(const std::string& entry)
{
    Journal().push_back(entry);
}

const std::vector<std::string>& GetRegistrationJournal()
{
    return Journal();
}

void ClearRegistrationJournal()
{
    Journal().clear();
}
} // namespace tulk
