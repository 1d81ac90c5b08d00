#include "ostra/CPropertySheet.h"

#include <algorithm>

#include <dlfcn.h>

#include "ostra/CHtmlHelp.h"
#include "ostra/CImageList.h"
#include "ostra/CPropertyPage.h"
#include "ostra/ResourceModule.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"
#include "ostra/internal/OstraWxMore.h"
#include "ostra/internal/TemplateFit.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

namespace Ostra {

namespace {

// The width a row of tabs takes with every tab shown whole. The toolkit measures it with its
// scroll arrows off (with them on it counts only as much of the row as one tab needs) and
// without the least size the sheet itself gave the tabs.
int wholeTabsWidth(wxNotebook* tabs)
{
    using TGetScrollable = int (*)(void*);
    using TSetScrollable = void (*)(void*, int);
    using TGetSizeRequest = void (*)(void*, int*, int*);
    using TSetSizeRequest = void (*)(void*, int, int);
    using TPreferredWidth = void (*)(void*, int*, int*);
    static const auto getScrollable = reinterpret_cast<TGetScrollable>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_scrollable"));
    static const auto setScrollable = reinterpret_cast<TSetScrollable>(dlsym(RTLD_DEFAULT, "gtk_notebook_set_scrollable"));
    static const auto getSizeRequest = reinterpret_cast<TGetSizeRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_get_size_request"));
    static const auto setSizeRequest = reinterpret_cast<TSetSizeRequest>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    static const auto preferredWidth = reinterpret_cast<TPreferredWidth>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    void* widget = tabs ? static_cast<void*>(tabs->GetHandle()) : nullptr;
    if (!getScrollable || !setScrollable || !getSizeRequest || !setSizeRequest || !preferredWidth || widget == nullptr || tabs->GetPageCount() == 0)
        return 0;
    const int scrollable = getScrollable(widget);
    int requestedWidth = -1, requestedHeight = -1;
    getSizeRequest(widget, &requestedWidth, &requestedHeight);
    setScrollable(widget, 0);
    setSizeRequest(widget, -1, -1);
    int least = 0, natural = 0;
    preferredWidth(widget, &least, &natural);
    setSizeRequest(widget, requestedWidth, requestedHeight);
    setScrollable(widget, scrollable);
    return least;
}

class OstraSheet : public wxDialog {
public:
    OstraSheet(wxWindow* parent, const wxString& title)
        : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
    {
        // What a window manager's frame takes is known only once it has framed the window, and
        // may differ from the toolkit's guess: each size the manager gives is checked against
        // what the shown page and the buttons need, and a smaller client area grown to it.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            e.Skip();
            CallAfter([this] { HoldWholePage(); });
        });
    }
    ~OstraSheet() override { NativeWindowDestroyed(this); }

    void SetShownPage(wxWindow* page)
    {
        m_page = page;
        HoldWholePage();
    }

    // Every tab stays in sight, none behind the row's scroll arrows: the sheet is at least as
    // wide as its row of tabs, measured again whenever a tab comes, goes or changes.
    void MeasureTabs()
    {
        m_tabsWidth = wholeTabsWidth(dynamic_cast<wxNotebook*>(FindWindowByName("OstraSheetTabs", this)));
        HoldWholePage();
    }

