/*
 * Binds fields of the settings record to stored settings through one table, so loading and saving
 * are two loops over the same rows after the column layouts. Each row pairs a pointer to a member
 * with a setting object and holds no record, so the table serves whichever record is passed in.
 * Split ratios go through their setters instead, which check the range on load as on any later
 * change. The table is built on first use and kept, and a few permission flags are read directly,
 * outside it. GetShellSettings answers the record last given to SetShellSettings, so that call has
 * to come first.
 */
#include "Shared/CShellSettings.h"

#include "teppaobj/CException.h"
#include "teppaobj/CSetup.h"

using namespace TObj;

namespace {

// The names in these tables are the text forms handed to the enum settings, so they belong to the
// stored format: respelling one would stop it matching values already saved. Order within a table
// is free, as each name carries its value.
const CEnumItem LayoutScaleTypeNames[] = {
    {"Normal", LST_Normal}, {"Width", LST_Width}, {"Height", LST_Height}, {"Whole", LST_Whole}};
const CEnumItem UserUnitsTypeNames[] = {{"Dot", UUT_Dot}, {"Centimeter", UUT_Centimeter},
    {"Millimeter", UUT_Millimeter}, {"Point", UUT_Point}, {"Inch", UUT_Inch}};
const CEnumItem TrainingNavigationModeNames[] = {
    {"All", TNM_All}, {"Fields", TNM_Fields}, {"References", TNM_References}, {"Selected", TNM_Selected}};
const CEnumItem ExportFileSuffixModeNames[] = {{"as page number", EFSM_AsPageNumber}, {"continiously", EFSM_Continiously}};
// These names serve twice: as the stored text of ExportImageFormat and as the extension returned
// by GetImageFormatExtension. Changing "tif" here would alter both. The values have gaps (1, 2, 7,
// 9, 10), so an entry is found by its value and not by its index.
const CEnumItem ExportImageFormatNames[] = {
    {"bmp", EIF_Bmp}, {"dcx", EIF_Dcx}, {"pcx", EIF_Pcx}, {"png", EIF_Png}, {"tif", EIF_Tif}};
const CEnumItem ExportImageColorNames[] = {{"Black and white", EIC_BlackAndWhite}, {"Gray", EIC_Gray}, {"Color", EIC_Color}};

// Section paths shared by the bindings below. A path and a key together identify a setting, so
// editing a path makes the program look elsewhere and leave the values saved under the old one
// behind.
const char16_t* const Dialogs = u"Shell\\Dialogs";
const char16_t* const RelationsDialog = u"Shell\\Dialogs\\RelationsDialog";
const char16_t* const Frames = u"Shell\\Frames";
const char16_t* const Toolbar = u"Shell\\Frames\\Toolbar";
const char16_t* const ImageView = u"Shell\\ImageView";
const char16_t* const ColorScheme = u"Shell\\ColorScheme";
const char16_t* const Training = u"Shell\\Training";
const char16_t* const Classification = u"Shell\\Classification";
const char16_t* const ImageExport = u"Shell\\ImageExport";

// One field of the record and the setting behind it.
class CFieldBinding {
public:
    // The common base lets one table hold bindings of different field types; the loops in
    // CShellSettings::Load and Save see just this interface.
    virtual ~CFieldBinding() = default;
    virtual void Load(CShellSettings& settings) const = 0;
    virtual void Save(const CShellSettings& settings) const = 0;
};

// Copies a value between one member and one setting with no check in either direction. TSetting is
// either a setting held by value or a const reference to a cached one; in the reference case the
// constructor binds to the caller's object instead of copying it, so that object must outlive the
// binding.
template <class T, class TSetting>
class CField : public CFieldBinding {
public:
    // A setting that is read but never written back passes `save` false.
    CField(T CShellSettings::*field, TSetting setting, bool save = true)
        : m_field(field), m_setting(std::move(setting)), m_save(save)
    {
    }
    void Load(CShellSettings& settings) const override { settings.*m_field = m_setting.Get(); }
    void Save(const CShellSettings& settings) const override
    {
        // With saving off the field is still loaded, but a change made in memory ends with the
        // process. ShouldLoadProfilesFromXML is the row that uses this.
        if (m_save) m_setting.Set(settings.*m_field);
    }

private:
    // A pointer to member, not an address: it is combined with the record passed to Load or Save,
    // so a binding can be built before a record exists.
    T CShellSettings::*m_field;
    TSetting m_setting;
    bool m_save;
};

// A split ratio: read through its setter so that a bad value falls back to the default.
class CRatioField : public CFieldBinding {
public:
    using TGetter = const rational& (CShellSettings::*)() const;
    using TSetter = void (CShellSettings::*)(const rational&);
    // The default given here goes to the setting itself, while the setter has its own default for
    // a ratio out of range. The two are written separately and must be kept equal, together with
    // the member's initialiser in the class.
    CRatioField(const char16_t* key, rational defaultValue, TGetter getter, TSetter setter)
        : m_setting(Frames, key, defaultValue), m_getter(getter), m_setter(setter)
    {
    }
    // A stored 3/2 is refused by the setter, so the record holds the field's default instead. The
    // next Save then writes that default over the bad value.
    void Load(CShellSettings& settings) const override { (settings.*m_setter)(m_setting.Get()); }
    void Save(const CShellSettings& settings) const override { m_setting.Set((settings.*m_getter)()); }

private:
    CSetup<rational> m_setting;
    TGetter m_getter;
    TSetter m_setter;
};

// T is deduced from the member and from the default, and both must give exactly the same type.
// LayoutShowMode is an unsigned long, so its row passes 1UL; a plain 1 would deduce int and not
// compile. For the same reason text defaults are passed as CUnicodeString and not as literals.
template <class T>
CFieldBinding* field(T CShellSettings::*member, const char16_t* section, const char16_t* key, const T& defaultValue)
{
    return new CField<T, CSetup<T>>(member, CSetup<T>(section, key, defaultValue));
}

// The explicit reference type makes CField refer to the one heap object rather than copy it.
// Nothing deletes that object.
template <class T>
CFieldBinding* cachedField(T CShellSettings::*member, const char16_t* section, const char16_t* key, const T& defaultValue)
{
    // A cached setting must live as long as the process: the binding table does.
    return new CField<T, const CCacheSetup<T>&>(member, *new CCacheSetup<T>(section, key, defaultValue));
}

// Colours share the ColorScheme section, so a row names just its key. A COLORREF keeps red in the
// low byte and blue in the third: 0x0000D7 is a red of 215 and 0xFF0000 is pure blue, the reverse
// of web notation.
CFieldBinding* colorField(COLORREF CShellSettings::*member, const char16_t* key, COLORREF defaultValue)
{
    return new CField<COLORREF, CSetupColor>(member, CSetupColor(ColorScheme, key, defaultValue));
}

// The name table is taken by reference to array, so its length N travels with it and a new entry
// needs no count changed. The member and the default must be of the same enum type, which stops a
// value of another enum from being passed by mistake.
template <class TEnum, int N>
CFieldBinding* enumField(
    TEnum CShellSettings::*member, const char16_t* section, const char16_t* key, TEnum defaultValue, const CEnumItem (&names)[N])
{
    return new CField<TEnum, CSetupEnum<TEnum>>(member, CSetupEnum<TEnum>(section, key, defaultValue, names));
}

// Like enumField, but the setting is a cached one on the heap, held by reference and kept for the
// life of the process.
template <class TEnum, int N>
CFieldBinding* cachedEnumField(
    TEnum CShellSettings::*member, const char16_t* section, const char16_t* key, TEnum defaultValue, const CEnumItem (&names)[N])
{
    return new CField<TEnum, const CCacheSetupEnum<TEnum>&>(
        member, *new CCacheSetupEnum<TEnum>(section, key, defaultValue, names));
}

CFieldBinding* boolField(bool CShellSettings::*member, const char16_t* section, const char16_t* key, bool defaultValue,
    bool save = true)
{
    return new CField<bool, CSetup<bool>>(member, CSetup<bool>(section, key, defaultValue), save);
}

// The tree tab view's arrangement, read once and cached.
const CCacheSetup<CTabFrameInfo>& treeTabsSetting()
{
    // A local static is built on the first call, so the default arrangement is computed then and
    // not during static initialisation. The table's first row refers to this same object.
    static const CCacheSetup<CTabFrameInfo> setting(Frames, u"TreeTabs", CShellSettings::GetDefaultTreeTabs());
    return setting;
}

using S = CShellSettings;

// Every stored field, in the order the record loads and saves them. The column layouts come
// before this table; the cached tree tabs are the first entry.
const CFieldBinding* const* bindings(int& count)
{
    // A field is stored only if it has a row here; without one it keeps its initialiser, as
    // TablePartColor and PrerecognitionAreaColor do. The defaults repeat the initialisers in the
    // class: LayoutScale is 50 in both, and a change in one place alone would make a record differ
    // before and after Load. The rows are allocated once, on the first call, and never freed.
    static const CFieldBinding* const table[] = {
        new CField<CTabFrameInfo, const CCacheSetup<CTabFrameInfo>&>(&S::TreeTabs, treeTabsSetting()),
        field(&S::MainFrameRect, Frames, u"MainFrameRect", CRect()),
        boolField(&S::IsMainFrameMaximized, Frames, u"IsMainFrameMaximized", true),

        new CRatioField(u"ImageFrameSplitRatio", rational(2, 3), &S::GetImageFrameSplitRatio, &S::SetImageFrameSplitRatio),
        new CRatioField(u"HypothesesFrameSplitRatio", rational(1, 2), &S::GetHypothesesFrameSplitRatio,
            &S::SetHypothesesFrameSplitRatio),
        new CRatioField(u"ImageFrameElementBrowserSplitRatio", rational(4, 5), &S::GetImageFrameElementBrowserSplitRatio,
            &S::SetImageFrameElementBrowserSplitRatio),
        new CRatioField(u"ElementBrowserFrameSplitRatio", rational(1, 3), &S::GetElementBrowserFrameSplitRatio,
            &S::SetElementBrowserFrameSplitRatio),
        new CRatioField(u"ElementBrowserReferencesRatio", rational(1, 2), &S::GetElementBrowserReferencesRatio,
            &S::SetElementBrowserReferencesRatio),

        new CField<CUnicodeString, const CCacheSetup<CUnicodeString>&>(&S::OpenProjectPath, GetOpenProjectPathSetup()),
        cachedField(&S::CreateProjectPath, Dialogs, u"CreateProjectPath", CUnicodeString()),
        cachedField(&S::AddImagesFolder, Dialogs, u"AddImagesFolder", CUnicodeString()),

        cachedEnumField(&S::LayoutScaleType, ImageView, u"LayoutScaleType", LST_Normal, LayoutScaleTypeNames),
        cachedField(&S::LayoutScale, ImageView, u"LayoutScale", 50),
        field(&S::LayoutShowMode, ImageView, u"LayoutShowMode", 1UL),
        enumField(&S::UserUnitsType, Dialogs, u"UserUnitsType", UUT_Dot, UserUnitsTypeNames),
        field(&S::CorrectOrientationParams, ImageView, u"CorrectOrientationParams", 7UL),
        field(&S::CreateElementObjectsMode, ImageView, u"CreateElementObjectsMode", 12UL),
        field(&S::SelectElementObjectsMode, ImageView, u"SelectElementObjectsMode", 0UL),

        colorField(&S::ElementsColor, u"ElementsColor", 0xD07132),
        colorField(&S::BlocksColor, u"BlocksColor", 0x22AB00),
        colorField(&S::AddAreaColor, u"AddAreaColor", 0xFFB380),
        colorField(&S::RemoveAreaColor, u"RemoveAreaColor", 0x7FE37F),
        colorField(&S::FoundHypothesis, u"FoundHypothesis", 0x22AB00),
        colorField(&S::IncompleteHypothesis, u"IncompleteHypothesis", 0x0000D7),
        colorField(&S::NotFoundHypothesisColor, u"NotFoundHypothesisColor", 0x2D96FF),
        colorField(&S::TableColumnColor, u"TableColumnColor", 0x2DFFFF),
        colorField(&S::CorrectMatchedColor, u"CorrectMatchedColor", 0xFF8000),
        colorField(&S::IncorrectMatchedColor, u"IncorrectMatchedColor", 0x0000D7),
        colorField(&S::EtalonDocumentColor, u"EtalonDocumentColor", 0x00D200),
        colorField(&S::ColorKeywords, u"ColorKeywords", 0xFF0000),
        colorField(&S::ColorSymbols, u"ColorSymbols", 0x000000),
        colorField(&S::ColorLiteral, u"ColorLiteral", 0x0000A0),
        colorField(&S::ColorString, u"ColorString", 0x0000A0),
        colorField(&S::ColorMethod, u"ColorMethod", 0x800080),
        colorField(&S::ColorVariable, u"ColorVariable", 0x808000),
        colorField(&S::ColorComment, u"ColorComment", 0x007000),
        colorField(&S::ColorError, u"ColorError", 0x0000FF),
        colorField(&S::TextObjectColor, u"TextObjectColor", 0xF00000),
        colorField(&S::RecognitionLineColor, u"RecognitionLineColor", 0xF00000),
        colorField(&S::SeparatorColor, u"SeparatorColor", 0x00A000),
        colorField(&S::ELImageObjectColor, u"ELImageObjectColor", 0x00A000),
        colorField(&S::BarcodeColor, u"BarcodeColor", 0x0000F0),
        colorField(&S::HypothesesBoxColor, u"HypothesesBoxColor", 0xD07132),
        colorField(&S::HypothesisAreaColor, u"HypothesisAreaColor", 0xB4B4B4),

        field(&S::MaxAdvancedRaltionsSymbols, u"", u"MaxAdvancedRaltionsSymbols", 65536),
        boolField(&S::ShouldShowImageInBW, u"", u"ShouldShowImageInBW", true),
        boolField(&S::ShouldAutoIncrementVersion, u"", u"ShouldAutoIncrementVersion", false),
        boolField(&S::ShouldShowRelationPicture, RelationsDialog, u"ShouldShowRelationPicture", true),
        boolField(&S::ShouldShowChooseRelationByPictureLegend, RelationsDialog, u"ShouldShowChooseRelationByPictureLegend", true),
        boolField(&S::ShouldShowSearchArea, ImageView, u"ShouldShowSearchArea", false),
        boolField(&S::ShouldShowPrerecognitionArea, ImageView, u"ShouldShowPrerecognitionArea", false),
        boolField(&S::ShouldCorrectOrientation, ImageView, u"ShouldCorrectOrientation", true),
        boolField(&S::ShouldShowElementReferencesBrowser, Frames, u"ShouldShowElementReferencesBrowser", false),
        boolField(&S::ShouldSearchElementBrowserCaseSensative, Frames, u"ShouldSearchElementBrowserCaseSensative", false),
        boolField(&S::ShouldUseLargeTollbars, Toolbar, u"ShouldUseLargeTollbars", true),
        boolField(&S::ShouldAddImagesRecursive, Dialogs, u"ShouldAddImagesRecursive", true),
        boolField(&S::ShouldCreatePXNames, Dialogs, u"ShouldCreatePXNames", true),

        enumField(&S::TrainingNavigationMode, Training, u"TrainingNavigationMode", TNM_All, TrainingNavigationModeNames),
        field(&S::TrainingNavigationPosition, Training, u"TrainingNavigationPosition", CPoint()),
        boolField(&S::ShouldPredictTemplate, Training, u"ShouldPredictTemplate", false),
        boolField(&S::ShouldAddToTrainingSet, Training, u"ShouldAddToTrainingSet", true),
        boolField(&S::ShouldReplaceExistingBoxesOnPrediction, Training, u"ShouldReplaceExistingBoxesOnPrediction", false),
        boolField(&S::ShouldShowTrainingNavigation, Training, u"ShouldShowTrainingNavigation", true),
        boolField(&S::ShouldCreateReferenceDrafts, Training, u"ShouldCreateReferenceDrafts", true),
        boolField(&S::ShouldShowNavigationDetails, Training, u"ShouldShowNavigationDetails", false),
        field(&S::TemplateChoicePosition, Training, u"TemplateChoicePosition", CRect(50, 50, 350, 250)),
        boolField(&S::ShouldShowAllTrainedParameters, Training, u"ShouldShowAllTrainedParameters", true),
        boolField(&S::ShouldShowAllTrainedOffsets, Training, u"ShouldShowAllTrainedOffsets", true),

        boolField(&S::ShouldReplacePraxelNames, Classification, u"ShouldReplacePraxelNames", false),
        boolField(&S::ShouldReplaceClasses, Classification, u"ShouldReplaceClasses", false),
        boolField(&S::ShouldLoadProfilesFromXML, Classification, u"ShouldLoadProfilesFromXML", false, false),

        field(&S::ExportImageFolder, ImageExport, u"ExportImageFolder", CUnicodeString()),
        field(&S::ExportedImageFilePrefix, ImageExport, u"ExportedImageFilePrefix", CUnicodeString(u"Page")),
        enumField(&S::ExportFileSuffixMode, ImageExport, u"ExportFileSuffixMode", EFSM_AsPageNumber, ExportFileSuffixModeNames),
        field(&S::FirstExportedImageSuffix, ImageExport, u"FirstExportedImageSuffix", 1),
        boolField(&S::ShouldRewriteExistingFilesOnExport, ImageExport, u"ShouldRewriteExistingFilesOnExport", false),
        enumField(&S::ExportImageFormat, ImageExport, u"ExportImageFormat", EIF_Tif, ExportImageFormatNames),
        enumField(&S::ExportImageColor, ImageExport, u"ExportImageColor", EIC_Color, ExportImageColorNames),
    };
    // Taken from the array itself, so adding or removing a row needs no other edit.
    count = static_cast<int>(std::size(table));
    return table;
}

// These flags have no rows in the table and no setter, so Save never writes them; they change only
// from outside the record.
const CCacheSetup<bool> AllowLoadPraxelFromText(Frames, u"AllowLoadPraxelFromText", false);
const CCacheSetup<bool> AllowExportClassesAndText(Frames, u"AllowExportClassesAndText", false);
const CCacheSetup<bool> AllowImportFromBxrFormat(u"Shell\\Import", u"AllowImportFromBxrFormat", false);
const CCacheSetup<bool> AllowExportToTextFormat(u"Shell\\Export", u"AllowExportToTextFormat", false);

// Not owned: nothing here deletes the record. Whoever destroys it should first pass null to
// SetShellSettings, or this would be left dangling.
CShellSettings* currentSettings = nullptr;

} // namespace

