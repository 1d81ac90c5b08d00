// Every text key the studio's sources name must be defined in the resource module beside the
// program: a missing one shows its bare key to the user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ostra/ResourceModule.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

namespace {

std::set<std::string> keysNamedInSources(const std::filesystem::path& folder)
{
    const std::regex keyPattern(R"re("((?:MSG|ERR|IDD)_[A-Z0-9_]+)")re");
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        // A name ending in "_" is the prefix of a family of keys built at run time, not a key.
        for (std::sregex_iterator it(source.begin(), source.end(), keyPattern), end; it != end; ++it)
            if ((*it)[1].str().back() != '_') keys.insert((*it)[1].str());
    }
    return keys;
}

TEST(ResourceTextsTest, EveryKeyTheStudioNamesHasItsText)
{
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(bin, nullptr);
    ASSERT_TRUE(Ostra::LoadResourceModule(
        TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudioRes.res")));

    const std::set<std::string> keys = keysNamedInSources(std::filesystem::path(source) / "studio");
    // The scan itself must see the sources: the title and the profile message are always named.
    ASSERT_TRUE(keys.count("MSG_SH_MORVATH_STUDIO"));
    ASSERT_TRUE(keys.count("ERR_SH_MODULE_PROFILE_MISSING"));
    // Dialog keys name templates, the others texts.
    for (const std::string& key : keys) {
        if (key.rfind("IDD_", 0) == 0) EXPECT_NE(Ostra::FindDialogTemplate(key), nullptr) << key;
        else EXPECT_TRUE(TObj::CMessage(key.c_str()).IsDefined()) << key;
    }
}

} // namespace
