#pragma once
// Vocabulary of the report list and its header: styles, item states, notification codes and
// records, with the Windows values.
#include "ostra/DrawingDefs.h"
#include "teppaobj/CUnicodeString.h"

// List styles.
enum : uint32_t {
    LVS_ICON = 0x0000, LVS_REPORT = 0x0001, LVS_SMALLICON = 0x0002, LVS_LIST = 0x0003, LVS_TYPEMASK = 0x0003,
    LVS_SINGLESEL = 0x0004, LVS_SHOWSELALWAYS = 0x0008, LVS_SORTASCENDING = 0x0010, LVS_SORTDESCENDING = 0x0020,
    LVS_SHAREIMAGELISTS = 0x0040, LVS_NOLABELWRAP = 0x0080, LVS_EDITLABELS = 0x0200, LVS_OWNERDRAWFIXED = 0x0400,
    LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000,
};
// Extended list styles.
enum : uint32_t {
    LVS_EX_GRIDLINES = 0x1, LVS_EX_SUBITEMIMAGES = 0x2, LVS_EX_CHECKBOXES = 0x4, LVS_EX_HEADERDRAGDROP = 0x10,
    LVS_EX_FULLROWSELECT = 0x20, LVS_EX_INFOTIP = 0x400, LVS_EX_LABELTIP = 0x4000,
};
// Item states; the state image (check boxes: 1 unchecked, 2 checked) sits in bits 12-15.
enum : unsigned {
    LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4, LVIS_DROPHILITED = 0x8, LVIS_STATEIMAGEMASK = 0xF000,
};
constexpr unsigned INDEXTOSTATEIMAGEMASK(unsigned i) { return i << 12; }
// GetNextItem flags.
enum : unsigned { LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2, LVNI_ABOVE = 0x100, LVNI_BELOW = 0x200 };
// Hit test results.
enum : unsigned {
    LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4, LVHT_ONITEMSTATEICON = 0x8,
    LVHT_ONITEM = 0xE, LVHT_ABOVE = 0x8, LVHT_BELOW = 0x10, LVHT_TORIGHT = 0x20, LVHT_TOLEFT = 0x40,
};
// SetColumnWidth: as wide as the widest text of the column, or of the texts and the caption
// (the last column then also fills the rest of the list's width).
enum : int { LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2 };
// Column formats.
enum : int { LVCFMT_LEFT = 0x0, LVCFMT_RIGHT = 0x1, LVCFMT_CENTER = 0x2, LVCFMT_JUSTIFYMASK = 0x3, LVCFMT_IMAGE = 0x800 };
// Item rectangle parts.
enum : int { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3 };
// Image list kinds.
enum : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2, LVSIL_HEADER = 3 };
// Header sort indicator formats.
enum : int { HDF_SORTDOWN = 0x200, HDF_SORTUP = 0x400 };

// Notification codes (negative numbers as unsigned).
enum : unsigned {
    NM_RDBLCLK = 0u - 6u,
    NM_SETFOCUS = 0u - 7u, NM_KILLFOCUS = 0u - 8u, NM_CUSTOMDRAW = 0u - 12u,
    LVN_ITEMCHANGING = 0u - 100u, LVN_ITEMCHANGED = 0u - 101u, LVN_INSERTITEM = 0u - 102u,
    LVN_DELETEITEM = 0u - 103u, LVN_DELETEALLITEMS = 0u - 104u, LVN_COLUMNCLICK = 0u - 108u,
    LVN_BEGINDRAG = 0u - 109u, LVN_BEGINRDRAG = 0u - 111u, LVN_ITEMACTIVATE = 0u - 114u,
    LVN_KEYDOWN = 0u - 155u, LVN_GETINFOTIP = 0u - 158u, LVN_GETINFOTIPW = 0u - 158u,
    LVN_BEGINLABELEDIT = 0u - 175u, LVN_BEGINLABELEDITW = 0u - 175u, LVN_ENDLABELEDIT = 0u - 176u,
    LVN_ENDLABELEDITW = 0u - 176u, LVN_GETDISPINFO = 0u - 177u, LVN_GETDISPINFOW = 0u - 177u,
    HDN_ITEMCHANGED = 0u - 321u, HDN_ITEMCHANGEDW = 0u - 321u, HDN_ITEMCLICK = 0u - 322u, HDN_ITEMCLICKW = 0u - 322u,
    HDN_DIVIDERDBLCLICK = 0u - 325u, HDN_DIVIDERDBLCLICKW = 0u - 325u, HDN_BEGINDRAG = 0u - 310u,
    HDN_ENDDRAG = 0u - 311u,
};

namespace Ostra {

// A text asked from the parent through LVN_GETDISPINFO.
inline const char16_t* const LPSTR_TEXTCALLBACK = reinterpret_cast<const char16_t*>(-1);

enum : unsigned { LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8 };

struct LVITEM {
    unsigned mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    unsigned state = 0;
    unsigned stateMask = 0;
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

enum : unsigned { LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8, LVCF_IMAGE = 0x10, LVCF_ORDER = 0x20 };

// A column description; `mask` tells which members count.
struct LVCOLUMN {
    unsigned mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    TObj::CUnicodeString text;
    int iSubItem = 0;
    int iImage = -1;
    int iOrder = 0;
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    unsigned uNewState = 0;
    unsigned uOldState = 0;
    unsigned uChanged = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};

struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    CPoint ptAction;
    LPARAM lParam = 0;
};

// LVN_GETDISPINFO, LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT (pszText null: editing was cancelled).
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

// LVN_GETINFOTIP: the tip of the row under the pointer. A row whose text is cut comes with that
// text in the buffer; a row shown whole comes with an empty buffer and LVGIT_UNFOLDED. The
// parent may write any text (cut to cchTextMax, terminated); an empty text shows no tip.
enum : unsigned { LVGIT_UNFOLDED = 0x1 };
constexpr int INFOTIPSIZE = 1024;
struct NMLVGETINFOTIP {
    NMHDR hdr;
    unsigned dwFlags = 0;
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iItem = -1;
    int iSubItem = 0;
    LPARAM lParam = 0;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
};

struct HDITEM {
    unsigned mask = 0;
    int cxy = 0;
    int fmt = 0;
    int iImage = -1;
    int iOrder = 0;
};
enum : unsigned { HDI_WIDTH = 0x1, HDI_FORMAT = 0x4, HDI_IMAGE = 0x20, HDI_ORDER = 0x80 };

struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};

// Owner drawing of a row.
class CDC;
enum : unsigned { ODT_LISTVIEW = 102, ODA_DRAWENTIRE = 1, ODS_SELECTED = 0x1, ODS_FOCUS = 0x10 };
struct DRAWITEMSTRUCT {
    unsigned CtlType = ODT_LISTVIEW;
    unsigned CtlID = 0;
    unsigned itemID = 0;
    unsigned itemAction = ODA_DRAWENTIRE;
    unsigned itemState = 0;
    HWND hwndItem = nullptr;
    CDC* pDC = nullptr;
    CRect rcItem;
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The sort callback of SortItems: item data of two rows and the caller's parameter.
using PFNLVCOMPARE = int (*)(LPARAM data1, LPARAM data2, LPARAM sortParam);

} // namespace Ostra
