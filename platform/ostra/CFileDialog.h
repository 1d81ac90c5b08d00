#pragma once
// Open and save dialogs with filter lists kept in a context (the last filter and folder are
// remembered there for the next time), extra controls from an extension template, and the
// folder chooser.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ostra/CCmdTarget.h"
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

// File dialog flags (those the framework acts on).
enum : uint32_t {
    OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000, OFN_EXPLORER = 0x80000, OFN_ENABLESIZING = 0x800000,
};
// Folder chooser flags.
enum : uint32_t { BIF_RETURNONLYFSDIRS = 0x1, BIF_NEWDIALOGSTYLE = 0x40, BIF_NONEWFOLDERBUTTON = 0x200 };

namespace Ostra {

class CWindow;

// One filter: its id (the caller's; ids need not follow the positions), the text shown, the
// patterns ("*.tif; *.tiff") and the extension a saved name gets when it has none.
struct CFileDialogFormat {
    int id = 0;
    TObj::CUnicodeString text;
    TObj::CUnicodeString pattern;
    TObj::CUnicodeString defaultExtension;
};

class CFileDialogContext {
public:
    void AddFormat(const CFileDialogFormat& format) { m_formats.push_back(format); }
    void InsertFormat(int index, const CFileDialogFormat& format);
    int GetFormatCount() const { return static_cast<int>(m_formats.size()); }
    const CFileDialogFormat& GetFormat(int index) const { return m_formats.at(index); }
    // Position of the filter with an id, -1 when none has it.
    int FindFormat(int id) const;

    // The filter chosen last (0 at first) and the folder used last.
    int GetSelectedIndex() const { return m_selected; }
    void SetSelectedIndex(int index);
    const TObj::CUnicodeString& GetFolder() const { return m_folder; }
    void SetFolder(const TObj::CUnicodeString& folder) { m_folder = folder; }

    // The filter list as the toolkit reads it: "text|pattern;pattern|...".
    std::string GetWildcard() const;
    // `path` with the filter's default extension when its file name has no extension.
    TObj::CUnicodeString ApplyDefaultExtension(const TObj::CUnicodeString& path, int index) const;

private:
    std::vector<CFileDialogFormat> m_formats;
    int m_selected = 0;
    TObj::CUnicodeString m_folder;
};

class CFileDialog : public CCmdTarget {
public:
    CFileDialog(bool open, DWORD flags, CFileDialogContext* context, CWindow* parent = nullptr,
        const TObj::CUnicodeString& caption = TObj::CUnicodeString());
    ~CFileDialog() override;

    void SetFileName(const TObj::CUnicodeString& name) { m_fileName = name; }
    // Extra controls: push buttons (their clicks are commands of this object's message map)
    // and check boxes. An extension template ("IDD_SH_EXT_...") adds its buttons, check boxes,
    // static texts and edits the same way.
    void AddPushButton(UINT id, const TObj::CUnicodeString& text);
    void AddCheckButton(UINT id, const TObj::CUnicodeString& text, bool checked);
    bool SetExtensionTemplate(const char* templateKey);
    // The check box's state: as the user left it, after OK and after Cancel alike.
    bool GetCheckButtonState(UINT id) const;
    void SetCheckButtonState(UINT id, bool checked);
    TObj::CUnicodeString GetControlText(UINT id) const;

    // IDOK or IDCANCEL; the context then remembers the filter and folder.
    virtual int DoModal();

    TObj::CUnicodeString GetPathName() const;
    std::vector<TObj::CUnicodeString> GetPathNames() const { return m_paths; }
    // Position and id of the filter chosen.
    int GetSelectedIndex() const { return m_selectedIndex; }
    int GetSelectedFormatId() const;

    // Framework internals.
    struct CExtra {
        enum TKind { Button, Check, Static, Edit } kind;
        UINT id;
        TObj::CUnicodeString text;
        bool checked = false;
    };
    std::vector<CExtra>& Extras() { return m_extras; }

private:
    bool m_open;
    DWORD m_flags;
    CFileDialogContext* m_context;
    CWindow* m_parent;
    TObj::CUnicodeString m_caption;
    TObj::CUnicodeString m_fileName;
    std::vector<CExtra> m_extras;
    std::vector<TObj::CUnicodeString> m_paths;
    int m_selectedIndex = 0;
};

// The folder chooser.
class CBrowseForFolderDialog {
public:
    CBrowseForFolderDialog(CWindow* parent, const TObj::CUnicodeString& folder, const TObj::CUnicodeString& title,
        DWORD flags);
    // IDOK or IDCANCEL.
    int DoModal();
    const TObj::CUnicodeString& GetFolderPath() const { return m_folder; }

private:
    CWindow* m_parent;
    TObj::CUnicodeString m_folder;
    TObj::CUnicodeString m_title;
    DWORD m_flags;
};

} // namespace Ostra
