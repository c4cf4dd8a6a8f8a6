// A playback recording in both of its forms, the recorder's temporary text file and the saved
// XML document, as the player reads them; the same bytes also lie in the stroke file a
// temporary recording may name. Each player is written back as XML and stepped through its
// first passes with a drawing tool that does nothing.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/iplaybackdrawer.h"
#include "skribo_full/recognition/cmousepath.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
class CIdleDrawer : public IPlaybackDrawer
{
public:
    void OnMouseMove(float, float) override {}
    void OnMouseButtonDown(int) override {}
    void OnMouseButtonUp(int) override {}
    void DrawRecordedStroke(int, CMousePath& path) override { path.GetPathPoints(); }
    void SetListener(IMouseDrawerListener* listener) override { myListener = listener; }
    IMouseDrawerListener* GetListener() const override { return myListener; }

private:
    IMouseDrawerListener* myListener = nullptr;
};

constexpr int Passes = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile("recording.tmp", data, size);
    fuzz::WriteProgramFile("recording.xml", data, size);
    fuzz::WriteProgramFile("data/recordings/temp/mouse_path_1.xml", data, size);
    for (const char* name : {"recording.tmp", "recording.xml"})
    {
        CIdleDrawer drawer;
        CPlaybackPlayer player;
        player.SetDrawer(&drawer);
        player.Load(name);
        tulk::XmlWriteNode(player, "Playback");
        player.Start(player.GetLevelName());
        for (int pass = 0; pass < Passes; ++pass)
            player.Step();
    }
    return 0;
}
