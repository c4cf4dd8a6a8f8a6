/*
 * Restarting sets the pass count to zero and ignores the level name.
 */
#include "skribo_full/play/cplaybackbase.h"

void CPlaybackBase::Start(const std::string&)
{
    myFrame = 0;
}
