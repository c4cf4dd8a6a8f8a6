// The backstop behind a level's bounds: whatever a load makes, past the memory or the time it
// may take the level is refused in order, and the editor's check answers the same.
#include "tests/skribo_full/level/leveltestsupport.h"

#include "tulk/platform/cworkguard.h"

#include <box2d/b2_world.h>

#include <algorithm>

namespace
{
constexpr int64_t MiB = 1024 * 1024;

class LevelWorkTest : public level_test::LevelTest
{
protected:
    ~LevelWorkTest() override { tulk::SetWorkLimits(tulk::GetDefaultWorkLimits()); }

    /// A level within every bound of its own: it holds a few bodies, stars and pictures.
    static std::string ShippedLevel() { return level_test::ReadRepositoryFile("data/levels/meadow_bridge.xml"); }
};

TEST_F(LevelWorkTest, ALoadPastTheBackstopIsRefusedInOrderWhateverItMade)
{
    tulk::CWorkLimits tight = tulk::GetDefaultWorkLimits();
    tight.heapGrowthBytes = MiB / 4;
    tulk::CWorkLimits instant = tulk::GetDefaultWorkLimits();
    instant.loadNanoseconds = 0;
    const struct
    {
        const char* name;
        tulk::CWorkLimits limits;
        const char* refusal;
    } cases[] = {
        {"more memory than the backstop lets a level take", tight,
         "work that asks for more than 256 KB of memory"},
        {"a load longer than the backstop lets it last", instant,
         "work that asks for a load of more than 0.00 s of processor time"},
    };
    const tulk::CXmlNodePtr root = tulk::ReadXmlString(ShippedLevel());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tulk::SetWorkLimits(c.limits);
        test::CLogCapture log;
        EXPECT_FALSE(level.LoadLevelFromXml(root.get(), "stopped.xml"));
        EXPECT_EQ(level.GetRefusal(), c.refusal);
        EXPECT_TRUE(log.Has(std::string("[ERROR] level 'stopped.xml' holds ") + c.refusal));
        EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                                [](const std::string& line) { return line.find("[ERROR]") != std::string::npos; }),
                  1);
        EXPECT_EQ(task.GetWorld()->GetBodyCount(), 1) << "only the ground body is left";
        EXPECT_TRUE(task.GetCollectables().empty());
        // The editor's check answers what the game would, without a line.
        test::CLogCapture quiet;
        EXPECT_EQ(CSkriboLevel::FindRefusal(*root), c.refusal);
        EXPECT_FALSE(quiet.Has("[ERROR]"));
    }
    // Within the game's own limits the same level loads, and its next load starts afresh.
    tulk::SetWorkLimits(tulk::GetDefaultWorkLimits());
    EXPECT_TRUE(level.LoadLevelFromXml(root.get(), "meadow.xml"));
    EXPECT_FALSE(task.GetWorkLedger().IsStopped());
    EXPECT_GT(task.GetWorkLedger().GetPeakGrowth(), 0);
    EXPECT_EQ(CSkriboLevel::FindRefusal(*root), "");
}

} // namespace
