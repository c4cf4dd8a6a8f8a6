/*
 * Reads a tutorial from XML into a list of pages and steps through them with a CTutorialPager.
 * Update advances the pager's time, loads the front page's picture when due, and ends the page on
 * a pending change or a time-out; OnEvent ends it when the page's trigger event arrives. File and
 * picture names must pass a data-name check first, and picture reads are charged to a level's
 * script read budget. The tutorial is finished once the page list is empty.
 */
#include "skribo_full/flow/ctutorialgeneric.h"

#include "skribo_full/play/recordingfiles.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/ctypedvalue.h"

namespace
{
constexpr const char* PageElement = "TutorialPage";

const char* const EventNames[] = {"event_draw_none",   "event_draw_object",     "event_erase_object",
                                  "event_reset_level", "event_access_menu",     "event_draw_rope",
                                  "event_draw_pin",    "event_ball_click_left", "event_ball_click_right"};
// EventCount follows the table, so event ids are the table positions.
constexpr int EventCount = int(sizeof(EventNames) / sizeof(EventNames[0]));

std::string AttributeText(const tulk::CXmlNode& node, const char* name)
{
    const tulk::CTypedValue* value = node.GetAttribute(name);
    return value != nullptr ? value->GetString() : std::string();
}

/// Whether a name from a level or tutorial file may be read; logs the refusal (once a level
/// for a level's script).
bool IsAllowedName(const std::string& name, const char* what)
{
    std::string reason;
    if (RecordingFiles::IsDataName(name, reason))
        return true;
    LogScriptFailure(std::string("Tutorial: refused ") + what, tulk::LogError,
                     std::string("[ERROR] Tutorial: refused ") + what + " \"" + name + "\": " + reason);
    return false;
}

/// A level's tutorial page costs the level's read budget each time its picture is read, as
/// the tutorial file did (always allowed outside a level's script).
bool ChargePageRead(const std::string& pictureFile)
{
    return ChargeScriptRead("TutorialStart", [&pictureFile] { return tulk::GetXmlFileSize(pictureFile); });
}
} // namespace

std::string TutorialEventName(int id)
{
    // Out-of-range ids give an empty name instead of reading past the table.
    return id >= 0 && id < EventCount ? EventNames[id] : std::string();
}

int TutorialEventFromName(const std::string& name)
{
    for (int id = 0; id < EventCount; ++id)
        if (name == EventNames[id])
            return id;
    // An unknown or missing trigger name falls back to TutorialEventDrawNone rather than dropping
    // the page.
    return TutorialEventDrawNone;
}

// The fade-out stride is 1, the same stride the pager uses for the fade-in.
CTutorialGeneric::CTutorialGeneric() : myPager(1) {}

void CTutorialGeneric::Load(const std::string& fileName)
{
    // Pages are cleared before the checks, so a refused or unreadable file leaves the tutorial
    // with no pages.
    myPages.clear();
    if (!IsAllowedName(fileName, "tutorial file"))
        return;
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(fileName);
    if (!root)
    {
        LogScriptFailure("Tutorial: unreadable", tulk::LogError,
                         "[ERROR] Tutorial: could not read " + fileName);
        return;
    }
    ReadPages(*root);
}

void CTutorialGeneric::ReadPages(const tulk::CXmlNode& root)
{
    myPages.clear();
    for (size_t i = 0; i < root.GetChildCount(); ++i)
    {
        const tulk::CXmlNode* child = root.GetChildAt(i);
        if (child == nullptr || child->GetName() != PageElement)
            continue;
        TutorialPage page;
        page.image_filename = AttributeText(*child, "image_filename");
        page.event_trigger = TutorialEventFromName(AttributeText(*child, "event_trigger"));
        // Absent attributes keep the page's defaults: timeout 0 and no time-out.
        if (const tulk::CTypedValue* timeout = child->GetAttribute("timeout"))
            page.timeout = timeout->GetUnsigned();
        if (const tulk::CTypedValue* useTimeout = child->GetAttribute("use_timeout"))
            page.use_timeout = useTimeout->GetBool();
        // A page without a picture is kept unchecked; one whose picture is refused is dropped
        // entirely.
        if (!page.image_filename.empty() && !IsAllowedName(page.image_filename, "page picture"))
            continue;
        myPages.push_back(page);
    }
}

void CTutorialGeneric::Update()
{
    // Nothing runs until the pager has taken a 15 ms step.
    if (!myPager.Step())
        return;
    // An empty list, from a failed load or after the last page, finishes the tutorial on the next
    // step.
    if (myPages.empty())
    {
        myFinished = true;
        return;
    }
    const TutorialPage& page = myPages.front();
    // The budget is charged only on the step where the picture becomes due, just before
    // ShowPictureWhenDue loads it.
    if (myPager.IsPictureDue(page.image_filename) && !ChargePageRead(page.image_filename))
    {
        // Past the level's read budget (logged once a level) no page could show: the tutorial
        // ends, as a page without its picture would never end.
        myPages.clear();
        myFinished = true;
        return;
    }
    myPager.ShowPictureWhenDue(page.image_filename);
    if (myPager.IsChangeDue())
        NextPage();
    else if (myPager.HasPicture() && page.use_timeout && myPager.GetPageTime() > page.timeout)
        NextPage();
}

void CTutorialGeneric::NextPage()
{
    // When the pager refuses (no picture yet, or too early), the page stays; a request made too
    // early is kept pending by the pager.
    if (!myPager.EndPage())
        return;
    if (!myPages.empty())
        myPages.pop_front();
    if (myPages.empty())
        myFinished = true;
}

void CTutorialGeneric::OnEvent(int event)
{
    // Only the front page's trigger counts; an event meant for a later page is ignored.
    if (!myPages.empty() && myPages.front().event_trigger == event)
        NextPage();
}
