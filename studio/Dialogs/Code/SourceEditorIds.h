#pragma once
// Commands, controls and resources of the source editor, its member list, its find dialog and
// the script editor.

// Editing commands of the editor and of its context menu.
inline constexpr unsigned ID_SOURCE_EDIT_CLEAR = 0xE120;
inline constexpr unsigned ID_SOURCE_EDIT_COPY = 0xE122;
inline constexpr unsigned ID_SOURCE_EDIT_CUT = 0xE123;
inline constexpr unsigned ID_SOURCE_EDIT_FIND = 0xE124;
inline constexpr unsigned ID_SOURCE_EDIT_PASTE = 0xE125;
inline constexpr unsigned ID_SOURCE_EDIT_SELECT_ALL = 0xE12A;
inline constexpr unsigned ID_SOURCE_EDIT_UNDO = 0xE12B;
inline constexpr unsigned ID_SOURCE_EDIT_REDO = 0xE12C;
// The context menu of the editor.
inline constexpr unsigned IDR_SOURCE_EDITOR_MENU = 310;
// Pictures of the member list: 0 a method, 1 a property.
inline constexpr unsigned IDB_SH_SOURCE_EDITOR_TIP = 2801;

// The find dialog.
inline constexpr unsigned IDC_FIND_TEXT = 1383;
inline constexpr unsigned IDC_FIND_REPLACE_TEXT = 1384;
inline constexpr unsigned IDC_FIND_DOWN = 1381;
inline constexpr unsigned IDC_FIND_MATCH_CASE = 1382;
inline constexpr unsigned IDC_FIND_NEXT = 40053;
inline constexpr unsigned IDC_FIND_REPLACE = 40054;
inline constexpr unsigned IDC_FIND_REPLACE_ALL = 1379;

// The script editor.
inline constexpr unsigned IDC_SCRIPT_EDITOR = 1461;
inline constexpr unsigned IDC_SCRIPT_CHECK = 57920;
inline constexpr unsigned IDB_SH_SCRIPT_EDITOR_BITMAP = 2802;
