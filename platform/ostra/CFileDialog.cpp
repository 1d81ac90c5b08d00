/*
 * Shows the toolkit's file and folder choosers and carries their settings and results to and from
 * the caller. The filter list, the chosen filter and the last folder live in a CFileDialogContext,
 * which the dialog points to but does not own, so it must outlive the dialog object. Extra
 * controls are gathered in a list before DoModal; a hook turns that list into toolkit controls and
 * writes their values back into it. Paths, filter position and context are updated after OK, while
 * Cancel leaves them as they were.
 */
#include "ostra/CFileDialog.h"

#include <algorithm>

#include "ostra/CWindow.h"
#include "ostra/ResourceModule.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/OstraWxMore.h"
#include "teppaobj/CException.h"

namespace Ostra {

// ---- context

void CFileDialogContext::InsertFormat(int index, const CFileDialogFormat& format)
{
    // An index outside the list is moved to its nearest end: with 3 filters, 9 appends at position
    // 3 and -1 inserts at 0.
    index = std::clamp(index, 0, GetFormatCount());
    m_formats.insert(m_formats.begin() + index, format);
}

int CFileDialogContext::FindFormat(int id) const
{
    for (int i = 0; i < GetFormatCount(); i++)
        if (m_formats[i].id == id) return i;
    return -1;
}

void CFileDialogContext::SetSelectedIndex(int index)
{
    // An index that fits no filter falls back to 0, also when the list is empty, so readers must
    // still check the count.
    m_selected = index >= 0 && index < GetFormatCount() ? index : 0;
}

std::string CFileDialogContext::GetWildcard() const
{
    std::string wildcard;
    for (const CFileDialogFormat& f : m_formats) {
        // The pattern's items may carry blanks around them; the toolkit wants them bare.
        std::string patterns;
        // The '\0' turns off wxSplit's escape character, so a backslash in a pattern stays as it
        // is. " *.tif; *.tiff ;" comes out as "*.tif;*.tiff", the empty last item being skipped.
        for (const wxString& item : wxSplit(ToWx(f.pattern), ';', '\0')) {
            wxString bare = item;
            bare.Trim(true).Trim(false);
            if (bare.empty()) continue;
            if (!patterns.empty()) patterns += ';';
            patterns += bare.utf8_string();
        }
        if (!wildcard.empty()) wildcard += '|';
        // A bar inside the text would end the entry early.
        std::string text = f.text.ToUtf8();
        std::replace(text.begin(), text.end(), '|', '/');
        // Each filter must give exactly one text and one pattern part, or the positions of all
        // later filters would shift; an empty pattern therefore becomes "*". Text "A|B" with no
        // pattern gives "A/B|*".
        wildcard += text + '|' + (patterns.empty() ? std::string("*") : patterns);
    }
    return wildcard;
}

TObj::CUnicodeString CFileDialogContext::ApplyDefaultExtension(const TObj::CUnicodeString& path, int index) const
{
    // A bad index or a filter without a default extension leaves the path alone, so callers can
    // pass the dialog's filter index unchecked.
    if (index < 0 || index >= GetFormatCount() || m_formats[index].defaultExtension.IsEmpty()) return path;
    const wxFileName name(ToWx(path));
    // With the extension "tif", "scan" becomes "scan.tif" and "scan.old" stays. A path that ends
    // in a separator has no file name to extend.
    if (name.HasExt() || name.GetName().empty()) return path;
    wxString extension = ToWx(m_formats[index].defaultExtension);
    // The extension may be stored with or without its dot; both "tif" and ".tif" give the same
    // name.
    if (!extension.StartsWith(".")) extension = "." + extension;
    return FromWx(name.GetFullPath() + extension);
}

// ---- dialog

namespace {

// Links the dialog's list of extras with the toolkit's controls. The toolkit calls
// AddCustomControls while it sets up the dialog and TransferDataFromCustomControls when the dialog
// is accepted, so edit texts come back after OK alone. The maps find a control by its id, and the
// control pointers in them belong to the toolkit.
class CExtraHook : public wxFileDialogCustomizeHook {
public:
    explicit CExtraHook(CFileDialog& owner) : m_owner(owner) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        for (CFileDialog::CExtra& extra : m_owner.Extras()) {
            switch (extra.kind) {
            case CFileDialog::CExtra::Button: {
                wxFileDialogButton* button = customizer.AddButton(ToWx(extra.text));
                const UINT id = extra.id;
                button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) {
                    // An exception must not run through the toolkit's event code, so it ends here
                    // and is shown as a warning.
                    try {
                        m_owner.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
                    } catch (const TObj::CException& e) {
                        TObj::Warning(e);
                    }
                });
                break;
            }
            case CFileDialog::CExtra::Check: {
                wxFileDialogCheckBox* box = customizer.AddCheckBox(ToWx(extra.text));
                box->SetValue(extra.checked);
                // Followed as it is clicked, so that its state is known after Cancel too.
                CFileDialog::CExtra* kept = &extra;
                box->Bind(wxEVT_CHECKBOX, [kept](wxCommandEvent& e) { kept->checked = e.IsChecked(); });
                m_checks[extra.id] = box;
                break;
            }
            case CFileDialog::CExtra::Static:
                customizer.AddStaticText(ToWx(extra.text));
                break;
            case CFileDialog::CExtra::Edit:
                m_edits[extra.id] = customizer.AddTextCtrl(ToWx(extra.text));
                break;
            }
        }
    }

    void TransferDataFromCustomControls() override
    {
        for (CFileDialog::CExtra& extra : m_owner.Extras()) {
            // The lookup uses find and not operator[], which would add a null control for each id
            // that has none.
            if (auto it = m_checks.find(extra.id); it != m_checks.end()) extra.checked = it->second->GetValue();
            if (auto it = m_edits.find(extra.id); it != m_edits.end()) extra.text = FromWx(it->second->GetValue());
        }
    }

