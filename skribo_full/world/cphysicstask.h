#pragma once

#include "skribo_full/world/ccollectable.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cphysicscontactfilter.h"
#include "skribo_full/world/cuserpincontainer.h"
#include "skribo_full/world/cwallpin.h"
#include "skribo_full/world/drawnbody.h"
#include "skribo_full/world/iphysicstasklistener.h"
#include "skribo_full/world/isteplistener.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cvector2.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world_callbacks.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class b2Body;
class b2World;
class CSkriboDrawingGroup;
class CSkriboGraphicsBridge;
struct CShapeDefinition;

/// Position, linear and angular velocity of the ball as the level put it.
struct CBallState
{
    tulk::CVector2 position;
    tulk::CVector2 linearVelocity;
    float angularVelocity = 0.0f;
};

/// The centre of the game world: owns the rigid-body world of a level and the level objects
/// that are not plain bodies (stars, wall pins, force objects, user pins, constant forces), and
/// advances the world by one fixed step per Update: step
/// listeners, world step, sprites placed through the bodies' graphics bridges, stars taken by
/// the ball, bodies kept in the playing field, impacts told to collision listeners, the
/// level-complete flag. Not a kernel task: the gameplay core or the editor owns it and calls
/// Update once per pass. Main thread only.
///
/// The world (y down, gravity (0, 10), sleeping allowed) is replaced by every ClearLevel. Its
/// ground body is a static body without fixtures that the task never removes. Bodies are never
/// destroyed inside the library's callbacks: a body that leaves the world bound is handled
/// after the step, and bodies destroyed while impacts are told go after the last one.
class CPhysicsTask : public b2DestructionListener
{
public:
    /// Seconds and milliseconds of one world step, whatever the frame took.
    static constexpr float TimeStepSeconds = 0.017f;
    static constexpr int TimeStepMilliseconds = 17;
    static constexpr int SolverIterations = 10;
    /// Friction of drawn bodies and of the ball.
    static constexpr float DefaultFriction = 0.3f;
    /// The ball's radius, world units (the editor's ball; levels bring their own).
    static constexpr float BallRadius = 0.75f;
    /// Boxes and circles must be larger than this in each direction, world units.
    static constexpr float MinObjectSize = 0.03f;
    /// Group of every rope piece: pieces of ropes never collide with each other.
    static constexpr int16_t RopeGroup = -3;
    /// Bodies a world holds besides rope pieces, whether a level file, a script, a recording or
    /// the player made them: a drawn body past it is not made (logged once a level).
    static constexpr size_t MaxBodies = 500;
    /// Rope pieces a world holds in all, however the ropes come: a rope past it is not made
    /// (logged once a level). Each piece is a body with its joint and picture, some 4 KB besides
    /// its picture: 25 times the pieces of our most roped level.
    static constexpr size_t MaxRopePieces = 500;

    /// An empty level: a world with only its ground body.
    CPhysicsTask();
    ~CPhysicsTask() override;
    CPhysicsTask(const CPhysicsTask&) = delete;
    CPhysicsTask& operator=(const CPhysicsTask&) = delete;

    /// Empties the world and every list, making a new world (which ends a pair-overflow freeze).
    void ClearLevel();
    /// Takes the ball's position and velocities as the level put them; logs when the level
    /// has no ball or several (the last one wins).
    void RecheckBallPosition();
    /// Gives fixtures of restitution 0 the default: the ball's always, every other body's only
    /// with `allBodies` (files of version "1.5.4" and older).
    void ApplyDefaultRestitution(bool allBodies);

    /// One pass: step listeners, StepWorld, level time (only when dt > 0), DispatchCollisions,
    /// UpdateLevelComplete. Only the sign of dt matters: the world always advances by one
    /// fixed step, and dt <= 0 (the editor) only places sprites.
    void Update(float dt);
    void StepWorld(float dt);
    /// Tells the collision listeners of both bodies about every contact point.
    void DispatchCollisions();
    /// Complete when the star list is not empty and every star is taken; computed anew each pass.
    void UpdateLevelComplete();
    bool IsLevelComplete() const { return myLevelComplete; }

    /// Resets (or, past completion, destroys) a resettable body outside the playing field.
    void CheckBodyBounds(b2Body* body);
    /// Puts a resettable body back where its reset state says, at its velocities.
    void ResetBody(b2Body* body);
    /// Drops every reference the game keeps to the body (timed scripts, step listeners, pins,
    /// bridge, pair-table entries), then destroys it: at once, or after the impacts being told
    /// when called from a collision listener. Nothing for null or the ground body.
    void DestroyBody(b2Body* body);

