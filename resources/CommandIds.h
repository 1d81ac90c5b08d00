/*
 * Names plain numbers as compile-time constants, so code can use them as case labels. Commands
 * come first, then the graph's commands, status-bar panes, resources and dialog controls. A
 * command's number is what tells it from the others, so it must be unique, while a control's
 * number need only be unique within its dialog: 1216 appears twice below. The list is not fully
 * sorted, so search all of it before taking a number. A number changed here must change in the
 * resource sources too.
 */
#pragma once
// The command ids of the studio's menus, accelerators and toolbars, as the resource module uses
// them, and the ids of the resources and controls the code names. The resource sources keep the
// numbers; code uses these names.

// Commands.
inline constexpr unsigned ID_EXIT = 40003;
inline constexpr unsigned ID_ABOUT = 40010;
inline constexpr unsigned ID_OBJECT_PROPERTIES = 40034;
inline constexpr unsigned ID_HELP_CONTENTS = 40083;
inline constexpr unsigned ID_HELP_FRAMEWORK = 40084;
inline constexpr unsigned ID_OPEN_PROJECT = 40108;
inline constexpr unsigned ID_CLOSE_PROJECT = 40109;
inline constexpr unsigned ID_ADD_IMAGES = 40113;
inline constexpr unsigned ID_EXPORT = 40117;
inline constexpr unsigned ID_BATCH_DELETE = 40130;
inline constexpr unsigned ID_BATCH_OPEN_PAGE = 40133;
inline constexpr unsigned ID_BATCH_GO_TO_PAGE = 40137;
inline constexpr unsigned ID_LAYOUT_PROPERTIES = 40145;
inline constexpr unsigned ID_VIEW_STATUS_BAR = 40165;
inline constexpr unsigned ID_NEW_PROJECT = 40168;
// Both ends belong to the block, which gives 40185 - 40170 + 1 = 16 ids; an id minus the first is
// an offset from 0 to 15. The block can't grow upwards, because ID_PROJECT_PROPERTIES holds 40186.
inline constexpr unsigned ID_FILE_MRU_FIRST = 40170;
inline constexpr unsigned ID_FILE_MRU_LAST = 40185;
inline constexpr unsigned ID_PROJECT_PROPERTIES = 40186;
inline constexpr unsigned ID_PROCESS_PAGES = 40190;
inline constexpr unsigned ID_MATCH_PAGE = 40191;
// The tool ids are scattered from here to 40559 with other commands between them. A range test
// from 40203 to 40213 would also catch ID_PREVIOUS_PAGE and ID_NEXT_PAGE, so tools have to be
// listed one by one.
inline constexpr unsigned ID_TOOL_SELECT = 40203;
inline constexpr unsigned ID_TOOL_DELETE_BOX = 40204;
inline constexpr unsigned ID_TOOL_CREATE_BOX = 40205;
inline constexpr unsigned ID_PREVIOUS_PAGE = 40208;
inline constexpr unsigned ID_NEXT_PAGE = 40209;
inline constexpr unsigned ID_TOOL_ADD_PART = 40212;
inline constexpr unsigned ID_TOOL_REMOVE_PART = 40213;
inline constexpr unsigned ID_HIDE_ACTIVE_BOXES = 40229;
inline constexpr unsigned ID_SHOW_SEARCH_AREAS = 40230;
inline constexpr unsigned ID_SAVE_PROJECT = 40231;
inline constexpr unsigned ID_SAVE_COPY = 40234;
inline constexpr unsigned ID_VIEW_BATCH = 40236;
inline constexpr unsigned ID_VIEW_TEMPLATE = 40237;
inline constexpr unsigned ID_VIEW_IMAGE = 40238;
inline constexpr unsigned ID_VIEW_HYPOTHESES = 40239;
inline constexpr unsigned ID_VIEW_PROPERTIES = 40240;
inline constexpr unsigned ID_HELP_TUTORIAL = 40254;
inline constexpr unsigned ID_HELP_INDEX = 40255;
inline constexpr unsigned ID_LOAD_FROM_TEXT = 40256;
inline constexpr unsigned ID_TOOL_VERTICAL_SPLITTER = 40265;
inline constexpr unsigned ID_TOOL_HORIZONTAL_SPLITTER = 40266;
inline constexpr unsigned ID_TOOL_DELETE_SPLITTER = 40267;
inline constexpr unsigned ID_MATCH_ELEMENT = 40390;
inline constexpr unsigned ID_TOOL_MEASURE = 40404;
inline constexpr unsigned ID_SCALE_COMBO = 40406;
inline constexpr unsigned ID_MATCH_HEADER = 40414;
inline constexpr unsigned ID_MATCH_FOOTER = 40415;
inline constexpr unsigned ID_ASSEMBLE = 40426;
inline constexpr unsigned ID_DISASSEMBLE = 40427;
inline constexpr unsigned ID_HEADER_FOOTER = 40435;
// The fixed scales run from largest to smallest while the ids go up, 40452 to 40458, and the three
// fitting modes follow directly. Code that works from the id's order must reckon with that
// direction.
inline constexpr unsigned ID_SCALE_800 = 40452;
inline constexpr unsigned ID_SCALE_400 = 40453;
inline constexpr unsigned ID_SCALE_200 = 40454;
inline constexpr unsigned ID_SCALE_100 = 40455;
inline constexpr unsigned ID_SCALE_50 = 40456;
inline constexpr unsigned ID_SCALE_25 = 40457;
inline constexpr unsigned ID_SCALE_10 = 40458;
inline constexpr unsigned ID_SCALE_FIT_WIDTH = 40459;
inline constexpr unsigned ID_SCALE_FIT_HEIGHT = 40460;
inline constexpr unsigned ID_SCALE_BEST_FIT = 40461;
inline constexpr unsigned ID_OPTIONS = 40491;
inline constexpr unsigned ID_SAVE_AS_REFERENCE = 40494;
inline constexpr unsigned ID_SAVE_PAGE_AS_REFERENCE = 40495;
inline constexpr unsigned ID_FIND_REPLACE = 40504;
inline constexpr unsigned ID_FUZZY_EDITOR = 40505;
inline constexpr unsigned ID_TOOL_HAND = 40506;
// Has its own number apart from ID_CLOSE_PROJECT, so whatever is handled or enabled for one id
// does not cover the other.
inline constexpr unsigned ID_CLOSE_PROJECT_WITHOUT_ASKING = 40507;
// The four layout modes are consecutive, 40518 to 40521, so an offset from this id gives 0 to 3 as
// long as the order stays.
inline constexpr unsigned ID_LAYOUT_MODE_BLOCKS = 40518;
inline constexpr unsigned ID_LAYOUT_MODE_ELEMENTS = 40519;
inline constexpr unsigned ID_LAYOUT_MODE_ALL_BOXES = 40520;
inline constexpr unsigned ID_LAYOUT_MODE_SELECTED = 40521;
inline constexpr unsigned ID_LOGO_DATABASE = 40538;
inline constexpr unsigned ID_ADD_CLASS = 40541;
inline constexpr unsigned ID_MATCH_LAYOUT = 40556;
inline constexpr unsigned ID_TOOL_CREATE_ELEMENT = 40559;
inline constexpr unsigned ID_IMPORT_TEMPLATE = 40564;
// The classification log: test the line's class on the line's page, export the log.
inline constexpr unsigned ID_MATCH_CLASS_ON_PAGE = 40576;
inline constexpr unsigned ID_FEEDBACK = 40577;
inline constexpr unsigned ID_VIEW_CLASSIFICATION_LOG = 40579;
inline constexpr unsigned ID_IMPORT_LAYOUT_TO_CLASS = 40580;
inline constexpr unsigned ID_PREDICT_TEMPLATE = 40914;
inline constexpr unsigned ID_PREVIOUS_DOCUMENT = 40916;
inline constexpr unsigned ID_NEXT_DOCUMENT = 40917;
inline constexpr unsigned ID_MATCH_DOCUMENTS = 40918;
inline constexpr unsigned ID_SET_REFERENCE = 40919;
inline constexpr unsigned ID_TRAIN_CLASSIFIER = 40920;
inline constexpr unsigned ID_CREATE_BLOCKS_OR_FIELDS = 40933;
inline constexpr unsigned ID_CREATE_ELEMENTS_OR_REFERENCES = 40934;
inline constexpr unsigned ID_TRAINING_MODE = 40937;
// 40943, between this id and the next, has no name here, so the two are not neighbours in a range.
inline constexpr unsigned ID_CHECK_FIRST_DRAFT_PAGES = 40942;
inline constexpr unsigned ID_CHECK_ALL_DRAFT_PAGES = 40944;
inline constexpr unsigned ID_RENAME_ELEMENT = 40947;
inline constexpr unsigned ID_ADD_IMAGES_FOLDER = 40950;
inline constexpr unsigned ID_CREATE_LAYOUT_NAMES = 40952;
// From ID_EXIT to this line the numbers only go up. The ones after it no longer keep that order,
// and several fall back into gaps above.
inline constexpr unsigned ID_EXPORT_CLASSIFICATION_LOG = 41259;
// The automatic classifier page's button: builds the classification tree from all pages.
inline constexpr unsigned ID_INITIALIZE_CLASSIFICATION_TREE = 40927;
// The combo has an id of its own, well away from the four modes at 40518 to 40521.
inline constexpr unsigned ID_LAYOUT_MODE_COMBO = 41266;
// The place on the layout-mode band that holds the box filter's label; no command.
inline constexpr unsigned ID_LAYOUT_MODE_LABEL = 41290;
inline constexpr unsigned ID_EXPORT_CLASSES = 41275;
inline constexpr unsigned ID_VIEW_ELEMENT_REFERENCES = 41276;
// This id and the next lie far above the 40000 and 41000 numbers of the other commands, so a check
// for commands by range has to allow for them.
inline constexpr unsigned ID_EDIT_COPY = 57634;
inline constexpr unsigned ID_EDIT_SELECT_ALL = 57642;
// Zooming lies outside the block of scales, which ends at 40461, so a test for that block does not
// catch these two.
inline constexpr unsigned ID_ZOOM_IN = 40469;
inline constexpr unsigned ID_ZOOM_OUT = 40470;
inline constexpr unsigned ID_WHITE_GAP_DIRECTION = 40537;
inline constexpr unsigned ID_SHOW_RELATIONS = 40561;
// The image view's modes: matched layout, reference layout, difference, drafts.
inline constexpr unsigned ID_VIEW_MODE_MATCHED = 40218;
// The modes are not one run: 40220 is skipped and drafts sit at 40913. Subtracting the first id
// therefore gives 0, 1, 3 and 695, which is no use as an index.
inline constexpr unsigned ID_VIEW_MODE_ETALON = 40219;
inline constexpr unsigned ID_VIEW_MODE_DIFFERENCE = 40221;
inline constexpr unsigned ID_VIEW_MODE_DRAFT = 40913;
// The kinds of found image objects shown: text, recognition lines, separators, pictures,
// barcodes, then all and none.
inline constexpr unsigned ID_OBJECT_KIND_TEXT = 40195;
// Five kinds are listed and 40195 to 40199 are five numbers, but only the first and last have
// names. Don't take 40196 to 40198 for something else.
inline constexpr unsigned ID_OBJECT_KIND_BARCODE = 40199;
inline constexpr unsigned ID_OBJECT_KIND_ALL = 40200;
inline constexpr unsigned ID_OBJECT_KIND_NONE = 40201;

