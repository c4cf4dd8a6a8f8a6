#pragma once

#include "skribo_full/world/icollisionlistener.h"
#include "tulk/util/ccolor.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class b2Body;
class CSkriboDrawingData;
class CSkriboDrawingGroup;

namespace tulk
{
class CXmlSerializer;
}

/// Where a resettable body returns when it falls out of the playing field: centre of mass and
/// angle, linear and angular velocity. Filled by the physics task.
struct CResetState
{
    tulk::CVector2 position;
    float angle = 0.0f;
    tulk::CVector2 linearVelocity;
    float angularVelocity = 0.0f;
};

/// The graphics bridge of one body, kept in its user data: the sprites that follow it (entry 0, the main
/// sprite, is its picture), their colour, the body's tag ("da_ball", "removeable", "da_rope_<n>" or a level's
/// name for it), its collision listener, its reset state and its rope neighbours. Owned by whoever destroys
/// the body, which deletes the bridge first (DeleteBridge); the bridge never destroys its body. It holds its
/// sprites through shared handles and owns its listener and reset state.
class CSkriboGraphicsBridge
{
public:
    static constexpr const char* BallTag = "da_ball";

    /// The sprite may be empty; the creation time is the global timer's time.
    explicit CSkriboGraphicsBridge(const tulk::CSharedPtr<tulk::CSprite>& sprite = {});
    /// Clears the back links of both rope neighbours that point at this bridge's body.
    ~CSkriboGraphicsBridge();
    CSkriboGraphicsBridge(const CSkriboGraphicsBridge&) = delete;
    CSkriboGraphicsBridge& operator=(const CSkriboGraphicsBridge&) = delete;

