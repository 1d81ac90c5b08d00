#pragma once
// A scratch folder made for one test and removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "teppaobj/CUnicodeString.h"

class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tobj-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~CTempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    TObj::CUnicodeString Path() const { return TObj::CUnicodeString(m_path); }
    // A path inside the folder.
    TObj::CUnicodeString operator/(const char* name) const { return TObj::CUnicodeString(m_path + "/" + name); }

private:
    std::string m_path;
};
