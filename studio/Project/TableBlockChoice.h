#pragma once
// What the columns pages of a table element ask of the layout around it: the table blocks it
// may fill, and whether it repeats with a repeatable element.
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"

// Appends the table blocks below `node` (a blocks list or a block; anything else is an
// internal error) in order. A disabled item is skipped with everything below it.
void CollectTableBlocks(MorvathStudio::ITemplateObject* node, TObj::CArray<MorvathStudio::IBlock*>& blocks);
// The table blocks the table element may fill: those of its template.
TObj::CArray<MorvathStudio::IBlock*> GetTableBlockCandidates(MorvathStudio::ITemplateObject* element);
// Whether `element` or one of its element ancestors is a repeatable element.
bool IsInsideRepeatableElement(const MorvathStudio::ITemplateObject* element);
