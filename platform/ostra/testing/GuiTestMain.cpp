// The main of gui test binaries: starts the application once and runs every test inside its
// message loop, so that windows, modal dialogs and idle turns behave as in the program.
#include <gtest/gtest.h>

#include "ostra/internal/OstraWx.h"

#include "ostra/CWinApp.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"

namespace OstraTest {
void RecordMessage(const TObj::CUnicodeString& text);
void StartHangWatchdog();
}

namespace {

// Base-library messages are recorded for the tests instead of waiting for a click.
class CRecordingHandler : public TObj::CMessageHandler {
public:
    int ShowMessage(const TObj::CUnicodeString& text, unsigned flags) override
    {
        OstraTest::RecordMessage(text);
        switch (flags & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL: return IDYES;
        case MB_RETRYCANCEL: return IDRETRY;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDOK;
        }
    }
};

CRecordingHandler g_handler;

bool g_testsRan = false;
bool g_screenTooSmall = false;

// The gui tests place their windows and press the mouse at fixed screen points laid out for
// the screen run-on-own-display.sh makes; on a smaller one they would fail for no fault of the
// program, so they refuse to start and say what they need.
constexpr int NeededScreenWidth = 1600;
constexpr int NeededScreenHeight = 1000;

class CGuiTestApp : public Ostra::CWinApp {
public:
    bool InitInstance() override
    {
        const wxSize screen = wxGetDisplaySize();
        if (screen.x < NeededScreenWidth || screen.y < NeededScreenHeight) {
            fprintf(stderr,
                "The gui tests need a screen of at least %dx%d; this one is %dx%d. Run them through "
                "tests/support/run-on-own-display.sh (as ctest does), which makes one.\n",
                NeededScreenWidth, NeededScreenHeight, screen.x, screen.y);
            g_screenTooSmall = true;
            return false;
        }
        TObj::SetDefaultMessageHandler(&g_handler);
        // A toolkit check that fails inside a test fails the test.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << "toolkit check failed: " << file.utf8_string() << ":" << line << " " << func.utf8_string()
                          << ": " << cond.utf8_string() << " " << msg.utf8_string();
        });
        wxTheApp->CallAfter([] {
            g_testsRan = true;
            Ostra::OstraQuitApp(RUN_ALL_TESTS());
        });
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    OstraTest::StartHangWatchdog();
    CGuiTestApp app;
    const int result =
        Ostra::OstraMain(u"Software\\Orvane\\PraxelStudio\\10.0", u"Software\\Orvane\\PraxelStudio\\10.0", argc, argv);
    if (g_screenTooSmall) return 1;
    if (!g_testsRan) {
        fprintf(stderr, "The toolkit could not start, so no test ran: gui tests need a display (xvfb-run).\n");
        return result == 0 ? 1 : result;
    }
    return result;
}
