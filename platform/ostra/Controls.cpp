/*
 * Implements the framework's buttons, statics, list boxes, progress bars, spin buttons, sliders,
 * date pickers, rich edits and tooltips on top of wxWidgets. Controls come into being either
 * through CreateNativeWindow, when the program makes them, or through factories registered by kind
 * name at static initialisation, for dialog templates. Methods reach the native widget by a
 * checked cast and give a neutral answer when it is missing or of another class. In the other
 * direction, toolkit events are turned into WM_HSCROLL, WM_VSCROLL, WM_NOTIFY or click events for
 * the parent. Progress bars and spin buttons keep range and position in the object and treat the
 * widget as a display, while sliders, date pickers and check marks live in the widget itself.
 */
#include "ostra/Controls.h"

#include <algorithm>
#include <set>

#include "ostra/CBitmap.h"
#include "ostra/CIcon.h"
#include "ostra/internal/ControlKinds.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDraw.h"
#include "ostra/internal/OstraWxMore.h"
#include "ostra/ControlNotifications.h"

namespace Ostra {

namespace {

// Gives null when the widget behind the object is of another class, so callers test the result
// rather than the kind of control.
template <class T> T* native(const CWindow* w) { return dynamic_cast<T*>(Native(w)); }

// Both extended edges and WS_BORDER end up as the same themed border; with none of them the
// toolkit's default applies.
long border(const CREATESTRUCT& cs)
{
    return (cs.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) || (cs.style & WS_BORDER) ? wxBORDER_THEME : 0;
}

// A control sends WM_HSCROLL / WM_VSCROLL to its parent, as sliders and spin buttons do.
void scrollParent(wxWindow* control, bool vertical, UINT code, int pos)
{
    wxWindow* parent = control->GetParent();
    if (parent == nullptr) return;
    // The code goes in the low word, the position in the high word, and lParam carries the
    // control's handle so that the parent can tell several controls apart.
    DispatchNative(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<unsigned>(pos)),
        reinterpret_cast<LPARAM>(ToHandle(control)));
}

// The caller supplies the header, which may be a local variable because SendMessage returns only
// after the handlers have run. A parent without a framework object gets nothing.
void notifyParent(wxWindow* control, UINT code, NMHDR& hdr)
{
    wxWindow* parent = control->GetParent();
    CWindow* p = parent ? LookupWindow(parent) : nullptr;
    if (p == nullptr) return;
    hdr.hwndFrom = ToHandle(control);
    // The toolkit gives negative ids to controls made without one; they are all reported as
    // 0xffff.
    hdr.idFrom = static_cast<UINT_PTR>(control->GetId() < 0 ? 0xffff : control->GetId());
    hdr.code = code;
    p->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

wxSpinButton* makeSpin(wxWindow* parent, wxWindowID id, const wxRect& r, bool horizontal)
{
    auto* spin = new wxSpinButton(parent, id, r.GetPosition(), wxDefaultSize, horizontal ? wxSP_HORIZONTAL : wxSP_VERTICAL);
    // The toolkit's arrows need their room; a smaller box makes it fail to lay them out.
    const wxSize best = spin->GetBestSize();
    // The box only grows: a template box of 10 by 30 with a best size of 16 by 24 becomes 16 by
    // 30.
    spin->SetSize(std::max(r.width, best.x), std::max(r.height, best.y));
    // The native range is as wide as possible so that neither arrow reaches an end of its own; the
    // real bounds are applied in CSpinButtonCtrl::SetPos.
    spin->SetRange(-0x7fffffff, 0x7fffffff);
    // The framework keeps the range (it may run downwards) and the position: the native value only
    // reports steps and is put back at once. It is never set while the toolkit changes it, since
    // the toolkit would then report the putting back as a step the other way, and so on for ever.
    spin->Bind(wxEVT_SPIN_UP, [spin](wxSpinEvent& e) {
        // The object is looked up at each step, since it is attached only after the widget has
        // been made. Without a CSpinButtonCtrl the step has no effect.
        if (auto* w = dynamic_cast<CSpinButtonCtrl*>(LookupWindow(spin))) w->Spin(+1);
        // The veto leaves the native value where it was, so the next press is again a single step.
        e.Veto();
    });
    spin->Bind(wxEVT_SPIN_DOWN, [spin](wxSpinEvent& e) {
        if (auto* w = dynamic_cast<CSpinButtonCtrl*>(LookupWindow(spin))) w->Spin(-1);
        e.Veto();
    });
    // Enter on the arrows presses the dialog's default button, as in the field beside them: the
    // toolkit's spin button keeps Enter to itself.
    spin->Bind(wxEVT_KEY_DOWN, [spin](wxKeyEvent& e) {
        // For any other key `enter` is false, which makes `top` and `button` null and sends the
        // key down the Skip path below.
        const bool enter = (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) && !e.HasAnyModifiers();
        auto* top = enter ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(spin)) : nullptr;
        auto* button = top ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
        if (button == nullptr || !button->IsEnabled()) {
            // Skip hands the key back to the toolkit's normal handling; a disabled default button
            // is not pressed either.
            e.Skip();
            return;
        }
        // The click is made up and given to the button's own handler chain, so it travels up to
        // the dialog as a real press would.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    });
    return spin;
}

wxSlider* makeSlider(wxWindow* parent, wxWindowID id, const wxRect& r, bool vertical)
{
    // Starts with the range 0 to 100 at position 0, until the program calls SetRange.
    auto* slider = new wxSlider(parent, id, 0, 0, 100, r.GetPosition(), r.GetSize(),
        (vertical ? wxSL_VERTICAL : wxSL_HORIZONTAL) | wxSL_AUTOTICKS);
    // Builds one handler per scroll code. The captures are copies because the handlers outlive
    // this function.
    auto forward = [slider, vertical](UINT code) {
        return [slider, vertical, code](wxScrollEvent& e) {
            scrollParent(slider, vertical, code, e.GetPosition());
            // Skip lets the toolkit go on with the event after the parent has heard of it.
            e.Skip();
        };
    };
    slider->Bind(wxEVT_SCROLL_THUMBTRACK, forward(TB_THUMBTRACK));
    slider->Bind(wxEVT_SCROLL_LINEUP, forward(TB_LINEUP));
    slider->Bind(wxEVT_SCROLL_LINEDOWN, forward(TB_LINEDOWN));
    slider->Bind(wxEVT_SCROLL_PAGEUP, forward(TB_PAGEUP));
    slider->Bind(wxEVT_SCROLL_PAGEDOWN, forward(TB_PAGEDOWN));
    // Comes once when a movement has ended, whereas TB_THUMBTRACK repeats during a drag; a parent
    // that does costly work can wait for this code.
    slider->Bind(wxEVT_SCROLL_CHANGED, forward(TB_ENDTRACK));
    // The general change notification goes out beside the scroll messages, for windows that listen
    // to all their controls in one place.
    slider->Bind(wxEVT_SLIDER, [slider](wxCommandEvent& e) {
        NotifyControlChanged(slider);
        e.Skip();
    });
    return slider;
}

wxDatePickerCtrl* makeDate(wxWindow* parent, wxWindowID id, const wxRect& r)
{
    // The height is left to the toolkit; only the width of the template's box is used.
    auto* date = new wxDatePickerCtrl(parent, id, wxDefaultDateTime, r.GetPosition(), wxSize(r.width, wxDefaultCoord),
        wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    date->Bind(wxEVT_DATE_CHANGED, [date](wxDateEvent& e) {
        NMHDR hdr;
        notifyParent(date, DTN_DATETIMECHANGE, hdr);
        // The handler of the first notification may have made the control lose its object, so it
        // is looked up again before the second one is sent.
        if (LookupWindow(date) != nullptr) NotifyControlChanged(date);
        e.Skip();
    });
    return date;
}

// A check list whose items can be disabled: the user's click on a disabled item's box is
// undone and reaches nobody.
class OstraCheckList : public wxCheckListBox {
public:
    OstraCheckList(wxWindow* parent, wxWindowID id, const wxRect& r, long style)
        : wxCheckListBox(parent, id, r.GetPosition(), r.GetSize(), 0, nullptr, style)
    {
        Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& e) {
            const unsigned item = static_cast<unsigned>(e.GetInt());
            if (m_disabled.count(item) != 0) {
                // The box has already changed when the event arrives, so it is flipped back. Check
                // raises no event, which keeps this handler from calling itself.
                Check(item, !IsChecked(item));
                // Returning without Skip ends the event here, before it can reach the parent.
                return;
            }
            e.Skip();
        });
    }
    // Positions whose boxes the user cannot change. CCheckListBox::SetCheck does not consult the
    // set, so the program still can.
    std::set<unsigned> m_disabled;
};

class OstraRichEdit : public wxTextCtrl {
public:
    using wxTextCtrl::wxTextCtrl;
    // Runs before the wxTextCtrl part is torn down, so the pointer passed on still refers to a
    // whole text control.
    ~OstraRichEdit() override { NativeWindowDestroyed(this); }
};

// Kinds that dialog templates name besides the standard ones.
const bool g_kinds = [] {
    // The lambda runs once during static initialisation, and the bool exists only to make that
    // happen. The kinds are therefore known before any dialog is built in main.
    RegisterControlKind("spin", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        return makeSpin(parent, WxId(c.id), r, c.HasFlag("horz"));
    });
    RegisterControlKind("slider", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        return makeSlider(parent, WxId(c.id), r, c.HasFlag("vert"));
    });
    RegisterControlKind("date", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        return makeDate(parent, WxId(c.id), r);
    });
    RegisterControlKind("checklist", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        // Must be an OstraCheckList, since EnableItem and IsItemEnabled look for that class to
        // find the disabled positions.
        return new OstraCheckList(parent, WxId(c.id), r, c.HasFlag("sort") ? wxLB_SORT : 0);
    });
    RegisterControlKind("pushcheck", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        auto* toggle = new wxToggleButton(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize());
        // Clicks reach the parent as BN_CLICKED, as check boxes do.
        toggle->Bind(wxEVT_TOGGLEBUTTON, [toggle](wxCommandEvent& e) {
            // The event names the toggle as its source and carries the new state in its int. The
            // original event is not skipped, so the parent hears one event for one click.
            wxCommandEvent click(wxEVT_CHECKBOX, toggle->GetId());
            click.SetEventObject(toggle);
            click.SetInt(e.GetInt());
            toggle->GetParent()->GetEventHandler()->ProcessEvent(click);
        });
        return toggle;
    });
    RegisterControlKind("richedit", [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        long style = wxTE_MULTILINE | wxTE_RICH2;
        if (c.HasFlag("readonly")) style |= wxTE_READONLY;
        return new wxTextCtrl(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize(), style);
    });
    return true;
}();

} // namespace

