#pragma once

#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/recognition/cshaperecord.h"
#include "skribo_full/recognition/cstrokeclassifier.h"

#include <vector>

class CScreenMapping;
class CShapeGrid;

/// The copy of a stroke that recognition works on (it may reverse the point lists), with the
/// centroid of the detailed points in pixels once it is known ((0, 0) before).
struct CShapeWorkingCopy
{
    /// Copies the lists, extremes and bounds; not the start pin.
    explicit CShapeWorkingCopy(const CMousePath& stroke);

    CMousePath path;
    tulk::CVector2 centroid;
};

/// Decides what a finished stroke was meant to be by scoring box, polygon and circle
/// candidates against the drawn area on a small raster grid. Works in screen pixels and
/// answers in world units through the screen mapping (the camera), which must outlive it.
class CShapeRecognizer
{
public:
    explicit CShapeRecognizer(const CScreenMapping& mapping) : myMapping(mapping) {}

    /// The best-scoring candidate, a stroke record for open, straight, tangled or degenerate
    /// strokes, or the empty record when no candidate scores.
    CShapeRecord Analyse(CShapeWorkingCopy& work) const;

    /// Box candidates, then the drawn polygon, then the circle: in this order, an earlier
    /// candidate wins a tie. Needs the centroid and a positive orientation.
    std::vector<CShapeRecord> CollectCandidates(const CShapeWorkingCopy& work, const CShapeGrid& grid,
                                                float cellsPerPixel) const;
    /// Raises the weight of the candidates the classifier's hint favours.
    static void ApplyHint(std::vector<CShapeRecord>& candidates, const CStrokeClass& hint);
    /// The first candidate scoring strictly above every earlier one; the empty record when
    /// none scores above 0.
    static CShapeRecord PickBest(const std::vector<CShapeRecord>& candidates);

    /// The drawn outline as a polygon (type 2; the empty record below 3 detailed points) or an
    /// open stroke (type 3), centred on the centroid.
    CShapeRecord MakePolygonRecord(const CShapeWorkingCopy& work) const;
    CShapeRecord MakeStrokeRecord(const CShapeWorkingCopy& work) const;

    /// Replaces an unrotated box by the drawn polygon when a stylus point lies far from its
    /// outline or one of its corners lies far from every stylus point.
    CShapeRecord CheckUnrotatedBox(const CShapeRecord& box, const CShapeWorkingCopy& work) const;

private:
    CShapeRecord MakeOutlineRecord(const CShapeWorkingCopy& work, ShapeType type) const;
    void AddBoxCandidates(const CMousePath& path, std::vector<CShapeRecord>& candidates) const;
    CShapeRecord MakeCircleCandidate(const CShapeWorkingCopy& work, const CShapeGrid& grid,
                                     float cellsPerPixel) const;

    const CScreenMapping& myMapping;
};

/// The shape record of a finished stroke, through the screen mapping. Never fails: degenerate
/// strokes become stroke or polygon records.
CShapeRecord RecognizeDrawnShape(const CMousePath& path);