// Start-up and the OpenProjectPath row use this single object, so a path written through it before
// the record exists is what Load later reads. Being a local static, it can be called before the
// table has been built.
const CCacheSetup<CUnicodeString>& GetOpenProjectPathSetup()
{
    static const CCacheSetup<CUnicodeString> setting(Dialogs, u"OpenProjectPath", CUnicodeString());
    return setting;
}

namespace {

// Accepts 0 and 1 themselves and what lies between. For 5/4 the numerator 5 exceeds the
// denominator 4, so the default is returned; 4/5 passes unchanged. Comparing the two parts avoids
// any division, but relies on a positive denominator.
rational checkedRatio(const rational& ratio, const rational& defaultValue)
{
    if (ratio.Numerator() < 0 || ratio.Numerator() > ratio.Denominator()) return defaultValue;
    return ratio;
}

} // namespace

CUnicodeString GetImageFormatExtension(TExportImageFormat format)
{
    for (const CEnumItem& item : ExportImageFormatNames)
        if (item.Value == format) return CUnicodeString(item.Name);
    // Reached when no entry has the value, for instance a number cast to the enum. No return
    // follows, so the function depends on this not coming back.
    TOBJ_INTERNAL_ERROR();
}

// Only TreeTabs needs work here, since the other members have initialisers or default
// constructors. A new record therefore holds usable defaults before Load is called.
CShellSettings::CShellSettings() : TreeTabs(GetDefaultTreeTabs()) {}