// Commands of the hypotheses graph.
inline constexpr unsigned ID_HYPOTHESES_NAVIGATE_INTO = 40222;
// The graph's commands share one number space with the main ones and fill gaps between them: 40232
// follows ID_SAVE_PROJECT and 40253 comes just before ID_HELP_TUTORIAL.
inline constexpr unsigned ID_HYPOTHESES_NAVIGATE_BACK = 40223;
inline constexpr unsigned ID_HYPOTHESES_ELEMENT_PROPERTIES = 40232;
inline constexpr unsigned ID_HYPOTHESES_EXPAND = 40245;
inline constexpr unsigned ID_HYPOTHESES_EXPAND_ALL = 40246;
inline constexpr unsigned ID_HYPOTHESES_COLLAPSE_ALL = 40247;
inline constexpr unsigned ID_HYPOTHESES_COLLAPSE = 40253;
// The node pictures of the graph and its context menu.
inline constexpr unsigned IDB_HYPOTHESES_NODES = 239;
inline constexpr unsigned IDR_HYPOTHESES_MENU = 240;

// Status-bar panes.
inline constexpr unsigned ID_INDICATOR_DIGITS = 90;
// The panes are numbered 90 to 93 without a gap, well below the command ids.
inline constexpr unsigned ID_INDICATOR_WIDE = 91;
inline constexpr unsigned ID_INDICATOR_USER_UNITS = 92;
inline constexpr unsigned ID_INDICATOR_TOOL = 93;

