#pragma once
// A toolbar built from a toolbar resource: command buttons with pictures cut from image
// strips, separators, buttons with a drop-down arrow, and controls put in place of a button.
// A button click is sent as WM_COMMAND to the owner; the arrow of a drop-down button sends
// WM_NOTIFY with TBN_DROPDOWN to the notify target. The owner's update-UI pass enables and
// checks the buttons (UpdateButtons).
#include <vector>

#include "ostra/CWindow.h"

namespace Ostra {

class CCmdTarget;

// Toolbar styles, with their common-controls values.
enum : DWORD { TBSTYLE_TOOLTIPS = 0x100, TBSTYLE_FLAT = 0x800, CCS_NORESIZE = 0x4, CCS_NOPARENTALIGN = 0x8,
    CCS_NODIVIDER = 0x40 };
enum : DWORD { TBSTYLE_EX_DRAWDDARROWS = 0x1, TBSTYLE_EX_HIDECLIPPEDBUTTONS = 0x10 };
// Button styles.
enum : UINT { BTNS_BUTTON = 0x0, BTNS_SEP = 0x1, BTNS_CHECK = 0x2, BTNS_DROPDOWN = 0x8 };

// The TBN_DROPDOWN notification: the button and its rectangle in the toolbar's client coordinates.
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0;
    CRect rcButton;
};

class CToolBar : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CToolBar();
    ~CToolBar() override;

    bool CreateEx(CWindow* parent, DWORD exStyle, DWORD style, UINT id);
    // The buttons of a toolbar resource, with the pictures of the bitmap it names.
    bool LoadToolBar(UINT resourceId);
    // Pictures from three image strips: normal, hot and disabled (the toolkit shows no hot
    // pictures); a strip that is missing leaves the pictures as they were.
    bool LoadImages(UINT normalId, UINT hotId, UINT disabledId);
    void SetExtendedStyle(DWORD exStyle) { m_exStyle = exStyle; }
    DWORD GetExtendedStyle() const { return m_exStyle; }

    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    // The command id at `index`, 0 for a separator.
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    // Puts `control` (made a child of the toolbar) in place of the button `id`.
    bool SetButtonControl(UINT id, CWindow* control);
    void SetButtonToolTip(UINT id, const TObj::CUnicodeString& text);
    TObj::CUnicodeString GetButtonToolTip(UINT id) const;
    bool IsButtonEnabled(UINT id) const;
    bool IsButtonChecked(UINT id) const;
    // The button's rectangle in client coordinates, reckoned from the sizes of the items before it.
    CRect GetItemRect(int index) const;

    // The window that receives the commands and notifications; the parent by default.
    void SetOwner(CWindow* owner) { m_owner = owner; }
    CWindow* GetOwner() const;
    // Extra room around each button's picture; the toolbar's height follows.
    void SetPadding(CSize padding);
    CSize GetPadding() const { return m_padding; }
    CSize GetButtonSize() const;
    // The size that shows every button.
    CSize GetIdealSize() const;
    // Rebuilds the native buttons after changes and fits the window to its ideal size.
    void Refresh();
    // Between BeginUpdate and EndUpdate (nested as often as needed) the changes to the buttons,
    // pictures, styles, controls and padding reach the native bar in one rebuild at the end:
    // each rebuild deletes and inserts every tool and asks the toolkit for the bar's size.
    // A hidden bar takes its changes in one rebuild when it shows. Sizes read meanwhile are
    // those of the bar as last built.
    void BeginUpdate() { m_updateDepth++; }
    void EndUpdate();
    class CUpdateScope {
    public:
        explicit CUpdateScope(CToolBar& bar) : m_bar(bar) { m_bar.BeginUpdate(); }
        ~CUpdateScope() { m_bar.EndUpdate(); }
        CUpdateScope(const CUpdateScope&) = delete;
        CUpdateScope& operator=(const CUpdateScope&) = delete;

    private:
        CToolBar& m_bar;
    };
    // How often the native bar was rebuilt (tests, benchmarks).
    int GetRebuildCount() const { return m_rebuildCount; }
    // The size of the buttons' pictures, as the toolbar resource gives it.
    CSize GetBitmapSize() const;

    // The update-UI pass over the buttons, asking `target`.
    void UpdateButtons(CCmdTarget* target, bool disableIfNoHandler);
    // A click, as if the user pressed the button or its drop-down arrow (tests, keyboard).
    void PressButton(UINT id);
    void PressDropDown(UINT id);

    // Commands of controls on the bar go on to the owner, as the buttons' do.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    struct CButton {
        UINT id = 0; // 0: separator
        UINT style = BTNS_BUTTON;
        int image = -1;
        CWindow* control = nullptr;
        TObj::CUnicodeString toolTip;
        bool enabled = true;
        bool checked = false;
    };
    struct CImages;
    void rebuild();
    void setStrips(UINT normalId, UINT disabledId);
    void fitToIdealSize();
    std::vector<CButton> m_buttons;
    std::unique_ptr<CImages> m_images;
    CSize m_padding;
    DWORD m_exStyle = 0;
    int m_updateDepth = 0;
    bool m_rebuildPending = false;
    int m_rebuildCount = 0;
    CWindow* m_owner = nullptr;
};

} // namespace Ostra