private:
    CFileDialog& m_owner;
    std::map<UINT, wxFileDialogCheckBox*> m_checks;
    std::map<UINT, wxFileDialogTextCtrl*> m_edits;
};

} // namespace

CFileDialog::CFileDialog(bool open, DWORD flags, CFileDialogContext* context, CWindow* parent,
    const TObj::CUnicodeString& caption)
    : m_open(open), m_flags(flags), m_context(context), m_parent(parent), m_caption(caption)
{
}

CFileDialog::~CFileDialog() = default;

void CFileDialog::AddPushButton(UINT id, const TObj::CUnicodeString& text) { m_extras.push_back({CExtra::Button, id, text}); }

void CFileDialog::AddCheckButton(UINT id, const TObj::CUnicodeString& text, bool checked)
{
    m_extras.push_back({CExtra::Check, id, text, checked});
}

bool CFileDialog::SetExtensionTemplate(const char* templateKey)
{
    const CDialogTemplate* t = FindDialogTemplate(templateKey ? templateKey : "");
    if (t == nullptr) return false;
    // The controls are appended in template order after those already added. Other kinds are
    // passed over, and so is a static without text, since it would show nothing.
    for (const CControlTemplate& c : t->controls) {
        const TObj::CUnicodeString text = c.text.Resolve();
        if (c.kind == "button") m_extras.push_back({CExtra::Button, c.id, text});
        else if (c.kind == "check") m_extras.push_back({CExtra::Check, c.id, text, false});
        else if (c.kind == "static" && !text.IsEmpty()) m_extras.push_back({CExtra::Static, c.id, text});
        else if (c.kind == "edit") m_extras.push_back({CExtra::Edit, c.id, text});
    }
    return true;
}

bool CFileDialog::GetCheckButtonState(UINT id) const
{
    // An id that belongs to no check box reads as false, the same as a cleared box.
    for (const CExtra& e : m_extras)
        if (e.kind == CExtra::Check && e.id == id) return e.checked;
    return false;
}

void CFileDialog::SetCheckButtonState(UINT id, bool checked)
{
    for (CExtra& e : m_extras)
        if (e.kind == CExtra::Check && e.id == id) e.checked = checked;
}

TObj::CUnicodeString CFileDialog::GetControlText(UINT id) const
{
    // The kind is not looked at, so this also gives the caption of a button or check box; with a
    // repeated id the one added first wins. An edit's text is the initial one until OK has stored
    // what was typed.
    for (const CExtra& e : m_extras)
        if (e.id == id) return e.text;
    return {};
}