    // Bodies from recognised shapes (cphysicstaskbodies.cpp). A new body carries a bridge made
    // from the drawn body's sprite, tagged "removeable" when it may be erased, with its sprite
    // placed on the body's centre of mass; null when nothing could be made.

    /// A box or circle. A closed shape drawn around another body (and around no user pin)
    /// becomes the hollow chain of boxes along its outline instead, when the option
    /// physicsDoHollowObjectsIfSomethingIsInside is set.
    b2Body* AddPrimitiveBody(const CDrawnBody& drawn);
    /// A closed outline cut into triangles; hollow as AddPrimitiveBody.
    b2Body* AddPolygonBody(const CDrawnBody& drawn);
    /// An open stroke: a chain of thin boxes along it.
    b2Body* AddStrokeBody(const CDrawnBody& drawn);
    /// The same three builders with the bridge given (bodies of level files): no hollow test.
    /// The bridge keeps its tag unless `drawn.removeable` sets "removeable".
    b2Body* CreatePrimitiveBody(const CDrawnBody& drawn, std::unique_ptr<CSkriboGraphicsBridge> bridge);
    b2Body* CreatePolygonBody(const CDrawnBody& drawn, std::unique_ptr<CSkriboGraphicsBridge> bridge);
    /// The open chain of boxes along the outline.
    b2Body* CreateOutlineBody(const CDrawnBody& drawn, std::unique_ptr<CSkriboGraphicsBridge> bridge);
    /// The editor's ball: a circle of BallRadius tagged "da_ball", resettable.
    b2Body* CreateBall(const tulk::CVector2& position);
    /// The first body tagged "da_ball", or null.
    b2Body* FindBall() const;
    /// A tap on the ball: a push along x (only force.x counts) and a spin, less what the ball
    /// already has in their directions; full strength on a sleeping ball, half on a moving one.
    void KickBall(const tulk::CVector2& force, float torque);
    /// The whole level as one drawing in screen pixels, for thumbnails and level pictures: what
    /// the listeners put behind (the background), every body's drawing, the ball and every star
    /// not taken, spanning the design space (0, 0) to (1024, 768).
    std::unique_ptr<CSkriboDrawingGroup> CreateBallAndStarDrawings() const;

    // Ropes (cphysicstaskropes.cpp).

    /// A rope drawn by the player, under the name FreeRopeName gives.
    void AddRope(const tulk::CVector2& position, float angle, const std::vector<tulk::CVector2>& points,
                 bool removeable, const tulk::CColor& colour);
    /// "da_rope_<n>" ("removeable_da_rope_<n>" when it may be erased) with the first n from 1
    /// that no body of the world uses in either form.
    std::string FreeRopeName(bool removeable) const;
    /// A rope of pieces along the points (offsets from the position), each with a rope sprite
    /// in the colour and the name as its tag, its ends joined to the user pins there; recorded
    /// under the name. A line shorter than one piece makes nothing.
    void BuildRope(const tulk::CVector2& position, float angle, const std::vector<tulk::CVector2>& points,
                   const tulk::CColor& colour, const std::string& name);
    /// A rope piece's body and the length of line it covers (world units).
    struct CRopePieceBody
    {
        b2Body* body;
        float length;
    };
    /// The joined piece bodies along the points, from the first; no bridges.
    std::vector<CRopePieceBody> BuildRopePieces(const tulk::CVector2& position,
                                                const std::vector<tulk::CVector2>& points);
    /// Rope pieces show one of this many sprite files, picked at random for each piece.
    static constexpr int RopeSpriteCount = 5;
    /// One of the rope sprite files (index 1 to RopeSpriteCount) in the set the colour's blue
    /// byte picks: 55 red, 102 green, 25 or 221 blue, any other the plain set.
    static std::string RopeSpriteFile(const tulk::CColor& colour, int index);
    /// The ropes built since the level was cleared, by name: position, angle and points.
    const std::map<std::string, CShapeRecord>& GetRopes() const { return myRopes; }
    /// The recorded rope's points in world units (turned by its angle, moved to its position);
    /// false when no rope is recorded under the name.
    bool GetRopePoints(const std::string& name, std::vector<tulk::CVector2>& points) const;

    // Removal, erasing and lookups (cphysicstaskremoval.cpp). Points are world points.