// ---- buttons

HWND CButton::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    // A control cannot exist without a parent window, so creation fails here.
    if (parent == nullptr) return nullptr;
    const wxPoint pos(cs.x, cs.y);
    const wxSize size(cs.cx, cs.cy);
    const wxWindowID id = WxId(cs.id);
    // The button type is a number in the low bits of the style, not a set of flags, so it is
    // masked out and compared as a whole.
    const DWORD type = cs.style & BS_TYPEMASK;
    wxWindow* w = nullptr;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
        if (cs.style & BS_PUSHLIKE) {
            // A push-like button has two states only, even when one of the 3STATE types was asked
            // for.
            w = new wxToggleButton(parent, id, ToWx(text), pos, size);
        } else {
            const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
            // The plain and the AUTO types give the same widget, which changes its own mark when
            // clicked.
            w = new wxCheckBox(parent, id, ToWx(text), pos, size, three ? (wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER) : 0);
        }
    } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
        // WS_GROUP begins a new group; radio buttons created after it without the style belong to
        // it.
        auto* radio = new wxRadioButton(parent, id, ToWx(text), pos, size, (cs.style & WS_GROUP) ? wxRB_GROUP : 0);
        TrackRadioPresses(radio);
        w = radio;
    } else if (type == BS_GROUPBOX) {
        w = new wxStaticBox(parent, id, ToWx(text), pos, size);
    } else {
        // Any type not handled above ends up as an ordinary push button.
        auto* button = new wxButton(parent, id, ToWx(text), pos, size);
        if (type == BS_DEFPUSHBUTTON) button->SetDefault();
        w = button;
    }
    // Does for toggles made by the program what the "pushcheck" kind does for those of templates:
    // clicks arrive at the parent as check box clicks.
    if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) {
        toggle->Bind(wxEVT_TOGGLEBUTTON, [toggle](wxCommandEvent& e) {
            wxCommandEvent click(wxEVT_CHECKBOX, toggle->GetId());
            click.SetEventObject(toggle);
            click.SetInt(e.GetInt());
            toggle->GetParent()->GetEventHandler()->ProcessEvent(click);
        });
    }
    return ToHandle(w);
}

