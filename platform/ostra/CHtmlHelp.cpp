#include "ostra/CHtmlHelp.h"

#include <sys/stat.h>

#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {
CHtmlHelp* g_current = nullptr;
const TObj::CMessage MSG_OSTRA_HELP_FILE_MISSING("MSG_OSTRA_HELP_FILE_MISSING");
const TObj::CMessage MSG_OSTRA_HELP_VIEWER_FAILED("MSG_OSTRA_HELP_VIEWER_FAILED");
} // namespace

CHtmlHelp::CHtmlHelp() : m_previous(g_current) { g_current = this; }

CHtmlHelp::~CHtmlHelp()
{
    if (g_current == this) g_current = m_previous;
}

CHtmlHelp* CHtmlHelp::GetCurrentHelp() { return g_current; }

bool CHtmlHelp::open()
{
    struct stat info;
    const std::string path = m_path.ToUtf8();
    if (m_path.IsEmpty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        TObj::Warning(MSG_OSTRA_HELP_FILE_MISSING.SubstParam(m_path));
        return false;
    }
    // The path goes to the viewer as one argument, never through a shell.
    if (!wxLaunchDefaultApplication(wxString::FromUTF8(path))) {
        TObj::Warning(MSG_OSTRA_HELP_VIEWER_FAILED.SubstParam(m_path));
        return false;
    }
    return true;
}

bool CHtmlHelp::DisplayContents(CWindow*) { return open(); }
bool CHtmlHelp::DisplayTopic(CWindow*, const TObj::CUnicodeString&) { return open(); }
bool CHtmlHelp::DisplayKeyword(CWindow*, const TObj::CUnicodeString&) { return open(); }

} // namespace Ostra
