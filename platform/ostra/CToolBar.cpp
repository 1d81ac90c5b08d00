/*
 * Keeps a toolbar as a list of button records and rebuilds the native bar from them. Loading a
 * resource or strips, changing a style or placing a control edits the records and then calls
 * rebuild(), which puts the work off while an update scope is open or the bar is hidden. Clicks on
 * tools and commands of controls go to the owner as WM_COMMAND, drop-down arrows as WM_NOTIFY. The
 * update-UI pass writes enabled and checked states into the records as well as the native bar, so
 * that a later rebuild can restore them.
 */
#include "ostra/CToolBar.h"

#include "ostra/CCmdUI.h"
#include "ostra/ResourceModule.h"
#include "ostra/internal/Native.h"
#include "teppaobj/CException.h"

#include <dlfcn.h>

namespace Ostra {

// The pictures come from image strips of the resource module. A strip is decoded when the bar
// is built, not when it is named: a bar names its own strip first and then usually another.
struct CToolBar::CImages {
    CSize size{16, 16};
    UINT normalStrip = 0;
    UINT disabledStrip = 0;
    // True at first because no strip is named yet; setStrips() clears it and the next rebuild that
    // runs sets it again.
    bool decoded = true;
    std::vector<wxBitmap> normal;
    std::vector<wxBitmap> disabled;
};

namespace {

// The destructor reports the end of the native bar even when the toolkit destroys it along with
// its parent.
class OstraToolBar : public wxToolBar {
public:
    OstraToolBar(wxWindow* parent, wxWindowID id, long style) : wxToolBar(parent, id, wxDefaultPosition, wxDefaultSize, style) {}
    ~OstraToolBar() override { NativeWindowDestroyed(this); }
};

// The pictures of a strip, cut into pieces of `size`; empty when the strip is missing.
std::vector<wxBitmap> cutStrip(UINT id, CSize size)
{
    std::vector<wxBitmap> pictures;
    wxImage strip;
    // A width of 0 must be refused here: the loop below would never advance.
    if (id == 0 || size.cx <= 0 || size.cy <= 0 || !LoadResourceImage("Bitmap", id, strip)) return pictures;
    if (!strip.HasAlpha()) strip.InitAlpha();
    // Only whole pictures are cut: a strip 50 pixels wide with 16-pixel pictures gives three, at
    // 0, 16 and 32, and the last 2 pixels are dropped.
    for (int x = 0; x + size.cx <= strip.GetWidth(); x += size.cx)
        pictures.emplace_back(strip.GetSubImage(wxRect(x, 0, size.cx, std::min(size.cy, strip.GetHeight()))));
    return pictures;
}

// The toolkit sizes a picture named after a theme icon by loading the icon, and the first such
// load reads the whole icon theme: tens of milliseconds before the bar (its overflow arrow, the
// arrows of drop-down buttons) can be measured. Those pictures are drawn at their icon size, so
// that size is given to them as their pixel size: they measure without the theme and draw as
// before, the theme being read when they are first drawn.
class CThemeIconSizes {
public:
    static const CThemeIconSizes& Get()
    {
        static const CThemeIconSizes functions;
        return functions;
    }
    // Walks the widget tree: an image is given its size, a container is descended into through
    // visit(), which calls back here for each child, and other widgets are passed over.
    void Apply(void* widget) const
    {
        if (!m_found || widget == nullptr) return;
        if (isA(widget, m_imageType())) {
            // -1 is the toolkit's mark for no pixel size. An image that has one is left alone, so
            // a second walk over it changes nothing.
            if (m_storageType(widget) != IconNameStorage || m_getPixelSize(widget) != -1) return;
            const char* name = nullptr;
            int iconSize = 0;
            int width = 0;
            int height = 0;
            m_getIconName(widget, &name, &iconSize);
            // A pixel size is a single number, so it can stand only for a square icon: 16 by 16
            // becomes 16, while unequal sides leave the image as it was.
            if (m_iconSizeLookup(iconSize, &width, &height) && width == height && width > 0) m_setPixelSize(widget, width);
        } else if (isA(widget, m_containerType())) {
            // Unlike gtk_container_foreach, forall also reaches a container's internal children,
            // such as the overflow arrow.
            m_forall(widget, &CThemeIconSizes::visit, const_cast<CThemeIconSizes*>(this));
        }
    }

private:
    using TGetType = unsigned long (*)();
    using TIsA = int (*)(void*, unsigned long);
    using TForall = void (*)(void*, void (*)(void*, void*), void*);
    using TStorageType = int (*)(void*);
    using TGetIconName = void (*)(void*, const char**, int*);
    using TIconSizeLookup = int (*)(int, int*, int*);
    using TGetPixelSize = int (*)(void*);
    using TSetPixelSize = void (*)(void*, int);
    static constexpr int IconNameStorage = 5; // GTK_IMAGE_ICON_NAME

