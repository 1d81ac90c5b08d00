#pragma once
// The record of the studio's user settings. Every field mirrors one registry setting; the
// application loads them all at start and saves them all at exit, and between the two the
// studio reads and changes the fields in memory. The record also converts lengths between
// layout dots and the user's units.
#include "Shared/CColumnsLayout.h"
#include "Shared/UserUnits.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/CTabFrameInfo.h"
#include "teppaobj/Rational.h"
#include "teppaobj/WinDefs.h"

enum TLayoutScaleType { LST_Normal = 0, LST_Width = 1, LST_Height = 2, LST_Whole = 3 };
enum TTrainingNavigationMode { TNM_All = 0, TNM_Fields = 1, TNM_References = 2, TNM_Selected = 3 };
enum TExportFileSuffixMode { EFSM_AsPageNumber = 0, EFSM_Continiously = 1 };
enum TExportImageFormat { EIF_Bmp = 1, EIF_Dcx = 2, EIF_Pcx = 7, EIF_Png = 9, EIF_Tif = 10 };
enum TExportImageColor { EIC_BlackAndWhite = 0, EIC_Gray = 1, EIC_Color = 2 };

// The file extension of exported page images; another value is an internal error.
TObj::CUnicodeString GetImageFormatExtension(TExportImageFormat format);

class CShellSettings {
public:
    CShellSettings();
    CShellSettings(const CShellSettings&) = delete;
    CShellSettings& operator=(const CShellSettings&) = delete;

    // Reads every setting into its field.
    void Load();
    // Writes every field back (the split ratios as held; ShouldLoadProfilesFromXML never).
    void Save() const;

    // Settings read on demand, not held by the record.
    static bool IsLoadPraxelFromTextAllowed();
    static bool IsExportClassesAndTextAllowed();
    // Loading a layout description also accepts an exported layout file.
    static bool IsImportFromBxrAllowed();
    static bool IsExportToTextAllowed();

    // The split ratios; a ratio outside 0..1 is replaced by the field's default.
    const TObj::rational& GetImageFrameSplitRatio() const { return m_imageFrameSplitRatio; }
    const TObj::rational& GetHypothesesFrameSplitRatio() const { return m_hypothesesFrameSplitRatio; }
    const TObj::rational& GetImageFrameElementBrowserSplitRatio() const { return m_imageFrameElementBrowserSplitRatio; }
    const TObj::rational& GetElementBrowserFrameSplitRatio() const { return m_elementBrowserFrameSplitRatio; }
    const TObj::rational& GetElementBrowserReferencesRatio() const { return m_elementBrowserReferencesRatio; }
    void SetImageFrameSplitRatio(const TObj::rational& ratio);
    void SetHypothesesFrameSplitRatio(const TObj::rational& ratio);
    void SetImageFrameElementBrowserSplitRatio(const TObj::rational& ratio);
    void SetElementBrowserFrameSplitRatio(const TObj::rational& ratio);
    void SetElementBrowserReferencesRatio(const TObj::rational& ratio);

    // ---- User units ----
    TObj::rational GetUserUnitsRatio() const { return ::GetUserUnitsRatio(UserUnitsType); }
    int GetUserUnitsScale() const { return ::GetUserUnitsScale(UserUnitsType); }
    // Dots as text in the current units; with `allowInfinity` the no-limit values 2147483647
    // and -2147483648 are written as the infinity word.
    TObj::CUnicodeString FormatUserUnits(int dots, bool allowInfinity) const;
    TObj::CUnicodeString FormatUserUnitsPoint(const TObj::CPoint& point, bool allowInfinity) const;
    TObj::CUnicodeString FormatUserUnitsRect(const TObj::CRect& rect, bool allowInfinity) const;
    TObj::CUnicodeString FormatUserUnitsQuad(const CUserUnitsQuad& quad, bool allowInfinity) const;
    TObj::CUnicodeString FormatUserUnitsRectList(const TObj::CArray<TObj::CRect>& rects, bool allowInfinity) const;
    // Text in the current units to dots; false when it does not read or does not fit.
    bool ParseUserUnits(const TObj::CUnicodeString& text, int& dots) const;
    static bool ParseUserUnitsValue(const TObj::CUnicodeString& text, TUserUnitsType type, int& dots);
    static TObj::CUnicodeString FormatUserUnitsValue(int dots, TUserUnitsType type, bool allowInfinity);
    // "[l, t, r, b]"; the target is changed only on success.
    bool ParseUserUnitsRect(const TObj::CUnicodeString& text, TObj::CRect& rect) const;
    // "{ a, b, c, d }" with non-decreasing values; the values are stored even when the order fails.
    bool ParseUserUnitsQuad(const TObj::CUnicodeString& text, CUserUnitsQuad& quad) const;
    // Rectangles joined by ";"; an empty text is an empty list.
    bool ParseUserUnitsRectList(const TObj::CUnicodeString& text, TObj::CArray<TObj::CRect>& rects) const;

    // ---- Fields, in the order the settings are kept; each is named after its key ----
    CBatchColumnsLayout BatchColumns{false};
    CBatchColumnsLayout ClassBatchColumns{true};
    CTemplateChoiceColumnsLayout TemplateChoiceColumns;
    CDraftColumnsLayout ReferenceDraftColumns{false};
    CDraftColumnsLayout FieldDraftColumns{true};

    TObj::CUnicodeString OpenProjectPath;
    TObj::CUnicodeString CreateProjectPath;
    TObj::CUnicodeString AddImagesFolder;
    TObj::CTabFrameInfo TreeTabs;
    TObj::CRect MainFrameRect;
    bool IsMainFrameMaximized = true;

