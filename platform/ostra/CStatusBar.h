#pragma once
// The status bar of a frame: panes by command id, each as wide as its template text, filled by
// the frame's update-UI pass. Pane 0 is the message line.
#include <vector>

#include "ostra/CWindow.h"

namespace Ostra {

class CFrameWindow;

// Pane flags.
enum : UINT {
    SBPS_NOBORDERS = 0x00100,
    SBPS_STRETCH = 0x10000, // takes the width the other panes leave
    SBPS_POPOUT = 0x40000,
};

class CStatusBar : public CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Creates the bar at the bottom of the frame and makes it the frame's status bar.
    bool Create(CFrameWindow* frame, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);

    // Appends a pane whose width is that of `templateText` in the bar's font.
    void AddPane(UINT id, const TObj::CUnicodeString& templateText, UINT flags);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void SetPaneText(int index, const TObj::CUnicodeString& text);
    TObj::CUnicodeString GetPaneText(int index) const;

    // The message line: a temporary message while one is set, else the default message.
    void SetDefaultMessage(const TObj::CUnicodeString& text);
    void SetMessageText(const TObj::CUnicodeString& text);
    const TObj::CUnicodeString& GetMessageText() const { return m_message; }

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    struct CPane {
        UINT id;
        int width;
        UINT flags;
        TObj::CUnicodeString text;
    };
    void applyPanes();
    void showMessageLine();
    std::vector<CPane> m_panes;
    TObj::CUnicodeString m_default;
    TObj::CUnicodeString m_message;
};

} // namespace Ostra
