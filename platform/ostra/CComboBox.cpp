#include "ostra/CComboBox.h"

#include "ostra/internal/Native.h"

namespace Ostra {

namespace {
constexpr int CB_ERR = -1;
wxItemContainer* items(const CWindow* w) { return dynamic_cast<wxItemContainer*>(Native(w)); }
bool valid(const wxItemContainer* c, int index) { return c && index >= 0 && index < static_cast<int>(c->GetCount()); }
} // namespace

int CComboBox::AddString(const TObj::CUnicodeString& text)
{
    wxItemContainer* c = items(this);
    return c ? c->Append(ToWx(text)) : CB_ERR;
}

int CComboBox::InsertString(int index, const TObj::CUnicodeString& text)
{
    wxItemContainer* c = items(this);
    if (c == nullptr) return CB_ERR;
    if (index < 0 || index > static_cast<int>(c->GetCount())) return c->Append(ToWx(text));
    return c->Insert(ToWx(text), static_cast<unsigned>(index));
}

int CComboBox::DeleteString(int index)
{
    wxItemContainer* c = items(this);
    if (!valid(c, index)) return CB_ERR;
    c->Delete(static_cast<unsigned>(index));
    return static_cast<int>(c->GetCount());
}

void CComboBox::ResetContent()
{
    if (wxItemContainer* c = items(this)) c->Clear();
}

int CComboBox::GetCount() const
{
    wxItemContainer* c = items(this);
    return c ? static_cast<int>(c->GetCount()) : 0;
}

int CComboBox::GetCurSel() const
{
    wxItemContainer* c = items(this);
    return c ? c->GetSelection() : CB_ERR;
}

int CComboBox::SetCurSel(int index)
{
    wxItemContainer* c = items(this);
    if (c == nullptr) return CB_ERR;
    if (!valid(c, index)) {
        c->SetSelection(wxNOT_FOUND);
        return CB_ERR;
    }
    c->SetSelection(index);
    return index;
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    wxItemContainer* c = items(this);
    if (!valid(c, index) || !c->HasClientUntypedData()) return 0;
    return reinterpret_cast<DWORD_PTR>(c->GetClientData(static_cast<unsigned>(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    wxItemContainer* c = items(this);
    if (!valid(c, index)) return CB_ERR;
    c->SetClientData(static_cast<unsigned>(index), reinterpret_cast<void*>(data));
    return 0;
}

TObj::CUnicodeString CComboBox::GetLBText(int index) const
{
    wxItemContainer* c = items(this);
    return valid(c, index) ? FromWx(c->GetString(static_cast<unsigned>(index))) : TObj::CUnicodeString();
}

int CComboBox::FindStringExact(int start, const TObj::CUnicodeString& text) const
{
    const int count = GetCount();
    for (int k = 1; k <= count; k++) {
        const int i = (start + k + count) % count;
        if (GetLBText(i).EqualsNoCase(text)) return i;
    }
    return CB_ERR;
}

} // namespace Ostra
