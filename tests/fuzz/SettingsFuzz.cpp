// A user settings file of arbitrary bytes: reading a setting gives a value or the default, and
// a damaged file is set aside, never an exception or a crash.
#include <filesystem>

#include "FuzzSupport.h"
#include "teppaobj/CRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceMessages();
    const std::string folder = Fuzz::ScratchFolder() + "/settings";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string user = Fuzz::WriteInput("settings/user.settings", data, size);
    TObj::CRegistry registry({folder + "/installation.settings", user, folder + "/machine.settings"});
    TObj::CUnicodeString value;
    // Only reading must never raise; a write may be refused (a file kept as it was) with a file error.
    registry.GetValue(TObj::ST_User, u"Software\\Orvane\\PraxelStudio\\10.0\\Shell\\ImageView", u"LayoutScale", value);
    try {
        registry.SetValue(TObj::ST_User, u"Software\\Orvane\\PraxelStudio\\10.0\\Shell", u"Fuzzed", u"1");
    } catch (const TObj::CFileException&) {
    }
    return 0;
}
