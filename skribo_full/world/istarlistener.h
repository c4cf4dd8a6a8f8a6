#pragma once

#include "tulk/util/cvector2.h"

/// Hears every star the ball takes: the level map records it and shows the star effect.
class IStarListener
{
public:
    virtual ~IStarListener() = default;
    /// The star's index in the level's star list and its place on the screen, pixels.
    virtual void OnStarCollected(int index, const tulk::CVector2& screenPoint) = 0;
};

/// The one star listener of the process, or none. Not owned: whoever sets it clears it before
/// it goes.
IStarListener* GetStarListener();
void SetStarListener(IStarListener* listener);
