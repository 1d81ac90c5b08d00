/*
 * Gives names to the numbers by which dialog code finds controls, handles commands and loads
 * menus. The values must equal those in the resource templates, since a lookup with a wrong number
 * finds no control or another one. Numbers have to be unique only within one template or one kind
 * of resource, so some occur twice here.
 */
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
// The excludes list binds these to its accelerators and menu, and handles EditClear exactly like
// DeleteExcludes.
inline constexpr Ostra::UINT EditClear = 57632;
inline constexpr Ostra::UINT EditCopy = 57634;
inline constexpr Ostra::UINT EditPaste = 57637;
inline constexpr Ostra::UINT CheckSelected = 41268;
inline constexpr Ostra::UINT UncheckSelected = 41269;
inline constexpr Ostra::UINT DeleteExcludes = 40124;
inline constexpr Ostra::UINT RelationsMenu = 416;
// Equal to IDC_EXCLUDE_ADD without conflict, because menus and controls are looked up separately.
inline constexpr Ostra::UINT RelationsDragDropMenu = 1072;
// Passed to ShowListContextMenu, which loads this menu and opens its first submenu.
inline constexpr Ostra::UINT ExcludesMenu = 323;
} // namespace RelationCommands

// Chooser by picture.
inline constexpr Ostra::UINT IDC_RELATION_PICTURES = 1701;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE_DEFINITION = 1708;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE_LEGEND_CHECK = 1709;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE_LEGEND_FRAME = 1710;

// Relation editor.
inline constexpr Ostra::UINT IDC_RELATION_OWNER = 1050;
// The four input controls report their changes to the relation editor through these ids; a changed
// type also refills the list of parts.
inline constexpr Ostra::UINT IDC_RELATION_TYPE = 1110;
inline constexpr Ostra::UINT IDC_RELATION_PART = 1113;
inline constexpr Ostra::UINT IDC_RELATION_OFFSET = 1112;
inline constexpr Ostra::UINT IDC_RELATION_REFERENCE = 1114;
inline constexpr Ostra::UINT IDC_RELATION_CHOOSE_ELEMENT = 1438;
// Handled as a button click, and enabled while IDC_RELATION_SHOW_PICTURE is checked.
inline constexpr Ostra::UINT IDC_RELATION_CHOOSE_BY_PICTURE = 40224;
inline constexpr Ostra::UINT IDC_RELATION_SHOW_PICTURE = 1585;
inline constexpr Ostra::UINT IDC_RELATION_PICTURE = 1584;
inline constexpr Ostra::UINT IDC_RELATION_DEFINITION_FRAME = 1704;
inline constexpr Ostra::UINT IDC_RELATION_DEFINITION_LABEL = 1705;
inline constexpr Ostra::UINT IDC_RELATION_DEFINITION = 1706;
// Used for measuring: the bottom edge of this control enters the height the editor loses when its
// picture area is hidden.
inline constexpr Ostra::UINT IDC_RELATION_COLLAPSED_MARK = 1707;
inline constexpr Ostra::UINT IDC_RELATION_OFFSET_HINT = 1720;

// Relations page.
inline constexpr Ostra::UINT IDC_RELATIONS_LIST = 1067;
inline constexpr Ostra::UINT IDC_RELATIONS_ADD = 1068;
inline constexpr Ostra::UINT IDC_RELATIONS_EDIT = 1691;
inline constexpr Ostra::UINT IDC_RELATIONS_DELETE = 1069;
inline constexpr Ostra::UINT IDC_RELATIONS_DUPLICATE = 1070;
inline constexpr Ostra::UINT IDC_RELATIONS_OFFSET_HINT = 1721;
inline constexpr Ostra::UINT IDC_NEAREST_ENABLED = 1423;
inline constexpr Ostra::UINT IDC_NEAREST_KIND = 1432;
inline constexpr Ostra::UINT IDC_NEAREST_KIND_LABEL = 1433;
inline constexpr Ostra::UINT IDC_NEAREST_X = 1427;
inline constexpr Ostra::UINT IDC_NEAREST_X_LABEL = 1435;
// Shares 1428 with IDC_AREA_GROUP, which sits on another page; a lookup within one page still
// finds a single control.
inline constexpr Ostra::UINT IDC_NEAREST_Y = 1428;
inline constexpr Ostra::UINT IDC_NEAREST_Y_LABEL = 1434;
inline constexpr Ostra::UINT IDC_NEAREST_REFERENCE = 1115;
inline constexpr Ostra::UINT IDC_NEAREST_REFERENCE_LABEL = 1437;
inline constexpr Ostra::UINT IDC_NEAREST_CHOOSE_ELEMENT = 1247;

// Search constraints page.
inline constexpr Ostra::UINT IDC_USE_ABSOLUTE_AREAS = 1210;
inline constexpr Ostra::UINT IDC_AREA_PAGE_SET = 1349;
inline constexpr Ostra::UINT IDC_AREA_PAGE_SET_LABEL = 1350;
inline constexpr Ostra::UINT IDC_AREA_PAGES_LABEL = 1351;
inline constexpr Ostra::UINT IDC_AREA_PAGES = 1353;
inline constexpr Ostra::UINT IDC_AREA_REGION_LABEL = 1352;
inline constexpr Ostra::UINT IDC_AREA_REGION = 1354;
inline constexpr Ostra::UINT IDC_AREA_GROUP = 1428;
inline constexpr Ostra::UINT IDC_AREAS_LABEL = 1429;
inline constexpr Ostra::UINT IDC_AREAS_LIST = 1355;
inline constexpr Ostra::UINT IDC_AREA_ADD = 1356;
inline constexpr Ostra::UINT IDC_AREA_DELETE = 1357;
// The list, add and delete ids are not in numeric order, so a range over them would not follow the
// order written here.
inline constexpr Ostra::UINT IDC_EXCLUDES_LIST = 1073;
inline constexpr Ostra::UINT IDC_EXCLUDE_ADD = 1072;
inline constexpr Ostra::UINT IDC_EXCLUDE_DELETE = 1074;
