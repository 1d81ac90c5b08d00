// A bare toolkit program: one frame with a menu bar and a status bar, nothing else. The start-up
// benchmark measures the studio's start against this one's in the same run.
#include <wx/wx.h>

namespace {

class CBareApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare Frame", wxDefaultPosition, wxSize(800, 600));
        auto* menus = new wxMenuBar;
        auto* file = new wxMenu;
        file->Append(wxID_OPEN, "&Open...\tCtrl+O");
        file->AppendSeparator();
        file->Append(wxID_EXIT, "E&xit\tCtrl+Q");
        menus->Append(file, "&File");
        frame->SetMenuBar(menus);
        frame->CreateStatusBar();
        frame->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(CBareApp);