    // The tabs are made large enough for the shown page's controls and the page's own frame
    // (known once the page is shown), the sheet for the tabs and its buttons.
    void HoldWholePage()
    {
        if (IsBeingDeleted() || IsIconized() || GetSizer() == nullptr) return;
        auto* tabs = dynamic_cast<wxNotebook*>(FindWindowByName("OstraSheetTabs", this));
        if (tabs && m_page && m_page->GetMinSize().IsFullySpecified()) {
            const wxSize needed = tabs->CalcSizeFromPage(m_page->GetMinSize() + m_page->GetSize() - m_page->GetClientSize());
            const wxSize area = tabs->GetMinSize();
            tabs->SetMinSize(wxSize(std::max(needed.x, area.x), std::max(needed.y, area.y)));
        }
        if (tabs && tabs->GetMinSize().x < m_tabsWidth) tabs->SetMinSize(wxSize(m_tabsWidth, tabs->GetMinSize().y));
        const wxSize needed = GetSizer()->GetMinSize();
        if (!IsShown()) {
            SetClientSize(needed);
            if (GetParent()) CentreOnOwner(this);
            return;
        }
        // Shown, the sheet is at least as wide as the shown page needs now (a page that hides a
        // part of itself needs less than its template), so that neither the user nor the manager
        // cuts its controls; it grows in height to what the manager's frame took.
        const wxSize least(std::max({shownPageWidth(tabs), buttonsWidth(), tabsRowWidth(tabs)}), needed.y);
        const wxSize client = GetClientSize();
        // New hints are sent to the manager only when they change: each sending asks it anew
        // for the window's size.
        if (GetMinClientSize() != least) SetMinClientSize(least);
        if (client.x < least.x || client.y < least.y) SetClientSize(wxSize(std::max(client.x, least.x), std::max(client.y, least.y)));
    }

private:
    // The client width the shown page's controls need, with the tabs and the sheet's margins.
    int shownPageWidth(wxNotebook* tabs) const
    {
        if (tabs == nullptr || !m_page || !m_page->GetMinSize().IsFullySpecified()) return 0;
        const wxSizerItem* item = GetSizer()->GetItem(tabs);
        const int margins = item ? item->GetMinSizeWithBorder().x - item->GetMinSize().x : 0;
        return tabs->CalcSizeFromPage(m_page->GetMinSize() + m_page->GetSize() - m_page->GetClientSize()).x + margins;
    }
    // The client width the whole row of tabs needs, with the sheet's margins.
    int tabsRowWidth(wxNotebook* tabs) const
    {
        const wxSizerItem* item = tabs ? GetSizer()->GetItem(tabs) : nullptr;
        return item && m_tabsWidth > 0 ? m_tabsWidth + item->GetMinSizeWithBorder().x - item->GetMinSize().x : 0;
    }
    // The client width the row of buttons needs.
    int buttonsWidth() const
    {
        const wxSizerItemList& items = GetSizer()->GetChildren();
        return items.size() > 1 ? items.back()->GetMinSizeWithBorder().x : 0;
    }

    wxWindowRef m_page;
    int m_tabsWidth = 0;
};

void measureTabs(const CWindow* sheet)
{
    if (auto* native = dynamic_cast<OstraSheet*>(Native(sheet))) native->MeasureTabs();
}

wxNotebook* notebookOf(const CWindow* sheet)
{
    wxWindow* w = Native(sheet);
    return w ? dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("OstraSheetTabs", w)) : nullptr;
}

wxString text(const char* key) { return ToWx(TObj::CMessage(key).UnicodeStr()); }

} // namespace

