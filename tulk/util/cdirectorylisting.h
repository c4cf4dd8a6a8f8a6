#pragma once

#include <list>
#include <string>

namespace tulk
{
/// Collects the names of a folder's entries that match a pattern ("data/levels/*.xml"), files
/// first, then folders, and hands them out one at a time.
class CDirectoryListing
{
public:
    CDirectoryListing() : myPosition(myNames.end()) {}
    CDirectoryListing(const CDirectoryListing&) = delete;
    CDirectoryListing& operator=(const CDirectoryListing&) = delete;

    /// The path is a folder, a folder and a pattern, or "."; "\" counts as "/".
    void List(const std::string& path);
    void Clear();
    /// The next name, or the empty text once all names were given.
    std::string GetNext();
    bool IsAtEnd() const { return myPosition == myNames.end(); }

private:
    std::list<std::string> myNames;
    std::list<std::string>::iterator myPosition;
};
} // namespace tulk
