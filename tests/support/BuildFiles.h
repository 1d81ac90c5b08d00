#pragma once
// Files the build makes for a test or benchmark (the sample project, resource modules, modules to
// load), found at run time in the build folder: the parent of the folder that holds the running
// program. Their paths are not compiled in, since a path compiled in differs in every clone and
// makes each clone elsewhere miss the compiler cache. Forced into the targets that need it by
// praxel_build_file_definitions (cmake/PraxelTest.cmake).
#include <unistd.h>

#include <cstdlib>
#include <list>
#include <mutex>
#include <string>

inline const char* PraxelBuildFile(const char* relative)
{
    static std::mutex lock;
    static std::list<std::string> paths; // the texts handed out live as long as the process
    static const std::string buildFolder = [] {
        std::string program(4096, '\0');
        const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size());
        if (length <= 0) return std::string(".");
        program.resize(static_cast<std::size_t>(length));
        const std::string folder = program.substr(0, program.rfind('/'));
        return folder.substr(0, folder.rfind('/'));
    }();
    std::lock_guard<std::mutex> guard(lock);
    return paths.emplace_back(buildFolder + "/" + relative).c_str();
}
