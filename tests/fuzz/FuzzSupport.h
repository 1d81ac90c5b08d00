#pragma once
// Shared by the fuzz harnesses: a scratch folder for the whole run and a message handler that
// keeps warnings off the screen. Each harness defines LLVMFuzzerTestOneInput; a reader must
// answer every input with a result or one of the base library's exceptions, never a crash,
// a hang or a sanitizer report.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "teppaobj/CException.h"

namespace Fuzz {

// A folder for the run's files, removed when the program ends.
struct CScratchFolder {
    std::string Path;
    CScratchFolder()
    {
        const auto path = std::filesystem::temp_directory_path() / ("praxel-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        Path = path.string();
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
};

inline const std::string& ScratchFolder()
{
    static const CScratchFolder folder;
    return folder.Path;
}

inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

class CQuietMessages : public TObj::CMessageHandler {
public:
    int ShowMessage(const TObj::CUnicodeString&, unsigned flags) override { return GetDefaultReturnValue(flags); }
};

inline void SilenceMessages()
{
    static CQuietMessages quiet;
    static const bool once = (TObj::SetDefaultMessageHandler(&quiet), true);
    (void)once;
}

} // namespace Fuzz
