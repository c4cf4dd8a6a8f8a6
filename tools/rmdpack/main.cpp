// rmdpack: packs every file under a folder into one ".rmd" pack.
//
//   rmdpack [--depfile FILE] OUT.rmd DIR
//
// Entry names are the files' paths relative to the current folder, in lower case with "/"
// separators, as the program asks for them; run it from the folder that holds "data".

#include "tools/rmdpack/rmdpackwriter.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
int Usage()
{
    std::cerr << "usage: rmdpack [--depfile FILE] OUT.rmd DIR\n";
    return 2;
}

int Fail(const std::string& error)
{
    std::cerr << "rmdpack: " << error << "\n";
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string depfile;
    if (arguments.size() >= 2 && arguments[0] == "--depfile")
    {
        depfile = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2)
        return Usage();

    const std::filesystem::path pack = arguments[0];
    std::vector<rmdpack::PackInput> files;
    std::vector<std::filesystem::path> folders;
    std::string error;
    if (!rmdpack::CollectFiles(arguments[1], std::filesystem::current_path(), files, folders, error))
        return Fail(error);
    if (!rmdpack::WritePack(pack, files, error))
        return Fail(error);
    if (!depfile.empty())
    {
        std::ofstream out(depfile, std::ios::trunc);
        out << rmdpack::MakeDepfile(pack, files, folders);
        if (!out)
            return Fail("cannot write '" + depfile + "'");
    }
    return 0;
}