    // Each pointer is null when the process has no function of that name; Apply() tests m_found
    // before it calls through them.
    TGetType m_imageType = nullptr;
    TGetType m_containerType = nullptr;
    TIsA m_isA = nullptr;
    TForall m_forall = nullptr;
    TStorageType m_storageType = nullptr;
    TGetIconName m_getIconName = nullptr;
    TIconSizeLookup m_iconSizeLookup = nullptr;
    TGetPixelSize m_getPixelSize = nullptr;
    TSetPixelSize m_setPixelSize = nullptr;
    bool m_found = false;

    template <class T>
    static void find(T& function, const char* name)
    {
        // The cast hides any mismatch, so each function type above must agree with the toolkit's C
        // declaration.
        function = reinterpret_cast<T>(dlsym(RTLD_DEFAULT, name));
    }
    CThemeIconSizes()
    {
        find(m_imageType, "gtk_image_get_type");
        find(m_containerType, "gtk_container_get_type");
        find(m_isA, "g_type_check_instance_is_a");
        find(m_forall, "gtk_container_forall");
        find(m_storageType, "gtk_image_get_storage_type");
        find(m_getIconName, "gtk_image_get_icon_name");
        find(m_iconSizeLookup, "gtk_icon_size_lookup");
        find(m_getPixelSize, "gtk_image_get_pixel_size");
        find(m_setPixelSize, "gtk_image_set_pixel_size");
        m_found = m_imageType && m_containerType && m_isA && m_forall && m_storageType && m_getIconName && m_iconSizeLookup &&
            m_getPixelSize && m_setPixelSize;
    }
    bool isA(void* widget, unsigned long type) const { return m_isA(widget, type) != 0; }
    static void visit(void* widget, void* self) { static_cast<CThemeIconSizes*>(self)->Apply(widget); }
};

// A fully transparent picture, used for a button whose index lies beyond the strip, so that the
// tool still has a picture of the common size.
wxBitmap blank(CSize size)
{
    wxImage image(size.cx, size.cy);
    image.InitAlpha();
    std::fill(image.GetAlpha(), image.GetAlpha() + size.cx * size.cy, 0);
    return wxBitmap(image);
}

// Update-UI of one toolbar button, or of the control in its place.
class CButtonCmdUI : public CCmdUI {
public:
    // The pointers lead into the bar's own button record, so the object must not outlive that
    // record; UpdateButtons() makes a new one for each button.
    CButtonCmdUI(CToolBar* bar, UINT id, bool* enabled, bool* checked, UINT* style, CWindow* control)
        : CCmdUI(id), m_bar(bar), m_enabled(enabled), m_checked(checked), m_style(style), m_control(control) {}
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        if (*m_enabled == on) return;
        *m_enabled = on;
        if (m_control) m_control->EnableWindow(on);
        else if (auto* bar = dynamic_cast<wxToolBar*>(Native(m_bar))) bar->EnableTool(WxMenuId(m_nID), on);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        setChecked(check != 0);
    }
    void SetRadio(bool on) override
    {
        CCmdUI::SetRadio(on);
        setChecked(on);
    }

private:
    void setChecked(bool on)
    {
        // The test of BTNS_CHECK matters for a button already recorded as checked whose style
        // lacks the flag: it must still go on to become a check tool.
        if (m_control || (*m_checked == on && (!on || (*m_style & BTNS_CHECK)))) return;
        *m_checked = on;
        // A button shows a pressed state only as a check tool; it becomes one the first time.
        if (on && !(*m_style & BTNS_CHECK)) {
            *m_style |= BTNS_CHECK;
            // The rebuild reads the style and checked state just stored, so both must be set
            // first, and no separate toggle is needed, even if the rebuild is put off.
            m_bar->Refresh();
            return;
        }
        if (auto* bar = dynamic_cast<wxToolBar*>(Native(m_bar))) bar->ToggleTool(WxMenuId(m_nID), on);
    }
    CToolBar* m_bar;
    bool* m_enabled;
    bool* m_checked;
    UINT* m_style;
    CWindow* m_control;
};

} // namespace