    TLayoutScaleType LayoutScaleType = LST_Normal;
    int LayoutScale = 50;
    unsigned long LayoutShowMode = 1;

    TObj::COLORREF ElementsColor = 0xD07132;
    TObj::COLORREF BlocksColor = 0x22AB00;
    TObj::COLORREF AddAreaColor = 0xFFB380;
    TObj::COLORREF RemoveAreaColor = 0x7FE37F;
    TObj::COLORREF TableColumnColor = 0x2DFFFF;
    TObj::COLORREF HypothesesBoxColor = 0xD07132;
    TObj::COLORREF FoundHypothesis = 0x22AB00;
    TObj::COLORREF NotFoundHypothesisColor = 0x2D96FF;
    TObj::COLORREF IncompleteHypothesis = 0x0000D7;
    TObj::COLORREF HypothesisAreaColor = 0xB4B4B4;
    TObj::COLORREF CorrectMatchedColor = 0xFF8000;
    TObj::COLORREF IncorrectMatchedColor = 0x0000D7;
    TObj::COLORREF EtalonDocumentColor = 0x00D200;
    TObj::COLORREF ColorKeywords = 0xFF0000;
    TObj::COLORREF ColorSymbols = 0x000000;
    TObj::COLORREF ColorLiteral = 0x0000A0;
    TObj::COLORREF ColorString = 0x0000A0;
    TObj::COLORREF ColorMethod = 0x800080;
    TObj::COLORREF ColorVariable = 0x808000;
    TObj::COLORREF ColorComment = 0x007000;
    TObj::COLORREF ColorError = 0x0000FF;
    // Table-part hypotheses, image objects and pre-recognition areas; not stored.
    TObj::COLORREF TablePartColor = 0x000001;
    TObj::COLORREF TextObjectColor = 0xF00000;
    TObj::COLORREF RecognitionLineColor = 0xF00000;
    TObj::COLORREF SeparatorColor = 0x00A000;
    TObj::COLORREF ELImageObjectColor = 0x00A000;
    TObj::COLORREF BarcodeColor = 0x0000F0;
    // Editable in the options for the running program only; not stored.
    TObj::COLORREF PrerecognitionAreaColor = 0xC8C8C8;

    bool ShouldShowPrerecognitionArea = false;
    TUserUnitsType UserUnitsType = UUT_Dot;
    unsigned long CorrectOrientationParams = 7;
    bool ShouldCorrectOrientation = true;
    unsigned long CreateElementObjectsMode = 12;
    unsigned long SelectElementObjectsMode = 0;
    int MaxAdvancedRaltionsSymbols = 65536;
    bool ShouldShowImageInBW = true;
    bool ShouldAutoIncrementVersion = false;
    bool ShouldShowRelationPicture = true;
    bool ShouldShowChooseRelationByPictureLegend = true;
    bool ShouldShowSearchArea = false;
    bool ShouldUseLargeTollbars = true;
    bool ShouldAddImagesRecursive = true;
    bool ShouldCreatePXNames = true;
    bool ShouldShowElementReferencesBrowser = false;
    bool ShouldSearchElementBrowserCaseSensative = false;

    bool ShouldShowTrainingNavigation = true;
    // What the create tool draws in training mode, kept from one session to the next: static
    // text (reference) drafts when set, field drafts when clear.
    bool ShouldCreateReferenceDrafts = true;
    bool ShouldShowNavigationDetails = false;
    TTrainingNavigationMode TrainingNavigationMode = TNM_All;
    TObj::CPoint TrainingNavigationPosition;
    bool ShouldPredictTemplate = false;
    bool ShouldAddToTrainingSet = true;
    bool ShouldReplaceExistingBoxesOnPrediction = false;
    TObj::CRect TemplateChoicePosition{50, 50, 350, 250};
    bool ShouldShowAllTrainedParameters = true;
    bool ShouldShowAllTrainedOffsets = true;

    bool ShouldReplacePraxelNames = false;
    bool ShouldReplaceClasses = false;
    bool ShouldLoadProfilesFromXML = false;

    TObj::CUnicodeString ExportImageFolder;
    TObj::CUnicodeString ExportedImageFilePrefix{u"Page"};
    TExportFileSuffixMode ExportFileSuffixMode = EFSM_AsPageNumber;
    int FirstExportedImageSuffix = 1;
    bool ShouldRewriteExistingFilesOnExport = false;
    TExportImageFormat ExportImageFormat = EIF_Tif;
    TExportImageColor ExportImageColor = EIC_Color;

    // The default arrangement of the tree tab view's panes.
    static TObj::CTabFrameInfo GetDefaultTreeTabs();

private:
    TObj::rational m_imageFrameSplitRatio{2, 3};
    TObj::rational m_hypothesesFrameSplitRatio{1, 2};
    TObj::rational m_imageFrameElementBrowserSplitRatio{4, 5};
    TObj::rational m_elementBrowserFrameSplitRatio{1, 3};
    TObj::rational m_elementBrowserReferencesRatio{1, 2};
};

// The cached setting behind OpenProjectPath: start-up writes the samples folder into it on a
// first run, before the record exists.
const TObj::CCacheSetup<TObj::CUnicodeString>& GetOpenProjectPathSetup();

// The application's record; an internal error while it does not exist.
CShellSettings& GetShellSettings();
// Makes `settings` the record GetShellSettings answers (null: none); the application calls it.
void SetShellSettings(CShellSettings* settings);
