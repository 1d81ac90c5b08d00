// The standard control kinds of dialog templates.
#include "ostra/internal/ControlKinds.h"

#include <map>

#include "ostra/internal/Native.h"

namespace Ostra {

namespace {

// The map is a local static, built on first use, so that other files can register kinds from their
// own static initialisers whatever order those run in.
std::map<std::string, TControlFactory>& factories()
{
    static std::map<std::string, TControlFactory> map;
    return map;
}

// "center" wins when a template gives both flags; left is the default.
long alignment(const CControlTemplate& c)
{
    if (c.HasFlag("center")) return wxALIGN_CENTER_HORIZONTAL;
    if (c.HasFlag("right")) return wxALIGN_RIGHT;
    return wxALIGN_LEFT;
}

// Controls whose height the toolkit decides (a combo box's template height includes its list).
wxSize naturalHeight(const wxRect& rect) { return wxSize(rect.width, wxDefaultCoord); }

// Runs while the table is still empty, so a kind registered later under one of these names
// replaces the standard one.
void registerStandardKinds()
{
    auto& f = factories();
    // wxST_NO_AUTORESIZE keeps the template's box when the text changes; without it the toolkit
    // would shrink or grow the control to fit.
    f["static"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        return new wxStaticText(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize(),
            alignment(c) | wxST_NO_AUTORESIZE | (c.HasFlag("ellipsis") ? wxST_ELLIPSIZE_END : 0));
    };
    f["edit"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        long style = 0;
        if (c.HasFlag("multiline")) style |= wxTE_MULTILINE;
        if (c.HasFlag("readonly")) style |= wxTE_READONLY;
        if (c.HasFlag("password")) style |= wxTE_PASSWORD;
        if (c.HasFlag("right")) style |= wxTE_RIGHT;
        if (c.HasFlag("center")) style |= wxTE_CENTER;
        // With this style Enter raises the field's own event instead of pressing the dialog's
        // default button.
        if (c.HasFlag("wantreturn")) style |= wxTE_PROCESS_ENTER;
        return new wxTextCtrl(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize(), style);
    };
    f["button"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        auto* button = new wxButton(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize());
        if (c.HasFlag("default")) button->SetDefault();
        return button;
    };
    f["check"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        long style = c.HasFlag("3state") ? (wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER) : wxCHK_2STATE;
        return new wxCheckBox(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize(), style);
    };
    f["radio"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        // wxRB_GROUP starts a new group and the radio buttons created after it join that group, so
        // the order of controls in the template decides which ones exclude each other.
        auto* radio = new wxRadioButton(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize(),
            c.HasFlag("group") ? wxRB_GROUP : 0);
        TrackRadioPresses(radio);
        return radio;
    };
    f["combo"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        const long sort = c.HasFlag("sort") ? wxCB_SORT : 0;
        // A drop-down list is a different toolkit class from the editable combo box below, so code
        // that looks for wxComboBox does not find it. "simple" is not looked at here.
        if (c.HasFlag("dropdownlist")) return new wxChoice(parent, WxId(c.id), r.GetPosition(), naturalHeight(r), 0, nullptr, sort);
        const long style = sort | (c.HasFlag("simple") ? wxCB_SIMPLE : wxCB_DROPDOWN);
        return new wxComboBox(parent, WxId(c.id), wxEmptyString, r.GetPosition(),
            c.HasFlag("simple") ? r.GetSize() : naturalHeight(r), 0, nullptr, style);
    };
    f["listbox"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        long style = c.HasFlag("multiple") ? wxLB_EXTENDED : wxLB_SINGLE;
        if (c.HasFlag("sort")) style |= wxLB_SORT;
        return new wxListBox(parent, WxId(c.id), r.GetPosition(), r.GetSize(), 0, nullptr, style);
    };
    f["group"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        return new wxStaticBox(parent, WxId(c.id), ToWx(c.text.Resolve()), r.GetPosition(), r.GetSize());
    };
    f["progress"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        // The range of 100 holds until the program sets another one.
        return new wxGauge(parent, WxId(c.id), 100, r.GetPosition(), r.GetSize(), wxGA_HORIZONTAL | wxGA_SMOOTH);
    };
    // The box's shape gives the direction: 200 by 2 is horizontal, 2 by 200 vertical, and a square
    // counts as horizontal.
    f["line"] = [](wxWindow* parent, const CControlTemplate& c, const wxRect& r) -> wxWindow* {
        return new wxStaticLine(parent, WxId(c.id), r.GetPosition(), r.GetSize(),
            r.width >= r.height ? wxLI_HORIZONTAL : wxLI_VERTICAL);
    };
}

} // namespace

void RegisterControlKind(const std::string& kind, TControlFactory factory)
{
    // The standard kinds must go in first. Otherwise the new entry would make the table non-empty,
    // and the emptiness test would then keep the standard kinds out for good.
    if (factories().empty()) registerStandardKinds();
    factories()[kind] = std::move(factory);
}

// Returns null for a kind nobody registered. The new control belongs to the parent window, which
// destroys it with itself.
wxWindow* CreateTemplateControl(wxWindow* parent, const CControlTemplate& control, const wxRect& rect)
{
    if (factories().empty()) registerStandardKinds();
    auto it = factories().find(control.kind);
    if (it == factories().end()) return nullptr;
    wxWindow* w = it->second(parent, control, rect);
    // These two flags are handled here for every kind, so a factory need not look at them.
    if (w && control.HasFlag("disabled")) w->Disable();
    if (w && control.HasFlag("hidden")) w->Hide();
    // An id the toolkit cannot carry travels in the control's name (see controlId).
    if (w && control.id >= 0x7fff && control.id != 0xffff) w->SetName(wxString::Format("%s%u", HighIdNamePrefix, control.id));
    return w;
}

} // namespace Ostra