namespace {
// The radio button last pressed while it was chosen already, until its click comes.
const wxObject* g_chosenRadioPressed = nullptr;
} // namespace

// Marks a press on a radio button that is already chosen, which changes no value.
// IsClickOnChosenRadio later uses the mark up.
void TrackRadioPresses(wxRadioButton* radio)
{
    auto pressed = [radio](auto& e) {
        // This handler runs before the toolkit acts on the press, so GetValue still tells the
        // state before the click. A press on a radio button not yet chosen clears an older mark.
        g_chosenRadioPressed = radio->GetValue() ? radio : nullptr;
        e.Skip();
    };
    radio->Bind(wxEVT_LEFT_DOWN, [pressed](wxMouseEvent& e) { pressed(e); });
    radio->Bind(wxEVT_KEY_DOWN, [pressed](wxKeyEvent& e) {
        // Space is the only key taken as a press; other keys leave the mark as it is.
        if (e.GetKeyCode() == WXK_SPACE) pressed(e);
        else e.Skip();
    });
    radio->Bind(wxEVT_DESTROY, [radio](wxWindowDestroyEvent& e) {
        // A dead button's address must not stay behind, as a later object could be given the same
        // one and be taken for it.
        if (g_chosenRadioPressed == radio) g_chosenRadioPressed = nullptr;
        e.Skip();
    });
}

