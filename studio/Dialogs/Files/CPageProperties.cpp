/*
 * Shows what a set of pages has in common and writes one comment to them all. The constructor
 * takes the page holders, OnInitDialog compares the pages' values and fills the controls, the
 * exchange carries the comment between edit and member, and OnApply hands it to the batch. While
 * m_filling is set, OnCommentChanged ignores change notes, so the page's own writes do not mark it
 * as modified.
 */
#include "Dialogs/Files/CPageProperties.h"

#include <functional>

#include "CommandIds.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/PageListTexts.h"
#include "ostra/CDataExchange.h"
#include "ostra/CEdit.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

BEGIN_MESSAGE_MAP(CPageProperties, CPropertyPage)
    ON_EN_CHANGE(IDC_PROPERTIES_COMMENT, &CPageProperties::OnCommentChanged)
END_MESSAGE_MAP()

namespace {

// The longest page-number list the page shows before it ends in ", ...".
constexpr int PageListLimit = 90;

// The first page's value when every page has the same (exact comparison), else empty.
CUnicodeString commonValue(const CPageProperties& page, const std::function<CUnicodeString(IPageItem*)>& value)
{
    // Page 0 exists because the constructor refuses an empty array. A single page gives its own
    // value; values A, A, B give an empty text.
    const CUnicodeString first = value(page.GetPage(0)->GetEnginePageItem());
    for (int i = 1; i < page.GetPageCount(); i++)
        if (value(page.GetPage(i)->GetEnginePageItem()) != first) return {};
    return first;
}

} // namespace

CPageProperties::CPageProperties(CPointerArray<CPresentationHolder>& pages) : CPropertyPage("IPP_SH_PAGE_GENERAL")
{
    if (pages.IsEmpty()) TOBJ_INTERNAL_ERROR();
    while (!pages.IsEmpty()) {
        // Taking from the front keeps the caller's order, so GetPage(0) is the caller's first
        // page.
        CPresentationHolder* holder = pages.DetachAt(0);
        m_pages.Add(holder);
        // The holder is stored before this check, so m_pages already owns it if the check fails.
        // The check is also what makes the static_cast in GetPage valid.
        if (dynamic_cast<CPageItem*>(holder->GetPresentation()) == nullptr) TOBJ_INTERNAL_ERROR();
    }
}

CPageItem* CPageProperties::GetPage(int index) const
{
    return static_cast<CPageItem*>(m_pages[index]->GetPresentation());
}

bool CPageProperties::OnInitDialog()
{
    // Stays set across the base call below, whose fill writes the comment edit and can raise its
    // change note.
    m_filling = true;
    m_commentEdit.SubclassDlgItem(IDC_PROPERTIES_COMMENT, this);
    IPageItem* first = GetPage(0)->GetEnginePageItem();
    const IBatch* batch = first->GetBatch();
    SetDlgItemText(IDC_PAGE_BATCH_PATH, batch ? batch->GetPath() : CUnicodeString());
    // With several pages the source path control is not written at all, even if their paths agree.
    if (GetPageCount() == 1) SetDlgItemText(IDC_PAGE_SOURCE_PATH, first->GetSourcePath());
    CPageItemArray items;
    for (int i = 0; i < GetPageCount(); i++) items.Add(GetPage(i)->GetEnginePageItem());
    SetDlgItemText(IDC_PAGE_NUMBERS, FormatPageNumberList(items, PageListLimit));
    SetDlgItemText(IDC_PAGE_ERROR, commonValue(*this, [](IPageItem* item) { return item->GetErrorText(); }));
    // The reference name is shown only when the first page has one; a page without one differs.
    if (const ITemplateObject* reference = first->GetReferenceObject()) {
        const CUnicodeString name = reference->GetName();
        bool same = true;
        for (int i = 1; i < GetPageCount() && same; i++) {
            const ITemplateObject* other = GetPage(i)->GetEnginePageItem()->GetReferenceObject();
            same = other != nullptr && other->GetName() == name;
        }
        SetDlgItemText(IDC_PAGE_REFERENCE, same ? name : CUnicodeString());
    }
    // Must be set before the base call, whose fill copies it into the edit. Pages with different
    // comments start with an empty one.
    m_comment = commonValue(*this, [](IPageItem* item) { return item->GetComment(); });
    CPropertyPage::OnInitDialog();
    m_filling = false;
    focusComment();
    return false;
}

void CPageProperties::focusComment()
{
    // The comment is what this page edits: it takes the focus with its text selected.
    if (!m_commentEdit.GetSafeHwnd()) return;
    GotoDlgCtrl(&m_commentEdit);
    m_commentEdit.SetSel(0, -1);
}

void CPageProperties::DoDataExchange(CDataExchange* dx)
{
    // The earlier value is put back instead of false: the first fill runs inside OnInitDialog,
    // which needs the flag to stay set until it clears it itself.
    const bool filling = m_filling;
    m_filling = m_filling || dx->IsFilling();
    DDX_Text(dx, IDC_PROPERTIES_COMMENT, m_comment, 0, -1, TM_Both);
    m_filling = filling;
}

bool CPageProperties::OnSetActive()
{
    if (!CPropertyPage::OnSetActive()) return false;
    focusComment();
    return true;
}

void CPageProperties::OnCommentChanged()
{
    if (!m_filling) SetModified(true);
}

bool CPageProperties::OnApply()
{
    // If the base refuses, no page's comment is touched.
    if (!CPropertyPage::OnApply()) return false;
    CPageItems items;
    for (int i = 0; i < GetPageCount(); i++) items.Add(GetPage(i)->GetEnginePageItem());
    GetPage(0)->GetEnginePageItem()->GetBatch()->SetComment(items, m_comment);
    return true;
}
