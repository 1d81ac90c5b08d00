// Every text key the studio's and the engine's sources name must be defined in the resource module beside the
// program: a missing one shows its bare key to the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ostra/ResourceModule.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

namespace {

// The text of every C++ source below `folder`, but for the framework's test helpers, which the
// program never runs.
std::vector<std::string> sourcesBelow(const std::filesystem::path& folder)
{
    std::vector<std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") || entry.path().parent_path().filename() == "testing")
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        sources.push_back(text.str());
    }
    return sources;
}

std::set<std::string> keysNamedInSources(const std::filesystem::path& folder)
{
    const std::regex keyPattern(R"re("((?:MSG|ERR|IDD)_[A-Z0-9_]+)")re");
    std::set<std::string> keys;
    for (const std::string& source : sourcesBelow(folder)) {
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

// What the code names: the quoted names in it, its decimal numbers, and how often each identifier
// appears, comments left out (a resource named only in a comment is loaded by nothing).
struct CNamedInCode {
    std::set<std::string> quoted;
    std::set<std::string> numbers;
    std::map<std::string, int> identifiers;
    // Numbers given to a named constant ("ListMenu = 486"): they count once the name is used.
    std::multimap<std::string, std::string> constants;

    void scan(const std::string& source)
    {
        struct CToken {
            char kind; // 'w' word, 'n' number, 's' string, or the punctuation character itself
            std::string text;
        };
        std::vector<CToken> tokens;
        auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        for (size_t i = 0; i < source.size();) {
            const char c = source[i];
            if (source.compare(i, 2, "//") == 0) {
                i = source.find('\n', i);
                if (i == std::string::npos) break;
            } else if (source.compare(i, 2, "/*") == 0) {
                i = source.find("*/", i + 2);
                if (i == std::string::npos) break;
                i += 2;
            } else if (c == 'R' && i + 1 < source.size() && source[i + 1] == '"' && (i == 0 || !isWord(source[i - 1]))) {
                const size_t open = source.find('(', i);
                const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
                const size_t end = source.find(close, open);
                tokens.push_back({'s', source.substr(open + 1, end - open - 1)});
                i = end == std::string::npos ? source.size() : end + close.size();
            } else if (c == '"' || c == '\'') {
                size_t end = i + 1;
                while (end < source.size() && source[end] != c) end += source[end] == '\\' ? 2 : 1;
                tokens.push_back({c == '"' ? 's' : '\'', source.substr(i + 1, end - i - 1)});
                i = end + 1;
            } else if (isWord(c)) {
                size_t end = i;
                while (end < source.size() && (isWord(source[end]) || source[end] == '.' && std::isdigit(static_cast<unsigned char>(c)))) end++;
                tokens.push_back({std::isdigit(static_cast<unsigned char>(c)) ? 'n' : 'w', source.substr(i, end - i)});
                i = end;
            } else {
                if (!std::isspace(static_cast<unsigned char>(c))) tokens.push_back({c, {}});
                i++;
            }
        }
        for (size_t t = 0; t < tokens.size(); t++) {
            const CToken& token = tokens[t];
            if (token.kind == 's') quoted.insert(token.text);
            if (token.kind == 'w') identifiers[token.text]++;
            if (token.kind != 'n' || !std::all_of(token.text.begin(), token.text.end(), ::isdigit)) continue;
            if (t >= 2 && tokens[t - 1].kind == '=' && tokens[t - 2].kind == 'w') constants.emplace(tokens[t - 2].text, token.text);
            else numbers.insert(token.text);
        }
    }
    // Whether the code names the resource `key`: a name in quotes, a number as it stands or
    // through a constant that some code uses.
    bool names(const std::string& key) const
    {
        if (!std::all_of(key.begin(), key.end(), ::isdigit)) return quoted.contains(key);
        if (numbers.contains(key)) return true;
        for (const auto& [name, number] : constants)
            if (number == key && identifiers.at(name) > 1) return true;
        return false;
    }
};

// Every dialog template, menu and key table of the resource module is loaded by some code of the
// studio or of its framework: one that no code names is a window's keys or menu left unbuilt.
TEST(ResourceTextsTest, EveryMenuKeyTableAndDialogIsLoadedBySomeCode)
{
    const char* sourceDir = std::getenv("PRAXEL_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr);
    const std::filesystem::path root(sourceDir);
    CNamedInCode code;
    for (const char* folder : {"studio", "platform/ostra"})
        for (const std::string& source : sourcesBelow(root / folder)) code.scan(source);
    std::ifstream commandIds(root / "resources" / "CommandIds.h");
    code.scan(std::string(std::istreambuf_iterator<char>(commandIds), {}));
    // The scan must see the code: the main window's menu and the about box are always loaded.
    ASSERT_TRUE(code.names("101"));
    ASSERT_TRUE(code.names("IDD_SH_ABOUT"));
    ASSERT_FALSE(code.names("IDR_NO_SUCH_TABLE"));

    const std::regex header(R"(^\[(Menu|Accelerators|Dialog) ([A-Za-z0-9_]+)\]\s*$)");
    std::vector<std::string> unused;
    int resources = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "resources")) {
        if (entry.path().extension() != ".rsrc") continue;
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line);) {
            std::smatch found;
            if (!std::regex_match(line, found, header)) continue;
            resources++;
            if (!code.names(found[2].str()))
                unused.push_back(found[1].str() + " " + found[2].str() + " (" + entry.path().filename().string() + ")");
        }
    }
    EXPECT_GT(resources, 100);
    EXPECT_TRUE(unused.empty()) << "loaded by no code: " << testing::PrintToString(unused);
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
