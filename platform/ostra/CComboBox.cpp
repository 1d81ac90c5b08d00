/*
 * Implements the combo box's list operations on wxItemContainer, the toolkit's interface for
 * controls that hold items. The functions in Items do the work for a window whose native control
 * offers that interface, and the CComboBox methods forward to them. Indexes count from 0; a
 * missing control or an index out of range is caught here and answered with -1, 0 or an empty
 * text.
 */
#include "ostra/CComboBox.h"

#include "ostra/internal/Native.h"

namespace Ostra {

namespace {
constexpr int kNoItem = -1; // CB_ERR and LB_ERR alike
// A cross-cast: wxItemContainer is not derived from wxWindow, so only the runtime type can tell
// whether the control has it.
wxItemContainer* items(const CWindow* w) { return dynamic_cast<wxItemContainer*>(Native(w)); }
bool valid(const wxItemContainer* c, int index) { return c && index >= 0 && index < static_cast<int>(c->GetCount()); }
} // namespace

namespace Items {

int Add(const CWindow* w, const TObj::CUnicodeString& text)
{
    wxItemContainer* c = items(w);
    return c ? c->Append(ToWx(text)) : kNoItem;
}

int Insert(const CWindow* w, int index, const TObj::CUnicodeString& text)
{
    wxItemContainer* c = items(w);
    if (c == nullptr) return kNoItem;
    // An index of -1 or one past the end appends instead of failing.
    if (index < 0 || index > static_cast<int>(c->GetCount())) return c->Append(ToWx(text));
    return c->Insert(ToWx(text), static_cast<unsigned>(index));
}

int Delete(const CWindow* w, int index)
{
    wxItemContainer* c = items(w);
    if (!valid(c, index)) return kNoItem;
    c->Delete(static_cast<unsigned>(index));
    // The number of items left, as CB_DELETESTRING answers.
    return static_cast<int>(c->GetCount());
}

void Reset(const CWindow* w)
{
    if (wxItemContainer* c = items(w)) c->Clear();
}

int Count(const CWindow* w)
{
    wxItemContainer* c = items(w);
    return c ? static_cast<int>(c->GetCount()) : 0;
}

TObj::CUnicodeString Text(const CWindow* w, int index)
{
    wxItemContainer* c = items(w);
    return valid(c, index) ? FromWx(c->GetString(static_cast<unsigned>(index))) : TObj::CUnicodeString();
}

DWORD_PTR Data(const CWindow* w, int index)
{
    wxItemContainer* c = items(w);
    // Until data has been set the container holds none, and asking it for some would trip a
    // toolkit assertion.
    if (!valid(c, index) || !c->HasClientUntypedData()) return 0;
    return reinterpret_cast<DWORD_PTR>(c->GetClientData(static_cast<unsigned>(index)));
}

int SetData(const CWindow* w, int index, DWORD_PTR data)
{
    wxItemContainer* c = items(w);
    if (!valid(c, index)) return kNoItem;
    // The number travels as a pointer value; untyped data is not owned by the container, so
    // nothing is freed with the item.
    c->SetClientData(static_cast<unsigned>(index), reinterpret_cast<void*>(data));
    return 0;
}

int Selection(const CWindow* w)
{
    wxItemContainer* c = items(w);
    return c ? c->GetSelection() : kNoItem;
}

int Select(const CWindow* w, int index)
{
    wxItemContainer* c = items(w);
    if (c == nullptr) return kNoItem;
    // An index out of range, such as -1, clears the selection, and the result is then -1 too.
    if (!valid(c, index)) {
        c->SetSelection(wxNOT_FOUND);
        return kNoItem;
    }
    c->SetSelection(index);
    return index;
}

int FindExact(const CWindow* w, int start, const TObj::CUnicodeString& text)
{
    // The search starts after `start` and wraps around; -1 searches from the first item.
    const int count = Count(w);
    for (int k = 1; k <= count; k++) {
        // With 4 items and start 2 the order is 3, 0, 1, 2, so the start item itself comes last;
        // start -1 gives 0, 1, 2, 3. An empty list never gets here, so there is no division by
        // zero.
        const int i = (start + k + count) % count;
        if (Text(w, i).EqualsNoCase(text)) return i;
    }
    return kNoItem;
}

} // namespace Items

int CComboBox::AddString(const TObj::CUnicodeString& text) { return Items::Add(this, text); }
int CComboBox::InsertString(int index, const TObj::CUnicodeString& text) { return Items::Insert(this, index, text); }
int CComboBox::DeleteString(int index) { return Items::Delete(this, index); }
void CComboBox::ResetContent() { Items::Reset(this); }
int CComboBox::GetCount() const { return Items::Count(this); }
int CComboBox::GetCurSel() const { return Items::Selection(this); }
int CComboBox::SetCurSel(int index) { return Items::Select(this, index); }
DWORD_PTR CComboBox::GetItemData(int index) const { return Items::Data(this, index); }
int CComboBox::SetItemData(int index, DWORD_PTR data) { return Items::SetData(this, index, data); }
TObj::CUnicodeString CComboBox::GetLBText(int index) const { return Items::Text(this, index); }
int CComboBox::FindStringExact(int start, const TObj::CUnicodeString& text) const
{
    return Items::FindExact(this, start, text);
}

} // namespace Ostra