    /// Moves the sprites only when the position or the angle differs exactly from the last
    /// transform: a body at rest costs one comparison.
    void SetTransform(const tulk::CVector2& position, float angle, const tulk::CVector2& offset);
    /// Turns every sprite to (angle - its initial rotation) and puts its rotation centre on the
    /// screen point of the position.
    void UpdateSprites();
    /// The body angle at which the main sprite stands unturned (radians): a picture painted
    /// where a turned body is made is already turned by the body's angle.
    void SetRotationOffset(float radians) { myInitialRotations.front() = radians; }
    float GetRotationOffset() const { return myInitialRotations.front(); }
    /// Stores the colour and gives it to every sprite's image.
    void SetColor(const tulk::CColor& color);
    /// A sprite that follows the body from now on, keeping its present orientation and turning
    /// about the main sprite's centre.
    void AddSprite(const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// Takes a drawing (screen pixels, as drawn) into the body's picture group, carried into the
    /// body's frame: moved from the main sprite's centre to the centre the bridge was made with
    /// and turned back by the body's turn since then. The group owns it from now on.
    void AddDrawing(std::unique_ptr<CSkriboDrawingData> drawing);
    /// Writes the drawing's transform record (how a screen point goes back into the drawing's
    /// frame, for the eraser) and answers the drawing; none without one.
    CSkriboDrawingGroup* UpdateDrawingOffset();
    /// A copy of the drawing laid where the body's sprites now are (for level pictures); none
    /// without a drawing.
    std::unique_ptr<CSkriboDrawingData> PlaceDrawingImage() const;
    /// Reads or writes the "Gfx" element of a level's body: its tag, colour, listener and
    /// picture (a sprite file, or a drawing painted into a new sprite). Reading leaves the
    /// transform, the body and the rope neighbours alone.
    void Serialize(tulk::CXmlSerializer& serializer);

    /// The level writer writes the body only when true (rope pieces are saved as ropes).
    bool IsSavedWithLevel() const { return mySavedWithLevel; }
    void SetSavedWithLevel(bool saved) { mySavedWithLevel = saved; }
    const std::string& GetTag() const { return myTag; }
    void SetTag(const std::string& tag) { myTag = tag; }
    bool IsBall() const { return myTag == BallTag; }
    b2Body* GetBody() const { return myBody; }
    void SetBody(b2Body* body) { myBody = body; }
    b2Body* GetNextRopePiece() const { return myNextRopePiece; }
    b2Body* GetPreviousRopePiece() const { return myPreviousRopePiece; }
    void SetNextRopePiece(b2Body* body) { myNextRopePiece = body; }
    void SetPreviousRopePiece(b2Body* body) { myPreviousRopePiece = body; }
    bool IsRopePiece() const { return myNextRopePiece != nullptr || myPreviousRopePiece != nullptr; }

    ICollisionListener* GetCollisionListener() const { return myCollisionListener.get(); }
    void SetCollisionListener(std::unique_ptr<ICollisionListener> listener);
    /// Some bridge of the process holds a collision listener: only then is there an impact to
    /// tell after a step.
    static bool AnyBridgeListens() { return ourListeningBridges > 0; }

    /// None for a body that is not resettable.
    CResetState* GetResetState() const { return myResetState.get(); }
    /// Gives the bridge a reset state of zeros, replacing any it had.
    CResetState& CreateResetState();

    /// The strokes the body's picture was painted from; none for a picture from a file.
    CSkriboDrawingGroup* GetDrawing() const { return myDrawing.get(); }
    tulk::CSprite* GetMainSprite() const { return mySprites.front().Get(); }
    const std::vector<tulk::CSharedPtr<tulk::CSprite>>& GetSprites() const { return mySprites; }
    const tulk::CColor& GetColor() const { return mySpriteColor; }
    uint32_t GetCreationTime() const { return myCreationTime; }
    void SetCreationTime(uint32_t milliseconds) { myCreationTime = milliseconds; }
    const tulk::CVector2& GetPosition() const { return myPosition; }
    float GetAngle() const { return myAngle; }
    const tulk::CVector2& GetCenterPoint() const { return myCenterPoint; }

private:
    void WriteGfx(tulk::CXmlSerializer& serializer);
    void ReadGfx(tulk::CXmlSerializer& serializer);
    void ReadCollisionListener(tulk::CXmlSerializer& serializer);
    /// Reads the drawing and paints its picture.
    void ReadDrawing(tulk::CXmlSerializer& serializer, bool collection);
    tulk::CVector2 CenterPointFraction() const;
    /// The main sprite's turn since it was added: the body's angle minus its initial rotation.
    float GetPictureTurn() const { return myAngle - myInitialRotations.front(); }
    void ApplyCenterPointFraction(const tulk::CVector2& fraction);

    bool mySavedWithLevel = true;
    /// Never empty; entries may hold no sprite.
    std::vector<tulk::CSharedPtr<tulk::CSprite>> mySprites;
    tulk::CColor mySpriteColor{255, 255, 255, 255};
    /// World units and radians of the last transform that moved the sprites.
    tulk::CVector2 myPosition;
    float myAngle = 0.0f;
    tulk::CVector2 myOffset;
    /// One per sprite: the body's angle when the sprite was added (radians).
    std::vector<float> myInitialRotations;
    /// The main sprite's centre when the bridge was made or read, screen pixels.
    tulk::CVector2 myCenterPoint;
    /// Global timer milliseconds.
    uint32_t myCreationTime = 0;
    std::string myTag;
    b2Body* myBody = nullptr;
    b2Body* myNextRopePiece = nullptr;
    b2Body* myPreviousRopePiece = nullptr;
    std::unique_ptr<CSkriboDrawingGroup> myDrawing;
    std::unique_ptr<ICollisionListener> myCollisionListener;
    std::unique_ptr<CResetState> myResetState;

    static inline int ourListeningBridges = 0;
};

/// The bridge in the body's user data, or none (no body, or a body the game did not make).
CSkriboGraphicsBridge* GetBridge(const b2Body* body);
/// Hands the bridge to the body (its user data) and the body to the bridge and its listener.
CSkriboGraphicsBridge* AttachBridge(b2Body* body, std::unique_ptr<CSkriboGraphicsBridge> bridge);
/// Deletes the body's bridge and clears its user data; nothing for a body without one.
void DeleteBridge(b2Body* body);
