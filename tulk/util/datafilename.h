#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tulk
{
/// Whether a file name read from a data file (a level, a drawing, a background) may be opened:
/// relative to the program folder (no leading slash of either kind, no drive colon) and without
/// a ".." part, so a shared level cannot reach files outside the program's data. An empty name
/// passes: it names nothing.
bool IsConfinedDataName(const std::string& name);

/// IsConfinedDataName, logging a refused name as a warning that names the reader (`reader`,
/// such as "level 'a.xml'" or "star"). The caller then loads nothing.
bool CheckDataFileName(const std::string& name, const std::string& reader);

/// Keeps account of the data files the engine's readers (sprite descriptions, brush files and
/// the names inside them) read on someone's behalf: the game sets one while it reads a level
/// and while the level's scripts run, so that every file read for the level, at any depth, is
/// confined and paid for as the files its scripts name are.
class IDataFileAccount
{
public:
    virtual ~IDataFileAccount() = default;
    /// Whether `reader` may open the name; it must refuse at least what IsConfinedDataName
    /// refuses. A refusal is the account's to log.
    virtual bool MayOpen(const std::string& name, const std::string& reader) = 0;
    /// Charges a read of `bytes` (none when nothing is there: asking costs too); false refuses
    /// it (logged by the account), and the reader then reads nothing.
    virtual bool ChargeRead(const std::string& reader, std::optional<uint64_t> bytes) = 0;
};

/// The account the readers put their files to; none while the program reads for itself. Not
/// owned here: the caller sets it around the reads and puts the one before back afterwards.
void SetDataFileAccount(IDataFileAccount* account);
IDataFileAccount* GetDataFileAccount();

/// Whether a reader may open a name it was handed (`nested` false) or found inside a data file
/// it reads (`nested` true): with an account set, the account decides; without one, a name
/// given by the program passes and a name found in a data file must be confined (checked and
/// logged as CheckDataFileName does), since whoever wrote the file chose it. Nothing is opened
/// to decide.
bool MayOpenDataFile(const std::string& name, const std::string& reader, bool nested);
/// Charges the account, when one is set, for a read (see IDataFileAccount::ChargeRead); true
/// without one.
bool ChargeDataFileRead(const std::string& reader, std::optional<uint64_t> bytes);
} // namespace tulk
