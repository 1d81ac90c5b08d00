#include "ostra/CHtmlHelp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <wx/app.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "ostra/CAccelTable.h"
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"
#include "ostra/CWinApp.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {
CHtmlHelp* g_current = nullptr;
const TObj::CMessage MSG_OSTRA_HELP_FILE_MISSING("MSG_OSTRA_HELP_FILE_MISSING");
const char* const Opener = "xdg-open";

CWindow* mainWindow() { return GetApp() ? GetApp()->GetMainWindow() : nullptr; }

// The opener ends when it has handed the address on, in failure when the desktop has no browser
// ("no method available"): then the user learns where the guide is, as with a launch that failed.
class CBrowserProcess : public wxProcess {
public:
    CBrowserProcess(std::string url, TObj::CUnicodeString path) : m_url(std::move(url)), m_path(std::move(path)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0) {
            const std::string url = m_url;
            const TObj::CUnicodeString path = m_path;
            // Out of the toolkit's child handling before a modal loop runs.
            wxTheApp->CallAfter([url, path] { CHtmlHelp::ShowLocation(mainWindow(), url, path); });
        }
        delete this;
    }

private:
    std::string m_url;
    TObj::CUnicodeString m_path;
};

std::string environment(const char* name, const std::string& fallback = {})
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

