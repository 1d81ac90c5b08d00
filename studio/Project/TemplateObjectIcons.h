#pragma once
// Icons of template objects in the objects tree, the choosers and the element browser. Each
// function gives a normal icon index, 0 to 86; the tree adds its own offsets for objects with
// errors (+87) and switched-off objects (+174).
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"

namespace TemplateObjectIcons {
// Icons in one row of the tree's image list, and the offsets of the other rows.
const int IconCount = 87;
const int ErrorOffset = 87;
const int DisabledOffset = 174;

const int BlocksContainer = 0;
const int BlockWithoutSource = 10; // added to a block's type icon
const int Template = 20;
const int ClassificationTree = 80;
const int PraxelName = 84;
const int PraxelNameAddSimilar = 85;
const int PraxelNameCheckedByTree = 86;
} // namespace TemplateObjectIcons

// By element type code; an unknown code is an internal error.
int GetElementTypeIconIndex(int elementType);
// The type icon, the preset, header and footer icons, and the purpose offset.
int GetElementIconIndex(const MorvathStudio::IElement* element);
// By block type code and the repeatable flag; an unknown code is an internal error.
int GetBlockTypeIconIndex(int blockType, bool repeatable);
int GetClassificationNodeIconIndex(const MorvathStudio::IClassificationNode* node);
// The block's type icon, plus 10 while its region has no source.
int GetBlockIconIndex(const MorvathStudio::ITemplateObject* block);
int GetPraxelNameIconIndex(const MorvathStudio::ITemplateObject* name);
// Any template object but layout names and their list (those are an internal error).
int GetTemplateObjectIconIndex(const MorvathStudio::ITemplateObject* object);

// Whether the block's region has a source in the matching alternative, or, with none chosen,
// in every alternative that is switched on. A deleted block has none.
bool IsBlockSourceDefined(const MorvathStudio::ITemplateObject* block);
bool IsBlockUsedInAlternative(int alternative, const MorvathStudio::ITemplateObject* block);