BEGIN_MESSAGE_MAP(CToolBar, CWindow)
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_images(std::make_unique<CImages>()) {}

// The native bar's handlers hold `this`, so the bar is destroyed while the members they use still
// exist.
CToolBar::~CToolBar()
{
    if (GetSafeHwnd()) CWindow::DestroyWindow();
}

bool CToolBar::CreateEx(CWindow* parent, DWORD exStyle, DWORD style, UINT id)
{
    // These are toolbar styles, not window styles: they are kept for rebuild(), which looks there
    // for the drop-down arrows, and the base gets 0.
    m_exStyle = exStyle;
    return CWindow::CreateEx(0, "OstraToolBar", {}, style | WS_CHILD, CRect(), parent, id);
}

HWND CToolBar::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    long style = wxTB_HORIZONTAL | wxTB_NODIVIDER;
    if (cs.style & TBSTYLE_FLAT) style |= wxTB_FLAT;
    // The senses are opposite: the toolkit shows tips unless told not to, while here the caller
    // has to ask for them.
    if (!(cs.style & TBSTYLE_TOOLTIPS)) style |= wxTB_NO_TOOLTIPS;
    auto* bar = new OstraToolBar(parent, WxId(cs.id), style);
    bar->Bind(wxEVT_TOOL, [this](wxCommandEvent& e) {
        // Command events travel up from child windows, so a tool of another toolbar nested inside
        // this one arrives here too and is passed on.
        if (dynamic_cast<wxToolBar*>(e.GetEventObject()) != Native(this)) {
            e.Skip();
            return;
        }
        if (CWindow* owner = GetOwner()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(CommandFromWxMenuId(e.GetId()), 0), 0);
    });
    bar->Bind(wxEVT_TOOL_DROPDOWN, [this](wxCommandEvent& e) { PressDropDown(CommandFromWxMenuId(e.GetId())); });
    // A hidden bar is built when it shows, before whoever showed it reads its size.
    bar->Bind(wxEVT_SHOW, [this, bar](wxShowEvent& e) {
        e.Skip();
        // With an update scope still open, the rebuild is left to EndUpdate().
        if (e.GetEventObject() == bar && e.IsShown() && m_rebuildPending && m_updateDepth == 0) rebuild();
    });
    return ToHandle(bar);
}

CWindow* CToolBar::GetOwner() const { return m_owner ? m_owner : GetParent(); }

// Replaces the whole list, and with it the tips, controls and states of the old buttons.
// Separators use up no picture: ids 10, 0, 20 get images 0, -1 and 1. An unknown resource leaves
// the bar untouched.
bool CToolBar::LoadToolBar(UINT resourceId)
{
    const CToolbarTemplate* t = FindToolbarTemplate(resourceId);
    if (t == nullptr) return false;
    m_buttons.clear();
    int image = 0;
    for (UINT id : t->buttons) {
        CButton button;
        button.id = id;
        if (id == 0) button.style = BTNS_SEP;
        else button.image = image++;
        m_buttons.push_back(button);
    }
    m_images->size = t->buttonSize;
    setStrips(t->bitmap, 0);
    // On a shown bar this decodes the strip at once; a caller about to name another strip can
    // spare that by holding a CUpdateScope around both calls.
    rebuild();
    return true;
}

