/*
 * Implements the view transform and the camera that owns it. TransformRect maps forward: a
 * rectangle's middle is scaled about the design centre, shifted so the centre lands on the
 * position, then rotated about the centre. Untransform and MapPixelCentre undo the rotation about
 * the position instead, then the scale, which is why they invert TransformRect exactly only when
 * position and centre coincide or the angle is 0. SetView and Reset keep the rotation matrix in
 * step with the angle. The camera installs its transform as the screen transform when built and
 * removes it on destruction only if it is still the current one.
 */
#include "skribo_full/world/ccamera.h"

#include "skribo_full/recognition/pixelmath.h"
#include "tulk/gfx/cgfxfactory.h"

#include <cmath>

using tulk::CPoint;
using tulk::CVector2;

CMatrix2 CMatrix2::Rotation(float angle)
{
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    // Columns (cos, sin) and (-sin, cos): for angle pi/2, (1, 0) maps to (0, 1).
    return {cosine, sine, -sine, cosine};
}

CMatrix2 CMatrix2::Inverse() const
{
    // For a rotation this is cos² + sin² = 1, so the inverse is the transpose.
    const float determinant = a * d - c * b;
    // A zero or non-finite determinant returns the identity, so the rotation is left undone rather
    // than filling results with infinities or NaNs.
    if (determinant == 0.0f || !std::isfinite(determinant))
        return {};
    const float inverse = 1.0f / determinant;
    return {d * inverse, -b * inverse, -c * inverse, a * inverse};
}

CCameraTransform::CCameraTransform()
    : myCentre(CCamera::DesignCentreX, CCamera::DesignCentreY),
      myPosition(CCamera::DesignCentreX, CCamera::DesignCentreY)
{
}

tulk::CTransformedRect CCameraTransform::TransformRect(float x, float y, float w, float h, float angle) const
{
    const CVector2 middle(x + w / 2.0f, y + h / 2.0f);
    const CVector2 offset = middle - myCentre;
    const CVector2 scaled(offset.x * myScale.x, offset.y * myScale.y);
    // Example: centre (512, 384), position (612, 384), scale (2, 2), angle 0, middle (522, 384):
    // offset (10, 0), scaled (20, 0), q = (632, 384).
    const CVector2 q = myCentre + myRotation * (myPosition + scaled - myCentre);
    tulk::CTransformedRect result;
    result.w = myScale.x * w;
    result.h = myScale.y * h;
    result.x = q.x - result.w / 2.0f;
    result.y = q.y - result.h / 2.0f;
    // The view angle is added so drawn items turn with the view.
    result.angle = angle + myAngle;
    result.valid = 1;
    return result;
}

CVector2 CCameraTransform::Untransform(const CVector2& screen) const
{
    // Inverse of the previous example: screen (632, 384) gives u = (20, 0), divided by 2 gives 10,
    // plus the centre gives (522, 384).
    const CVector2 u = myRotation.Inverse() * (screen - myPosition);
    // A zero zoom would divide by zero; such an axis collapses onto the centre.
    const float x = myScale.x != 0.0f ? u.x / myScale.x : 0.0f;
    const float y = myScale.y != 0.0f ? u.y / myScale.y : 0.0f;
    return {x + myCentre.x, y + myCentre.y};
}

CPoint CCameraTransform::MapPixelCentre(CPoint screen) const
{
    const CVector2 view = Untransform(CVector2(static_cast<float>(screen.x), static_cast<float>(screen.y)));
    // Adding 0.5 before truncating turns 10.5 into 11 and 10.4 into 10 for non-negative
    // coordinates.
    return {TruncToInt(view.x + 0.5f), TruncToInt(view.y + 0.5f)};
}

void CCameraTransform::Reset()
{
    // When the angle is already 0 the matrix is already the identity, since Rotation(0) builds
    // exactly (1, 0, 0, 1).
    if (myAngle != 0.0f)
    {
        myAngle = 0.0f;
        myRotation = CMatrix2();
    }
    myScale = CVector2(1.0f, 1.0f);
    myPosition = myCentre;
}

void CCameraTransform::SetView(float angle, const CVector2& scale, const CVector2& position)
{
    myAngle = angle;
    myRotation = CMatrix2::Rotation(angle);
    myScale = scale;
    myPosition = position;
}

CCamera::CCamera() : myTransform(std::make_unique<CCameraTransform>())
{
    // From construction on, drawing and pointer mapping go through this transform.
    tulk::Gfx::SetScreenTransform(myTransform.get());
}

CCamera::~CCamera()
{
    // Pointer input must not be mapped through a transform that is about to go.
    if (&tulk::Gfx::GetScreenTransform() == myTransform.get())
        tulk::Gfx::SetScreenTransform(nullptr);
}

CVector2 CCamera::GetPosition() const
{
    return myTransform->GetPosition();
}

CVector2 CCamera::UntransformPoint(const CPoint& screen) const
{
    return myTransform->Untransform(CVector2(static_cast<float>(screen.x), static_cast<float>(screen.y)));
}

void CCamera::ResetCameraTransform()
{
    myTransform->Reset();
}