CTabFrameInfo CShellSettings::GetDefaultTreeTabs()
{
    // The upper split is itself halved, so panes 0 and 1 get half of 2/3 each, which is 1/3, and
    // pane 2 takes the remaining 1/3: three equal rows.
    return CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(2, 3),
        CTabFrameInfo::Split(CTabFrameInfo::K_SplitRows, rational(1, 2), CTabFrameInfo::Leaf({0}), CTabFrameInfo::Leaf({1})),
        CTabFrameInfo::Leaf({2}));
}

// Overwrites the fields in place, so unsaved changes in the record are lost when it is called
// again. The column layouts load themselves and have no rows in the table.
void CShellSettings::Load()
{
    BatchColumns.Load();
    ClassBatchColumns.Load();
    TemplateChoiceColumns.Load();
    FieldDraftColumns.Load();
    ReferenceDraftColumns.Load();
    int count = 0;
    const CFieldBinding* const* table = bindings(count);
    for (int i = 0; i < count; i++) table[i]->Load(*this);
}

// Writes without comparing with what was loaded, so fields nobody touched are stored as well,
// defaults included. A column layout added to the record must be added both here and in Load.
void CShellSettings::Save() const
{
    BatchColumns.Save();
    ClassBatchColumns.Save();
    TemplateChoiceColumns.Save();
    FieldDraftColumns.Save();
    ReferenceDraftColumns.Save();
    int count = 0;
    const CFieldBinding* const* table = bindings(count);
    for (int i = 0; i < count; i++) table[i]->Save(*this);
}

