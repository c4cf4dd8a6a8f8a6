#pragma once

#include <string>
#include <vector>

namespace tulk
{
// The registries that start-up fills (task types, widget classes, frame events, the log
// sink) note each registration they take here, so the order in which start-up ran them can be
// checked afterwards; nothing in the program reads the journal.

/// Appends an entry such as "task debug" or "widget CButtonWidget".
void NoteRegistration(const std::string& entry);
/// Every entry noted since the program started (or the journal was last cleared), oldest first.
const std::vector<std::string>& GetRegistrationJournal();
void ClearRegistrationJournal();
} // namespace tulk