std::vector<std::string> splitList(const std::string& list)
{
    std::vector<std::string> parts;
    std::istringstream in(list);
    for (std::string part; std::getline(in, part, ':');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

bool isProgram(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// The program as the search path finds it (a name with a slash is taken as it is).
bool onSearchPath(const std::string& program)
{
    if (program.find('/') != std::string::npos) return isProgram(program);
    for (const std::string& dir : splitList(environment("PATH")))
        if (isProgram(std::filesystem::path(dir) / program)) return true;
    return false;
}

// A handler of HTML pages registered in the desktop's databases of applications.
bool htmlHandlerRegistered()
{
    const std::string home = environment("HOME");
    std::vector<std::filesystem::path> lists;
    for (const std::string& dir : splitList(environment("XDG_CONFIG_HOME", home + "/.config") + ":" +
             environment("XDG_CONFIG_DIRS", "/etc/xdg")))
        lists.push_back(std::filesystem::path(dir) / "mimeapps.list");
    for (const std::string& dir : splitList(environment("XDG_DATA_HOME", home + "/.local/share") + ":" +
             environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share")))
        for (const char* name : {"mimeapps.list", "defaults.list", "mimeinfo.cache"})
            lists.push_back(std::filesystem::path(dir) / "applications" / name);
    const std::string key = "text/html=";
    for (const std::filesystem::path& list : lists) {
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(key) && line.find_first_not_of("; \t\r", key.size()) != std::string::npos) return true;
    }
    return false;
}

// Whether the opener could hand the guide to anything: it walks a registered handler, the
// helpers that read mail-cap files, $BROWSER and a list of known browsers, trying each in turn,
// which on a desktop with none takes seconds before it fails. When nothing of these is there,
// the user is told where the guide is at once.
bool desktopMayHaveBrowser()
{
    static const char* const programs[] = {"x-www-browser", "www-browser", "firefox", "chromium", "chromium-browser",
        "google-chrome", "epiphany", "konqueror", "seamonkey", "iceweasel", "mozilla", "links2", "elinks", "links", "lynx",
        "w3m", "run-mailcap", "mimeopen"};
    if (!environment("BROWSER").empty() || htmlHandlerRegistered()) return true;
    for (const char* program : programs)
        if (onSearchPath(program)) return true;
    return false;
}

// The address goes to the opener as one argument, never through a shell. False at once when
// there is no opener or nothing it could open the guide with.
bool launchBrowser(const std::string& url)
{
    if (!onSearchPath(Opener) || !desktopMayHaveBrowser()) return false;
    const CHtmlHelp* help = CHtmlHelp::GetCurrentHelp();
    auto* process = new CBrowserProcess(url, help ? help->GetHelpFile() : TObj::CUnicodeString());
    const char* const argv[] = {Opener, url.c_str(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC, process) > 0) return true;
    delete process;
    return false;
}

class CHelpLocationDialog : public CDialog {
public:
    CHelpLocationDialog(CWindow* owner, std::string url, TObj::CUnicodeString path)
        : CDialog("IDD_OSTRA_HELP_LOCATION", owner), m_url(std::move(url)), m_path(std::move(path))
    {
    }
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_address.SubclassDlgItem(IDC_ADDRESS, this);
        m_file.SubclassDlgItem(IDC_FILE, this);
        m_address.SetWindowText(TObj::CUnicodeString::FromUtf8(m_url));
        m_file.SetWindowText(m_path);
        // The address selected, ready to be copied.
        GotoDlgCtrl(&m_address);
        m_address.SetSel(0, -1);
        return false;
    }
    static constexpr UINT IDC_ADDRESS = 1001, IDC_FILE = 1002;

private:
    std::string m_url;
    TObj::CUnicodeString m_path;
    CEdit m_address, m_file;
};

CHtmlHelp::Launcher& launcher()
{
    static CHtmlHelp::Launcher current = launchBrowser;
    return current;
}
} // namespace

void CHtmlHelp::SetLauncher(Launcher replacement)
{
    launcher() = replacement ? std::move(replacement) : Launcher(launchBrowser);
}

void CHtmlHelp::ShowLocation(CWindow* owner, const std::string& url, const TObj::CUnicodeString& path)
{
    CHelpLocationDialog dialog(owner, url, path);
    dialog.DoModal();
}

std::string CHtmlHelp::FileUrl(const std::string& path, const std::string& anchor)
{
    auto escaped = [](const std::string& text) {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (const unsigned char c : text) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                c == '_' || c == '.' || c == '~')
                out += static_cast<char>(c);
            else {
                out += '%';
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        }
        return out;
    };
    std::string url = "file://" + escaped(path);
    if (!anchor.empty()) url += "#" + escaped(anchor);
    return url;
}

CHtmlHelp::CHtmlHelp() : m_previous(g_current) { g_current = this; }

CHtmlHelp::~CHtmlHelp()
{
    if (g_current == this) g_current = m_previous;
}

CHtmlHelp* CHtmlHelp::GetCurrentHelp() { return g_current; }

bool CHtmlHelp::open(CWindow* owner, const TObj::CUnicodeString& anchor)
{
    struct stat info;
    const std::string path = m_path.ToUtf8();
    if (m_path.IsEmpty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        TObj::Warning(MSG_OSTRA_HELP_FILE_MISSING.SubstParam(m_path));
        return false;
    }
    const std::string url = FileUrl(path, anchor.ToUtf8());
    if (!launcher()(url)) {
        ShowLocation(owner ? owner : mainWindow(), url, m_path);
        return false;
    }
    return true;
}

bool CHtmlHelp::DisplayContents(CWindow* owner) { return open(owner, {}); }
bool CHtmlHelp::DisplayTopic(CWindow* owner, const TObj::CUnicodeString& topic) { return open(owner, topic); }
bool CHtmlHelp::DisplayKeyword(CWindow* owner, const TObj::CUnicodeString&) { return open(owner, {}); }

bool CHtmlHelp::ShowDialogHelp(CWindow* owner, const char* topic)
{
    CHtmlHelp* help = GetCurrentHelp();
    if (help == nullptr) return false;
    if (topic == nullptr || *topic == 0) return help->DisplayContents(owner);
    return help->DisplayTopic(owner, TObj::CUnicodeString::FromUtf8(topic));
}

bool CHtmlHelp::IsHelpKey(const MSG* msg)
{
    return msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0;
}

} // namespace Ostra
