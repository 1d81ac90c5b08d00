/*
 * Fills the About box from message texts, version data and machine settings, and runs the credits
 * box opened from its icon. CAuthorsDialog draws the credit lines once into a bitmap and hands it
 * to CAuthorsList, which replaces a placeholder of the dialog template. From then on a timer of
 * the list moves two counters, m_risen and m_offset, and each paint copies the strip of the bitmap
 * they select. The bitmap must be set before the list handles its first tick or paint, as both
 * treat a missing one as an internal error.
 */
#include "Dialogs/Program/CAboutDialog.h"

#include <algorithm>

#include "CommandIds.h"
#include "Shared/AppStartUp.h"
#include "ostra/CDC.h"
#include "ostra/CPopupWindow.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/CVerInfo.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/Language.h"

using namespace Ostra;
using namespace TObj;

namespace {

// What the installation recorded, in the machine's settings. Read each time the box opens.
struct CInstallationInfo {
    CUnicodeString PartNumber, UserName, Company;
};
CInstallationInfo readInstallationInfo()
{
    const CCacheSetup<CUnicodeString> partNumber(AppStartUp::InstallationInfoKey, u"PartNumber", CUnicodeString(u"0"), ST_Machine);
    const CCacheSetup<CUnicodeString> userName(
        AppStartUp::InstallationInfoKey, u"UserName", CUnicodeString(u"(unknown user)"), ST_Machine);
    const CCacheSetup<CUnicodeString> company(
        AppStartUp::InstallationInfoKey, u"Company", CUnicodeString(u"(unknown company)"), ST_Machine);
    return {partNumber.Get(), userName.Get(), company.Get()};
}

const char16_t* const SupportToolSection = u"SOFTWARE\\Orvane\\Kestrum\\10.0\\Common Options";
const char16_t* const SupportToolFolder = u"Support";
const char16_t* const SupportToolName = u"Vextool.exe";
const int IconSize = 48;

const char* const NoticeKeys[] = {"MSG_SH_ABOUT_ORVANE", "MSG_SH_ABOUT_ORVANE_PRODUCTS", "MSG_SH_ABOUT_ADOBE",
    "MSG_SH_ABOUT_ADOBE_PRODUCTS", "MSG_SH_ABOUT_ISIS", "MSG_SH_ABOUT_UNICODE", "MSG_SH_ABOUT_JASPER",
    "MSG_SH_ABOUT_IMAGE_POWER", "MSG_SH_ABOUT_TALLEN", "MSG_SH_ABOUT_RIGHTS", "MSG_SH_ABOUT_TRADEMARKS"};

// The credits: role headings at the margin, the people or teams under them indented by two
// blanks. The first list is English, the second for interface language 1 (German).
const char* const CreditsEnglish[] = {
    "Studio design",
    "  The Praxel Studio team",
    "Layout model and project files",
    "  The engine team",
    "Page analysis and matching",
    "  The recognition group",
    "Training and classification",
    "  The learning group",
    "User interface",
    "  The desktop team",
    "Testing",
    "  Everyone who tried it first",
    "Thanks to",
    "  The authors of the free libraries",
    "  the studio is built with",
    "",
};
// The strings are UTF-8, as creditLines decodes them. The literal with \xA4 is split in two
// because a hex escape takes in every hex digit that follows: unsplit, the c of "che" would become
// part of the escape.
const char* const CreditsGerman[] = {
    "Entwurf des Studios",
    "  Das Praxel-Studio-Team",
    "Layoutmodell und Projektdateien",
    "  Das Engine-Team",
    "Seitenanalyse und Abgleich",
    "  Die Erkennungsgruppe",
    "Training und Klassifikation",
    "  Die Lerngruppe",
    "Benutzeroberfl\xC3\xA4" "che",
    "  Das Desktop-Team",
    "Tests",
    "  Alle, die es zuerst ausprobiert haben",
    "Dank an",
    "  die Autoren der freien Bibliotheken,",
    "  auf denen das Studio aufbaut",
    "",
};

// N is the array's own length, so neither list needs a count. The empty string at the end stops
// the loop before N: either list yields 15 lines from its 16 entries.
template <size_t N>
CArray<CUnicodeString> creditLines(const char* const (&lines)[N])
{
    CArray<CUnicodeString> result;
    for (size_t i = 0; i < N && static_cast<int>(i) < CAuthorsDialog::MaxLines && lines[i][0] != 0; i++)
        result.Add(CUnicodeString::FromUtf8(lines[i]));
    return result;
}

} // namespace

// ---- About box ----

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
    ON_WM_LBUTTONDBLCLK()
    ON_BN_CLICKED(IDC_ABOUT_SUPPORT, &CAboutDialog::OnSupport)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWindow* parent) : CDialog("IDD_SH_ABOUT", parent) {}

