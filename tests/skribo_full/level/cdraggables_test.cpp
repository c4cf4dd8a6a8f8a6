// Level objects dragged, turned, exported to draggable files and imported from them.
#include "skribo_full/level/cdraggables.h"

#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cwallpin.h"
#include "skribo_full/world/physicsbody.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/temporaryfolder.h"

#include <box2d/b2_world.h>

#include <cmath>

namespace
{
using level_test::LevelTest;
using level_test::ReadRepositoryFile;
using tulk::CPoint;

// Fixture whose temporary folder holds each exported file for the length of a test, so files
// written by Save can be read back or imported.
class DraggableTest : public LevelTest
{
protected:
    // Builds the path inside the temporary folder, writes the draggable there, expects the write
    // to succeed, and returns the path for reading or importing.
    std::string Save(IDraggable& draggable, const std::string& name)
    {
        const std::string path = folder.Path(name);
        EXPECT_TRUE(SaveDraggables(draggable, path));
        return path;
    }
    // Counts the world's bodies less one, so a task with no level read counts zero, as the check
    // of mismatched files expects.
    size_t BodyCount() { return size_t(task.GetWorld()->GetBodyCount()) - 1; }

    tulk::CTemporaryFolder folder;
};

TEST_F(DraggableTest, AStarIsExportedAndImportedAsANewStar)
{
    Read("<Level><Collectables><Collectable><Position x=\"10\" "
         "y=\"16\"/></Collectable></Collectables></Level>");
    // Wraps the collectable at index 0, the only star this level holds.
    CDraggableCollectable star(task, 0);
    const std::string file = Save(star, "star.xml");
    const std::string text = tulk::CTemporaryFolder::Read(file);
    // The exported file names its kind by a numeric type attribute, here 2 for a collectable.
    EXPECT_NE(text.find("<Draggable type=\"2\" >"), std::string::npos) << text;
    EXPECT_NE(text.find("<Collectable"), std::string::npos);

    // Importing appends a new star rather than replacing the first: it takes the next index, 1,
    // and the first star's position.
    std::unique_ptr<IDraggable> imported = CreateDraggableFromXml(task, file);
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(task.GetCollectables().size(), 2u);
    EXPECT_EQ(task.GetCollectables()[1].GetIndex(), 1);
    EXPECT_FLOAT_EQ(task.GetCollectables()[1].GetPosition().x, task.GetCollectables()[0].GetPosition().x);
}

TEST_F(DraggableTest, PinsForcesAndBodiesJoinTheLevelWhenImported)
{
    Read(ReadRepositoryFile("data/levels/level_02_rocket.xml"));
    CDraggableWallPin pin(task.GetWallPins()[0].get());
    CDraggableForceObject force(task.GetForceObjects()[0].get());
    // Takes the first body in Box2D's list as the body to export.
    b2Body* cart = task.GetWorld()->GetBodyList();
    CDraggableBody body(task, cart);
    const std::string pinFile = Save(pin, "pin.xml");
    const std::string forceFile = Save(force, "force.xml");
    const std::string bodyFile = Save(body, "body.xml");
    // Counted after saving and before any import, so the final check sees only the imported
    // bodies.
    const size_t bodies = BodyCount();

    EXPECT_NE(CreateDraggableFromXml(task, pinFile), nullptr);
    EXPECT_EQ(task.GetWallPins().size(), 2u);
    EXPECT_NE(CreateDraggableFromXml(task, forceFile), nullptr);
    EXPECT_EQ(task.GetForceObjects().size(), 2u);
    EXPECT_EQ(task.GetForceObjects()[1]->GetDirection(), task.GetForceObjects()[0]->GetDirection());
    // Reading the same body file twice must add a fresh body each time, not reuse the first copy.
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<IDraggable> copy = CreateDraggableFromXml(task, bodyFile);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(static_cast<CDraggableBody&>(*copy).GetBody(), nullptr);
    }
    EXPECT_EQ(BodyCount(), bodies + 2) << "a body file read twice gives two bodies";
}

