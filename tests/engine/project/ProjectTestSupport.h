#pragma once
// Fixtures of the project tests: a scratch folder removed afterwards.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CUnicodeString.h"

namespace ProjectTest {

class CScratchFolder {
public:
    CScratchFolder()
    {
        // Several folders may live at once within one test.
        static int made = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() / ("praxel-project-" + std::to_string(::getpid()) + "-" +
            (info ? std::string(info->name()) : "x") + "-" + std::to_string(++made));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder() { std::filesystem::remove_all(m_path); }
    TObj::CUnicodeString File(const std::string& name) const { return TObj::CUnicodeString((m_path / name).string()); }
    std::string Path(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder, sorted; none when it does not exist.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The text key of the check error `action` raises; empty when it raises none.
inline std::string CheckErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TObj::CCheckException& e) {
        return e.Error().Key();
    }
    return "";
}

} // namespace ProjectTest
