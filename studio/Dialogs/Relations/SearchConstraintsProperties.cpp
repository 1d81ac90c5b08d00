/*
 * Edits an element's absolute search areas and its excluded elements on copies taken in the
 * constructor; the element is written in OnApply. Entries of m_areas and rows of m_areaList run in
 * parallel by index and must be changed together. m_editedArea is the selected row, or -1 when the
 * controls describe a new area. Selecting a row loads its area into the controls, and valid edits
 * there go straight back into m_areas and the row. While code changes the list or the controls
 * itself, m_updating silences the notifications this causes.
 */
#include "Dialogs/Relations/SearchConstraintsProperties.h"

#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/RepeatableElementSupport.h"
#include "Project/SearchAreaTexts.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDataExchange.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

CUnicodeString text(const char* key) { return CMessage(key).UnicodeStr(); }
// Stands for a region without rectangles. The editor, the rows and the reading of the text have to
// use this same wording, or the text shown for a new area would not be recognised when read back.
CUnicodeString wholePage() { return text("MSG_SH_WHOLE_PAGE_REGION"); }

enum { PagesColumn = 0, RegionColumn = 1 };

} // namespace

// The page set, the pages and the region share OnAreaEdited, so a change in one of them reads the
// whole area again.
BEGIN_MESSAGE_MAP(CSearchConstraintsPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_USE_ABSOLUTE_AREAS, &CSearchConstraintsPP::OnControlChanged)
    ON_CBN_SELCHANGE(IDC_AREA_PAGE_SET, &CSearchConstraintsPP::OnAreaEdited)
    ON_EN_CHANGE(IDC_AREA_PAGES, &CSearchConstraintsPP::OnAreaEdited)
    ON_EN_CHANGE(IDC_AREA_REGION, &CSearchConstraintsPP::OnAreaEdited)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_AREAS_LIST, &CSearchConstraintsPP::OnAreaChanging)
    ON_NOTIFY(LVN_KEYDOWN, IDC_AREAS_LIST, &CSearchConstraintsPP::OnAreasKeyDown)
    ON_BN_CLICKED(IDC_AREA_ADD, &CSearchConstraintsPP::OnAddArea)
    ON_BN_CLICKED(IDC_AREA_DELETE, &CSearchConstraintsPP::OnDeleteArea)
    ON_BN_CLICKED(IDC_EXCLUDE_ADD, &CSearchConstraintsPP::OnAddExclude)
    ON_BN_CLICKED(IDC_EXCLUDE_DELETE, &CSearchConstraintsPP::OnDeleteExcludes)
END_MESSAGE_MAP()

CSearchConstraintsPP::CSearchConstraintsPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_SEARCH_CONSTRAINTS"),
      m_element(EngineObjectAs<IElement>(GetTemplateObject())),
      m_excludes(m_element)
{
    // The engine's collections may be null, which counts as empty.
    IAbsoluteSearchAreas* areas = m_element->GetAbsoluteSearchAreas();
    for (int i = 0; areas && i < areas->GetCount(); i++) m_areas.Add(*areas->GetAt(i));
    m_useAbsoluteArea = m_element->GetUseAbsoluteSearchArea();
    IElementReferences* excludes = m_element->GetExcludedElements();
    for (int i = 0; excludes && i < excludes->GetCount(); i++) m_excludes.AddExclude(*excludes->GetAt(i));
}

bool CSearchConstraintsPP::OnInitDialog()
{
    // The controls are attached and the columns made before the base class's OnInitDialog, because
    // DoDataExchange fills m_areaList and needs it ready.
    m_excludes.Attach(IDC_EXCLUDES_LIST, this);
    m_excludes.Fill();
    if (!m_pageSet.SubclassDlgItem(IDC_AREA_PAGE_SET, this)) TOBJ_INTERNAL_ERROR();
    // The item data carries the page set for selectedPageSet, but showArea uses the value itself
    // as the index. The entries must therefore stand in the order of their values, without sorting
    // or gaps.
    for (int set = PS_All; set <= PS_Range; set++) m_pageSet.SetItemData(m_pageSet.AddString(GetPageSetText(set)), static_cast<DWORD_PTR>(set));
    m_pageSet.SetCurSel(0);
    if (!m_areaList.SubclassDlgItem(IDC_AREAS_LIST, this)) TOBJ_INTERNAL_ERROR();
    // The edited area is the one selected row, and rows stand in the order of the areas.
    const DWORD style = m_areaList.GetListStyle();
    if (!(style & LVS_SINGLESEL) || (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))) TOBJ_INTERNAL_ERROR();
    m_areaList.SetExtendedStyle(m_areaList.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const int width = m_areaList.GetClientRect().Width();
    // A quarter of the width goes to the pages and the rest to the region: 100 and 300 of 400.
    const struct {
        const char* Caption;
        int Width;
    } columns[] = {{"MSG_SH_PAGES_COLUMN_HEADER", width / 4}, {"MSG_SH_REGION_COLUMN_HEADER", width * 3 / 4}};
    for (int i = 0; i < 2; i++) {
        LVCOLUMN column;
        column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = columns[i].Width;
        column.text = text(columns[i].Caption);
        column.iSubItem = i;
        m_areaList.InsertColumn(i, column);
    }
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_AREA_PAGES, "MSG_SH_TOOLTIP_PAGES_RANGE");
    AddToolTip(IDC_AREA_REGION, "MSG_SH_TOOLTIP_SEARCH_REGION");
    return result;
}