// Resources and controls.
inline constexpr unsigned IDR_MAINFRAME = 101;
inline constexpr unsigned IDB_SPLASH = 262;
inline constexpr unsigned IDR_CREATE_ELEMENT_DRAFT_MENU = 389;
inline constexpr unsigned IDR_CREATE_ELEMENT_MENU = 390;
inline constexpr unsigned IDR_PROPERTIES_MENU = 403;
// A control with a number among the commands, right after ID_CREATE_ELEMENTS_OR_REFERENCES at
// 40934, so no new command may take 40935.
inline constexpr unsigned IDC_TOOL_BAND = 40935;
// The largest number in the list, 59419 in decimal; it still fits in 16 bits, as do all the
// others.
inline constexpr unsigned IDC_REBAR = 0xE81B;

// Controls of the About box and the credits box.
inline constexpr unsigned IDC_ABOUT_ICON = 1200;
// The About box uses 1200 to 1205 and the credits box starts at 1210, which leaves 1206 to 1208
// unnamed; 1209 belongs to the page number field below.
inline constexpr unsigned IDC_ABOUT_VERSION = 1201;
inline constexpr unsigned IDC_ABOUT_USER = 1202;
inline constexpr unsigned IDC_ABOUT_COMPANY = 1203;
inline constexpr unsigned IDC_ABOUT_NOTICES = 1204;
inline constexpr unsigned IDC_ABOUT_SUPPORT = 1205;
inline constexpr unsigned IDC_AUTHORS_ICON = 1210;
inline constexpr unsigned IDC_AUTHORS_LIST = 1211;

