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
