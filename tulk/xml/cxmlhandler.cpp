#include "tulk/xml/cxmlhandler.h"

#include "tulk/platform/cworkguard.h"
#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
// Long in-memory documents are named by their beginning only.
constexpr size_t DocumentNameChars = 60;
thread_local size_t ItemBound = 0;
thread_local const CXmlItemBound* InnermostBound = nullptr;
} // namespace

CXmlItemBound::CXmlItemBound(size_t items, Report report)
    : myPrevious(ItemBound), myOuter(InnermostBound), myReport(std::move(report))
{
    ItemBound = items;
    InnermostBound = this;
}

CXmlItemBound::~CXmlItemBound()
{
    ItemBound = myPrevious;
    InnermostBound = myOuter;
}

size_t CXmlItemBound::Get()
{
    return ItemBound;
}

void CXmlItemBound::ReportPast(const std::string& line)
{
    if (InnermostBound && InnermostBound->myReport)
        InnermostBound->myReport(line);
    else
        LogLine(LogWarning, line);
}

void CXmlTreeBuilder::StartDocument(const std::string& name)
{
    myRoot.reset();
    myCurrent = nullptr;
    myDepth = 0;
    mySkippedDepth = 0;
    myWarned = false;
    myRootClosed = false;
    myPastItemBound = false;
    myItems = 0;
    myItemBound = ItemBound;
    myDocument = name.substr(0, DocumentNameChars);
}

void CXmlTreeBuilder::EndDocument()
{
    myRootClosed = myRoot && !myCurrent;
}

void CXmlTreeBuilder::Text(std::string_view text)
{
    if (myCurrent && mySkippedDepth == 0)
        myCurrent->SetText(std::string(text));
}

void CXmlTreeBuilder::StartElement(const CXmlName& name, CXmlAttributeMap& attributes)
{
    // Work stopped for the owner the document is read for: nothing more is built, and the
    // reader's owner refuses what was read.
    if (myPastItemBound || IsWorkStopped())
    {
        ++mySkippedDepth;
        return;
    }
    if (mySkippedDepth > 0 || (myRoot && !myCurrent) || myDepth >= MaxDepth)
    {
        WarnSkipped(myDepth >= MaxDepth ? "elements nested too deep" : "content after the root element");
        ++mySkippedDepth;
        return;
    }
    myItems += 1 + attributes.size();
    if (myItemBound != 0 && myItems > myItemBound)
    {
        // Nothing of such a document is used: its tree goes at once, so it never holds more
        // than the bound allows.
        myRoot.reset();
        myCurrent = nullptr;
        myPastItemBound = true;
        ++mySkippedDepth;
        CXmlItemBound::ReportPast("[WARNING] xml '" + myDocument + "': more than " +
                                  std::to_string(myItemBound) + " elements and attributes; it is not read");
        return;
    }
    CXmlNodePtr node(new CXmlNode(name));
    node->TakeAttributes(attributes);
    if (myCurrent)
        myCurrent = myCurrent->AddChild(std::move(node));
    else
    {
        myRoot = std::move(node);
        myCurrent = myRoot.get();
    }
    ++myDepth;
}

void CXmlTreeBuilder::EndElement(std::string_view)
{
    if (mySkippedDepth > 0)
    {
        --mySkippedDepth;
        return;
    }
    if (!myCurrent)
        return; // an end tag with nothing open
    myCurrent = myCurrent->GetParent();
    --myDepth;
}

CXmlNodePtr CXmlTreeBuilder::TakeRoot()
{
    myCurrent = nullptr;
    return std::move(myRoot);
}

void CXmlTreeBuilder::WarnSkipped(const char* why)
{
    if (myWarned)
        return;
    myWarned = true;
    LogLine(LogWarning, std::string("[WARNING] xml '") + myDocument + "': " + why + " skipped");
}
} // namespace tulk
