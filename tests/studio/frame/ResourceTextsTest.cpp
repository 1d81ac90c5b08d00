// Every text key the studio's and the engine's sources name must be defined in the resource module beside the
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

    // The engine's errors reach the user through the studio's message boxes, so its keys count too.
    std::set<std::string> keys = keysNamedInSources(std::filesystem::path(source) / "studio");
    keys.merge(keysNamedInSources(std::filesystem::path(source) / "engine"));
    // The scan itself must see the sources: the title and the profile message are always named.
    ASSERT_TRUE(keys.count("MSG_SH_MORVATH_STUDIO"));
    ASSERT_TRUE(keys.count("ERR_SH_MODULE_PROFILE_MISSING"));
    ASSERT_TRUE(keys.count("ERR_PRJ_DAMAGED"));
    // Dialog templates are keys of the module too.
    for (const std::string& key : keys) {
        if (key.rfind("IDD_", 0) == 0) EXPECT_NE(Ostra::FindDialogTemplate(key), nullptr) << key;
        else EXPECT_TRUE(TObj::CMessage(key.c_str()).IsDefined()) << key;
    }
}

void loadStudioModule()
{
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ASSERT_TRUE(Ostra::LoadResourceModule(TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudioRes.res")));
}

// A menu text as read, without its mnemonic mark.
std::string shownText(const TObj::CUnicodeString& text)
{
    std::string shown = text.ToUtf8();
    std::erase(shown, '&');
    return shown;
}

std::string itemText(const std::vector<Ostra::CMenuItemTemplate>& items, Ostra::UINT id)
{
    for (const Ostra::CMenuItemTemplate& item : items) {
        if (item.kind == Ostra::CMenuItemTemplate::Item && item.id == id) return shownText(item.text.Resolve());
        if (std::string text = itemText(item.children, id); !text.empty()) return text;
    }
    return {};
}

// A menu entry's words capitalised as the main menu writes them: every word but the short
// joining ones starts with a capital.
bool isTitleCase(const std::string& text)
{
    static const std::set<std::string> joining = {"a", "an", "and", "as", "at", "for", "in", "into", "of", "on", "or", "the", "to"};
    std::istringstream words(text);
    for (std::string word; words >> word;)
        if (std::islower(static_cast<unsigned char>(word[0])) && !joining.contains(word)) return false;
    return true;
}

// The page's menu offers the Tools menu's commands in the Tools menu's words, and the texts a
// command takes in another kind of project are written as the main menu writes its own.
TEST(ResourceTextsTest, ACommandReadsTheSameInEveryMenuThatOffersIt)
{
    loadStudioModule();
    const Ostra::CMenuTemplate* main = Ostra::FindMenuTemplate(101);
    const Ostra::CMenuTemplate* page = Ostra::FindMenuTemplate(1043);
    ASSERT_TRUE(main && page);
    int shared = 0;
    for (const Ostra::CMenuItemTemplate& popup : page->items)
        for (const Ostra::CMenuItemTemplate& item : popup.children) {
            if (item.kind != Ostra::CMenuItemTemplate::Item) continue;
            const std::string inMain = itemText(main->items, item.id);
            if (inMain.empty()) continue;
            EXPECT_EQ(shownText(item.text.Resolve()), inMain) << "command " << item.id;
            shared++;
        }
    EXPECT_GE(shared, 5);
    // Texts that update handlers give a main menu entry in place of its own.
    for (const char* key : {"MSG_SH_SET_REFERENCE_CLASS", "MSG_SH_CREATE_NEW_ELEMENT", "MSG_SH_CREATE_STATIC_TEXT_OR_FIELD"})
        EXPECT_TRUE(isTitleCase(shownText(TObj::CMessage(key).UnicodeStr()))) << key << ": " << TObj::CMessage(key).UnicodeStr().ToUtf8();
}

} // namespace
