#include "tulk/kernel/cclocksource.h"

#include "tulk/platform/platformclock.h"

namespace tulk
{
namespace
{
/// The installed source, and the shift added to its readings (non-zero only after a
/// restore put the tick source back behind a source that had run ahead of it).
struct CGameClockState
{
    CSharedPtr<CClockSource> source;
    uint32_t shift = 0;
};

CGameClockState& GetState()
{
    static CGameClockState state;
    return state;
}

} // namespace

uint32_t CClockSource::GetTime() const
{
    return GetTickCount();
}

uint32_t GetGameTime()
{
    const CGameClockState& state = GetState();
    if (!state.source.IsValid())
        return 0;
    return state.source->GetTime() + state.shift;
}

void SetGameClockSource(const CSharedPtr<CClockSource>& source)
{
    CGameClockState& state = GetState();
    state.source = source;
    state.shift = 0;
}

void RestoreGameClockSource(const CClockSource* leaving)
{
    CGameClockState& state = GetState();
    if (leaving == nullptr || state.source.Get() != leaving)
        return;
    const uint32_t last = GetGameTime();
    state.source.Reset(new CClockSource);
    const uint32_t tick = state.source->GetTime();
    state.shift = last > tick ? last - tick : 0;
}
} // namespace tulk