    /// The game's eraser (editorMode false): a removeable user pin under the point goes (and the
    /// answer is false); else the nearest removeable drawing within 0.25 goes, a rope as a
    /// whole. The editor's (true) erases any body. True when a body went.
    bool EraseBodyAt(const tulk::CVector2& point, bool editorMode);
    /// Destroys every body whose tag is exactly `tag`.
    void RemoveBodiesWithTag(const std::string& tag);
    /// The editor's eraser: the first of wall pin, force object, user pin, star and body under
    /// the point goes.
    void EraseAt(const tulk::CVector2& point);
    /// The first body whose tag is exactly `name`, or null.
    b2Body* FindBodyById(const std::string& name) const;
    CWallPin* WallPinAt(const tulk::CVector2& point, float extra) const;
    CForceObject* ForceObjectAt(const tulk::CVector2& point) const;
    /// The last pin or force object takes the removed one's place.
    bool RemoveWallPinAt(const tulk::CVector2& point);
    bool RemoveForceObjectAt(const tulk::CVector2& point);
    /// The index of the first untaken star strictly containing the point, or -1.
    int CollectableAt(const tulk::CVector2& point) const;
    /// A new star at the point (the editor).
    void AddCollectable(const tulk::CVector2& point);
    /// The editor drags a body: its centre of mass (not its origin) goes to the point, its
    /// angle stays, and its sprites follow at once.
    static void DragBodyTo(b2Body* body, const tulk::CVector2& centre);

    /// With `remove` false the star is taken; with `remove` true its record leaves the list (the
    /// last record takes its place) and every index is renewed. An invalid index does nothing.
    void RemoveCollectable(int index, bool remove);
    /// Appends a star, giving it its index.
    void AddCollectable(const CCollectable& star);
    const std::vector<CCollectable>& GetCollectables() const { return myCollectables; }
    /// For the editor's star wrappers, which move stars in place.
    std::vector<CCollectable>& GetCollectables() { return myCollectables; }

    // Setting a level up for play (cphysicstasksetup.cpp).

    /// Every resettable body (and the ball, which always becomes one) starts again where it is
    /// now, at rest.
    void StoreResetPositions();
    /// Rockets first (CreateForceObjectForces); then every other wall pin joins the bodies
    /// under it, or fixes a single body to the background (two such pins make it immovable);
    /// pins fixing a single body may show a fixed user pin.
    void CreateWallPinJoints();
    /// Every wall pin on a force object's arrow becomes a rocket mount: the body under it is
    /// pushed with 50 times the arrow's direction before every step, and the pin rides it.
    void CreateForceObjectForces();
    /// A game pin on the body nearest the point (world units); true when a pin is there
    /// afterwards. The sprite is drawn in the colour.
    bool AddUserPin(const tulk::CVector2& point, const std::string& gfxFile, const tulk::CColor& color);
    /// Destroys the body's joints at user pins and wall pins (rope joints stay).
    void RemoveAllJoints(b2Body* body);

    /// The task owns the pin or force object from now on.
    void AddWallPin(std::unique_ptr<CWallPin> pin);
    void AddForceObject(std::unique_ptr<CForceObject> force);
    const std::vector<std::unique_ptr<CWallPin>>& GetWallPins() const { return myWallPins; }
    const std::vector<std::unique_ptr<CForceObject>>& GetForceObjects() const { return myForceObjects; }
    /// The user pins of the current world.
    CUserPinContainer& GetUserPins() const { return *myUserPins; }
    /// The distinct bodies under a world point.
    std::vector<b2Body*> GetBodiesAt(const tulk::CVector2& point, bool includeStatic) const;

    /// The task owns the listener from now on.
    void AddStepListener(std::unique_ptr<IStepListener> listener);
    void RemoveStepListenersOf(const b2Body* body);
    void ClearStepListeners();
    size_t GetStepListenerCount() const { return myStepListeners.size(); }

    /// Not owned; it must be removed before it goes.
    void AddTaskListener(IPhysicsTaskListener* listener);
    void RemoveTaskListener(IPhysicsTaskListener* listener);
    const std::vector<IPhysicsTaskListener*>& GetTaskListeners() const { return myTaskListeners; }

