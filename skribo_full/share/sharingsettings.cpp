/*
 * Holds the one process-wide sharing settings object, made on first call and kept until exit.
 */
#include "skribo_full/share/sharingsettings.h"

CSharingSettings& GetSharingSettings()
{
    static CSharingSettings settings;
    return settings;
}
