#pragma once
// Type codes and small enumerations shared by the engine and the studio. The values are the
// engine's; the studio switches on them, so they never change.

namespace MorvathStudio {

// Kind of a template object (ITemplateObject::GetType).
enum TTemplateObjectType {
    TOT_Block = 0,
    TOT_Element = 1,
    TOT_Blocks = 2,                  // blocks container of a template
    TOT_Template = 3,
    TOT_Hidden = 6,                  // shown without a node: table columns, constants
    TOT_ClassificationTree = 7,
    TOT_ClassificationNode = 8,
    TOT_PraxelName = 9,              // layout name of a classifier
    TOT_PraxelNames = 10             // layout-name list of a classifier
};

// Kind of an element (IElement::GetElementType). 12 and 15 are not element types.
enum TElementType {
    ET_And = 0,
    ET_Or = 1,
    ET_FirstFound = 2,
    ET_StaticText = 3,
    ET_LetterChain = 4,
    ET_TextChain = 5,
    ET_Separator = 6,
    ET_WhiteGap = 7,
    ET_Barcode = 8,
    ET_ImageObject = 9,
    ET_Table = 10,
    ET_Date = 11,
    ET_Currency = 13,
    ET_Telephone = 14,
    ET_Logo = 16,
    ET_Repeatable = 17,
    ET_Area = 18                     // a bare area of the page
};

// Kind of a block (IBlock::GetBlockType), 3 to 10.
enum TBlockType {
    BT_Text = 3,
    BT_Barcode = 4,
    BT_Checkmark = 5,
    BT_CheckmarkGroup = 6,
    BT_Picture = 7,
    BT_Table = 8,
    BT_Group = 9,                    // a repeatable group when BO_Repeatable is set
    BT_Unrecognizable = 10
};

// Options of a block (IBlock::GetBlockOption).
enum TBlockOption {
    BO_Repeatable = 0
};

// Reading order of the instances of a repeatable block.
enum TReadingOrder {
    RO_TopToBottom = 0,
    RO_LeftToRight = 1,
    RO_RightToLeft = 2,
    RO_AsFound = 3
};

// What an element is for (IElement::GetPurpose).
enum TElementPurpose {
    EP_Required = 0,
    EP_Optional = 1,
    EP_Stop = 2
};

// Kinds of code sections, as the studio numbers them.
enum TSearchSectionKind {
    SSK_RegionExpression = 0,
    SSK_PreSearch = 1,
    SSK_PostSearch = 2,
    SSK_PreSearchForAllInstances = 3,
    SSK_PostSearchForAllInstances = 4,
    SSK_ExternalVariables = 5,
    SSK_ExternalVariablesForAllInstances = 6
};

// Instance specifier of a reference into a repeatable group; n > 0 is instance n.
using TInstanceSpecifier = int;
const TInstanceSpecifier IS_CurrentInstance = 0;
const TInstanceSpecifier IS_LastFound = -1;
const TInstanceSpecifier IS_AllInstances = -2;

// Kind of project (IProject::GetProjectType).
enum TProjectType {
    PT_Layout = 0,
    PT_Classifier = 1
};

// Severity of an engine error (IError::GetSeverity).
enum TErrorSeverity {
    ES_Warning = 1,
    ES_Error = 2
};

// Page-data kinds of a page item, a bit mask.
enum TPageDataKind {
    PDK_ImageObjects = 1,
    PDK_ReferenceLayout = 2,
    PDK_MatchingResult = 4,
    PDK_ReferenceLayoutData = 8,
    PDK_MatchingResultData = 16,
    PDK_TrainingData = 32
};

// Search-text source of a static text element.
enum TTextSourceType {
    TST_Manual = 0,
    TST_Database = 1,
    TST_File = 2
};

// Direction of separators and white gaps.
enum TDirection {
    D_Vertical = 0,
    D_Horizontal = 1
};

// Alignment of the lines of a text chain.
enum TTextAlignment {
    TA_None = 0,
    TA_Left = 1,
    TA_Right = 2,
    TA_Justified = 3,
    TA_Center = 4
};

// Division mode of a letter chain.
enum TStringLengthRule {
    SLR_UseAlphabetPart = 0,
    SLR_UseGreaterLength = 1
};

// Kinds of image objects, a bit mask (also the kinds a white gap may cross).
enum TImageObjectType {
    IOT_Text = 1,
    IOT_PunctuationMark = 2,
    IOT_Picture = 4,
    IOT_Inverted = 8,
    IOT_Checkmark = 16,
    IOT_Separator = 32,
    IOT_Barcode = 64
};

// Barcode orientations, a bit mask.
enum TBarcodeOrientation {
    BO_LeftToRight = 1,
    BO_DownToTop = 2,
    BO_RightToLeft = 4,
    BO_TopToDown = 8
};

// Date orders and parts, bit masks.
enum TDateFormat {
    DF_DayMonthYear = 1,
    DF_DayYearMonth = 2,
    DF_MonthDayYear = 4,
    DF_MonthYearDay = 8,
    DF_YearDayMonth = 16,
    DF_YearMonthDay = 32
};
enum TDayFormat { DAF_NoLeadingZero = 1, DAF_LeadingZero = 2 };
enum TMonthFormat { MF_NoLeadingZero = 1, MF_LeadingZero = 2, MF_Word = 4 };
enum TYearFormat { YF_TwoDigits = 1, YF_FourDigits = 2 };

// Where a currency name may stand, a bit mask.
enum TCurrencyPosition { CP_Left = 1, CP_Right = 2 };

// Text types of pre-recognition, a bit mask.
enum TTextType { TT_Normal = 1, TT_Typewriter = 2, TT_Matrix = 4 };

// Pre-recognition modes.
enum TRecognitionMode {
    RM_SuperFast = 0,
    RM_Fast = 1,
    RM_Balanced = 2,
    RM_Full = 3
};

// Key-value element: where the value stands relative to the key, its content, its alignment.
enum TValuePosition { VP_Above = 0, VP_Below = 1, VP_Right = 2, VP_Left = 3 };
enum TValueContentType {
    VCT_Any = 0,
    VCT_Static = 1,
    VCT_Number = 2,
    VCT_Date = 3,
    VCT_Currency = 4,
    VCT_Phone = 5,
    VCT_RegularExpression = 6
};
enum TValueAlignment { VA_Center = 0, VA_LeftOrTop = 1, VA_RightOrBottom = 2 };

// Content of a table column.
enum TTableColumnContentType {
    TCCT_Text = 0,
    TCCT_Currency = 1,
    TCCT_Date = 2,
    TCCT_RegularExpression = 3,
    TCCT_Number = 4
};

// Vertical alignment of the master column's text in a table.
enum TMasterColumnTextAlignment { MCTA_Top = 0, MCTA_Bottom = 1 };

// Uniqueness of a classification node.
enum TClassificationNodeUniqueness {
    CNU_NonUnique = 0,
    CNU_UniqueInTree = 1,
    CNU_UniqueInProject = 2
};

// How a classifier classifies.
enum TClassificationMode {
    CM_Auto = 0,
    CM_Tree = 1,
    CM_AutoAndTree = 2
};

} // namespace MorvathStudio
