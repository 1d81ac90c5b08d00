// The main frame's guards between the sheets of table blocks and of the table elements that
// fill them.
#include "Frame/CMainFrame.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITableElement.h"
#include "Project/CTemplateObjectPres.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

namespace {

// Gives null for a registered object that is not a CTemplateObjectPres, so the filters below can
// cast the result without a check of their own.
MorvathStudio::ITemplateObject* EditedObject(const TObj::IObject* registered)
{
    const auto* presentation = dynamic_cast<const CTemplateObjectPres*>(registered);
    return presentation ? presentation->GetObject() : nullptr;
}

} // namespace

void CMainFrame::CheckTableBlockNotEdited(MorvathStudio::IBlock* block)
{
    // Null has to stop here: the filter's cast yields null for a sheet that edits something other
    // than a block, and that would compare equal to a null `block`.
    if (block == nullptr) TOBJ_INTERNAL_ERROR();
    m_propertySheets.RefuseWhileEdited(
        [block](const TObj::IObject* registered) { return dynamic_cast<MorvathStudio::IBlock*>(EditedObject(registered)) == block; },
        TObj::CMessage("MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT"), MB_OK | MB_ICONEXCLAMATION, true);
}

void CMainFrame::CheckTableElementNotEdited(MorvathStudio::IBlock* block)
{
    if (block == nullptr) TOBJ_INTERNAL_ERROR();
    // Unlike the check above, this passes false for `onlyPending`: an open sheet of a table
    // element that uses the block refuses the command even when it has no changes.
    m_propertySheets.RefuseWhileEdited(
        [block](const TObj::IObject* registered) {
            auto* table = dynamic_cast<MorvathStudio::ITableElement*>(EditedObject(registered));
            return table != nullptr && table->GetTableBlock() == block;
        },
        TObj::CMessage("MSG_SH_WARN_CLOSE_ALL_TABLE_ELEMENTS_THAT_REFERS_TO_THIS_BLOCK"), MB_OK, false);
}
