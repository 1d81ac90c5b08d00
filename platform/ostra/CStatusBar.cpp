/*
 * Wraps a native wxStatusBar as a list of panes looked up by command id. The list in m_panes is
 * the record: AddPane extends it and applyPanes hands all widths, styles and texts to the native
 * bar, while SetPaneText changes one text in both. Create has to come before AddPane, which
 * measures its template text with the native window. The message line is the pane with id 0.
 */
#include "ostra/CStatusBar.h"

#include "ostra/CFrameWindow.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

namespace Ostra {

namespace {

class OstraStatusBar : public wxStatusBar {
public:
    OstraStatusBar(wxWindow* parent, wxWindowID id, long style) : wxStatusBar(parent, id, style) {}
    ~OstraStatusBar() override { NativeWindowDestroyed(this); }
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CWindow)
END_MESSAGE_MAP()

bool CStatusBar::Create(CFrameWindow* frame, DWORD style, UINT id)
{
    TOBJ_PRESUME(frame != nullptr && frame->GetSafeHwnd() != nullptr);
    if (!CreateEx(0, "OstraStatusBar", {}, style | WS_CHILD, CRect(), frame, id)) return false;
    // The wxFrame has to know its bar to keep it placed along the bottom edge; the CFrameWindow is
    // told separately.
    if (auto* wxframe = dynamic_cast<wxFrame*>(Native(frame))) wxframe->SetStatusBar(static_cast<wxStatusBar*>(Native(this)));
    frame->SetStatusBar(this);
    return true;
}

HWND CStatusBar::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    auto* bar = new OstraStatusBar(ToWx(cs.hwndParent), WxId(cs.id), wxSTB_SIZEGRIP | wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END);
    return ToHandle(bar);
}

void CStatusBar::AddPane(UINT id, const TObj::CUnicodeString& templateText, UINT flags)
{
    // wxWidgets reads a negative width as a share of the space the fixed fields leave, so -1
    // stretches. Otherwise a template 60 pixels wide gives a pane of 72.
    int width = -1;
    if (!(flags & SBPS_STRETCH)) {
        wxWindow* w = Native(this);
        const wxSize extent = w ? w->GetTextExtent(ToWx(templateText)) : wxSize(0, 0);
        width = extent.x + 12;
    }
    m_panes.push_back({id, width, flags, {}});
    applyPanes();
}

void CStatusBar::applyPanes()
{
    auto* bar = dynamic_cast<wxStatusBar*>(Native(this));
    if (bar == nullptr || m_panes.empty()) return;
    std::vector<int> widths;
    std::vector<int> styles;
    for (const CPane& p : m_panes) {
        widths.push_back(p.width);
        // SBPS_NOBORDERS wins when SBPS_POPOUT is set too.
        styles.push_back((p.flags & SBPS_NOBORDERS) ? wxSB_FLAT : (p.flags & SBPS_POPOUT) ? wxSB_RAISED : wxSB_SUNKEN);
    }
    // The fields must exist before styles and texts can be given to them, so the count goes first.
    bar->SetFieldsCount(static_cast<int>(m_panes.size()), widths.data());
    bar->SetStatusStyles(static_cast<int>(styles.size()), styles.data());
    for (size_t i = 0; i < m_panes.size(); i++) bar->SetStatusText(ToWx(m_panes[i].text), static_cast<int>(i));
}

UINT CStatusBar::GetItemID(int index) const
{
    // An index out of range gives 0, which is also the id of the message line.
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    // With duplicate ids the first pane wins.
    for (int i = 0; i < GetCount(); i++)
        if (m_panes[static_cast<size_t>(i)].id == id) return i;
    return -1;
}

void CStatusBar::SetPaneText(int index, const TObj::CUnicodeString& text)
{
    if (index < 0 || index >= GetCount()) return;
    CPane& pane = m_panes[static_cast<size_t>(index)];
    // Setting the same text again, as a repeated update pass does, leaves the native bar untouched
    // and avoids a redraw.
    if (pane.text == text) return;
    pane.text = text;
    if (auto* bar = dynamic_cast<wxStatusBar*>(Native(this))) bar->SetStatusText(ToWx(text), index);
}

TObj::CUnicodeString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].text : TObj::CUnicodeString();
}

void CStatusBar::SetDefaultMessage(const TObj::CUnicodeString& text)
{
    m_default = text;
    showMessageLine();
}

void CStatusBar::SetMessageText(const TObj::CUnicodeString& text)
{
    m_message = text;
    showMessageLine();
}

void CStatusBar::showMessageLine()
{
    const int index = CommandToIndex(0);
    // An empty message uncovers the default one. Without a pane of id 0 both texts are only
    // stored.
    if (index >= 0) SetPaneText(index, m_message.IsEmpty() ? m_default : m_message);
}

} // namespace Ostra
