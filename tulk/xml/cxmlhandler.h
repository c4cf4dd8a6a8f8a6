#pragma once

#include "tulk/xml/cxmlnode.h"

#include <functional>
#include <string>
#include <string_view>

namespace tulk
{
/// Receives what the XML reader finds, in document order. Texts and attribute values arrive
/// with their entities decoded. The views are valid only during the call.
class CXmlHandler
{
public:
    virtual ~CXmlHandler() = default;

    /// The path, or for text parsing the whole text.
    virtual void StartDocument(const std::string& /*name*/) {}
    virtual void EndDocument() {}
    virtual void Text(std::string_view /*text*/) {}
    /// The handler may take the attributes (sorted by name); the reader empties the map after.
    virtual void StartElement(const CXmlName& /*name*/, CXmlAttributeMap& /*attributes*/) {}
    /// The name is as written; it is not checked against the open element.
    virtual void EndElement(std::string_view /*name*/) {}
};

/// Bounds the trees built on this thread while it lives: each document may make at most
/// `items` elements and attributes together (an element costs some 128 bytes, an attribute
/// some 48, so a file of tiny elements makes a tree 25 times its size). A bound inside another
/// takes its place while it lives (a level's own file read by its script that resets it is a
/// level file, not a file the script reads). Those who read for an untrusted owner (a level
/// from elsewhere) hold one. A document past the bound is reported by one warning line,
/// which `report` takes when given (an owner that logs its refusals once, not at every read).
class CXmlItemBound
{
public:
    using Report = std::function<void(const std::string& line)>;

    explicit CXmlItemBound(size_t items, Report report = {});
    ~CXmlItemBound();
    CXmlItemBound(const CXmlItemBound&) = delete;
    CXmlItemBound& operator=(const CXmlItemBound&) = delete;

    /// The bound in force on this thread; 0 when there is none.
    static size_t Get();
    /// Reports the warning line of a document past the bound in force.
    static void ReportPast(const std::string& line);

private:
    size_t myPrevious;
    const CXmlItemBound* myOuter;
    Report myReport;
};

/// Builds a node tree from the reader's events. A second top-level element and anything
/// nested deeper than MaxDepth are skipped with one warning, so a damaged file keeps the
/// tree built so far and nothing downstream recurses without bound. A document past the item
/// bound (CXmlItemBound) gives no tree at all, with one warning: what was built is let go as
/// soon as the bound is passed.
class CXmlTreeBuilder : public CXmlHandler
{
public:
    static constexpr int MaxDepth = 256;

    void StartDocument(const std::string& name) override;
    void EndDocument() override;
    void Text(std::string_view text) override;
    void StartElement(const CXmlName& name, CXmlAttributeMap& attributes) override;
    void EndElement(std::string_view name) override;

    /// The root built so far (null when nothing was read); still owned by the builder.
    CXmlNode* GetRoot() const { return myRoot.get(); }
    /// Whether the document read last closed its root element (false for a file cut short,
    /// and for one holding no element).
    bool IsRootClosed() const { return myRootClosed; }
    /// Whether the document read last passed the item bound (it then gave no root).
    bool IsPastItemBound() const { return myPastItemBound; }
    /// Hands the root to the caller; the builder then holds nothing.
    CXmlNodePtr TakeRoot();

private:
    void WarnSkipped(const char* why);

    CXmlNodePtr myRoot;
    CXmlNode* myCurrent = nullptr;
    int myDepth = 0;
    int mySkippedDepth = 0;
    bool myWarned = false;
    bool myRootClosed = false;
    bool myPastItemBound = false;
    /// Elements and attributes built for the document, and the bound it was begun under.
    size_t myItems = 0;
    size_t myItemBound = 0;
    std::string myDocument;
};
} // namespace tulk