// The hot strip is ignored, and the picture size stays as it was. Only the normal strip is
// checked; without a disabled one, rebuild() hands the toolkit a null bitmap for that state.
bool CToolBar::LoadImages(UINT normalId, UINT, UINT disabledId)
{
    if (normalId == 0 || FindImage("Bitmap", normalId) == nullptr) return false;
    setStrips(normalId, disabledId);
    rebuild();
    return true;
}

void CToolBar::setStrips(UINT normalId, UINT disabledId)
{
    m_images->normalStrip = normalId;
    m_images->disabledStrip = disabledId;
    m_images->decoded = false;
    m_images->normal.clear();
    m_images->disabled.clear();
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

// The first match wins. 0 finds nothing, because separators share it.
int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < GetButtonCount(); i++)
        if (m_buttons[static_cast<size_t>(i)].id == id && id != 0) return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetButtonCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetButtonCount()) TOBJ_INTERNAL_ERROR();
    m_buttons[static_cast<size_t>(index)].style = style;
    rebuild();
}

bool CToolBar::SetButtonControl(UINT id, CWindow* control)
{
    const int index = CommandToIndex(id);
    wxWindow* native = Native(control);
    if (index < 0 || native == nullptr || Native(this) == nullptr) return false;
    // InsertControl(), called in rebuild(), requires the control to be a child of the bar already.
    if (native->GetParent() != Native(this)) native->Reparent(Native(this));
    m_buttons[static_cast<size_t>(index)].control = control;
    rebuild();
    return true;
}

void CToolBar::SetButtonToolTip(UINT id, const TObj::CUnicodeString& text)
{
    const int index = CommandToIndex(id);
    if (index < 0) return;
    m_buttons[static_cast<size_t>(index)].toolTip = text;
    // A tip needs no rebuild. If the tool has not been inserted yet, the next rebuild takes the
    // text from the record.
    if (auto* bar = dynamic_cast<wxToolBar*>(Native(this))) bar->SetToolShortHelp(WxMenuId(id), ToWx(text));
}

TObj::CUnicodeString CToolBar::GetButtonToolTip(UINT id) const
{
    const int index = CommandToIndex(id);
    return index < 0 ? TObj::CUnicodeString() : m_buttons[static_cast<size_t>(index)].toolTip;
}

bool CToolBar::IsButtonEnabled(UINT id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && m_buttons[static_cast<size_t>(index)].enabled;
}

bool CToolBar::IsButtonChecked(UINT id) const
{
    const int index = CommandToIndex(id);
    return index >= 0 && m_buttons[static_cast<size_t>(index)].checked;
}

CRect CToolBar::GetItemRect(int index) const
{
    auto* bar = dynamic_cast<wxToolBar*>(Native(this));
    if (bar == nullptr || index < 0 || index >= GetButtonCount()) return CRect();
    const CButton& button = m_buttons[static_cast<size_t>(index)];
    // A control is a window of its own, so its place is read rather than reckoned.
    if (button.control) return Native(button.control) ? FromWx(Native(button.control)->GetRect()) : CRect();
    // The toolkit does not tell where a tool lies: the place is reckoned from the sizes of the
    // items before it.
    const wxSize tool = bar->GetToolSize();
    const int height = bar->GetClientSize().y;
    auto widthOf = [&](const CButton& b) {
        if (b.style & BTNS_SEP) return std::max(bar->GetToolSeparation(), 1) + 2;
        if (b.control && Native(b.control)) return Native(b.control)->GetSize().x;
        return tool.x + ((b.style & BTNS_DROPDOWN) ? tool.x / 2 : 0);
    };
    // With tools 24 wide and a separation of 5, the third item after a button and a separator
    // starts at 24 + 7 = 31; as a drop-down button it is 24 + 12 = 36 wide and ends at 67.
    int left = 0;
    for (int i = 0; i < index; i++) left += widthOf(m_buttons[static_cast<size_t>(i)]);
    return CRect(left, 0, left + widthOf(button), height);
}