bool IsClickOnChosenRadio(const wxObject* source)
{
    // Without the null test a null source would match the empty mark and count as a click.
    if (source == nullptr || source != g_chosenRadioPressed) return false;
    // The mark is used up by the first question, so one press answers true only once.
    g_chosenRadioPressed = nullptr;
    return true;
}

bool CButton::Create(const TObj::CUnicodeString& text, DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    // The class name is only a label; which widget is made follows from the BS_ type in the style,
    // read in CreateNativeWindow.
    return CreateEx(0, "BUTTON", text, style | WS_CHILD, rect, parent, id);
}

// Push buttons, group boxes and an object without a window report unchecked.
int CButton::GetCheck() const
{
    wxWindow* w = Native(this);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        if (box->Is3State()) {
            const wxCheckBoxState state = box->Get3StateValue();
            return state == wxCHK_UNDETERMINED ? BST_INDETERMINATE : state == wxCHK_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        }
        return box->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) return toggle->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CButton::SetButtonStyle(UINT style)
{
    auto* box = dynamic_cast<wxCheckBox*>(Native(this));
    // Only a check box can change its style here; other widgets are left alone.
    if (box == nullptr) return;
    const UINT type = style & BS_TYPEMASK;
    const bool three = type == BS_3STATE || type == BS_AUTO3STATE;
    // The third state goes while the box still knows it has one.
    if (!three && GetCheck() == BST_INDETERMINATE) SetCheck(BST_UNCHECKED);
    // The mark is read before the flags change and written back afterwards. A checked box stays
    // checked either way, and an undetermined one turned into a two-state box has just become
    // unchecked.
    const int check = GetCheck();
    constexpr long threeFlags = wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER;
    const long flags = box->GetWindowStyleFlag();
    // The two-state and three-state flags exclude each other, so one set is taken out as the other
    // goes in; the remaining window flags are kept.
    box->SetWindowStyleFlag(three ? ((flags & ~static_cast<long>(wxCHK_2STATE)) | threeFlags) : ((flags & ~threeFlags) | wxCHK_2STATE));
    SetCheck(check);
}

// Setting the mark from the program raises no click event, so the parent is not told.
void CButton::SetCheck(int check)
{
    wxWindow* w = Native(this);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) {
        // A two-state box shows the third state as checked.
        if (box->Is3State()) box->Set3StateValue(check == BST_INDETERMINATE ? wxCHK_UNDETERMINED : check ? wxCHK_CHECKED : wxCHK_UNCHECKED);
        else box->SetValue(check != BST_UNCHECKED);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        radio->SetValue(check != BST_UNCHECKED);
    } else if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) {
        toggle->SetValue(check != BST_UNCHECKED);
    }
}

bool CButton::SetBitmap(const CBitmap* bitmap)
{
    auto* button = native<wxAnyButton>(this);
    if (button == nullptr) return false;
    // A null or empty bitmap takes the picture away and still counts as success; false means only
    // that there is no button.
    button->SetBitmap(bitmap && bitmap->IsValid() ? bitmap->State().bitmap : wxBitmap());
    return true;
}

bool CButton::SetIcon(const CIcon* icon)
{
    auto* button = native<wxAnyButton>(this);
    if (button == nullptr) return false;
    // The icon is converted to a bitmap, so it takes the same place as one set by SetBitmap and
    // replaces it.
    button->SetBitmap(icon != nullptr && icon->IsValid() ? wxBitmap(icon->State().image) : wxBitmap());
    return true;
}

// ---- static

HWND CStatic::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    return ToHandle(new wxStaticText(parent, WxId(cs.id), ToWx(text), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy),
        wxST_NO_AUTORESIZE | border(cs)));
}

bool CStatic::Create(const TObj::CUnicodeString& text, DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    return CreateEx(0, "STATIC", text, style | WS_CHILD, rect, parent, id);
}

// Works in two ways: a static that already shows a picture gets the new one, or is emptied by
// null, while a text static is replaced by a picture widget and refuses null.
bool CStatic::SetBitmap(const CBitmap* bitmap)
{
    wxWindow* w = Native(this);
    if (w == nullptr) return false;
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(w)) {
        picture->SetBitmap(bitmap && bitmap->IsValid() ? bitmap->State().bitmap : wxBitmap());
        return true;
    }
    // A text static becomes a picture in the same place.
    if (bitmap == nullptr || !bitmap->IsValid()) return false;
    // The new widget takes over the id, so looking the control up by id in its parent still works
    // after the exchange.
    auto* picture = new wxStaticBitmap(w->GetParent(), w->GetId(), bitmap->State().bitmap, w->GetPosition(), w->GetSize());
    // The object lets go before the old widget is destroyed, so that its destruction is not taken
    // for the end of this object's window. Only then is the object attached to the picture.
    const HWND old = UnsubclassWindow();
    ToWx(old)->Destroy();
    return SubclassWindow(ToHandle(picture));
}