// Without a selection the answer is PS_All.
int CSearchConstraintsPP::selectedPageSet() const
{
    const int index = m_pageSet.GetCurSel();
    return index < 0 ? PS_All : static_cast<int>(m_pageSet.GetItemData(index));
}

// Puts the controls into the state for a new area. m_updating is a plain flag and not a counter,
// so this call ends a caller's own guard; callers finish their guarded work before calling it.
void CSearchConstraintsPP::resetEditor()
{
    m_updating = true;
    m_pageSet.SetCurSel(0);
    SetDlgItemText(IDC_AREA_PAGES, CUnicodeString());
    SetDlgItemText(IDC_AREA_REGION, wholePage());
    m_updating = false;
}

// The guard matters because m_editedArea already names the new row here. Without it, setting the
// pages text would run OnAreaEdited and store the new pages together with the previous area's
// region.
void CSearchConstraintsPP::showArea(const CAbsoluteSearchArea& area)
{
    m_updating = true;
    m_pageSet.SetCurSel(area.PageSet);
    SetDlgItemText(IDC_AREA_PAGES, FormatPageNumbers(area.Pages));
    SetDlgItemText(IDC_AREA_REGION, area.Rects.IsEmpty() ? CUnicodeString() : GetShellSettings().FormatUserUnitsRectList(area.Rects, true));
    m_updating = false;
}

// The row number indexes the list and m_areas alike, so the area and its row must both exist
// already.
void CSearchConstraintsPP::fillAreaRow(int row)
{
    m_areaList.SetItemText(row, PagesColumn, FormatAreaPages(m_areas[row]));
    m_areaList.SetItemText(row, RegionColumn, FormatAreaRegion(m_areas[row], wholePage()));
    // The region column, the last, follows its longest rectangle list and fills the rest.
    m_areaList.SetColumnWidth(RegionColumn, LVSCW_AUTOSIZE_USEHEADER);
}

void CSearchConstraintsPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_Check(dx, IDC_USE_ABSOLUTE_AREAS, m_useAbsoluteArea);
    if (dx->IsFilling()) {
        // A reload starts without an edited area: the rows it pointed at are made anew.
        m_updating = true;
        m_editedArea = -1;
        m_areaList.DeleteAllItems();
        for (int i = 0; i < m_areas.Size(); i++) {
            m_areaList.InsertItem(i, CUnicodeString());
            fillAreaRow(i);
        }
        // Cleared before resetEditor, which sets and clears the flag itself.
        m_updating = false;
        resetEditor();
        return;
    }
    // A plain read ends here, with the check box stored; the checks below belong to validation and
    // may ask the user.
    if (dx->GetStatus() != CDataExchange::Validate) return;
    if (IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS) && m_areas.IsEmpty()) dx->Fail(text("MSG_SH_EMPTY_SEARCH_AREA"), IDC_AREA_ADD);
    // Excludes whose element left the layout are offered for removal, each element once.
    for (int index = 0; index < m_excludes.GetExcludes().Size();) {
        const CElementReference& reference = m_excludes.GetExcludes()[index];
        // Excludes without an element are passed over, as are those whose element is not
        // read-only; a read-only element is what marks one that left the layout.
        if (!reference.Element || !reference.Element->IsReadOnly()) {
            index++;
            continue;
        }
        CUnicodeString name;
        reference.Element->GetFullName(name);
        if (MessageBox(this, CMessage("MSG_SH_DELETE_EXCLUDES_WITH_DELETED_ELEMENT").SubstParam(name), {}, MB_OKCANCEL | MB_ICONSTOP) != IDOK) {
            // On Cancel the exclude in question is selected so the user can see it. The failure
            // carries no text because the question has been shown already.
            m_excludes.SelectExclude(index);
            m_excludes.SetFocus();
            dx->Fail(CUnicodeString(), 0);
        }
        // The element is taken out before the loop, since deleting the exclude ends the reference.
        // Going backwards keeps the unvisited positions fixed. With A, X, B, X and X gone, index 1
        // removes entries 3 and 1 and leaves A, B; the index stays at 1, which is now B and is
        // checked next.
        const ITemplateObject* gone = reference.Element;
        for (int later = m_excludes.GetExcludes().Size() - 1; later >= index; later--)
            if (m_excludes.GetExcludes()[later].Element.Ptr() == gone) m_excludes.DeleteExclude(later);
    }
}

