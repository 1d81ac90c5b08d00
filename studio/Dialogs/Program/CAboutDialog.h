#pragma once
// The About box: the program's version with the installation's part number, the user and
// company recorded at installation, the notices of the program and of the components it is
// built with, and a button that starts the support-information tool. A double click on its icon
// opens the credits box, in which the credits rise slowly from the bottom edge.
#include "ostra/CBitmap.h"
#include "ostra/CDialog.h"
#include "ostra/CFont.h"
#include "ostra/CIcon.h"
#include "ostra/Controls.h"
#include "teppaobj/CArray.h"

class CAboutDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CAboutDialog(Ostra::CWindow* parent);

    bool OnInitDialog() override;
    // The notices, joined by an empty line.
    static TObj::CUnicodeString GetNotices();
    // The version line: the program's version and the installation's part number.
    static TObj::CUnicodeString GetVersionLine();
    // The support tool: the "SysInfo" setting, else "Support/Vextool.exe" beside the program.
    static TObj::CUnicodeString GetSupportToolPath();

    // Opens the credits box over this one (a double click on the icon).
    virtual void ShowCredits();

    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    void OnSupport();

private:
    Ostra::CIcon m_icon;
};

// The credits control: shows the credits picture from its bottom edge upwards, one pixel a tick.
class CAuthorsList : public Ostra::CWindow {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);
    // The picture of all credit lines; not owned.
    void SetBitmap(Ostra::CBitmap* bitmap) { m_bitmap = bitmap; }
    // One tick: the text rises by one row until it reaches the top, then scrolls until the
    // picture's last row.
    void Advance();
    int GetOffset() const { return m_offset; }
    int GetRisen() const { return m_risen; }

    void OnPaint();
    void OnTimer(Ostra::UINT_PTR id);

private:
    int m_offset = 0;
    int m_risen = 0;
    Ostra::CBitmap* m_bitmap = nullptr;
};

class CAuthorsDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // The credits scroll on this timer of the list, every 80 ms.
    enum { ScrollTimer = 1323, ScrollPeriod = 80, MaxLines = 70 };

    explicit CAuthorsDialog(Ostra::CWindow* parent);

    bool OnInitDialog() override;
    void OnDestroy();

    // The credit lines for an interface language: the second list for language 1, the first
    // otherwise; up to the first empty line, at most 70. Headings begin at the margin, names
    // with two blanks.
    static TObj::CArray<TObj::CUnicodeString> GetCreditLines(int languageCode);
    CAuthorsList& GetList() { return m_list; }
    const Ostra::CBitmap& GetBitmap() const { return m_bitmap; }
    int GetLineHeight() const { return m_lineHeight; }

private:
    Ostra::CFont m_font;
    Ostra::CFont m_boldFont;
    CAuthorsList m_list;
    Ostra::CBitmap m_bitmap;
    Ostra::CIcon m_icon;
    int m_lineHeight = 0;

    void drawCredits();
};
