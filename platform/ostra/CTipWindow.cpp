#include "ostra/CTipWindow.h"

#include <dlfcn.h>

#include <wx/popupwin.h>
#include <wx/weakref.h>

#include "ostra/internal/Native.h"

namespace Ostra {

namespace {

// Space between the tip's frame and its text.
constexpr int TipMargin = 4;

wxFont tipFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

// Gives a native window an empty input shape: the display server hands the clicks and pointer
// moves over it to the windows beneath. The toolkit's functions are looked up at run time, as the
// framework builds without the toolkit's headers; without them the tip only keeps clear of what
// its owner asks it to.
void passInputThrough(wxWindow* w)
{
    using TRegionCreate = void* (*)();
    using TRegionDestroy = void (*)(void*);
    using TInputShape = void (*)(void*, void*);
    static const auto create = reinterpret_cast<TRegionCreate>(dlsym(RTLD_DEFAULT, "cairo_region_create"));
    static const auto destroy = reinterpret_cast<TRegionDestroy>(dlsym(RTLD_DEFAULT, "cairo_region_destroy"));
    static const auto shape = reinterpret_cast<TInputShape>(dlsym(RTLD_DEFAULT, "gtk_widget_input_shape_combine_region"));
    if (create == nullptr || destroy == nullptr || shape == nullptr || w->GetHandle() == nullptr) return;
    void* empty = create();
    // The widget keeps its own copy and applies it whenever its window is made.
    shape(w->GetHandle(), empty);
    destroy(empty);
}

} // namespace

class OstraTip : public wxPopupWindow {
public:
    explicit OstraTip(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(tipFont());
        Bind(wxEVT_PAINT, &OstraTip::onPaint, this);
        passInputThrough(this);
    }
    wxString Text;

private:
    void onPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT)));
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        dc.DrawText(Text, TipMargin, TipMargin);
    }
};

struct CTipWindow::CNative {
    wxWeakRef<OstraTip> tip;
};

CTipWindow::CTipWindow() : m_native(std::make_unique<CNative>()) {}

CTipWindow::~CTipWindow()
{
    if (OstraTip* tip = m_native->tip.get()) tip->Destroy();
}

CSize CTipWindow::Measure(CWindow* owner, const TObj::CUnicodeString& text)
{
    wxWindow* w = Native(owner);
    if (w == nullptr) return CSize(0, 0);
    wxClientDC dc(w);
    dc.SetFont(tipFont());
    const wxSize extent = dc.GetMultiLineTextExtent(ToWx(text));
    return CSize(extent.x + 2 * TipMargin, extent.y + 2 * TipMargin);
}

void CTipWindow::Show(CWindow* owner, const TObj::CUnicodeString& text, CPoint screenTopLeft)
{
    wxWindow* w = Native(owner);
    if (w == nullptr || text.IsEmpty()) {
        Hide();
        return;
    }
    wxWindow* frame = wxGetTopLevelParent(w);
    OstraTip* tip = m_native->tip.get();
    // A pane moved into another frame takes its tip along.
    if (tip != nullptr && tip->GetParent() != frame) {
        tip->Destroy();
        tip = nullptr;
    }
    if (tip == nullptr) {
        tip = new OstraTip(frame);
        m_native->tip = tip;
    }
    tip->Text = ToWx(text);
    const CSize size = Measure(owner, text);
    tip->SetSize(screenTopLeft.x, screenTopLeft.y, size.cx, size.cy);
    tip->Show();
    tip->Raise();
    tip->Refresh();
}

void CTipWindow::Hide()
{
    if (OstraTip* tip = m_native->tip.get(); tip && tip->IsShown()) tip->Hide();
}

bool CTipWindow::IsShown() const
{
    const OstraTip* tip = m_native->tip.get();
    return tip != nullptr && tip->IsShown();
}

CRect CTipWindow::GetScreenRect() const
{
    const OstraTip* tip = m_native->tip.get();
    return tip != nullptr && tip->IsShown() ? FromWx(tip->GetScreenRect()) : CRect();
}

} // namespace Ostra
