/*
 * Supplies the window of one sheet page and passes what the page reports on to the sheet. The
 * sheet's activate calls CreatePageWindow on first showing, which reaches CreateNativeWindow
 * through Create with the tab's container as parent. The panel's minimum size is the shared record
 * of the room its controls need: the sheet reads it to size itself. Without a sheet, the calls
 * that go through it do nothing or answer false or 0.
 */
#include "ostra/CPropertyPage.h"

#include "ostra/CPropertySheet.h"
#include "ostra/ResourceModule.h"
#include "ostra/internal/ControlKinds.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/OstraWxMore.h"
#include "ostra/internal/TemplateFit.h"
#include "teppaobj/Trace.h"

namespace Ostra {

namespace {
class OstraPage : public wxPanel {
public:
    OstraPage(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize(), wxTAB_TRAVERSAL) {}
    ~OstraPage() override { NativeWindowDestroyed(this); }
};
} // namespace

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(const char* templateKey) { SetTemplate(templateKey); }

CPropertyPage::~CPropertyPage()
{
    // RemovePage also destroys the page's window and its tab. A sheet that goes first sets m_sheet
    // to null, so either may be destroyed before the other.
    if (m_sheet) m_sheet->RemovePage(this);
}

HWND CPropertyPage::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    const CDialogTemplate* t = FindDialogTemplate(GetTemplateKey());
    wxWindow* parent = ToWx(cs.hwndParent);
    if (t == nullptr || parent == nullptr) {
        TObj::Trace(TObj::CUnicodeString::FromUtf8("no page template " + GetTemplateKey()));
        return nullptr;
    }
    auto* page = new OstraPage(parent);
    page->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // What the page's controls need, told to the sheet through the page's minimum size (of its
    // client area: the toolkit may give the page a border).
    page->SetMinSize(CreateFittedControls(page, *t, GetTemplateKey()));
    // The page fills its tab.
    parent->Bind(wxEVT_SIZE, [page](wxSizeEvent& e) {
        page->SetSize(e.GetSize());
        // Lets the container's other size handlers run too.
        e.Skip();
    });
    return ToHandle(page);
}

bool CPropertyPage::CreatePageWindow(CWindow* container)
{
    return Create(GetTemplateKey().c_str(), container);
}

CSize CPropertyPage::GetNeededSize() const
{
    const wxWindow* page = Native(this);
    const wxSize size = page ? page->GetMinSize() : wxSize(0, 0);
    return CSize(size.x, size.y);
}

// Ignored before the page has its window, as creation sets the size from the template.
void CPropertyPage::SetNeededSize(const CSize& size)
{
    wxWindow* page = Native(this);
    if (page == nullptr) return;
    page->SetMinSize(wxSize(size.cx, size.cy));
    if (m_sheet) m_sheet->UpdatePageNeeds();
}

void CPropertyPage::SetModified(bool changed)
{
    m_modified = changed;
    if (m_sheet) m_sheet->UpdateApplyButton();
}

bool CPropertyPage::IsButtonEnabled(UINT id) const { return m_sheet && m_sheet->IsButtonEnabled(id); }

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    // Passes itself as the page to leave out, so it never answers its own query.
    return m_sheet ? m_sheet->QuerySiblings(wParam, lParam, this) : 0;
}

bool CPropertyPage::OnSetActive() { return true; }
bool CPropertyPage::OnKillActive() { return UpdateData(true); }

bool CPropertyPage::OnApply()
{
    // The sheet has already run OnKillActive on the active page, so the members hold its control
    // values here.
    OnOK();
    return true;
}

void CPropertyPage::OnCancel() {}
void CPropertyPage::OnOK() {}

} // namespace Ostra