// Controls of the new-project dialog and the save-copy dialog.
inline constexpr unsigned IDC_NEW_PROJECT_TYPE = 1300;
inline constexpr unsigned IDC_NEW_PROJECT_FOLDER = 1302;
inline constexpr unsigned IDC_NEW_PROJECT_BROWSE = 1303;
inline constexpr unsigned IDC_NEW_PROJECT_NAME = 1304;
inline constexpr unsigned IDC_SAVE_COPY_DONT_COPY_IMAGES = 1609;

// Controls of the page, image and project property pages.
inline constexpr unsigned IDC_PROPERTIES_COMMENT = 1101;
inline constexpr unsigned IDC_PAGE_BATCH_PATH = 1216;
inline constexpr unsigned IDC_PAGE_SOURCE_PATH = 1217;
inline constexpr unsigned IDC_PAGE_NUMBERS = 1219;
inline constexpr unsigned IDC_PAGE_ERROR = 1008;
inline constexpr unsigned IDC_PAGE_REFERENCE = 1553;
inline constexpr unsigned IDC_IMAGE_SIZE = 1046;
inline constexpr unsigned IDC_IMAGE_RESOLUTION = 1048;
inline constexpr unsigned IDC_IMAGE_SOURCE = 1405;
inline constexpr unsigned IDC_PROJECT_DESCRIPTION = 1050;
// The same number as IDC_PAGE_BATCH_PATH. Look such a control up through its own page, since the
// number alone doesn't tell the two apart.
inline constexpr unsigned IDC_PROJECT_DETAILS = 1216;
inline constexpr unsigned IDC_PROJECT_BATCH_PATH = 1218;