TEST_F(DraggableTest, FilesWithoutAKnownTypeMakeNothing)
{
    // Missing, zero, out-of-range, empty and non-numeric types, each of which must be refused.
    const char* const texts[] = {
        "<Draggable><WallPin/></Draggable>", "<Draggable type=\"0\"><WallPin/></Draggable>",
        "<Draggable type=\"9\"><WallPin/></Draggable>", "", "<Draggable type=\"x\"/>"};
    for (const char* text : texts)
    {
        test::CLogCapture log;
        EXPECT_EQ(CreateDraggableFromXml(task, folder.Write("bad.xml", text)), nullptr) << text;
        EXPECT_TRUE(log.Has("no object of a known type")) << text;
    }
    EXPECT_EQ(task.GetWallPins().size(), 0u);
    // A file that does not exist also gives null.
    EXPECT_EQ(CreateDraggableFromXml(task, folder.Path("missing.xml")), nullptr);

    // A type that disagrees with the child: a wall pin at its defaults.
    EXPECT_NE(
        CreateDraggableFromXml(task, folder.Write("odd.xml", "<Draggable type=\"1\"><Body/></Draggable>")),
        nullptr);
    // The type attribute decides the kind: type 1 makes a wall pin although the child is a Body,
    // and no body is added.
    EXPECT_EQ(task.GetWallPins().size(), 1u);
    EXPECT_EQ(BodyCount(), 0u);
}

TEST_F(DraggableTest, TurningAboutTheOwnPositionKeepsItThere)
{
    Read(ReadRepositoryFile("data/levels/level_01_shapes.xml"));
    CDraggableCollectable star(task, 0);
    const CPoint starAt = star.GetScreenPosition();
    // A quarter turn, about pi/2 radians, about the star's own screen point.
    star.RotateAbout(starAt, 1.5707964f);
    // The camera's way to the world and back may lose a pixel.
    EXPECT_NEAR(star.GetScreenPosition().x, starAt.x, 1);
    EXPECT_NEAR(star.GetScreenPosition().y, starAt.y, 1);

    b2Body* box = nullptr;
    // Keeps the last dynamic body in the list, skipping static ones.
    for (b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody)
            box = body;
    ASSERT_NE(box, nullptr);
    CDraggableBody body(task, box);
    const CPoint bodyAt = body.GetScreenPosition();
    const float angle = box->GetAngle();
    body.RotateAbout(bodyAt, 1.5707964f);
    // Turning adds the quarter turn to the Box2D angle directly, to within 1e-5.
    EXPECT_NEAR(box->GetAngle(), angle + 1.5707964f, 1e-5f);
    EXPECT_NEAR(body.GetScreenPosition().x, bodyAt.x, 1);
    EXPECT_NEAR(body.GetScreenPosition().y, bodyAt.y, 1);

    // Dragging moves the body so its screen position lands on the target point.
    body.DragTo(CPoint(400, 200));
    EXPECT_NEAR(body.GetScreenPosition().x, 400, 1);
    body.EndDrag();
}

TEST_F(DraggableTest, AStarWrapperOutsideTheListLogsAndDoesNothing)
{
    // No level is read, so index 3 lies outside the empty collectable list.
    CDraggableCollectable star(task, 3);
    test::CLogCapture log;
    // An out-of-range wrapper answers the default point and logs instead of failing.
    EXPECT_EQ(star.GetScreenPosition(), CPoint());
    star.DragTo(CPoint(10, 10));
    EXPECT_TRUE(log.Has("CDraggableCollectable::GetScreenPosition() - myDragPos isn't legal anymore."));
    EXPECT_TRUE(log.Has("CDraggableCollectable::DragTo() - myDragPos isn't legal anymore."));
    // An unknown type number gives null, while the collectable type creates and adds a star.
    EXPECT_EQ(CreateDraggable(task, 7), nullptr);
    EXPECT_NE(CreateDraggable(task, IDraggable::Collectable), nullptr);
    EXPECT_EQ(task.GetCollectables().size(), 1u) << "a new star joins the list";
}

TEST_F(DraggableTest, DraggingAStarRaisesItsSpriteUntilTheEnd)
{
    Read(ReadRepositoryFile("data/levels/level_01_shapes.xml"));
    CDraggableCollectable star(task, 1);
    tulk::CSprite* sprite = task.GetCollectables()[1].GetSprite();
    ASSERT_NE(sprite, nullptr);
    const int depth = sprite->GetZ();
    // The sprite is raised to DraggedSpriteDepth from the first drag step onward.
    star.DragTo(CPoint(300, 300));
    EXPECT_EQ(sprite->GetZ(), DraggedSpriteDepth);
    star.DragTo(CPoint(310, 300));
    // Ending the drag puts back the depth read before it and leaves the star at the last drag
    // point.
    star.EndDrag();
    EXPECT_EQ(sprite->GetZ(), depth);
    EXPECT_NEAR(star.GetScreenPosition().x, 310, 1);
    EXPECT_NEAR(star.GetScreenPosition().y, 300, 1);
}
} // namespace