    b2World* GetWorld() const { return myWorld.get(); }
    b2Body* GetGroundBody() const { return myGroundBody; }
    /// Half extents from the gameplay options when the world was made.
    const b2AABB& GetWorldBound() const { return myWorldBound; }
    /// The ball's centre after the last step.
    const tulk::CVector2& GetBallPosition() const { return myBallPosition; }
    const CBallState& GetBallResetState() const { return myBallResetState; }
    /// The picture account of the level in the world (tulk::CPictureAccount), which what the
    /// level's reading, scripts and recordings make is charged to; none before a level is read.
    /// Each reading of a level sets a new one; the world's clearing keeps it.
    const std::shared_ptr<tulk::CPictureAccount>& GetPictureAccount() const { return myPictureAccount; }
    void SetPictureAccount(std::shared_ptr<tulk::CPictureAccount> account)
    {
        myPictureAccount = std::move(account);
    }
    /// The account of all the work done for the level in the world, whatever it makes (the
    /// backstop behind the bounds above): each reading of a level begins it afresh, and the
    /// level's frames and whatever the game does for the level between them are its windows.
    /// Once it stops, the level is refused or ended.
    tulk::CWorkLedger& GetWorkLedger() { return myWorkLedger; }
    const tulk::CWorkLedger& GetWorkLedger() const { return myWorkLedger; }
    /// The bodies of the world that count against MaxBodies: all but the ground and rope pieces.
    size_t CountBodies() const;
    /// Whether the world refuses drawn bodies past MaxBodies and ropes past MaxRopePieces (on by
    /// default). The editor keeps the bounds itself: it takes back an action that passes one and
    /// tells the author why.
    void SetKeepsBodyBound(bool keeps) { myKeepsBodyBound = keeps; }
    /// True: reading a level sets it up for play at once; the editor clears it.
    bool GetSetUpAfterLoad() const { return mySetUpAfterLoad; }
    void SetSetUpAfterLoad(bool setUp) { mySetUpAfterLoad = setUp; }

    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}

private:
    void CreateWorld();
    /// A body at the drawn position and angle with the fixtures (at most 64) and the bridge;
    /// null without fixtures.
    b2Body* CreateDrawnBody(const CDrawnBody& drawn, const std::vector<b2FixtureDef>& fixtures,
                            std::unique_ptr<CSkriboGraphicsBridge> bridge);
    b2Body* CreateDrawnBody(const CDrawnBody& drawn, const std::vector<CShapeDefinition>& shapes,
                            std::unique_ptr<CSkriboGraphicsBridge> bridge);
    /// Logs the first body or rope the world's bounds refuse (`what`, "a rope"), with why.
    void RefuseMaking(const std::string& what, const std::string& reason);
    /// The hollow chain of boxes when the closed shape encloses another body and no user pin.
    bool ShouldBeHollow(const CDrawnBody& drawn) const;
    void AttachRopeEnd(const tulk::CVector2& end, b2Body* piece);
    void DestroyEveryBody();
    /// What ResetBody and DestroyBody drop first.
    void ReleaseBodyLinks(b2Body* body);
    /// After a step: sprites follow their bodies, the ball takes stars, resettable bodies stay in
    /// the field, bodies beyond the world bound go, and pins follow their joints and bodies.
    void FollowBodies();
    void FollowPins();
    void TakeStars(b2Body* ball);
    void DestroyDeferredBodies();

    std::unique_ptr<b2World> myWorld;
    CPhysicsContactFilter myContactFilter;
    b2Body* myGroundBody = nullptr;
    b2AABB myWorldBound;
    bool myLevelComplete = false;
    bool mySetUpAfterLoad = true;
    std::vector<CCollectable> myCollectables;
    CBallState myBallResetState;
    tulk::CVector2 myBallPosition;
    std::vector<std::unique_ptr<IStepListener>> myStepListeners;
    std::vector<IPhysicsTaskListener*> myTaskListeners;
    std::vector<std::unique_ptr<CForceObject>> myForceObjects;
    std::vector<std::unique_ptr<CWallPin>> myWallPins;
    std::map<std::string, CShapeRecord> myRopes;
    /// Made with every world, bound to it; deleted before its world.
    std::unique_ptr<CUserPinContainer> myUserPins;
    /// While collision listeners are told, destroyed bodies wait here, so that the contacts
    /// and bodies still to be told stay valid.
    bool myDispatching = false;
    std::vector<b2Body*> myDeferredDestroys;
    /// Grows with every new world; a dispatch stops when a listener cleared the level.
    unsigned myWorldGeneration = 0;
    std::shared_ptr<tulk::CPictureAccount> myPictureAccount;
    tulk::CWorkLedger myWorkLedger;
    bool myKeepsBodyBound = true;
    /// A drawn body or a rope was refused since the world was made.
    bool myBodyRefusalLogged = false;
};