void CToolBar::SetPadding(CSize padding)
{
    m_padding = padding;
    // Padding changes only the window's size, so no tool need be rebuilt. When a rebuild is due
    // anyway, its closing fitToIdealSize() applies the new padding.
    if (m_updateDepth > 0 || m_rebuildPending) m_rebuildPending = true;
    else fitToIdealSize();
}

CSize CToolBar::GetBitmapSize() const { return m_images->size; }

void CToolBar::EndUpdate()
{
    if (m_updateDepth <= 0) TOBJ_INTERNAL_ERROR();
    // Only the outermost end rebuilds, and only if a change asked for it. On a hidden bar
    // rebuild() sets the pending flag again and waits for the show event.
    if (--m_updateDepth > 0 || !m_rebuildPending) return;
    rebuild();
}

CSize CToolBar::GetButtonSize() const
{
    auto* bar = dynamic_cast<wxToolBar*>(Native(this));
    if (bar == nullptr) return m_images->size;
    const wxSize size = bar->GetToolSize();
    return CSize(size.x, size.y);
}

CSize CToolBar::GetIdealSize() const
{
    auto* bar = dynamic_cast<wxToolBar*>(Native(this));
    if (bar == nullptr) return CSize();
    // The toolkit caches the best size; without this, changes since the last measurement would not
    // count.
    bar->InvalidateBestSize();
    wxSize best = bar->GetBestSize();
    // The toolkit leaves controls out of the best size until they are shown: add them up too.
    int width = 0;
    int height = 0;
    const wxSize tool = bar->GetToolSize();
    // Two tools of 24 by 24, a separator and a control of 100 by 22 add up to 24 + 24 + 8 + 104 =
    // 160 wide and 26 high. The larger of this and the toolkit's figure is taken on each axis,
    // then the padding is added once for the whole bar.
    for (const CButton& button : m_buttons) {
        if (wxWindow* control = button.control ? Native(button.control) : nullptr) {
            const wxSize size = control->GetSize();
            const wxSize least = control->GetBestSize();
            width += std::max(size.x, least.x) + 4;
            height = std::max(height, std::max(size.y, least.y) + 4);
        } else {
            width += (button.style & BTNS_SEP) ? 8 : tool.x;
            height = std::max(height, tool.y);
        }
    }
    best.IncTo(wxSize(width, height));
    return CSize(best.x + m_padding.cx, best.y + m_padding.cy);
}

void CToolBar::fitToIdealSize()
{
    wxWindow* w = Native(this);
    if (w == nullptr) return;
    const CSize ideal = GetIdealSize();
    w->SetSize(ideal.cx, ideal.cy);
}

void CToolBar::Refresh() { rebuild(); }