// Adding images, passwords, page numbers and exports.
inline constexpr unsigned IDC_PASSWORD_MESSAGE = 1015;
inline constexpr unsigned IDC_PASSWORD_EDIT = 1368;
// Equal to IDIGNORE in WinDefs.h, so code that receives 5 from this dialog can't tell the two
// names apart.
inline constexpr unsigned IDC_PASSWORD_SKIP = 5;
inline constexpr unsigned IDC_PAGE_NUMBER_EDIT = 1209;
inline constexpr unsigned IDC_PREPROCESS_SEPARATE = 1364;
inline constexpr unsigned IDC_PREPROCESS_ASSEMBLE = 1365;
inline constexpr unsigned IDC_PREPROCESS_PAGES_SPIN = 1366;
inline constexpr unsigned IDC_PREPROCESS_PAGES = 1367;
// Only the first box has a name; the others are reached by adding 1 to 3. A fifth would collide
// with IDC_OPEN_IMAGE_PREPROCESSING at 1590.
inline constexpr unsigned IDC_PREPROCESS_SWITCH_FIRST = 1586; // four check boxes, 1586 to 1589
inline constexpr unsigned IDC_OPEN_IMAGE_PREPROCESSING = 1590;
inline constexpr unsigned IDC_ADD_FOLDER_EDIT = 1600;
inline constexpr unsigned IDC_ADD_FOLDER_BROWSE = 1601;
inline constexpr unsigned IDC_ADD_FOLDER_RECURSIVE = 1602;
inline constexpr unsigned IDC_ADD_FOLDER_LAYOUT_NAMES = 1603;
// Follows IDC_SAVE_COPY_DONT_COPY_IMAGES at 1609, so the export controls can only grow upwards,
// into 1613 to 1619 or past 1625.
inline constexpr unsigned IDC_EXPORT_FOLDER_EDIT = 1610;
inline constexpr unsigned IDC_EXPORT_FOLDER_BROWSE = 1611;
inline constexpr unsigned IDC_EXPORT_OPTIONS = 1612;
inline constexpr unsigned IDC_EXPORT_PREFIX = 1620;
inline constexpr unsigned IDC_EXPORT_FIRST_SUFFIX = 1621;
inline constexpr unsigned IDC_EXPORT_COLOR = 1622;
inline constexpr unsigned IDC_EXPORT_SUFFIX_MODE = 1623;
inline constexpr unsigned IDC_EXPORT_FORMAT = 1624;
inline constexpr unsigned IDC_EXPORT_REWRITE = 1625;

// Page data, assembling, header and footer marks, and the choice of a layout alternative.
inline constexpr unsigned IDC_DELETE_PAGE_DATA_FIRST = 1700; // four check boxes, 1700 to 1703
// The four page data boxes before this end at 1703, so 1704 to 1709 are still unnamed should that
// group need more.
inline constexpr unsigned IDC_ASSEMBLE_BY_SOURCE = 1710;
inline constexpr unsigned IDC_ASSEMBLE_BY_COUNT = 1711;
inline constexpr unsigned IDC_ASSEMBLE_PAGES = 1712;
inline constexpr unsigned IDC_ASSEMBLE_PAGES_SPIN = 1713;
inline constexpr unsigned IDC_ASSEMBLE_KEEP_HEADERS = 1714;
inline constexpr unsigned IDC_ASSEMBLE_KEEP_FOOTERS = 1715;
inline constexpr unsigned IDC_HEADER_MARK = 1720;
inline constexpr unsigned IDC_FOOTER_MARK = 1721;
inline constexpr unsigned IDC_ALTERNATIVE_LIST = 1730;