bool CStatic::SetIcon(const CIcon* icon)
{
    if (icon == nullptr || !icon->IsValid()) return false;
    // The icon is wrapped in a temporary bitmap to share the text-to-picture exchange in
    // SetBitmap.
    CBitmap picture;
    picture.State().bitmap = wxBitmap(icon->State().image);
    if (!SetBitmap(&picture)) return false;
    // The widget is fetched again because SetBitmap may have replaced it. Unlike with a bitmap,
    // the control then takes the icon's size.
    if (wxWindow* w = Native(this)) w->SetSize(wxSize(icon->GetSize().cx, icon->GetSize().cy));
    return true;
}

// ---- list boxes

namespace {
wxListBox* listBox(const CWindow* w) { return dynamic_cast<wxListBox*>(Native(w)); }
// Accepts a null list, so callers can pass the result of listBox unchecked.
bool validIndex(const wxListBox* l, int index) { return l && index >= 0 && index < static_cast<int>(l->GetCount()); }
constexpr int LB_ERR = -1;
} // namespace

int CListBox::AddString(const TObj::CUnicodeString& text) { return Items::Add(this, text); }
int CListBox::InsertString(int index, const TObj::CUnicodeString& text) { return Items::Insert(this, index, text); }
int CListBox::DeleteString(int index) { return Items::Delete(this, index); }
void CListBox::ResetContent() { Items::Reset(this); }
int CListBox::GetCount() const { return Items::Count(this); }
TObj::CUnicodeString CListBox::GetText(int index) const { return Items::Text(this, index); }
DWORD_PTR CListBox::GetItemData(int index) const { return Items::Data(this, index); }
int CListBox::SetItemData(int index, DWORD_PTR data) { return Items::SetData(this, index, data); }
int CListBox::GetCurSel() const { return Items::Selection(this); }
int CListBox::SetCurSel(int index) { return Items::Select(this, index); }

