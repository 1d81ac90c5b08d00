#pragma once
// A page of a property sheet, built from a page template of the resource module ("IPP_SH_...").
// Its window is made the first time the page is shown. A changed page calls SetModified, which
// enables the sheet's Apply button; applying calls OnApply of the changed pages only.
#include "ostra/CDialog.h"

// Messages of property sheets.
enum : unsigned {
    PSM_QUERYSIBLINGS = WM_USER + 108, // sent to every page until one answers nonzero
    PSM_ISDIALOGMESSAGE = WM_USER + 117,
};
// The Apply button.
enum : unsigned { ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, IDHELP = 9 };

namespace Ostra {

class CPropertySheet;

class CPropertyPage : public CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CPropertyPage(const char* templateKey);
    ~CPropertyPage() override;

    // Marks the page changed (or unchanged); the sheet's Apply button follows the pages.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }
    // Whether a button of the sheet (IDOK, IDCANCEL, ID_APPLY_NOW) is enabled.
    bool IsButtonEnabled(UINT id) const;
    CPropertySheet* GetSheet() const { return m_sheet; }
    // The tab's title instead of the template's caption (set before the page joins a sheet);
    // empty: the caption.
    void SetTitle(const TObj::CUnicodeString& title) { m_title = title; }
    const TObj::CUnicodeString& GetTitle() const { return m_title; }
    // The client size the page's controls need now: at first what its template's controls
    // need. A page that hides or shows a part of itself tells its new need, and its sheet is
    // never made narrower than the shown page needs.
    CSize GetNeededSize() const;
    void SetNeededSize(const CSize& size);
    // Sends PSM_QUERYSIBLINGS to the other pages of the sheet; the first nonzero answer.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    // Called when the page is shown; false keeps the previous page.
    virtual bool OnSetActive();
    // Called before another page is shown or the sheet applies; the default saves the
    // controls into the members (UpdateData), false keeps the page.
    virtual bool OnKillActive();
    // Stores the page's changes; false keeps the sheet open on this page.
    virtual bool OnApply();
    // The sheet is closing without applying.
    void OnCancel() override;
    // OK and Cancel belong to the sheet: the page itself does not end.
    void OnOK() override;

    // Framework internals.
    void AttachToSheet(CPropertySheet* sheet) { m_sheet = sheet; }
    bool CreatePageWindow(CWindow* container);

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    CPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
    TObj::CUnicodeString m_title;
};

} // namespace Ostra
