#pragma once

#include "tulk/util/cvector2.h"

#include <vector>

class CSkriboDrawingData;
class CSkriboDrawingGroup;

// Edits of whole drawings that the eraser, the level map and the editor make.

/// Erases along a path: every segment is walked in steps of 2 pixels, erasing after each
/// step (a segment shorter than that erases at its start), so a segment of length L gets
/// ceil(L / 2) erases, the last at most 2 pixels beyond its end.
void StepAlongPolyline(CSkriboDrawingData& target, std::vector<tulk::CVector2> path, float radius);
/// Destroys every erasable child of the group; the others keep their order. Nothing for none.
void RemoveErasableChildren(CSkriboDrawingGroup* group);
/// Makes a drawing wobble: every point moves by its own random offset within `amount`, and the
/// stamps by a bounded random walk, so neighbouring stamps move alike and the stroke keeps its
/// shape. A group passes it to each child.
void JitterDrawingPoints(CSkriboDrawingData& drawing, float amount);
