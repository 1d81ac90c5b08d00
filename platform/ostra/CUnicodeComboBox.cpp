#include "ostra/CUnicodeComboBox.h"

#include "ostra/internal/Native.h"

namespace Ostra {

namespace {

class OstraComboBox : public wxComboBox {
public:
    OstraComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
        : wxComboBox(parent, id, wxEmptyString, pos, size, 0, nullptr, style) {}
    ~OstraComboBox() override { NativeWindowDestroyed(this); }
};

} // namespace

BEGIN_MESSAGE_MAP(CUnicodeComboBox, CComboBox)
END_MESSAGE_MAP()

bool CUnicodeComboBox::Create(DWORD style, const CRect& rect, CWindow* parent, UINT id)
{
    return CreateEx(0, "OstraComboBox", {}, style | WS_CHILD, rect, parent, id);
}

HWND CUnicodeComboBox::CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString&)
{
    wxWindow* parent = ToWx(cs.hwndParent);
    if (parent == nullptr) return nullptr;
    const long style = (cs.style & 0x3) == CBS_SIMPLE ? wxCB_SIMPLE : wxCB_DROPDOWN;
    // The toolkit draws its drop button inside the given width; the text keeps the width asked
    // for and the button comes beside it.
    const int buttonWidth = style & wxCB_SIMPLE ? 0 : 36;
    auto* combo = new OstraComboBox(parent, WxId(cs.id), wxPoint(cs.x, cs.y), wxSize(cs.cx + buttonWidth, wxDefaultCoord), style);
    if ((cs.style & 0x3) == CBS_DROPDOWNLIST) combo->SetEditable(false);
    // Handled here and not passed on: the parent hears of the choice only through the combo.
    combo->Bind(wxEVT_COMBOBOX, [this, combo](wxCommandEvent& e) {
        if (e.GetEventObject() != combo) {
            e.Skip();
            return;
        }
        OnSelEndOk();
    });
    return ToHandle(combo);
}

void CUnicodeComboBox::SetEditText(const TObj::CUnicodeString& text)
{
    if (auto* combo = dynamic_cast<wxComboBox*>(Native(this))) combo->ChangeValue(ToWx(text));
}

TObj::CUnicodeString CUnicodeComboBox::GetEditText() const
{
    auto* combo = dynamic_cast<wxComboBox*>(Native(this));
    return combo ? FromWx(combo->GetValue()) : TObj::CUnicodeString();
}

void CUnicodeComboBox::SetEditReadOnly(bool readOnly)
{
    if (auto* combo = dynamic_cast<wxComboBox*>(Native(this))) combo->SetEditable(!readOnly);
}

} // namespace Ostra
