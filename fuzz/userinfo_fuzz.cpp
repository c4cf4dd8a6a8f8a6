// The sharing service's two files in the program folder: the user information read and
// written back (no password kept), and the server settings the web API reads at its start.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/share/cuserinfo.h"
#include "skribo_full/share/cwebapi.h"
#include "skribo_full/share/sharingsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile(UserInfoFile, data, size);
    SaveUserInfo(LoadUserInfo());
    LoadUserInfo();
    fuzz::WriteProgramFile(ServerSettingsFile, data, size);
    LoadServerSettingsFile(ServerSettingsFile);
    return 0;
}