CUnicodeString CAboutDialog::GetVersionLine()
{
    return CMessage("MSG_VERSION_INFO").SubstParam(CVerInfo::GetProductVersion().ToString(), readInstallationInfo().PartNumber);
}

CUnicodeString CAboutDialog::GetNotices()
{
    CUnicodeString notices;
    for (const char* key : NoticeKeys) {
        if (!notices.IsEmpty()) notices += u"\n\n";
        notices += CMessage(key).UnicodeStr();
    }
    return notices;
}

CUnicodeString CAboutDialog::GetSupportToolPath()
{
    // Read afresh each time: the tool may have been installed meanwhile.
    const CCacheSetup<CUnicodeString> supportTool(SupportToolSection, u"SysInfo", CUnicodeString(), ST_User);
    const CUnicodeString path = supportTool.Get();
    if (!path.IsEmpty()) return path;
    return FileSystem::MergePath(FileSystem::MergePath(FileSystem::GetEXEDir(), SupportToolFolder), SupportToolName);
}

bool CAboutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CStatic iconControl;
    // The control is wrapped just long enough to receive the icon: iconControl is a local object
    // and lets go of the window before it is destroyed. m_icon is a member because the control
    // goes on showing it while the dialog is open.
    if (m_icon.LoadIcon(IDR_MAINFRAME, IconSize, IconSize) && iconControl.SubclassDlgItem(IDC_ABOUT_ICON, this)) {
        iconControl.SetIcon(&m_icon);
        iconControl.UnsubclassWindow();
    }
    const CInstallationInfo installation = readInstallationInfo();
    SetDlgItemText(IDC_ABOUT_VERSION, GetVersionLine());
    SetDlgItemText(IDC_ABOUT_USER, installation.UserName);
    SetDlgItemText(IDC_ABOUT_COMPANY, installation.Company);
    SetDlgItemText(IDC_ABOUT_NOTICES, GetNotices());
    if (CWindow* ok = GetDlgItem(IDOK)) ok->SetFocus();
    // False tells the dialog manager to leave the focus alone; with true it would set the focus
    // itself and undo the choice of OK.
    return false;
}

void CAboutDialog::OnLButtonDblClk(UINT, CPoint point)
{
    CWindow* icon = GetDlgItem(IDC_ABOUT_ICON);
    if (icon == nullptr) return;
    // The point arrives in client coordinates and the icon's rectangle in screen coordinates, so
    // one is converted before they are compared.
    ClientToScreen(&point);
    if (icon->GetWindowRect().PtInRect(point)) ShowCredits();
}

void CAboutDialog::ShowCredits()
{
    CAuthorsDialog authors(this);
    authors.DoModal();
}