// Brings the native bar in line with the records in a fixed order: decode, delete, insert,
// realize, restore states, fit. The states come after the inserts because new tools start enabled
// and unchecked.
void CToolBar::rebuild()
{
    auto* bar = dynamic_cast<wxToolBar*>(Native(this));
    if (bar == nullptr) return;
    if (m_updateDepth > 0 || !bar->IsShown()) {
        m_rebuildPending = true;
        return;
    }
    m_rebuildPending = false;
    m_rebuildCount++;
    if (!m_images->decoded) {
        m_images->normal = cutStrip(m_images->normalStrip, m_images->size);
        m_images->disabled = cutStrip(m_images->disabledStrip, m_images->size);
        m_images->decoded = true;
    }
    // Every tool but the controls goes and comes again in order; deleting a control's tool would
    // destroy the control.
    for (int pos = static_cast<int>(bar->GetToolsCount()) - 1; pos >= 0; pos--)
        if (!bar->GetToolByPos(pos)->IsControl()) bar->DeleteToolByPos(static_cast<size_t>(pos));
    bar->SetToolBitmapSize(wxSize(m_images->size.cx, m_images->size.cy));
    // Everything before `pos` is already in place, so record index and native position agree. For
    // button, control, button, only the control is left at 0 after the deletion; inserting the
    // first button moves it to 1, where it is found present, and the last button goes in at 2.
    for (size_t pos = 0; pos < m_buttons.size(); pos++) {
        const CButton& button = m_buttons[pos];
        if (button.style & BTNS_SEP) {
            bar->InsertSeparator(pos);
            continue;
        }
        if (button.control && Native(button.control)) {
            auto* control = static_cast<wxControl*>(Native(button.control));
            const wxToolBarToolBase* present = pos < bar->GetToolsCount() ? bar->GetToolByPos(static_cast<int>(pos)) : nullptr;
            // A control that kept its place must not be inserted a second time.
            if (present == nullptr || present->GetControl() != control) bar->InsertControl(pos, control);
            continue;
        }
        // An index of -1 counts as 0; one past the end of the strip gets the blank picture.
        const size_t image = static_cast<size_t>(std::max(button.image, 0));
        const wxBitmap normal = image < m_images->normal.size() ? m_images->normal[image] : blank(m_images->size);
        const wxBitmap disabled = image < m_images->disabled.size() ? m_images->disabled[image] : wxNullBitmap;
        wxItemKind kind = wxITEM_NORMAL;
        // Drop-down goes before check when a button has both styles, and it needs the bar's
        // extended style as well.
        if ((button.style & BTNS_DROPDOWN) && (m_exStyle & TBSTYLE_EX_DRAWDDARROWS)) kind = wxITEM_DROPDOWN;
        else if (button.style & BTNS_CHECK) kind = wxITEM_CHECK;
        bar->InsertTool(pos, WxMenuId(button.id), wxEmptyString, normal, disabled, kind, ToWx(button.toolTip));
    }
    bar->Realize();
    // This has to come before fitToIdealSize(), whose measuring would otherwise load the icon
    // theme.
    CThemeIconSizes::Get().Apply(bar->GetHandle());
    for (CButton& button : m_buttons) {
        if (button.id == 0 || button.control) continue;
        bar->EnableTool(WxMenuId(button.id), button.enabled);
        if (button.style & BTNS_CHECK) bar->ToggleTool(WxMenuId(button.id), button.checked);
    }
    fitToIdealSize();
}

void CToolBar::UpdateButtons(CCmdTarget* target, bool disableIfNoHandler)
{
    if (target == nullptr) return;
    // A handler run by DoUpdate() may destroy the native bar or change the list, so both are
    // tested again before each button.
    for (size_t i = 0; i < m_buttons.size() && GetSafeHwnd(); i++) {
        CButton& button = m_buttons[i];
        if (button.id == 0) continue;
        CButtonCmdUI ui(this, button.id, &button.enabled, &button.checked, &button.style, button.control);
        ui.m_nIndex = static_cast<UINT>(i);
        // A control in a button's place that nobody updates stays usable.
        ui.DoUpdate(target, disableIfNoHandler && button.control == nullptr);
    }
}

bool CToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CWindow* owner = GetOwner();
    // An owner that is the bar itself would send the command back here without end.
    if (owner == nullptr || owner == this) return CWindow::OnCommand(wParam, lParam);
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    // Reported as handled whatever the owner made of it, so the command is not processed further
    // here.
    return true;
}

// Unknown and disabled buttons are ignored. The checked state is not touched: it follows from the
// next update-UI pass.
void CToolBar::PressButton(UINT id)
{
    const int index = CommandToIndex(id);
    if (index < 0 || !m_buttons[static_cast<size_t>(index)].enabled) return;
    if (CWindow* owner = GetOwner()) owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CToolBar::PressDropDown(UINT id)
{
    const int index = CommandToIndex(id);
    if (index < 0 || !(m_buttons[static_cast<size_t>(index)].style & BTNS_DROPDOWN)) return;
    CWindow* owner = GetOwner();
    if (owner == nullptr) return;
    NMTOOLBAR info;
    info.hdr.hwndFrom = GetSafeHwnd();
    info.hdr.idFrom = GetDlgCtrlId();
    info.hdr.code = TBN_DROPDOWN;
    info.iItem = static_cast<int>(id);
    info.rcButton = GetItemRect(index);
    // The structure lives on this stack frame, so the owner may use the pointer only while it
    // handles the message.
    owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

} // namespace Ostra