BEGIN_MESSAGE_MAP(CPropertySheet, CFrameWindow)
    ON_COMMAND(IDOK, &CPropertySheet::OnOK)
    ON_COMMAND(IDCANCEL, &CPropertySheet::OnCancel)
    ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
    ON_WM_CLOSE()
    ON_MESSAGE(PSM_ISDIALOGMESSAGE, &CPropertySheet::OnIsDialogMessage)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(const TObj::CUnicodeString& caption, CWindow* parent, UINT selectPage)
    : m_title(caption), m_parent(parent)
{
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet()
{
    if (GetSafeHwnd()) DestroyWindow();
    for (CPropertyPage* page : m_pages) page->AttachToSheet(nullptr);
}

void CPropertySheet::addTab(int index, CPropertyPage* page)
{
    wxNotebook* tabs = notebookOf(this);
    if (tabs == nullptr) return;
    auto* container = new wxPanel(tabs, wxID_ANY);
    const int image = index < static_cast<int>(m_images.size()) ? m_images[index] : -1;
    // The tab's title is the page's own title, else the page template's caption.
    const CDialogTemplate* t = FindDialogTemplate(page->GetTemplateKey());
    const wxString title = !page->GetTitle().IsEmpty() ? ToWx(page->GetTitle()) : t ? ToWx(t->caption.Resolve()) : wxString();
    tabs->InsertPage(static_cast<size_t>(index), container, title, false, image);
    measureTabs(this);
}

void CPropertySheet::AddPage(CPropertyPage* page) { InsertPage(GetPageCount(), page); }

void CPropertySheet::InsertPage(int index, CPropertyPage* page)
{
    TOBJ_PRESUME(page != nullptr && page->GetSheet() == nullptr);
    index = std::clamp(index, 0, GetPageCount());
    m_pages.insert(m_pages.begin() + index, page);
    m_images.insert(m_images.begin() + std::min<int>(index, static_cast<int>(m_images.size())), -1);
    page->AttachToSheet(this);
    if (GetSafeHwnd()) {
        const int active = m_active;
        addTab(index, page);
        if (active >= index) m_active = active + 1;
        if (m_active < 0) activate(0);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[index];
    m_pages.erase(m_pages.begin() + index);
    m_images.erase(m_images.begin() + index);
    page->AttachToSheet(nullptr);
    if (page->GetSafeHwnd()) page->DestroyWindow();
    if (wxNotebook* tabs = notebookOf(this)) {
        const bool wasActive = index == m_active;
        if (m_active > index) m_active--;
        else if (wasActive) m_active = -1;
        tabs->DeletePage(static_cast<size_t>(index));
        measureTabs(this);
        if (wasActive && GetPageCount() > 0) activate(std::min(index, GetPageCount() - 1));
    }
    UpdateApplyButton();
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[index] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetSafeHwnd() ? m_active : static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const { return GetSafeHwnd() ? m_active : static_cast<int>(m_psh.nStartPage); }

bool CPropertySheet::activate(int index)
{
    wxNotebook* tabs = notebookOf(this);
    CPropertyPage* page = GetPage(index);
    if (tabs == nullptr || page == nullptr) return false;
    if (!page->GetSafeHwnd()) {
        CWindow* container = CWindow::FromHandle(ToHandle(tabs->GetPage(static_cast<size_t>(index))));
        if (!page->CreatePageWindow(container)) return false;
    }
    m_active = index;
    if (tabs->GetSelection() != index) tabs->ChangeSelection(static_cast<size_t>(index));
    // A page larger than the area measured from the templates (one that grew as it was made)
    // widens the area: the sheet holds every page whole.
    if (auto* sheet = dynamic_cast<OstraSheet*>(Native(this))) sheet->SetShownPage(Native(page));
    page->OnSetActive();
    return true;
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return false;
    if (!GetSafeHwnd()) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return true;
    }
    if (index == m_active) return true;
    if (CPropertyPage* current = GetPage(m_active); current && current->GetSafeHwnd() && !current->OnKillActive()) return false;
    return activate(index);
}

void CPropertySheet::SetTitle(const TObj::CUnicodeString& title)
{
    m_title = title;
    if (GetSafeHwnd()) SetWindowText(title);
}

void CPropertySheet::SetImageList(CImageList* images)
{
    m_imageList = images;
    if (wxNotebook* tabs = notebookOf(this)) {
        tabs->SetImageList(images && images->IsValid() ? images->State().list.get() : nullptr);
        measureTabs(this);
    }
}

void CPropertySheet::SetPageImage(int index, int image)
{
    if (index < 0 || index >= GetPageCount()) return;
    m_images[index] = image;
    if (wxNotebook* tabs = notebookOf(this)) {
        tabs->SetPageImage(static_cast<size_t>(index), image);
        measureTabs(this);
    }
}

int CPropertySheet::GetPageImage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_images[index] : -1;
}

CWindow* CPropertySheet::GetTabControl() const
{
    wxNotebook* tabs = notebookOf(this);
    return tabs ? CWindow::FromHandle(ToHandle(tabs)) : nullptr;
}

HWND CPropertySheet::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& title)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent) parent = wxGetTopLevelParent(parent);
    auto* sheet = new OstraSheet(parent, ToWx(title));
    sheet->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    auto* tabs = new wxNotebook(sheet, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "OstraSheetTabs");
    // The tabs are as large as the largest page, as its controls are fitted to their texts.
    wxSize largest(0, 0);
    for (CPropertyPage* page : m_pages) {
        if (const CDialogTemplate* t = FindDialogTemplate(page->GetTemplateKey())) {
            const wxSize s = FitTemplate(sheet, *t).size;
            largest.x = std::max(largest.x, s.x);
            largest.y = std::max(largest.y, s.y);
        }
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto addButton = [&](int id, const wxString& label) {
        auto* b = new wxButton(sheet, id, label);
        buttons->Add(b, 0, wxLEFT, 6);
        return b;
    };
    addButton(IDOK, text("MSG_OSTRA_BTN_OK"))->SetDefault();
    addButton(IDCANCEL, text("MSG_OSTRA_BTN_CANCEL"));
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) addButton(ID_APPLY_NOW, text("MSG_OSTRA_BTN_APPLY"))->Disable();
    if (m_psh.dwFlags & PSH_HASHELP) addButton(IDHELP, text("MSG_OSTRA_BTN_HELP"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tabs, 1, wxEXPAND | wxALL, 7);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    sheet->SetSizer(column);
    tabs->SetMinSize(tabs->CalcSizeFromPage(largest.x > 0 ? largest : wxSize(200, 150)));
    sheet->HoldWholePage();
    BindTopLevelEvents(sheet);
    BindEscapeToCancel(sheet);
    tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& e) {
        CPropertyPage* current = GetPage(m_active);
        if (current && current->GetSafeHwnd() && !current->OnKillActive()) e.Veto();
    });
    tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        if (e.GetEventObject() == notebookOf(this) && e.GetSelection() != m_active && e.GetSelection() >= 0) activate(e.GetSelection());
    });
    if (parent) CentreOnOwner(sheet);
    return ToHandle(sheet);
}