void CAboutDialog::OnSupport()
{
    const CUnicodeString path = GetSupportToolPath();
    // A tool that is not there says so instead of doing nothing.
    if (!FileSystem::AccessFile(path)) {
        ShowMessage(CMessage("MSG_SH_ABOUT_SUPPORT_TOOL_MISSING").SubstParam(path), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!StartProgram(path))
        ShowMessage(CMessage("MSG_SH_ABOUT_SUPPORT_TOOL_FAILED").SubstParam(path), MB_OK | MB_ICONEXCLAMATION);
}

// ---- Credits list ----

BEGIN_MESSAGE_MAP(CAuthorsList, CWindow)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

bool CAuthorsList::Create(CWindow* parent, const CRect& rect, UINT id)
{
    const char* windowClass = RegisterWindowClass(0, LoadStandardCursor(IDC_ARROW), COLOR_BTNFACE);
    return CreateEx(0, windowClass, {}, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// Two phases, told apart by m_risen. In a list 100 pixels high, ticks 1 to 100 raise m_risen to
// 100 with m_offset at 0; tick 101 overshoots, is set back to 100 and moves m_offset to 1 instead.
// m_offset stops at the bitmap's height minus one, so the scroll ends there and does not start
// over.
void CAuthorsList::Advance()
{
    if (m_bitmap == nullptr) TOBJ_INTERNAL_ERROR();
    const int height = GetClientRect().Height();
    m_risen++;
    if (m_risen > height) {
        m_risen = height;
        m_offset = std::min(m_offset + 1, m_bitmap->GetSize().cy - 1);
    }
}

void CAuthorsList::OnTimer(UINT_PTR id)
{
    if (id != CAuthorsDialog::ScrollTimer) return;
    // Invalidate only marks the window; the paint message comes after this handler returns and so
    // shows the state Advance has just set.
    Invalidate();
    Advance();
}

void CAuthorsList::OnPaint()
{
    CPaintDC dc(this);
    if (m_bitmap == nullptr || !m_bitmap->IsValid()) TOBJ_INTERNAL_ERROR();
    const CRect client = GetClientRect();
    // The strip's top edge climbs with m_risen: at a height of 100 and after 30 ticks, top is 70
    // and 30 rows are copied from bitmap row 0. Before the first tick top equals the height, rows
    // is 0 and nothing is drawn. Near the end the rows left below m_offset limit the strip, so the
    // copy does not read past the bitmap.
    const int top = client.Height() - m_risen >= 1 ? client.Height() - m_risen : 0;
    const int rows = std::min(client.Height() - top, std::max(0, m_bitmap->GetSize().cy - m_offset));
    if (rows <= 0) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* old = memory.SelectObject(m_bitmap);
    dc.BitBlt(0, top, client.Width(), rows, &memory, 0, m_offset, SRCCOPY);
    memory.SelectObject(old);
}

// ---- Credits box ----

BEGIN_MESSAGE_MAP(CAuthorsDialog, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAuthorsDialog::CAuthorsDialog(CWindow* parent) : CDialog("IDD_SH_AUTHORS", parent) {}

CArray<CUnicodeString> CAuthorsDialog::GetCreditLines(int languageCode)
{
    return languageCode == 1 ? creditLines(CreditsGerman) : creditLines(CreditsEnglish);
}

bool CAuthorsDialog::OnInitDialog()
{
    CStatic iconControl;
    if (m_icon.LoadIcon(IDR_MAINFRAME, IconSize, IconSize) && iconControl.SubclassDlgItem(IDC_AUTHORS_ICON, this)) {
        iconControl.SetIcon(&m_icon);
        iconControl.UnsubclassWindow();
    }
    if (!m_font.CreateDefaultGuiFont() || !m_boldFont.CreateWeightCopy(m_font, FW_BOLD)) TOBJ_INTERNAL_ERROR();
    // The template holds the place of the credits; the list is a window of its own there.
    CWindow* placeholder = GetDlgItem(IDC_AUTHORS_LIST);
    if (placeholder == nullptr) TOBJ_INTERNAL_ERROR();
    // The rectangle is taken before the placeholder is destroyed, and the placeholder goes before
    // the list is created, because the list takes over its control id.
    CRect rect = placeholder->GetWindowRect();
    ScreenToClient(&rect);
    placeholder->DestroyWindow();
    if (!m_list.Create(this, rect, IDC_AUTHORS_LIST)) TOBJ_INTERNAL_ERROR();
    // Needs the fonts and the list window, whose DC and client width determine the bitmap. The
    // timer starts last, when the list has its picture.
    drawCredits();
    m_list.SetBitmap(&m_bitmap);
    m_list.SetTimer(ScrollTimer, ScrollPeriod);
    return CDialog::OnInitDialog();
}

void CAuthorsDialog::drawCredits()
{
    CClientDC dc(&m_list);
    dc.SelectObject(&m_font);
    m_lineHeight = dc.GetTextHeight();
    const CRect client = m_list.GetClientRect();
    // Made from the window's DC, since a bitmap compatible with a fresh memory DC would be
    // monochrome. The height is 75 lines, 70 permitted ones and five spare: 1200 rows at a line
    // height of 16, however few the credits are.
    if (m_lineHeight <= 0 || !m_bitmap.CreateCompatibleBitmap(&dc, client.Width(), m_lineHeight * (MaxLines + 5)))
        TOBJ_INTERNAL_ERROR();
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) TOBJ_INTERNAL_ERROR();
    CBitmap* oldBitmap = memory.SelectObject(&m_bitmap);
    memory.FillSolidRect(CRect(CPoint(0, 0), m_bitmap.GetSize()), GetSysColor(COLOR_BTNFACE));
    const COLORREF oldColor = memory.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    const int oldMode = memory.SetBkMode(TRANSPARENT);
    const UINT oldAlign = memory.SetTextAlign(TA_BASELINE);
    CFont* oldFont = memory.SelectObject(&m_font);
    const CArray<CUnicodeString> lines = GetCreditLines(GetCurrentLanguageCode());
    for (int i = 0; i < lines.Size(); i++) {
        const bool heading = !lines[i].IsEmpty() && lines[i][0] != u' ';
        memory.SelectObject(heading ? &m_boldFont : &m_font);
        // With TA_BASELINE the y value is the baseline: at a line height of 16 the first line
        // stands on y = 16. At y = 0 its letters would lie above the bitmap.
        memory.TextOut(3, m_lineHeight * (i + 1), lines[i]);
    }
    memory.SelectObject(oldFont);
    memory.SetTextAlign(oldAlign);
    memory.SetBkMode(oldMode);
    memory.SetTextColor(oldColor);
    // A bitmap can be selected into one DC at a time, so it is released here for the one OnPaint
    // uses.
    memory.SelectObject(oldBitmap);
}

void CAuthorsDialog::OnDestroy()
{
    if (m_list.GetSafeHwnd() != nullptr) m_list.KillTimer(ScrollTimer);
    CDialog::OnDestroy();
}
