#pragma once

#include "tulk/util/csingleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CWidget;

/// Makes default-constructed widgets of one class.
class CWidgetCreator
{
public:
    virtual ~CWidgetCreator() = default;
    /// A new widget owned by the caller (the desktop's creator answers the desktop itself).
    virtual CWidget* Create() = 0;
};

template <class T> class CWidgetCreatorOf : public CWidgetCreator
{
public:
    CWidget* Create() override { return new T; }
};

/// The registry of the engine's widget classes by class name, filled at start-up. Widgets
/// are made by their constructors; the registry answers which classes exist and can make
/// a default one of each. Owns its creators.
class CWidgetFactory : public CSingleton<CWidgetFactory>
{
public:
    /// A name already registered keeps its first creator; answers whether this one was taken.
    bool RegisterWidgetClass(const std::string& className, std::unique_ptr<CWidgetCreator> creator);
    /// None for a name without a creator.
    CWidget* Create(const std::string& className);
    /// In name order.
    std::vector<std::string> GetClassNames() const;

private:
    friend class CSingleton<CWidgetFactory>;
    CWidgetFactory() = default;

    std::map<std::string, std::unique_ptr<CWidgetCreator>> myCreators;
};

inline CWidgetFactory& GetWidgetFactory()
{
    return CWidgetFactory::GetSingleton();
}

template <class T> bool RegisterWidgetClass(const std::string& className)
{
    return GetWidgetFactory().RegisterWidgetClass(className, std::make_unique<CWidgetCreatorOf<T>>());
}

/// The desktop's entry: the desktop singleton, never a second one.
bool RegisterDesktopWidgetClass(const std::string& className);
} // namespace tulk
