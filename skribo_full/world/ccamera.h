#pragma once

#include "skribo_full/recognition/cscreenmapping.h"
#include "tulk/gfx/cscreentransform.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/csingleton.h"
#include "tulk/util/cvector2.h"

#include <memory>

/// A 2 x 2 matrix stored by columns: (a, b) is the first column, (c, d) the second.
struct CMatrix2
{
    static CMatrix2 Rotation(float angle);
    /// The general inverse; the identity when the matrix is singular.
    CMatrix2 Inverse() const;
    tulk::CVector2 operator*(const tulk::CVector2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
};

/// The view transform: turn, zoom and pan of the whole view about the centre of the 1024 x 768
/// design screen. Owned by the camera, which makes it the current screen transform while it
/// exists; camera animations and the level map change it.
class CCameraTransform : public tulk::CScreenTransform
{
public:
    CCameraTransform();

    bool IsIdentity() const override { return false; }
    /// Forward mapping of a float rectangle and its angle (radians) into the view. Pointer
    /// input undoes it exactly only while the position equals the centre or the angle is 0.
    tulk::CTransformedRect TransformRect(float x, float y, float w, float h, float angle) const override;
    /// Screen point to view point (the pointer mapping), each coordinate plus 0.5 truncated
    /// toward zero.
    tulk::CPoint MapPixelCentre(tulk::CPoint screen) const override;
    /// The same inverse mapping, unrounded.
    tulk::CVector2 Untransform(const tulk::CVector2& screen) const;

    /// Angle 0, scale (1, 1) and position on the centre; the centre stays.
    void Reset();
    /// Sets angle, rotation, scale and position together, so the rotation always matches the
    /// angle.
    void SetView(float angle, const tulk::CVector2& scale, const tulk::CVector2& position);

    float GetAngle() const { return myAngle; }
    const tulk::CVector2& GetScale() const { return myScale; }
    const tulk::CVector2& GetCentre() const { return myCentre; }
    const tulk::CVector2& GetPosition() const { return myPosition; }

private:
    float myAngle = 0.0f;
    CMatrix2 myRotation;
    tulk::CVector2 myScale{1.0f, 1.0f};
    tulk::CVector2 myCentre;
    tulk::CVector2 myPosition;
};

/// Maps between the physics world (units, y down) and the pixels of the 800 x 480 screen
/// surface (its screen mapping, whose offsets and scales never change), and owns the view
/// transform.
class CCamera : public tulk::CSingleton<CCamera>, public CScreenMapping
{
public:
    /// Half of the 1024 x 768 design screen: the pivot of the view transform.
    static constexpr float DesignCentreX = 512.0f;
    static constexpr float DesignCentreY = 384.0f;

    /// The view transform's position: where the design centre is shown.
    tulk::CVector2 GetPosition() const;
    /// A stylus position taken into the view, unrounded.
    tulk::CVector2 UntransformPoint(const tulk::CPoint& screen) const;
    void ResetCameraTransform();
    CCameraTransform& GetTransform() { return *myTransform; }
    const CCameraTransform& GetTransform() const { return *myTransform; }

private:
    friend class tulk::CSingleton<CCamera>;
    CCamera();
    ~CCamera() override;

    std::unique_ptr<CCameraTransform> myTransform;
};

/// The camera, made on first use; the application deletes it at shut-down.
inline CCamera& GetCamera()
{
    return CCamera::GetSingleton();
}
