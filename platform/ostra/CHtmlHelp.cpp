#include "ostra/CHtmlHelp.h"

#include <sys/stat.h>

#include <wx/utils.h>

#include "ostra/CAccelTable.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {
CHtmlHelp* g_current = nullptr;
const TObj::CMessage MSG_OSTRA_HELP_FILE_MISSING("MSG_OSTRA_HELP_FILE_MISSING");
const TObj::CMessage MSG_OSTRA_HELP_VIEWER_FAILED("MSG_OSTRA_HELP_VIEWER_FAILED");

// The address goes to xdg-open as one argument, never through a shell.
bool launchBrowser(const std::string& url)
{
    const char* const argv[] = {"xdg-open", url.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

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

bool CHtmlHelp::open(const TObj::CUnicodeString& anchor)
{
    struct stat info;
    const std::string path = m_path.ToUtf8();
    if (m_path.IsEmpty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        TObj::Warning(MSG_OSTRA_HELP_FILE_MISSING.SubstParam(m_path));
        return false;
    }
    if (!launcher()(FileUrl(path, anchor.ToUtf8()))) {
        TObj::Warning(MSG_OSTRA_HELP_VIEWER_FAILED.SubstParam(m_path));
        return false;
    }
    return true;
}

bool CHtmlHelp::DisplayContents(CWindow*) { return open({}); }
bool CHtmlHelp::DisplayTopic(CWindow*, const TObj::CUnicodeString& topic) { return open(topic); }
bool CHtmlHelp::DisplayKeyword(CWindow*, const TObj::CUnicodeString&) { return open({}); }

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
