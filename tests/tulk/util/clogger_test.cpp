/*
 * Checks CLogger. Text inserted with << or Printf is buffered until a line end or Write, and then
 * each finished line goes to every listener with the level set for it. Lines from other threads
 * are held until the main thread logs its next line or calls DeliverWaitingLines, and each thread
 * builds its own line. The fixture adds a recording listener and deletes the logger singleton
 * after each test, so listeners, levels and unfinished text do not carry over.
 */
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tulk
{
namespace
{
class CRecordingListener : public ILogListener
{
public:
    // Records each line with its level, in the order told.
    void OnLogLine(const std::string& line, int level) override { myLines.emplace_back(line, level); }
    std::vector<std::pair<std::string, int>> myLines;
};

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { GetLogger().AddListener(&myListener); }
    void TearDown() override { CLogger::DeleteSingleton(); }

    using Lines = std::vector<std::pair<std::string, int>>;
    CRecordingListener myListener;
};

TEST_F(LoggerTest, InsertionsBuildOneLineAtTheDefaultLevel)
{
    GetLogger() << "a" << 5 << Write;
    EXPECT_EQ(myListener.myLines, (Lines{{"a5\n", LogNormal}}));
}

TEST_F(LoggerTest, LevelHoldsForOneLineOnly)
{
    // The error level applies to "first" only; "second" falls back to LogNormal.
    GetLogger().SetLevel(LogError);
    GetLogger() << "first\nsecond\n";
    EXPECT_EQ(myListener.myLines, (Lines{{"first\n", LogError}, {"second\n", LogNormal}}));
}

TEST_F(LoggerTest, LineEndsAndEmptyTexts)
{
    struct Case
    {
        const char* name;
        std::string text;
        Lines expected;
    };
    // A carriage return or a zero character ends a line just as a line feed does, so "x\r\n"
    // yields "x\n" and an empty line; every delivered line ends in "\n".
    const Case cases[] = {
        {"empty text delivers nothing", "", {}},
        {"a lone line feed is an empty line", "\n", {{"\n", LogNormal}}},
        {"CR LF ends two lines", "x\r\n", {{"x\n", LogNormal}, {"\n", LogNormal}}},
        {"a zero character ends a line", std::string("y\0", 2), {{"y\n", LogNormal}}},
    };
    for (const Case& c : cases)
    {
        myListener.myLines.clear();
        GetLogger().WriteString(c.text);
        EXPECT_EQ(myListener.myLines, c.expected) << c.name;
    }
}

TEST_F(LoggerTest, PrintfWaitsForALineEndAndIsBounded)
{
    // The text stays buffered because it has no line end, and the " left" of the next insertion
    // joins the same line.
    GetLogger().Printf("%d items", 3);
    EXPECT_TRUE(myListener.myLines.empty());
    GetLogger() << " left" << Write;
    EXPECT_EQ(myListener.myLines, (Lines{{"3 items left\n", LogNormal}}));

    myListener.myLines.clear();
    const std::string longText(5000, 'x');
    // The Printf output is cut to 1023 characters, so the 5000 x's lose the format's "\n" and the
    // line waits for Write.
    GetLogger().Printf("%s\n", longText.c_str());
    EXPECT_TRUE(myListener.myLines.empty()); // the cut took the format's own line end
    GetLogger() << Write;
    ASSERT_EQ(myListener.myLines.size(), 1u);
    EXPECT_EQ(myListener.myLines[0].first, std::string(1023, 'x') + "\n");
}

TEST_F(LoggerTest, RemovingAnAbsentListenerDoesNothing)
{
    CRecordingListener other;
    GetLogger().RemoveListener(&other);
    // Removing a listener twice, or one never added, changes nothing.
    GetLogger().RemoveListener(&myListener);
    GetLogger().RemoveListener(&myListener);
    LogLine(LogWarning, "unheard");
    EXPECT_TRUE(myListener.myLines.empty());
}

TEST_F(LoggerTest, ListenerMayRemoveItselfWhileTold)
{
    class CSelfRemoving : public ILogListener
    {
    public:
        void OnLogLine(const std::string&, int) override
        {
            ++myCalls;
            // Removing itself inside the callback must not disturb delivery to myListener, which
            // still gets both lines.
            GetLogger().RemoveListener(this);
        }
        int myCalls = 0;
    } selfRemoving;
    GetLogger().AddListener(&selfRemoving);
    LogLine(LogNormal, "one");
    LogLine(LogNormal, "two");
    EXPECT_EQ(selfRemoving.myCalls, 1);
    EXPECT_EQ(myListener.myLines.size(), 2u);
}
TEST_F(LoggerTest, LinesOfTwoThreadsNeverMixAndReachListenersOnTheMainThread)
{
    constexpr int LinesPerThread = 300;
    // The main thread starts a warning line with "main " before the worker runs, so its first
    // finished line is "main 0 piece " at LogWarning and later ones are at LogNormal.
    GetLogger().SetLevel(LogWarning);
    GetLogger() << "main ";
    std::thread other(
        []
        {
            for (int i = 0; i < LinesPerThread; ++i)
            {
                // A level holds for one line only, so the worker sets it again for each of its
                // lines.
                GetLogger().SetLevel(LogError);
                GetLogger() << "other " << i << " piece" << Write;
            }
        });
    for (int i = 0; i < LinesPerThread; ++i)
        GetLogger() << i << " piece " << Write;
    const size_t toldBeforeJoin = myListener.myLines.size();
    other.join();
    // Another thread's lines wait for the main thread.
    EXPECT_LE(toldBeforeJoin, size_t(2 * LinesPerThread));
    GetLogger().DeliverWaitingLines();
    ASSERT_EQ(myListener.myLines.size(), size_t(2 * LinesPerThread));
    int main = 0;
    int fromOther = 0;
    // The "other " prefix tells the worker's lines apart; each thread's lines must come out whole
    // and in their own order.
    for (const auto& [line, level] : myListener.myLines)
    {
        if (line.rfind("other ", 0) == 0)
        {
            EXPECT_EQ(line, "other " + std::to_string(fromOther++) + " piece\n");
            EXPECT_EQ(level, LogError);
        }
        else
        {
            EXPECT_EQ(line, (main == 0 ? "main 0" : std::to_string(main)) + " piece \n");
            EXPECT_EQ(level, main == 0 ? LogWarning : LogNormal);
            ++main;
        }
    }
    EXPECT_EQ(fromOther, LinesPerThread);
}

TEST_F(LoggerTest, AnotherThreadsLineIsToldAtTheMainThreadsNextLine)
{
    std::thread([] { LogLine(LogError, "from a worker"); }).join();
    EXPECT_TRUE(myListener.myLines.empty());
    // A worker calling DeliverWaitingLines tells nobody; the waiting line comes out just before
    // the main thread's next line.
    std::thread([] { GetLogger().DeliverWaitingLines(); }).join();
    EXPECT_TRUE(myListener.myLines.empty()) << "only the main thread tells the listeners";
    LogLine(LogNormal, "main");
    EXPECT_EQ(myListener.myLines, (Lines{{"from a worker\n", LogError}, {"main\n", LogNormal}}));
}
} // namespace
} // namespace tulk
