/*
 * Walks a template's block tree depth first to gather its table blocks, and climbs an element's
 * parents to look for a repeatable one.
 */
#include "Project/TableBlockChoice.h"

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;

void CollectTableBlocks(ITemplateObject* node, TObj::CArray<IBlock*>& blocks)
{
    if (node == nullptr || (node->GetType() != TOT_Blocks && node->GetType() != TOT_Block)) TOBJ_INTERNAL_ERROR();
    const ITemplateObjects* items = node->GetItems();
    if (items == nullptr) return;
    for (int i = 0; i < items->GetCount(); i++) {
        ITemplateObject* item = items->GetItem(i);
        if (item == nullptr || item->IsDisabled()) continue;
        auto* block = dynamic_cast<IBlock*>(item);
        if (block == nullptr || item->GetType() != TOT_Block) continue;
        // A table block is taken and not searched further. Any other block is descended into, so a
        // table inside a group within a group is found too.
        if (block->GetBlockType() == BT_Table) blocks.Add(block);
        else CollectTableBlocks(item, blocks);
    }
}

TObj::CArray<IBlock*> GetTableBlockCandidates(ITemplateObject* element)
{
    auto* layout = EngineObjectAs<ITemplate>(element->GetTemplate());
    TObj::CArray<IBlock*> blocks;
    CollectTableBlocks(layout->GetBlocks(), blocks);
    return blocks;
}

bool IsInsideRepeatableElement(const ITemplateObject* element)
{
    // The climb starts at the element itself and stops at the first ancestor that is no element; a
    // null element gives false.
    for (const ITemplateObject* node = element; node != nullptr && node->GetType() == TOT_Element; node = node->GetParent())
        if (EngineObjectAs<const IElement>(node)->GetElementType() == ET_Repeatable) return true;
    return false;
}
