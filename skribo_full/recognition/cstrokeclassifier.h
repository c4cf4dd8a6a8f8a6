#pragma once

#include "tulk/util/cvector2.h"

#include <vector>

class CMousePath;

/// The classifier's opinion of a stroke. Box and circle hints raise the weight of matching
/// candidates; the other kinds end recognition with an open stroke.
enum class StrokeKind : int
{
    BoxLike = 0,
    CircleLike = 1,
    Mess = 50,
    Line = 51,
    Open = 52,
};

struct CStrokeClass
{
    StrokeKind kind = StrokeKind::Open;
    float score = 0.0f;
};

/// A quick look at the turning angles along the stroke's detailed points (screen pixels):
/// box-like, circle-like, a straight line, an open stroke or a mess of self-crossings. Fewer
/// than three points are an open stroke.
CStrokeClass ClassifyStroke(const CMousePath& path);

/// The part of a stroke that the classifier looks at.
struct CStrokeLoop
{
    std::vector<tulk::CVector2> points;
    /// The points form a loop closed by a self-crossing.
    bool crossed = false;
};

/// The closed loop that the stroke draws before it crosses itself: the crossing point, then
/// every point up to the start of the crossing segment. The loop is the widest one, found from
/// the last segment backwards against the first; without a crossing, the whole list.
CStrokeLoop CutAtFirstSelfCrossing(const std::vector<tulk::CVector2>& points);
