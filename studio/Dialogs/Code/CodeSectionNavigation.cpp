/*
 * Leads the user to a stored location in an open property sheet: the page is found, activated, and
 * then the focus or a selection is put on the control that edits the thing. The order matters,
 * because the controls are looked up on a page that has just been made active. A refused page
 * change ends the navigation quietly, while a missing page, code interface or editor is an
 * internal error. References into code go through the code section functions; other targets find
 * their page by its kind.
 */
#include "Dialogs/Code/CodeSectionNavigation.h"

#include "Dialogs/Code/CSourceEditor.h"
#include "Dialogs/Relations/ExcludesListWithDragDrop.h"
#include "Dialogs/Elements/IPropertyPageWithCodeSection.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Relations/RelationsList.h"
#include "Dialogs/Relations/SearchConstraintsProperties.h"
#include "Dialogs/Elements/TemplateObjectPropertyPages.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/RelationFormats.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "teppaobj/CException.h"

using namespace Ostra;

namespace {

// Makes `page` the sheet's active page and brings the sheet forward; false when it would not turn.
bool activate(CPropertySheet* sheet, CPropertyPage* page)
{
    sheet->SetFocus();
    // Turning to the page that is already active is skipped, so only a real change can be refused.
    if (sheet->GetActivePage() != page && !sheet->SetActivePage(page)) return false;
    return true;
}

void focusControl(CPropertyPage* page, UINT id)
{
    // A page without that control still gets the focus itself.
    if (CWindow* control = page->GetDlgItem(id)) control->SetFocus();
    else page->SetFocus();
}

IPropertyPageWithCodeSection* codePage(CPropertyPage* page)
{
    // CPropertyPage does not lead to this interface by itself, so the cast checks at run time that
    // the page's class implements it.
    auto* withCode = dynamic_cast<IPropertyPageWithCodeSection*>(page);
    if (withCode == nullptr) TOBJ_INTERNAL_ERROR();
    return withCode;
}

} // namespace

CPropertyPage* FindPageForCodeSection(CPropertySheet* sheet, const CTemplateObjectPres* node, int kind)
{
    if (sheet == nullptr || node == nullptr) TOBJ_INTERNAL_ERROR();
    // The node decides which page fits; with several candidates the first in sheet order wins.
    for (int i = 0; i < sheet->GetPageCount(); i++)
        if (CPropertyPage* page = sheet->GetPage(i); node->IsPageForCodeSection(page, kind)) return page;
    return nullptr;
}

void ShowCodeSectionSelection(CPropertySheet* sheet, const CTemplateObjectPres* node, int kind, int index, int start, int end)
{
    CPropertyPage* page = FindPageForCodeSection(sheet, node, kind);
    if (page == nullptr) TOBJ_INTERNAL_ERROR();
    if (!activate(sheet, page)) return;
    IPropertyPageWithCodeSection* withCode = codePage(page);
    // The alternative is chosen before the editor is touched, so that the offsets apply to its
    // text and not to the one shown before.
    if (index != -1) withCode->SelectCodeSectionEntry(index);
    CSourceEditor* editor = withCode->GetCodeEditor(kind);
    if (editor == nullptr) TOBJ_INTERNAL_ERROR();
    editor->SetFocus();
    editor->SetSel(start, end, false);
}

void NavigateToReference(CPropertySheet* sheet, const CTemplateObjectPres* node, const CReferenceNavigation& navigation)
{
    if (sheet == nullptr) TOBJ_INTERNAL_ERROR();
    if (navigation.Target == CReferenceNavigation::CodeSection) {
        // Only kind 0 passes an alternative on. The offset serves as both start and end, so offset
        // 12 becomes the empty selection 12 to 12: a caret, not marked text.
        ShowCodeSectionSelection(sheet, node, navigation.CodeKind,
            navigation.CodeKind == 0 ? navigation.Alternative : -1, navigation.Offset, navigation.Offset);
        return;
    }
    CPropertyPage* page = nullptr;
    for (int i = 0; i < sheet->GetPageCount() && page == nullptr; i++)
        if (GetTemplateObjectPageKind(sheet->GetPage(i)) == navigation.Page) page = sheet->GetPage(i);
    if (page == nullptr) TOBJ_INTERNAL_ERROR();
    if (!activate(sheet, page)) return;
    switch (navigation.Target) {
    case CReferenceNavigation::Relation: {
        auto* relations = dynamic_cast<CRelationsPP*>(page);
        if (relations == nullptr) TOBJ_INTERNAL_ERROR();
        CRelationsListWithDragDrop& list = relations->GetList();
        list.SetFocus();
        // Rows are compared with the stored relation by content. When none matches, the list keeps
        // the focus and its selection stays as it was.
        for (int row = 0; row < list.GetItemCount(); row++)
            if (const CRelation* relation = list.GetRelation(row); relation && IsSameRelation(*relation, navigation.StoredRelation)) {
                list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                list.EnsureVisible(row, false);
                break;
            }
        break;
    }
    case CReferenceNavigation::Exclude: {
        auto* constraints = dynamic_cast<CSearchConstraintsPP*>(page);
        if (constraints == nullptr) TOBJ_INTERNAL_ERROR();
        CExcludesListWithDragDrop& excludes = constraints->GetExcludes();
        excludes.SetFocus();
        // A negative position means the reference is no longer among the excludes; the list is
        // then only focused.
        const int at = excludes.GetExcludes().Find(navigation.StoredReference);
        if (at >= 0) {
            excludes.SelectExclude(at);
            excludes.EnsureVisible(at, false);
        }
        break;
    }
    case CReferenceNavigation::Nearest: focusControl(page, 1115); break;
    case CReferenceNavigation::TableFooter: focusControl(page, 1287); break;
    case CReferenceNavigation::SourceHypothesis:
        codePage(page)->SelectCodeSectionEntry(navigation.Alternative);
        focusControl(page, 1149);
        break;
    case CReferenceNavigation::TableBlock: focusControl(page, 1318); break;
    // Already handled before the page search; the case only completes the switch.
    case CReferenceNavigation::CodeSection: break;
    }
}