namespace {
// The file dialog being shown, for tests that drive it.
wxFileDialog* shownFileDialog = nullptr;
} // namespace

wxFileDialog* GetShownFileDialog() { return shownFileDialog; }

int CFileDialog::DoModal()
{
    // A flag counts just for the kind of dialog it fits: OFN_OVERWRITEPROMPT is ignored when
    // opening, OFN_FILEMUSTEXIST and OFN_ALLOWMULTISELECT when saving.
    long style = m_open ? wxFD_OPEN : wxFD_SAVE;
    if (m_open && (m_flags & OFN_FILEMUSTEXIST)) style |= wxFD_FILE_MUST_EXIST;
    if (m_open && (m_flags & OFN_ALLOWMULTISELECT)) style |= wxFD_MULTIPLE;
    if (!m_open && (m_flags & OFN_OVERWRITEPROMPT)) style |= wxFD_OVERWRITE_PROMPT;
    wxWindow* parent = Native(m_parent);
    wxFileDialog dialog(parent ? wxGetTopLevelParent(parent) : nullptr, ToWx(m_caption),
        m_context ? ToWx(m_context->GetFolder()) : wxString(), ToWx(m_fileName),
        m_context ? wxString::FromUTF8(m_context->GetWildcard()) : wxString("*"), style);
    if (m_context && m_context->GetFormatCount() > 0) dialog.SetFilterIndex(m_context->GetSelectedIndex());
    // The toolkit does not copy the hook, so it has to live until ShowModal has returned.
    CExtraHook hook(*this);
    if (!m_extras.empty()) dialog.SetCustomizeHook(hook);
    // Puts the previous pointer back on every way out, exceptions included, so a file dialog
    // opened from within another one leaves the outer one registered again.
    struct CShown {
        explicit CShown(wxFileDialog* d) : previous(shownFileDialog) { shownFileDialog = d; }
        ~CShown() { shownFileDialog = previous; }
        wxFileDialog* previous;
    } shown(&dialog);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    m_selectedIndex = dialog.GetFilterIndex();
    m_paths.clear();
    // The toolkit wants GetPaths for a multiple selection and GetPath for a single one. Both fill
    // m_paths, so GetPathName can return the first entry in either case.
    if (style & wxFD_MULTIPLE) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (const wxString& p : paths) m_paths.push_back(FromWx(p));
    } else {
        TObj::CUnicodeString path = FromWx(dialog.GetPath());
        if (!m_open && m_context) path = m_context->ApplyDefaultExtension(path, m_selectedIndex);
        m_paths.push_back(path);
    }
    if (m_context) {
        m_context->SetSelectedIndex(m_selectedIndex);
        m_context->SetFolder(FromWx(dialog.GetDirectory()));
    }
    return IDOK;
}

TObj::CUnicodeString CFileDialog::GetPathName() const { return m_paths.empty() ? TObj::CUnicodeString() : m_paths.front(); }

int CFileDialog::GetSelectedFormatId() const
{
    // Ids are free of positions: with filters of ids 7 and 3, position 1 gives 3. Without a
    // context, or with a position outside its list, the answer is -1.
    if (m_context == nullptr || m_selectedIndex < 0 || m_selectedIndex >= m_context->GetFormatCount()) return -1;
    return m_context->GetFormat(m_selectedIndex).id;
}

// ---- folders

CBrowseForFolderDialog::CBrowseForFolderDialog(CWindow* parent, const TObj::CUnicodeString& folder,
    const TObj::CUnicodeString& title, DWORD flags)
    : m_parent(parent), m_folder(folder), m_title(title), m_flags(flags)
{
}

int CBrowseForFolderDialog::DoModal()
{
    wxWindow* parent = Native(m_parent);
    long style = wxDD_DEFAULT_STYLE;
    if (m_flags & BIF_NONEWFOLDERBUTTON) style |= wxDD_DIR_MUST_EXIST;
    wxDirDialog dialog(parent ? wxGetTopLevelParent(parent) : nullptr, ToWx(m_title), ToWx(m_folder), style);
    if (dialog.ShowModal() != wxID_OK) return IDCANCEL;
    // The same member holds the folder to start in and the result, so after Cancel GetFolderPath
    // still gives the starting folder.
    m_folder = FromWx(dialog.GetPath());
    return IDOK;
}

} // namespace Ostra
