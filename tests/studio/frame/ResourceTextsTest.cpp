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

// A thing the user meets in two places has one name: a tool in the status bar and tooltip as in
// the Tools menu, a kind of element in the Add Element and Convert To menus as in the list of
// types, the name menu's button on every page that has one, and a hint that serves blocks and
// elements names both.
TEST(ResourceTextsTest, AThingReadsTheSameWhereverTheUserMeetsIt)
{
    loadStudioModule();
    auto shown = [](const char* key) { return shownText(TObj::CMessage(key).UnicodeStr()); };
    const std::pair<const char*, const char*> toolNames[] = {{"MSG_SH_TOOL_SELECT_BOX", "MSG_SH_MENU_TOOL_SELECT"},
        {"MSG_SH_TOOL_MEASURE_RECT", "MSG_SH_MENU_TOOL_MEASURE"}, {"MSG_SH_TOOL_HAND", "MSG_SH_MENU_TOOL_HAND"},
        {"MSG_SH_TOOL_CREATE_ELEMENT", "MSG_SH_MENU_TOOL_CREATE_ELEMENT"}, {"MSG_SH_TOOL_CREATE_ELEMENT_INACTIVE", "MSG_SH_MENU_TOOL_CREATE_ELEMENT"},
        {"MSG_SH_TOOL_CREATE_BOX", "MSG_SH_MENU_TOOL_CREATE_BOX"}, {"MSG_SH_TOOL_DELETE_BOX", "MSG_SH_MENU_TOOL_DELETE_BOX"},
        {"MSG_SH_TOOL_BOX_ADD_PART", "MSG_SH_MENU_TOOL_ADD_PART"}, {"MSG_SH_TOOL_BOX_DELETE_PART", "MSG_SH_MENU_TOOL_REMOVE_PART"},
        {"MSG_SH_TOOL_VERTICAL_SPLITTER", "MSG_SH_MENU_TOOL_VERTICAL_SPLITTER"},
        {"MSG_SH_TOOL_HORIZONTAL_SPLITTER", "MSG_SH_MENU_TOOL_HORIZONTAL_SPLITTER"}, {"MSG_SH_TOOL_DELETE_SPLITTER", "MSG_SH_MENU_TOOL_DELETE_SPLITTER"}};
    for (const auto& [tool, menu] : toolNames) EXPECT_EQ(shown(tool), shown(menu)) << tool;
    // The tooltip of the active tool starts with its name.
    EXPECT_EQ(shown("MSG_SH_TOOL_CREATE_ELEMENT_ACTIVE").rfind(shown("MSG_SH_MENU_TOOL_CREATE_ELEMENT"), 0), 0u);

    // Menus capitalise every word, the list of types only the first: the words are the same.
    const auto words = [&](const char* key) {
        std::string text = shown(key);
        for (char& c : text) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::pair<const char*, const char*> kinds[] = {{"MSG_SH_TREE_ELEMENT_TELEPHONE", "MSG_SH_ELEMENT_TYPE_PHONE"},
        {"MSG_SH_CONVERT_TELEPHONE", "MSG_SH_ELEMENT_TYPE_PHONE"}, {"MSG_SH_TREE_ELEMENT_STATIC", "MSG_SH_ELEMENT_TYPE_STATIC_TEXT"},
        {"MSG_SH_TREE_ELEMENT_CHARACTER_STRING", "MSG_SH_ELEMENT_TYPE_LETTER_CHAIN"}, {"MSG_SH_TREE_ELEMENT_TEXT_CHAIN", "MSG_SH_ELEMENT_TYPE_TEXT_CHAIN"},
        {"MSG_SH_TREE_ELEMENT_DATE", "MSG_SH_ELEMENT_TYPE_DATE"}, {"MSG_SH_TREE_ELEMENT_CURRENCY", "MSG_SH_ELEMENT_TYPE_CURRENCY"},
        {"MSG_SH_TREE_ELEMENT_FIRST_FOUND", "MSG_SH_ELEMENT_TYPE_FIRST_FOUND"}, {"MSG_SH_TREE_ELEMENT_IMAGE_OBJECT", "MSG_SH_ELEMENT_TYPE_IMAGE_OBJECT"}};
    for (const auto& [menu, type] : kinds) EXPECT_EQ(words(menu), words(type)) << menu;

    // The name menu's button: the narrow button 1242 beside a name edit (the wide ones edit a list).
    int nameButtons = 0;
    for (const std::string& key : Ostra::GetDialogTemplateKeys()) {
        const Ostra::CDialogTemplate* dialog = Ostra::FindDialogTemplate(key);
        for (const Ostra::CControlTemplate& control : dialog->controls)
            if (control.kind == "button" && control.id == 1242 && control.rect.Width() < 30) {
                EXPECT_EQ(shownText(control.text.Resolve()), shown("MSG_SH_NAME_MENU_BUTTON")) << key;
                nameButtons++;
            }
    }
    EXPECT_GE(nameButtons, 6);

    // Field and reference drafts name their element with the block's hint.
    EXPECT_NE(shown("MSG_SH_PROPERTY_BOXBLOCKNAME_HINT").find("element"), std::string::npos);
}

} // namespace
