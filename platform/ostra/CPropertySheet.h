#pragma once
// A tabbed sheet of property pages with OK, Cancel and Apply, modal or modeless. Pages are added
// before or after the window exists; their windows are made when first shown. Closing the sheet
// any other way than OK is a cancel.
#include <memory>
#include <vector>

#include "ostra/CModalFrame.h"

// Sheet header flags.
enum : uint32_t { PSH_DEFAULT = 0x0, PSH_NOAPPLYNOW = 0x80, PSH_HASHELP = 0x200, PSH_MODELESS = 0x400 };

namespace Ostra {

class CImageList;
class CPropertyPage;

struct PROPSHEETHEADER {
    DWORD dwFlags = PSH_DEFAULT;
    UINT nStartPage = 0;
};

class CPropertySheet : public CModalFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CPropertySheet(const TObj::CUnicodeString& caption = TObj::CUnicodeString(), CWindow* parent = nullptr,
        UINT selectPage = 0);
    ~CPropertySheet() override;

    // Pages are not owned.
    void AddPage(CPropertyPage* page);
    void InsertPage(int index, CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

    void SetTitle(const TObj::CUnicodeString& title);
    void SetCaption(const TObj::CUnicodeString& caption) { SetTitle(caption); }
    // Images of the tabs (not owned) and the image of one tab (-1 none).
    void SetImageList(CImageList* images);
    void SetPageImage(int index, int image);
    int GetPageImage(int index) const;
    // The tab control (valid while the window exists).
    CWindow* GetTabControl() const;

    int DoModal();
    bool Create(CWindow* parent = nullptr, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU, DWORD exStyle = 0);
    void EndDialog(int result) override;
    // Acts as if the button was clicked: IDOK, IDCANCEL or ID_APPLY_NOW.
    void PressButton(UINT id);
    // Changes that reached the object can no longer be cancelled: the Cancel button becomes
    // Close (it still ends the sheet as Cancel does).
    void CancelToClose();
    bool IsButtonEnabled(UINT id) const;
    // Sends PSM_QUERYSIBLINGS to every page with a window; the first nonzero answer.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam, const CPropertyPage* except = nullptr);

    // Applies the changed pages (the active page is validated first); false when a page
    // refused. Overridden to do more around it.
    virtual bool OnApply();
    // Called once the window and its tab control exist, before the sheet is shown.
    virtual void OnInitialized() {}

    // Framework internals: a page's changed state moved.
    void UpdateApplyButton();
    // Framework internals: a page's need of room changed; the sheet holds the shown page whole.
    void UpdatePageNeeds();
    void CloseDialog(int result) override;

    void OnOK();
    void OnCancel();
    void OnApplyNow();
    void OnClose();
    LRESULT OnIsDialogMessage(WPARAM wParam, LPARAM lParam);
    // F1 where no page has the focus (the tabs, the buttons) opens the guide at the active
    // page's topic.
    bool PreTranslateMessage(MSG* msg) override;

    PROPSHEETHEADER m_psh;

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    bool build();
    bool activate(int index);
    void cancelPages();
    void addTab(int index, CPropertyPage* page);

    TObj::CUnicodeString m_title;
    CWindow* m_parent = nullptr;
    std::vector<CPropertyPage*> m_pages;
    std::vector<int> m_images;
    CImageList* m_imageList = nullptr;
    int m_active = -1;
};

} // namespace Ostra
