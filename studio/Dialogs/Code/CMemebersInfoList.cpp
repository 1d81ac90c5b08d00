/*
 * Turns the code members offered for an expression into completion rows and has the owning editor
 * display them. The list keeps no rows itself; whether it is open is asked of the editor.
 */
#include "Dialogs/Code/CMemebersInfoList.h"

#include "Dialogs/Code/CSourceEditor.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "Shared/SourceCodeRules.h"
#include "teppaobj/CException.h"
#include "teppaobj/Trace.h"

using namespace TObj;

std::vector<Ostra::CCodeEditCtrl::CCompletionRow> CMemebersInfoList::MakeRows(
    const CArray<CPtr<MorvathStudio::ICodeMember>>& members)
{
    std::vector<Ostra::CCodeEditCtrl::CCompletionRow> rows;
    for (int i = 0; i < members.Size(); i++) {
        Ostra::CCodeEditCtrl::CCompletionRow row;
        members[i]->GetName(row.text);
        const int kind = members[i]->GetKind();
        row.image = kind == 0 ? 1 : kind == 1 ? 0 : -1;
        // A member of an unknown kind is traced but still listed, without a picture.
        if (row.image < 0) Trace(u"member list: unknown member kind");
        rows.push_back(row);
    }
    return rows;
}

void CMemebersInfoList::Show(const CArray<CPtr<MorvathStudio::ICodeMember>>& members)
{
    // The list opens at the owner's caret, so the owner must already have a window.
    if (m_owner == nullptr || m_owner->GetSafeHwnd() == nullptr) TOBJ_INTERNAL_ERROR();
    m_owner->ShowCompletion(0, MakeRows(members), VisibleRows, SourceCodeRules::MemberAcceptCharacters);
}

bool CMemebersInfoList::IsShown() const { return m_owner && m_owner->IsCompletionShown(); }
