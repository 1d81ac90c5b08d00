/*
 * Maps template objects to icon numbers, first by type and then by state.
 * GetTemplateObjectIconIndex picks the function for the object's type; blocks and elements start
 * from a table indexed by type code, then replace the icon or add an offset to it. For blocks the
 * offset depends on IsBlockSourceDefined, which goes through the template's alternatives with
 * IsBlockUsedInAlternative. Praxel names have an entry of their own, GetPraxelNameIconIndex.
 */
#include "Project/TemplateObjectIcons.h"

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;

namespace {


// Icons by element type code; -1 marks a code that is no element type.
const int elementTypeIcons[] = {21, 22, 22, 23, 27, 28, 24, 25, 26, 29, 32, 30, -1, 34, 33, -1, 29, 39, 36};
// Icons by block type code, the group's repeatable form apart.
const int blockTypeIcons[] = {0, 0, 1, 1, 2, 3, 9, 4, 5, 7, 6};
// Stands apart because the table has one slot for the group code, which holds the icon of the form
// that does not repeat.
const int repeatableGroupIcon = 8;

} // namespace

int GetElementTypeIconIndex(int elementType)
{
    const int count = static_cast<int>(std::size(elementTypeIcons));
    // A slot of -1 is refused like a code outside the table, so the marker is not returned as an
    // icon.
    if (elementType < 0 || elementType >= count || elementTypeIcons[elementType] < 0) {
        TOBJ_INTERNAL_ERROR();
        return 0;
    }
    return elementTypeIcons[elementType];
}

int GetElementIconIndex(const IElement* element)
{
    if (element == nullptr) TOBJ_INTERNAL_ERROR();
    int icon = GetElementTypeIconIndex(element->GetElementType());
    // These icons replace the type icon, and the later test wins: footer over header, header over
    // base type 1.
    if (element->GetBaseElementType() == 1) icon = 31;
    const bool header = element->IsHeaderElement();
    if (header) icon = 37;
    if (element->IsFooterElement()) icon = 38;
    // A header element is judged by its header purpose. A required header gives 37 + 20 = 57, and
    // a footer that is no header, with EP_Stop, gives 38 + 40 = 78.
    switch (header ? element->GetHeaderPurpose() : element->GetPurpose()) {
    case EP_Required: return icon + 20;
    case EP_Stop: return icon + 40;
    default: return icon;
    }
}

int GetBlockTypeIconIndex(int blockType, bool repeatable)
{
    const int count = static_cast<int>(std::size(blockTypeIcons));
    if (blockType < 0 || blockType >= count) {
        TOBJ_INTERNAL_ERROR();
        return 0;
    }
    if (blockType == BT_Group && repeatable) return repeatableGroupIcon;
    return blockTypeIcons[blockType];
}

int GetClassificationNodeIconIndex(const IClassificationNode* node)
{
    if (node == nullptr) TOBJ_INTERNAL_ERROR();
    switch (node->GetUniqueness()) {
    case CNU_NonUnique: return 83;
    case CNU_UniqueInTree: return 82;
    case CNU_UniqueInProject: return 81;
    default: TOBJ_INTERNAL_ERROR(); return 0;
    }
}

int GetBlockIconIndex(const ITemplateObject* block)
{
    const IBlock* typed = EngineObjectAs<const IBlock>(block);
    const int icon = GetBlockTypeIconIndex(typed->GetBlockType(), typed->GetBlockOption(BO_Repeatable));
    // Block type icons run from 0 to 9, so the offset of 10 gives 10 to 19, just below the
    // template's 20. A repeatable group without a source shows 8 + 10 = 18.
    return IsBlockSourceDefined(block) ? icon : icon + TemplateObjectIcons::BlockWithoutSource;
}

int GetPraxelNameIconIndex(const ITemplateObject* name)
{
    const auto* typed = EngineObjectAs<const IClassificationPraxelName>(name);
    const bool checkedByTree = typed->GetCheckByTree();
    const bool addSimilar = typed->GetAddSimilar();
    // A project may hold both marks (the pages never write them together); the name is shown
    // as the engine treats it, the check by the tree first.
    const auto* tree = EngineObjectAs<const IClassificationTree>(name->GetRoot());
    // The check by the tree counts only in the CM_AutoAndTree mode; in another mode a name with
    // both marks shows the icon for adding similar names.
    if (checkedByTree && tree->GetClassificationMode() == CM_AutoAndTree) return TemplateObjectIcons::PraxelNameCheckedByTree;
    return addSimilar ? TemplateObjectIcons::PraxelNameAddSimilar : TemplateObjectIcons::PraxelName;
}

int GetTemplateObjectIconIndex(const ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    switch (object->GetType()) {
    case TOT_Block: return GetBlockIconIndex(object);
    case TOT_Element: return GetElementIconIndex(EngineObjectAs<const IElement>(object));
    case TOT_Blocks: return TemplateObjectIcons::BlocksContainer;
    case TOT_Template: return TemplateObjectIcons::Template;
    case TOT_ClassificationTree: return TemplateObjectIcons::ClassificationTree;
    case TOT_ClassificationNode: return GetClassificationNodeIconIndex(EngineObjectAs<const IClassificationNode>(object));
    default: TOBJ_INTERNAL_ERROR(); return 0;
    }
}

bool IsBlockUsedInAlternative(int alternative, const ITemplateObject* block)
{
    const IBlock* typed = EngineObjectAs<const IBlock>(block);
    const int type = typed->GetBlockType();
    const bool repeatable = typed->GetBlockOption(BO_Repeatable);
    // These two kinds count as used in any alternative, without a look at a source.
    if ((type == BT_Group && !repeatable) || type == BT_CheckmarkGroup) return true;
    const IBlockAlternativeSource* source = typed->GetAlternativeSource(alternative);
    if (source == nullptr) return false;
    // Once a source element is in use it decides alone; a region expression is not consulted even
    // when the element reference is empty.
    if (source->IsSourceElementUsed()) return !source->GetSourceElement().IsEmpty();
    const ICodeSectionSupport* expression = source->GetRegionExpression();
    if (expression == nullptr) return false;
    const TObj::CUnicodeString text = expression->GetText();
    // An expression equal to the block's default counts as no source. The default is asked for
    // with the repeatable flag, so the two forms may be compared with different texts.
    return !text.IsEmpty() && text != typed->GetDefaultRegionExpression(repeatable);
}

bool IsBlockSourceDefined(const ITemplateObject* block)
{
    if (block == nullptr) TOBJ_INTERNAL_ERROR();
    if (block->IsDeleted()) return false;
    const auto* layout = EngineObjectAs<const ITemplate>(block->GetTemplate());
    // The matching alternative, when one is chosen, is the only one that counts.
    if (const int matching = layout->GetMatchingAlternative(); matching != -1) return IsBlockUsedInAlternative(matching, block);
    for (int i = 0; i < layout->GetAlternativeCount(); i++) {
        const ITemplateObject* alternative = layout->GetAlternative(i);
        // Switched-off alternatives have no say. If all are off, or there are none, the loop finds
        // no objection and the block counts as defined.
        if (alternative != nullptr && alternative->IsDisabled()) continue;
        // One switched-on alternative without a source is enough: with sources in 0 and 2 but not
        // in 1, the answer is false.
        if (!IsBlockUsedInAlternative(i, block)) return false;
    }
    return true;
}
