/*
 * Implements a star: circle tests use squared distances, Take releases the sprite and reports the
 * star's screen point through the camera's world-to-screen mapping, and Serialize uses one set of
 * calls to both write and read. On reading, the position is converted from design space back to
 * world units, and the sprite is reloaded only when the file name passes the "star" data-name
 * check.
 */
#include "skribo_full/world/ccollectable.h"

#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/designspace.h"
#include "skribo_full/world/istarlistener.h"
#include "tulk/util/datafilename.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlserializer.h"

using tulk::CVector2;

CCollectable::CCollectable() : mySprite(tulk::GetSpriteFactory().LoadSprite(SpriteFile)) {}

void CCollectable::Take()
{
    // Only the first take releases the sprite and notifies; later takes change nothing.
    if (!myTaken)
    {
        mySprite.Release();
        if (IStarListener* listener = GetStarListener())
        {
            const tulk::CPoint screen = GetCamera().WorldToScreen(myPosition);
            listener->OnStarCollected(myIndex, CVector2(float(screen.x), float(screen.y)));
        }
    }
    myTaken = true;
}

bool CCollectable::Contains(const CVector2& point) const
{
    const CVector2 d = myPosition - point;
    // Strict comparison: with radius 1, a point exactly 1 away is outside.
    return d.x * d.x + d.y * d.y < myRadius * myRadius;
}

bool CCollectable::Overlaps(const CVector2& centre, float radius) const
{
    const CVector2 d = myPosition - centre;
    // Radii add: with radii 1 and 0.5, centres 1.5 apart give 2.25 < 2.25, false, so touching
    // circles do not overlap.
    const float reach = myRadius + radius;
    return d.x * d.x + d.y * d.y < reach * reach;
}

void CCollectable::Serialize(tulk::CXmlSerializer& serializer)
{
    // On writing, the current sprite's name, or empty once taken; on reading, the file's attribute
    // replaces it.
    std::string fileName = mySprite.IsValid() ? mySprite->GetName() : std::string();
    tulk::SerializeAttribute(serializer, "gfx_file", fileName);
    // A local in design space lets the same calls write the position or receive the read one.
    CVector2 design = WorldToDesign(myPosition);
    tulk::SerializeObject(serializer, "Position", design);
    tulk::SerializeElement(serializer, "Radius", myRadius);
    if (serializer.IsWriting())
        return;
    myPosition = DesignToWorld(design);
    // An empty or rejected name leaves the star without a sprite.
    if (fileName.empty() || !tulk::CheckDataFileName(fileName, "star"))
    {
        mySprite.Release();
    }
    else
    {
        mySprite.Reset(tulk::GetSpriteFactory().LoadSprite(fileName));
        const tulk::CPoint screen = GetCamera().WorldToScreen(myPosition);
        // The sprite is placed at the star's screen point and follows the view.
        mySprite->MoveToInt(screen.x, screen.y);
        mySprite->SetFollowsView(true);
    }
    // A read star is untaken and in no list until its owner sets the index.
    myIndex = -1;
    myTaken = false;
}