bool CPropertySheet::build()
{
    m_result = 0;
    m_active = -1;
    if (!CreateEx(0, "OstraPropertySheet", m_title, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(), m_parent, 0)) return false;
    wxNotebook* tabs = notebookOf(this);
    if (m_imageList && m_imageList->IsValid()) tabs->SetImageList(m_imageList->State().list.get());
    for (int i = 0; i < GetPageCount(); i++) addTab(i, m_pages[i]);
    if (GetPageCount() > 0) activate(std::min<int>(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1));
    OnInitialized();
    UpdateApplyButton();
    return GetSafeHwnd() != nullptr;
}

void CPropertySheet::UpdatePageNeeds()
{
    if (auto* sheet = dynamic_cast<OstraSheet*>(Native(this))) sheet->HoldWholePage();
}

int CPropertySheet::DoModal()
{
    m_modal = true;
    if (!build()) {
        m_modal = false;
        return -1;
    }
    return RunModal();
}

bool CPropertySheet::Create(CWindow* parent, DWORD, DWORD)
{
    if (parent) m_parent = parent;
    m_modal = false;
    if (!build()) return false;
    ShowWindow(SW_SHOW);
    // A sheet opened from a menu or a key takes the keyboard once it is active, so that Escape
    // and Return work before the user clicks into it: the active page's first control has the
    // window's focus.
    if (wxWindow* w = Native(this)) {
        CPropertyPage* page = GetPage(m_active);
        wxWindow* pageWindow = page ? Native(page) : nullptr;
        if (pageWindow) pageWindow->SetFocus();
        else w->SetFocus();
        // That control, a one-line field, shows its text selected once the sheet is first
        // active, so that what the user types replaces it (a new object's name), as in a dialog:
        // the toolkit selects it only when the window happens to be active by the time the focus
        // is given.
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (top && pageWindow) {
            top->Bind(wxEVT_ACTIVATE, [top, first = true](wxActivateEvent& e) mutable {
                e.Skip();
                if (!first || !e.GetActive()) return;
                first = false;
                auto* edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
                if (edit && !edit->IsMultiLine() && wxGetTopLevelParent(edit) == top) edit->SelectAll();
            });
        }
    }
    return true;
}

void CPropertySheet::EndDialog(int result)
{
    m_result = result;
    auto* dialog = dynamic_cast<wxDialog*>(Native(this));
    if (m_modal) {
        m_modal = false;
        if (dialog && dialog->IsModal()) dialog->EndModal(result);
    } else if (GetSafeHwnd()) {
        DestroyWindow();
    }
}

