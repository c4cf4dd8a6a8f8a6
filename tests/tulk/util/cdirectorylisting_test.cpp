/*
 * Checks CDirectoryListing against a temporary folder holding b.xml, a.xml, c.txt and a folder
 * named sub.xml. List takes a folder and a wildcard; GetNext then gives names until IsAtEnd, with
 * matching files in name order and matching folders after them. The fixture points the program
 * folder at the temporary one and restores it afterwards.
 */
#include "tulk/util/cdirectorylisting.h"

#include "tulk/platform/platformpaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace tulk
{
namespace
{
class DirectoryListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/listingXXXXXX";
        myFolder = mkdtemp(pattern);
        for (const char* name : {"b.xml", "a.xml", "c.txt"})
            std::ofstream(myFolder + "/" + name) << "x";
        mkdir((myFolder + "/sub.xml").c_str(), 0700);
        mySavedProgramFolder = GetProgramFolder();
        SetProgramFolder(myFolder);
    }
    void TearDown() override
    {
        SetProgramFolder(mySavedProgramFolder);
        std::system(("rm -rf '" + myFolder + "'").c_str());
    }

    std::vector<std::string> ListAll(CDirectoryListing& listing)
    {
        std::vector<std::string> names;
        while (!listing.IsAtEnd())
            names.push_back(listing.GetNext());
        return names;
    }

    std::string myFolder;
    std::string mySavedProgramFolder;
};

TEST_F(DirectoryListingTest, ListsMatchingFilesThenFolders)
{
    CDirectoryListing listing;
    listing.List(myFolder + "/*.xml");
    EXPECT_EQ(ListAll(listing), (std::vector<std::string>{"a.xml", "b.xml", "sub.xml"}));
    // Past the end, GetNext gives an empty name.
    EXPECT_EQ(listing.GetNext(), "");
}

TEST_F(DirectoryListingTest, RelativeNamesAreTakenFromTheProgramFolder)
{
    CDirectoryListing listing;
    // A relative pattern with a backslash and an upper-case extension still finds c.txt in the
    // program folder, so matching ignores case.
    listing.List(".\\*.TXT");
    EXPECT_EQ(ListAll(listing), (std::vector<std::string>{"c.txt"}));
    // A folder that does not exist gives an empty listing.
    listing.List("missing/*.xml");
    EXPECT_TRUE(listing.IsAtEnd());
    EXPECT_EQ(listing.GetNext(), "");
}
} // namespace
} // namespace tulk