// Reads the three controls into the area and tells whether they were valid. With showMessages the
// user is told what is wrong and the focus goes to the field at fault; OnAreaEdited passes false,
// so half-typed text raises no message.
bool CSearchConstraintsPP::ReadAreaFromControls(CAbsoluteSearchArea& area, bool showMessages)
{
    TObj::CRect bad;
    const TAreaTextError error =
        ReadAreaFromTexts(selectedPageSet(), GetDlgItemText(IDC_AREA_PAGES), GetDlgItemText(IDC_AREA_REGION), wholePage(), area, bad);
    if (error == ATE_None) return true;
    if (showMessages) {
        // An error that is not about the pages concerns the region, be it unreadable text or a bad
        // rectangle, which the message then quotes.
        const UINT control = error == ATE_Pages ? IDC_AREA_PAGES : IDC_AREA_REGION;
        const CUnicodeString message = error == ATE_Pages    ? text("MSG_SH_INVALID_PAGES_RANGE")
                                       : error == ATE_Region ? text("MSG_SH_INVALID_SEARCH_REGION")
                                                             : CMessage("MSG_SH_INVALID_RECT").SubstParam(GetShellSettings().FormatUserUnitsRect(bad, true));
        MessageBox(this, message, {}, MB_OK | MB_ICONEXCLAMATION);
        if (CWindow* edit = GetDlgItem(control)) edit->SetFocus();
    }
    return false;
}

// Moving the selection from row 1 to row 3 comes as two changes: row 1 is deselected, which resets
// the editor and sets m_editedArea to -1, and then row 3 is selected and loaded. Both internal
// errors guard that order, which rests on the list being single-selection.
void CSearchConstraintsPP::OnAreaChanging(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0 || m_updating) return;
    const bool now = (change->uNewState & LVIS_SELECTED) != 0, before = (change->uOldState & LVIS_SELECTED) != 0;
    if (before && !now) {
        if (change->iItem != m_editedArea) TOBJ_INTERNAL_ERROR();
        m_editedArea = -1;
        resetEditor();
    } else if (now && !before) {
        if (m_editedArea != -1) TOBJ_INTERNAL_ERROR();
        m_editedArea = change->iItem;
        showArea(m_areas[m_editedArea]);
    }
}

void CSearchConstraintsPP::OnAreaEdited()
{
    // An edit control can report a change before the list is attached, so the list's window is
    // tested as well.
    if (m_updating || !m_areaList.GetSafeHwnd()) return;
    CAbsoluteSearchArea area;
    // An invalid text leaves the edited area as it was; a valid one replaces it at once.
    if (!ReadAreaFromControls(area, false) || m_areaList.GetSelectedCount() != 1 || m_editedArea < 0) return;
    m_areas[m_editedArea] = area;
    fillAreaRow(m_editedArea);
    OnControlChanged();
}

// Adds what the controls show as a new area, also when a row is selected. It goes to the end, so
// m_editedArea and the selection stay right.
void CSearchConstraintsPP::OnAddArea()
{
    CAbsoluteSearchArea area;
    if (!ReadAreaFromControls(area, true)) return;
    m_areas.Add(area);
    m_updating = true;
    m_areaList.InsertItem(m_areas.Size() - 1, CUnicodeString());
    fillAreaRow(m_areas.Size() - 1);
    m_updating = false;
    OnControlChanged();
}

void CSearchConstraintsPP::OnDeleteArea()
{
    if (m_editedArea < 0) TOBJ_INTERNAL_ERROR();
    const int removed = m_editedArea;
    // Deleting the selected row can send a selection change, which the flag hides; m_editedArea is
    // reset by hand instead.
    m_updating = true;
    m_areas.DeleteAt(removed);
    m_areaList.DeleteItem(removed);
    m_editedArea = -1;
    m_updating = false;
    resetEditor();
    if (m_areaList.GetItemCount() > 0) {
        // The following area takes over the selection, or the last one if the end was removed:
        // deleting row 2 of three selects row 1. The guard is off by now so that OnAreaChanging
        // loads this area, and it expects m_editedArea to be -1.
        const int row = std::min(removed, m_areaList.GetItemCount() - 1);
        m_areaList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_areaList.SetFocus();
    }
    OnControlChanged();
}

void CSearchConstraintsPP::OnAreasKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The key does not pass through the button's enabled state, so the edited area and the
    // read-only state are tested here.
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE && m_editedArea >= 0 && !IsReadOnly()) OnDeleteArea();
}