int CListBox::GetSel(int index) const
{
    wxListBox* l = listBox(this);
    // Three answers: 1 for selected, 0 for not selected, LB_ERR for a bad index or no list box.
    return validIndex(l, index) ? (l->IsSelected(index) ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, bool select)
{
    wxListBox* l = listBox(this);
    if (l == nullptr) return LB_ERR;
    // -1 stands for every item.
    if (index == -1) {
        for (unsigned i = 0; i < l->GetCount(); i++) l->SetSelection(static_cast<int>(i), select);
        return 0;
    }
    if (!validIndex(l, index)) return LB_ERR;
    l->SetSelection(index, select);
    return 0;
}

int CListBox::GetSelCount() const
{
    wxListBox* l = listBox(this);
    if (l == nullptr) return LB_ERR;
    wxArrayInt selections;
    // The toolkit has no call that only counts, so the selection is collected and its size
    // returned.
    return l->GetSelections(selections);
}

std::vector<int> CListBox::GetSelItems() const
{
    std::vector<int> items;
    if (wxListBox* l = listBox(this)) {
        wxArrayInt selections;
        l->GetSelections(selections);
        items.assign(selections.begin(), selections.end());
        // Sorted so that callers get ascending indices whatever order the toolkit reports: items 5
        // and 2 come back as 2, 5.
        std::sort(items.begin(), items.end());
    }
    return items;
}

int CListBox::FindStringExact(int start, const TObj::CUnicodeString& text) const
{
    return Items::FindExact(this, start, text);
}

int CCheckListBox::GetCheck(int index) const
{
    auto* l = native<wxCheckListBox>(this);
    // The whole chain of tests is the condition, so a missing list or a bad index reads as 0, the
    // same as an unchecked box.
    return l && index >= 0 && index < static_cast<int>(l->GetCount()) && l->IsChecked(static_cast<unsigned>(index)) ? 1 : 0;
}

void CCheckListBox::SetCheck(int index, int check)
{
    auto* l = native<wxCheckListBox>(this);
    if (l && index >= 0 && index < static_cast<int>(l->GetCount())) l->Check(static_cast<unsigned>(index), check != 0);
}

void CCheckListBox::EnableItem(int index, bool enable)
{
    // Only lists made by the "checklist" kind have this class; for any other widget the call does
    // nothing.
    auto* l = native<OstraCheckList>(this);
    if (l == nullptr || index < 0 || index >= static_cast<int>(l->GetCount())) return;
    if (enable) l->m_disabled.erase(static_cast<unsigned>(index));
    else l->m_disabled.insert(static_cast<unsigned>(index));
}

bool CCheckListBox::IsItemEnabled(int index) const
{
    auto* l = native<OstraCheckList>(this);
    // Says only whether the position was disabled: without such a list, or for an index outside
    // it, the answer is true.
    return l == nullptr || l->m_disabled.count(static_cast<unsigned>(index)) == 0;
}

// ---- progress

namespace {
// The native gauge counts from 0: positions are shown relative to the lower bound.
void showProgress(const CWindow* w, int lower, int upper, int pos)
{
    if (auto* gauge = native<wxGauge>(w)) {
        // The gauge needs a range of at least 1, so an empty range such as 5 to 5 becomes 1.
        gauge->SetRange(std::max(1, upper - lower));
        // With bounds 50 and 150 and position 75 the gauge gets range 100 and value 25.
        gauge->SetValue(std::clamp(pos - lower, 0, std::max(1, upper - lower)));
    }
}
} // namespace

void CProgressCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // The position is pulled into the new range: 80 becomes 50 when 0 to 100 shrinks to 0 to 50.
    // The bounds are ordered first because std::clamp requires the lower one before the upper.
    m_pos = std::clamp(m_pos, std::min(lower, upper), std::max(lower, upper));
    showProgress(this, m_lower, m_upper, m_pos);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

// Returns the position before the call, as OffsetPos and StepIt do too; the new one comes from
// GetPos.
int CProgressCtrl::SetPos(int pos)
{
    const int old = m_pos;
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    showProgress(this, m_lower, m_upper, m_pos);
    return old;
}

int CProgressCtrl::GetPos() const { return m_pos; }
int CProgressCtrl::OffsetPos(int delta) { return SetPos(m_pos + delta); }

int CProgressCtrl::SetStep(int step)
{
    const int old = m_step;
    m_step = step;
    return old;
}

int CProgressCtrl::StepIt()
{
    const int old = m_pos;
    // Stepping past the end starts again at the beginning, as natively.
    int next = m_pos + m_step;
    // With range 0 to 100, position 95 and step 10, next is 105 and becomes 0 + (105 - 100) = 5.
    // Landing exactly on 100 does not wrap. A negative step does not wrap either, as SetPos stops
    // it at the lower end.
    if (next > std::max(m_lower, m_upper)) next = m_lower + (next - std::max(m_lower, m_upper));
    SetPos(next);
    return old;
}

// ---- spin

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
    // Setting the position again pulls it into the new range and rewrites the buddy's text to
    // match.
    SetPos(GetPos());
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

// Central setter for range, steps and program calls: it stores the clamped position, shows it in
// the buddy and returns the previous one.
int CSpinButtonCtrl::SetPos(int pos)
{
    const int old = m_pos;
    // The range may run downwards, for instance from 100 to 0, so the bounds are ordered before
    // clamping.
    const int clamped = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    m_pos = clamped;
    // ChangeValue raises no text event, so writing the buddy does not come back through the
    // handler bound in SetBuddy.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(ToWx(m_buddy)); edit && CWindow::IsWindow(m_buddy))
        edit->ChangeValue(wxString::Format("%d", clamped));
    return old;
}

int CSpinButtonCtrl::GetPos() const { return m_pos; }

CWindow* CSpinButtonCtrl::SetBuddy(CWindow* buddy)
{
    // The former buddy is returned only if its window still exists.
    CWindow* old = m_buddy && CWindow::IsWindow(m_buddy) ? CWindow::FromHandle(m_buddy) : nullptr;
    // The handle is kept rather than the object, so that IsWindow can tell later whether the buddy
    // is still there.
    m_buddy = buddy ? buddy->GetSafeHwnd() : nullptr;
    // The buddy's text is the position; a number typed there moves the position.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(ToWx(m_buddy))) {
        edit->ChangeValue(wxString::Format("%d", GetPos()));
        edit->Bind(wxEVT_TEXT, [this, edit](wxCommandEvent& e) {
            e.Skip();
            long value = 0;
            // The handler stays bound to an edit field that is no longer the buddy, so the handle
            // is compared first. Text that is not a number, such as an empty field, leaves the
            // position unchanged.
            if (m_buddy == ToHandle(edit) && edit->GetValue().ToLong(&value)) {
                // Only the position is clamped, not the text, so the user can go on typing: with
                // range 0 to 100, typing 250 gives position 100 while the field shows 250 until
                // the next SetPos.
                m_pos = std::clamp(static_cast<int>(value), std::min(m_lower, m_upper), std::max(m_lower, m_upper));
            }
        });
    }
    return old;
}

CWindow* CSpinButtonCtrl::GetBuddy() const
{
    return m_buddy && CWindow::IsWindow(m_buddy) ? CWindow::FromHandle(m_buddy) : nullptr;
}