// These four are static and use the file's own setting objects, so they work even while no record
// is set.
bool CShellSettings::IsLoadPraxelFromTextAllowed() { return AllowLoadPraxelFromText.Get(); }
bool CShellSettings::IsExportClassesAndTextAllowed() { return AllowExportClassesAndText.Get(); }
bool CShellSettings::IsImportFromBxrAllowed() { return AllowImportFromBxrFormat.Get(); }
bool CShellSettings::IsExportToTextAllowed() { return AllowExportToTextFormat.Get(); }

// Out-of-range input is replaced, not clamped and not reported: 7/5 gives 2/3 rather than 1. Load
// comes through here too, so the member never takes an unchecked stored value.
void CShellSettings::SetImageFrameSplitRatio(const rational& ratio)
{
    m_imageFrameSplitRatio = checkedRatio(ratio, rational(2, 3));
}
void CShellSettings::SetHypothesesFrameSplitRatio(const rational& ratio)
{
    m_hypothesesFrameSplitRatio = checkedRatio(ratio, rational(1, 2));
}
void CShellSettings::SetImageFrameElementBrowserSplitRatio(const rational& ratio)
{
    m_imageFrameElementBrowserSplitRatio = checkedRatio(ratio, rational(4, 5));
}
void CShellSettings::SetElementBrowserFrameSplitRatio(const rational& ratio)
{
    m_elementBrowserFrameSplitRatio = checkedRatio(ratio, rational(1, 3));
}
// The fallback 1/2 must match the default in this field's table row and its initialiser, as for
// the other four ratios.
void CShellSettings::SetElementBrowserReferencesRatio(const rational& ratio)
{
    m_elementBrowserReferencesRatio = checkedRatio(ratio, rational(1, 2));
}

CShellSettings& GetShellSettings()
{
    // Stops a use before the record is set, or after it is cleared, with an internal error instead
    // of a null dereference.
    if (!currentSettings) TOBJ_INTERNAL_ERROR();
    return *currentSettings;
}

// Replaces the pointer without touching the former record, and neither loads nor saves; those
// calls are left to the owner.
void SetShellSettings(CShellSettings* settings) { currentSettings = settings; }
