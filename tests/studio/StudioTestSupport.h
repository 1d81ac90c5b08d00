#pragma once
// Test support: a scratch folder per test and a fresh settings registry inside it.
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CRegistry.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/FileSystem.h"

// Bytes the heap holds more after `read` ran `times` times than before (after a first run, which
// may fill caches): a few hundred bytes kept each time grow into a figure no cache reaches.
inline long HeapGrowthOf(const std::function<void()>& read, int times = 500)
{
    read();
    const long before = static_cast<long>(mallinfo2().uordblks);
    for (int i = 0; i < times; i++) read();
    return static_cast<long>(mallinfo2().uordblks) - before;
}

// Answers every message box with one answer (OK unless told) and keeps what was shown.
class CRecordedAnswers : public TObj::CMessageHandler {
public:
    explicit CRecordedAnswers(int answer = 1) : Answer(answer) {}
    int ShowMessage(const TObj::CUnicodeString& text, unsigned) override
    {
        Asked.push_back(text);
        return Answer;
    }
    int Answer;
    std::vector<TObj::CUnicodeString> Asked;
};

class CScratchFolder {
public:
    CScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "studio-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    // Writes a file, making its folders.
    std::string Write(const std::string& name, const std::string& content = "x") const
    {
        const std::filesystem::path path = m_path + "/" + name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

private:
    std::string m_path;
};

// Points every settings hive into a scratch folder of its own for the life of the object.
class CScratchSettings {
public:
    CScratchSettings()
    {
        ::setenv("PRAXEL_SETTINGS_DIR", m_folder.Path().c_str(), 1);
        TObj::SetRegistryRoot(u"Software\\Orvane\\PraxelStudio\\10.0");
        TObj::ResetSettingsRegistry();
    }
    ~CScratchSettings() { TObj::ResetSettingsRegistry(); }
    std::string HiveFile(const char* hive) const { return m_folder / (std::string(hive) + "/" + hive + ".settings"); }
    const CScratchFolder& Folder() const { return m_folder; }

private:
    CScratchFolder m_folder;
};

inline TObj::CUnicodeString U(const std::string& utf8) { return TObj::CUnicodeString(utf8); }
