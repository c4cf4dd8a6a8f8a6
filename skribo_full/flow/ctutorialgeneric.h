#pragma once

#include "skribo_full/flow/ctutorialpager.h"
#include "skribo_full/flow/itutorial.h"

#include <cstdint>
#include <list>
#include <string>

namespace tulk
{
class CXmlNode;
}

/// One page of a tutorial file.
struct TutorialPage
{
    /// A sprite description or an image, under the data folder.
    std::string image_filename;
    /// The event that ends the page.
    int event_trigger = TutorialEventDrawNone;
    /// Milliseconds from the start of the page; counts only with use_timeout.
    uint32_t timeout = 0;
    bool use_timeout = false;
};

/// A tutorial read from a file (root `TutorialGeneric`, one `TutorialPage` child per page):
/// each page shows its picture and ends on its event or its time-out; after the last page the
/// tutorial is finished.
class CTutorialGeneric : public ITutorial
{
public:
    CTutorialGeneric();

    bool IsGeneric() const override { return true; }
    bool IsFinished() const override { return myFinished; }
    /// Replaces the pages by those of the file. The name must lie under the data folder
    /// (relative, without ".."), as must each page's picture: others are refused with a log
    /// line (a refused page is left out). A missing or broken file leaves no pages.
    void Load(const std::string& fileName) override;
    /// Replaces the pages by the `TutorialPage` children of the element (others are skipped).
    void ReadPages(const tulk::CXmlNode& root);
    void Update() override;
    void NextPage() override;
    void OnEvent(int event) override;

    const std::list<TutorialPage>& GetPages() const { return myPages; }
    const CTutorialPager& GetPager() const { return myPager; }

private:
    CTutorialPager myPager;
    std::list<TutorialPage> myPages;
    bool myFinished = false;
};
