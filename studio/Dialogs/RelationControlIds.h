#pragma once
// Control ids of the templates of the relation, reference and search-constraint editors, as the
// resource module's templates number them.
#include "ostra/OstraDefs.h"

// Element choice dialog.
inline constexpr Ostra::UINT IDC_ELEMENT_CHOICE_TREE = 1111;
inline constexpr Ostra::UINT IDC_ELEMENT_CHOICE_REFERENCE = 1440;
inline constexpr Ostra::UINT IDC_ELEMENT_CHOICE_INSTANCE = 1456;
inline constexpr Ostra::UINT IDC_ELEMENT_CHOICE_INSTANCE_LABEL = 1457;
inline constexpr Ostra::UINT IDC_ELEMENT_CHOICE_NUMBER = 1458;
inline constexpr Ostra::UINT IDC_ELEMENT_CHOICE_SPIN = 1459;

// The framework's standard edit commands and the commands of the relations and excludes lists.
namespace RelationCommands {
inline constexpr Ostra::UINT EditClear = 57632;
inline constexpr Ostra::UINT EditCopy = 57634;
inline constexpr Ostra::UINT EditPaste = 57637;
inline constexpr Ostra::UINT CheckSelected = 41268;
inline constexpr Ostra::UINT UncheckSelected = 41269;
inline constexpr Ostra::UINT DeleteExcludes = 40124;
inline constexpr Ostra::UINT RelationsMenu = 416;
inline constexpr Ostra::UINT RelationsDragDropMenu = 1072;
inline constexpr Ostra::UINT ExcludesMenu = 323;
} // namespace RelationCommands

// Chooser by picture.
inline constexpr Ostra::UINT IDC_RELATION_PICTURES = 1701;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE_DEFINITION = 1708;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE_LEGEND_CHECK = 1709;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE_LEGEND_FRAME = 1710;

// Relation editor.
inline constexpr Ostra::UINT IDC_RELATION_OWNER = 1050;
inline constexpr Ostra::UINT IDC_RELATION_TYPE = 1110;
inline constexpr Ostra::UINT IDC_RELATION_PART = 1113;
inline constexpr Ostra::UINT IDC_RELATION_OFFSET = 1112;
inline constexpr Ostra::UINT IDC_RELATION_REFERENCE = 1114;
inline constexpr Ostra::UINT IDC_RELATION_CHOOSE_ELEMENT = 1438;
inline constexpr Ostra::UINT IDC_RELATION_CHOOSE_BY_PICTURE = 40224;
inline constexpr Ostra::UINT IDC_RELATION_SHOW_PICTURE = 1585;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE = 1584;
inline constexpr Ostra::UINT IDC_RELATION_DEFINITION_FRAME = 1704;
inline constexpr Ostra::UINT IDC_RELATION_DEFINITION_LABEL = 1705;
inline constexpr Ostra::UINT IDC_RELATION_DEFINITION = 1706;
inline constexpr Ostra::UINT IDC_RELATION_COLLAPSED_MARK = 1707;
inline constexpr Ostra::UINT IDC_RELATION_OFFSET_HINT = 1720;