// Called by the native arrows with +1 or -1. It moves the position, which updates the buddy, and
// then tells the parent.
void CSpinButtonCtrl::Spin(int delta)
{
    // Up goes toward the upper bound, whichever way the range runs.
    const int step = m_upper >= m_lower ? delta : -delta;
    const int old = GetPos();
    SetPos(old + step);
    // The message goes out after the move, so a handler reads the new position and buddy text. It
    // is also sent when the position was already at its bound and did not change.
    if (wxWindow* w = Native(this)) scrollParent(w, !(dynamic_cast<wxSpinButton*>(w)->HasFlag(wxSP_HORIZONTAL)), SB_THUMBPOSITION, GetPos());
}

// ---- slider

void CSliderCtrl::SetRange(int minimum, int maximum, bool)
{
    // The widget holds range and position itself; the object keeps no copy, so without a window
    // the values are lost.
    if (auto* s = native<wxSlider>(this)) s->SetRange(minimum, maximum);
}

int CSliderCtrl::GetRangeMin() const
{
    auto* s = native<wxSlider>(this);
    return s ? s->GetMin() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    auto* s = native<wxSlider>(this);
    return s ? s->GetMax() : 0;
}

void CSliderCtrl::SetPos(int pos)
{
    // Clamped to the range in force now, so a new range has to be set before a position that lies
    // only within it.
    if (auto* s = native<wxSlider>(this)) s->SetValue(std::clamp(pos, s->GetMin(), s->GetMax()));
}

int CSliderCtrl::GetPos() const
{
    auto* s = native<wxSlider>(this);
    return s ? s->GetValue() : 0;
}

void CSliderCtrl::SetTicFreq(int frequency)
{
    if (auto* s = native<wxSlider>(this)) s->SetTickFreq(frequency);
}

// Returns the previous page size, or 0 without a slider, in which case nothing is stored.
int CSliderCtrl::SetPageSize(int size)
{
    auto* s = native<wxSlider>(this);
    if (s == nullptr) return 0;
    const int old = s->GetPageSize();
    s->SetPageSize(size);
    return old;
}

int CSliderCtrl::SetLineSize(int size)
{
    auto* s = native<wxSlider>(this);
    if (s == nullptr) return 0;
    const int old = s->GetLineSize();
    s->SetLineSize(size);
    return old;
}

// ---- date

bool CDateTimeCtrl::GetDate(CDate& date) const
{
    auto* d = native<wxDatePickerCtrl>(this);
    // `date` is left untouched when there is no picker or it holds no valid date.
    if (d == nullptr || !d->GetValue().IsValid()) return false;
    const wxDateTime v = d->GetValue();
    // The toolkit counts months from 0 and CDate from 1, so January comes out as 0 + 1 = 1.
    date = CDate{v.GetYear(), static_cast<int>(v.GetMonth()) + 1, v.GetDay()};
    return true;
}

bool CDateTimeCtrl::SetDate(const CDate& date)
{
    auto* d = native<wxDatePickerCtrl>(this);
    // The month is checked before the day, since the number of days is asked for that month. 30
    // February is refused, and 29 February passes only in a leap year; a refused date leaves the
    // picker as it was.
    if (d == nullptr || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(date.month - 1), date.year))
        return false;
    d->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(date.day), static_cast<wxDateTime::Month>(date.month - 1), date.year));
    return true;
}

// ---- rich text

HWND CRichEditCtrl::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    // Rich edits are multi-line whatever style the caller passes.
    long style = wxTE_MULTILINE | wxTE_RICH2 | border(cs);
    if (cs.style & ES_READONLY) style |= wxTE_READONLY;
    return ToHandle(new OstraRichEdit(parent, WxId(cs.id), ToWx(text), wxPoint(cs.x, cs.y), wxSize(cs.cx, cs.cy), style));
}

bool CRichEditCtrl::CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    // The control starts empty; its text is set afterwards.
    return CWindow::CreateEx(exStyle, "RichEdit20W", TObj::CUnicodeString(), style | WS_CHILD, rect, parent, id);
}

