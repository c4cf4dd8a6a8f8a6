/*
 * Keeps widget creators by class name and makes widgets through them. The desktop's creator hands
 * out the desktop singleton instead of a new widget.
 */
#include "tulk/widgets/cwidgetfactory.h"

#include "tulk/widgets/cdesktopwidget.h"

namespace tulk
{
namespace
{
class CDesktopWidgetCreator : public CWidgetCreator
{
public:
    CWidget* Create() override { return &GetDesktopWidget(); }
};
} // namespace

bool CWidgetFactory::RegisterWidgetClass(const std::string& className,
                                         std::unique_ptr<CWidgetCreator> creator)
{
    if (!creator)
        return false;
    // emplace leaves an existing entry alone, so .second is false for a duplicate name.
    return myCreators.emplace(className, std::move(creator)).second;
}

CWidget* CWidgetFactory::Create(const std::string& className)
{
    const auto found = myCreators.find(className);
    return found == myCreators.end() ? nullptr : found->second->Create();
}

std::vector<std::string> CWidgetFactory::GetClassNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : myCreators)
        names.push_back(entry.first);
    return names;
}

bool RegisterDesktopWidgetClass(const std::string& className)
{
    return GetWidgetFactory().RegisterWidgetClass(className, std::make_unique<CDesktopWidgetCreator>());
}
} // namespace tulk