void CSearchConstraintsPP::OnAddExclude()
{
    CElementChoiceDialog dialog(GetTemplateObject(), -1);
    dialog.Create(this);
    dialog.SetCaption(text("MSG_SH_ADD_EXCLUDE_ELEMENT_CAPTION"));
    const CArray<CElementReference>& excludes = m_excludes.GetExcludes();
    // The dialog starts from the last exclude, unless that has no element or a read-only one.
    if (!excludes.IsEmpty() && excludes.Last().Element && !excludes.Last().Element->IsReadOnly()) dialog.SetReference(excludes.Last());
    if (dialog.DoModal() != IDOK) return;
    m_excludes.AddExclude(dialog.GetResult());
    OnControlChanged();
}

void CSearchConstraintsPP::OnDeleteExcludes()
{
    // DoUpdateUI keeps the button disabled while nothing is selected.
    if (m_excludes.GetSelectedCount() == 0) TOBJ_INTERNAL_ERROR();
    m_excludes.DeleteSelected();
    OnControlChanged();
}

void CSearchConstraintsPP::DoUpdateUI()
{
    const bool on = IsDlgButtonChecked(IDC_USE_ABSOLUTE_AREAS) != 0;
    for (UINT id : {IDC_AREA_GROUP, IDC_AREA_PAGE_SET_LABEL, IDC_AREA_PAGE_SET, IDC_AREA_REGION_LABEL, IDC_AREA_REGION, IDC_AREAS_LABEL,
             IDC_AREAS_LIST, IDC_AREA_ADD})
        if (CWindow* w = GetDlgItem(id)) w->EnableWindow(on);
    m_areaList.SetTextColor(GetSysColor(on ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    // Page numbers can be typed only for the range page set, and only while absolute areas are in
    // use.
    const bool range = on && selectedPageSet() == PS_Range;
    for (UINT id : {IDC_AREA_PAGES_LABEL, IDC_AREA_PAGES})
        if (CWindow* w = GetDlgItem(id)) w->EnableWindow(range);
    if (CWindow* w = GetDlgItem(IDC_AREA_DELETE)) w->EnableWindow(on && m_editedArea >= 0);
    // The caption tells whether the controls edit the selected area or describe a new one. It is
    // written only when it differs, which spares needless redrawing.
    const CUnicodeString caption = text(m_editedArea >= 0 ? "MSG_SH_ABS_AREA" : "MSG_SH_NEW_ABS_AREA");
    if (GetDlgItemText(IDC_AREA_GROUP) != caption) SetDlgItemText(IDC_AREA_GROUP, caption);
    if (CWindow* w = GetDlgItem(IDC_EXCLUDE_DELETE)) w->EnableWindow(m_excludes.GetSelectedCount() > 0);
}

namespace {
// A null collection equals an empty list: the sizes then match at 0 and the loop does not touch
// the pointer. The order counts, so the same areas in another order are a difference.
bool sameAreas(const CArray<CAbsoluteSearchArea>& edited, IAbsoluteSearchAreas* held)
{
    if (edited.Size() != (held ? held->GetCount() : 0)) return false;
    for (int i = 0; i < edited.Size(); i++) {
        const CAbsoluteSearchArea& a = edited[i];
        const CAbsoluteSearchArea& b = *held->GetAt(i);
        if (a.PageSet != b.PageSet || !(a.Pages == b.Pages) || !(a.Rects == b.Rects)) return false;
    }
    return true;
}

bool sameExcludes(const CArray<CElementReference>& edited, IElementReferences* held)
{
    if (edited.Size() != (held ? held->GetCount() : 0)) return false;
    for (int i = 0; i < edited.Size(); i++)
        if (!(edited[i] == *held->GetAt(i))) return false;
    return true;
}
} // namespace

bool CSearchConstraintsPP::OnApply()
{
    // The base class goes first and can refuse, in which case nothing below is written.
    if (!CTemplateObjectPP::OnApply()) return false;
    // Only what differs is written: the element marks its layout changed at every write.
    if (m_element->GetUseAbsoluteSearchArea() != m_useAbsoluteArea) m_element->SetUseAbsoluteSearchArea(m_useAbsoluteArea);
    if (!sameAreas(m_areas, m_element->GetAbsoluteSearchAreas())) m_element->SetAbsoluteSearchAreas(m_areas);
    IElementReferences* excludes = m_element->GetExcludedElements();
    if (sameExcludes(m_excludes.GetExcludes(), excludes)) return true;
    // The collection is emptied and refilled in the order of the list, so a single changed exclude
    // rewrites them all.
    excludes->RemoveAll();
    for (int i = 0; i < m_excludes.GetExcludes().Size(); i++) excludes->InsertAt(i, m_excludes.GetExcludes()[i]);
    return true;
}