bool CRichEditCtrl::SetSelectionCharFormat(const CHARFORMAT& format)
{
    auto* t = native<wxTextCtrl>(this);
    if (t == nullptr) return false;
    long start = 0, end = 0;
    t->GetSelection(&start, &end);
    // Nothing is formatted without a selection, so the call cannot set the style of text typed
    // later.
    if (end <= start) return false;
    wxTextAttr attr;
    // dwMask says which attributes to touch and dwEffects what they become. CFM_BOLD in the mask
    // without CFE_BOLD removes bold, while an attribute missing from the mask stays as it is in
    // the text.
    if (format.dwMask & CFM_BOLD) attr.SetFontWeight((format.dwEffects & CFE_BOLD) ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (format.dwMask & CFM_ITALIC) attr.SetFontStyle((format.dwEffects & CFE_ITALIC) ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    if (format.dwMask & CFM_UNDERLINE) attr.SetFontUnderlined((format.dwEffects & CFE_UNDERLINE) != 0);
    return t->SetStyle(start, end, attr);
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const
{
    auto* t = native<wxTextCtrl>(this);
    // Cleared first, so that a failing call hands back an empty format and not the caller's old
    // values.
    format = CHARFORMAT{};
    if (t == nullptr) return 0;
    long start = 0, end = 0;
    t->GetSelection(&start, &end);
    wxTextAttr attr;
    // The style is read at the start of the selection only, so a selection of mixed formats
    // reports the one found there.
    if (!t->GetStyle(start, attr)) return 0;
    // All three attributes are reported as known; a missing effect bit then means that the
    // attribute is off.
    format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
    // Weights heavier than bold count as bold too.
    if (attr.HasFontWeight() && attr.GetFontWeight() >= wxFONTWEIGHT_BOLD) format.dwEffects |= CFE_BOLD;
    if (attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC) format.dwEffects |= CFE_ITALIC;
    if (attr.HasFontUnderlined() && attr.GetFontUnderlined()) format.dwEffects |= CFE_UNDERLINE;
    return format.dwMask;
}

void CRichEditCtrl::SetBackgroundColor(COLORREF color)
{
    if (auto* t = native<wxTextCtrl>(this)) t->SetBackgroundColour(ToWxColour(color));
}

int CRichEditCtrl::GetVerticalScrollPos() const
{
    auto* t = native<wxTextCtrl>(this);
    return t ? t->GetScrollPos(wxVERTICAL) : 0;
}

int CRichEditCtrl::GetVerticalScrollLimit() const
{
    auto* t = native<wxTextCtrl>(this);
    if (t == nullptr) return 0;
    // The last position that still shows a full page: range 100 with a thumb of 20 gives 80. When
    // the text fits the window the result is 0.
    return std::max(0, t->GetScrollRange(wxVERTICAL) - t->GetScrollThumb(wxVERTICAL));
}

void CRichEditCtrl::SetVerticalScrollPos(int position)
{
    // Positions past either end are moved to the nearest valid one, so a very large number goes to
    // the bottom.
    if (auto* t = native<wxTextCtrl>(this)) t->SetScrollPos(wxVERTICAL, std::clamp(position, 0, GetVerticalScrollLimit()));
}

UINT GetWheelScrollLines()
{
    // GTK has no such setting of its own: its wheel events scroll the toolkit's three lines.
    return 3;
}

// ---- tooltips

bool CToolTipCtrl::Create(CWindow* parent)
{
    // No native window is made, as the toolkit shows tips through the windows they belong to. The
    // parent is only remembered.
    m_parent = parent;
    return parent != nullptr;
}

// Brings one window's tip into line with the stored text and the active switch. The other methods
// change the tables first and then call this.
void CToolTipCtrl::apply(HWND window)
{
    wxWindow* w = ToWx(window);
    // The table is keyed by handle and an entry can outlive its window, so the handle is tested
    // before it is used.
    if (w == nullptr || !CWindow::IsWindow(window)) return;
    auto it = m_tools.find(window);
    // An empty text removes the tip but keeps the entry, so UpdateTipText can fill it again later.
    if (!m_active || it == m_tools.end() || it->second.IsEmpty()) {
        w->UnsetToolTip();
        return;
    }
    w->SetToolTip(ToWx(it->second));
}

bool CToolTipCtrl::AddTool(CWindow* window, const TObj::CUnicodeString& text)
{
    if (window == nullptr || window->GetSafeHwnd() == nullptr) return false;
    // Adding a window a second time replaces its text. While tips are inactive the text is only
    // stored and appears with Activate(true).
    m_tools[window->GetSafeHwnd()] = text;
    apply(window->GetSafeHwnd());
    return true;
}

void CToolTipCtrl::UpdateTipText(const TObj::CUnicodeString& text, CWindow* window)
{
    // Only windows registered with AddTool are updated; for others the call does nothing.
    if (window == nullptr || m_tools.count(window->GetSafeHwnd()) == 0) return;
    m_tools[window->GetSafeHwnd()] = text;
    apply(window->GetSafeHwnd());
}

void CToolTipCtrl::DelTool(CWindow* window)
{
    if (window == nullptr) return;
    const HWND h = window->GetSafeHwnd();
    m_tools.erase(h);
    // The tip is taken off directly, without apply, as the entry is gone already.
    if (wxWindow* w = ToWx(h); w && CWindow::IsWindow(h)) w->UnsetToolTip();
}

TObj::CUnicodeString CToolTipCtrl::GetText(CWindow* window) const
{
    auto it = window ? m_tools.find(window->GetSafeHwnd()) : m_tools.end();
    return it == m_tools.end() ? TObj::CUnicodeString() : it->second;
}

void CToolTipCtrl::Activate(bool active)
{
    m_active = active;
    // The texts stay in the table while tips are off, so switching them on again restores each
    // one.
    for (const auto& [window, text] : m_tools) apply(window);
}

} // namespace Ostra