void CPropertySheet::CloseDialog(int result)
{
    if (result == IDOK) OnOK();
    else OnCancel();
}

void CPropertySheet::PressButton(UINT id)
{
    if (!IsButtonEnabled(id)) return;
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

bool CPropertySheet::IsButtonEnabled(UINT id) const
{
    wxWindow* w = Native(this);
    wxWindow* button = w ? w->FindWindow(static_cast<int>(id)) : nullptr;
    return button && button->IsEnabled();
}

LRESULT CPropertySheet::QuerySiblings(WPARAM wParam, LPARAM lParam, const CPropertyPage* except)
{
    for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages)) {
        if (page == except || !page->GetSafeHwnd()) continue;
        if (const LRESULT r = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam)) return r;
    }
    return 0;
}

bool CPropertySheet::OnApply()
{
    CPropertyPage* active = GetPage(m_active);
    if (active && active->GetSafeHwnd() && !active->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); i++) {
        CPropertyPage* page = m_pages[i];
        if (!page->GetSafeHwnd() || !page->IsModified()) continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return false;
        }
        page->SetModified(false);
    }
    UpdateApplyButton();
    return true;
}

void CPropertySheet::UpdateApplyButton()
{
    wxWindow* w = Native(this);
    wxWindow* apply = w ? w->FindWindow(static_cast<int>(ID_APPLY_NOW)) : nullptr;
    if (apply == nullptr) return;
    const bool enable = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->IsModified(); });
    // A focused Apply button that goes off (clicked, its changes applied) would leave the sheet
    // active with no control to take the keys, and the application's keys pressed in it would
    // reach nothing: the focus moves on to OK first.
    if (!enable && wxWindow::FindFocus() == apply) {
        wxWindow* ok = w->FindWindow(static_cast<int>(IDOK));
        if (ok && ok->IsEnabled() && ok->IsShown()) ok->SetFocus();
        else w->SetFocus();
    }
    apply->Enable(enable);
}

void CPropertySheet::cancelPages()
{
    for (CPropertyPage* page : std::vector<CPropertyPage*>(m_pages))
        if (page->GetSafeHwnd()) page->OnCancel();
}

void CPropertySheet::OnOK()
{
    if (!OnApply()) return;
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    cancelPages();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow() { OnApply(); }

void CPropertySheet::CancelToClose()
{
    wxWindow* w = Native(this);
    if (wxWindow* cancel = w ? w->FindWindow(static_cast<int>(IDCANCEL)) : nullptr) cancel->SetLabel(text("MSG_OSTRA_BTN_CLOSE"));
}

void CPropertySheet::OnClose() { OnCancel(); }

bool CPropertySheet::PreTranslateMessage(MSG* msg)
{
    if (CHtmlHelp::IsHelpKey(msg)) {
        const CPropertyPage* page = GetActivePage();
        CHtmlHelp::ShowDialogHelp(this, page ? page->GetHelpTopic() : nullptr);
        return true;
    }
    return CModalFrame::PreTranslateMessage(msg);
}

LRESULT CPropertySheet::OnIsDialogMessage(WPARAM, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg == nullptr || msg->message != WM_KEYDOWN) return 0;
    if (msg->wParam == VK_ESCAPE) {
        OnCancel();
        return 1;
    }
    if (msg->wParam == VK_RETURN) {
        // Enter in a field of the form presses OK; the controls that take Enter themselves
        // (multi-line and code edits, lists, buttons, grids) keep it.
        wxWindow* focus = ToWx(msg->hwnd);
        auto* edit = dynamic_cast<wxTextCtrl*>(focus);
        const bool field = (edit && !edit->IsMultiLine()) || dynamic_cast<wxCheckBox*>(focus) ||
            dynamic_cast<wxRadioButton*>(focus) || dynamic_cast<wxChoice*>(focus) || dynamic_cast<wxComboBox*>(focus) ||
            dynamic_cast<wxSpinButton*>(focus);
        if (!field) return 0;
        OnOK();
        return 1;
    }
    return 0;
}

} // namespace Ostra
