#pragma once

#include "tulk/util/csingleton.h"

namespace tulk
{
/// Event positions are the dispatcher's screen pixels, taken unchanged; widget sprites made
/// for such positions clear their surface flag.
constexpr bool RawWidgetPositions = true;

/// What a whole widget tree shares: the depth added to every widget sprite's depth. Widgets
/// without a parent use the one global context; children use their parent's.
class CWidgetContext : public CSingleton<CWidgetContext>
{
public:
    int GetBaseDepth() const { return myBaseDepth; }
    void SetBaseDepth(int depth) { myBaseDepth = depth; }
    bool UsesRawPositions() const { return myRawPositions; }

private:
    friend class CSingleton<CWidgetContext>;
    CWidgetContext() = default;

    int myBaseDepth = 0;
    bool myRawPositions = RawWidgetPositions;
};

inline CWidgetContext& GetWidgetContext()
{
    return CWidgetContext::GetSingleton();
}
} // namespace tulk
