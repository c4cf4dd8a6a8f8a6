#pragma once

#include "tulk/util/csingleton.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace tulk
{
/// The built-in task libraries a script loads by name with `TaskLoad( "sdl" )`. Loading a
/// library registers the task types it provides with the task factory; nothing is read from
/// a file. A library loads once: loading it again does nothing.
class CTaskLibraries : public CSingleton<CTaskLibraries>
{
public:
    using Loader = std::function<void()>;

    /// Makes a library known under an exact, case-sensitive name; an existing one stays.
    void Add(const std::string& name, Loader loader);
    /// Runs the library's loader once; an unknown name logs an error and registers nothing.
    bool Load(const std::string& name);
    bool IsLoaded(const std::string& name) const { return myLoaded.count(name) != 0; }

private:
    friend class CSingleton<CTaskLibraries>;
    CTaskLibraries() = default;

    std::map<std::string, Loader> myLoaders;
    std::set<std::string> myLoaded;
};

inline bool LoadTaskLibrary(const std::string& name)
{
    return CTaskLibraries::GetSingleton().Load(name);
}
} // namespace tulk
