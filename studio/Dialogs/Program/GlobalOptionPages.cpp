/*
 * Provides the property pages for the program's options, all working on one shared CShellSettings
 * object. The pages differ in when a change reaches it: colours and training choices are kept in
 * the page and written by OnApply, while the other two pages, and the black-and-white box of the
 * colour page, write to the settings whenever DoDataExchange reads the controls. On the colour and
 * orientation pages OnIdleUpdate matches the enabled state of dependent controls to what is
 * selected. m_filling marks the time in which a page sets its own controls, whose change messages
 * are not input from the user.
 */
#include "Dialogs/Program/GlobalOptionPages.h"

#include "Dialogs/Controls/IntValueExchange.h"
#include "Shell/IStudioPanes.h"
#include "Shell/IStudioShell.h"
#include "ostra/CComboBox.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

// Control ids of the option pages' templates.
constexpr UINT IDC_IMAGE_COLORS = 1700, IDC_IMAGE_COLOR = 1701, IDC_IMAGE_DEFAULT = 1702, IDC_IMAGE_ALL_DEFAULTS = 1703;
constexpr UINT IDC_CODE_COLORS = 1704, IDC_CODE_COLOR = 1705, IDC_CODE_DEFAULT = 1706, IDC_CODE_ALL_DEFAULTS = 1707;
constexpr UINT IDC_BLACK_AND_WHITE = 1708;
constexpr UINT IDC_USER_UNITS = 1710, IDC_CORRECT_ORIENTATION = 1711;
// Must stay consecutive and in the order of OrientationBits: the message map, OnIdleUpdate and
// DoDataExchange all rely on the range. Index 1, for example, is control 1713 and bit 0x1.
constexpr UINT IDC_ORIENTATION_BIT_FIRST = 1712, IDC_ORIENTATION_BIT_LAST = 1714;
constexpr UINT IDC_PREDICT_TEMPLATE = 1720, IDC_REPLACE_BOXES = 1721, IDC_ADD_TO_TRAINING_SET = 1722;
// A run of four radio buttons; DDX_Radio turns the one chosen into an index from 0, so 1725 gives
// 2. Their order must match TTrainingNavigationMode, to which OnApply casts the index.
constexpr UINT IDC_NAVIGATION_FIRST = 1723, IDC_NAVIGATION_LAST = 1726;
constexpr UINT IDC_AUTO_INCREMENT_VERSION = 1730, IDC_SHOW_SEARCH_AREA = 1731, IDC_SHOW_PRERECOGNITION_AREA = 1732;
constexpr UINT IDC_LARGE_TOOLBARS = 1733, IDC_MAX_RELATIONS_SYMBOLS = 1734;

// The bit of "CorrectOrientationParams" each orientation check box stands for, in control order.
constexpr unsigned long OrientationBits[] = {0x4, 0x1, 0x2};

// Every layer of a page: the page image view rebuilds them all when a colour changes.
constexpr int AllPageLayers = 15;

// Takes the current colour as a copy, next to the pointer it came from. Edits change the copy and
// OnApply writes it back through the pointer, so the settings have to outlive the page.
CColorOptions::CColorEntry entry(const char* key, COLORREF* target, COLORREF defaultColor)
{
    return {CMessage(key).UnicodeStr(), target, *target, defaultColor};
}

CListBox* listOf(CWindow* page, CColorOptions::TList list)
{
    return static_cast<CListBox*>(page->GetDlgItem(list == CColorOptions::ImageColors ? IDC_IMAGE_COLORS : IDC_CODE_COLORS));
}

} // namespace

// ---- colours

BEGIN_MESSAGE_MAP(CColorOptions, CPropertyPage)
    ON_BN_CLICKED(IDC_IMAGE_COLOR, &CColorOptions::OnImageColor)
    ON_BN_CLICKED(IDC_IMAGE_DEFAULT, &CColorOptions::OnImageDefault)
    ON_BN_CLICKED(IDC_IMAGE_ALL_DEFAULTS, &CColorOptions::OnImageAllDefaults)
    ON_BN_CLICKED(IDC_CODE_COLOR, &CColorOptions::OnCodeColor)
    ON_BN_CLICKED(IDC_CODE_DEFAULT, &CColorOptions::OnCodeDefault)
    ON_BN_CLICKED(IDC_CODE_ALL_DEFAULTS, &CColorOptions::OnCodeAllDefaults)
    ON_BN_CLICKED(IDC_BLACK_AND_WHITE, &CColorOptions::OnBlackAndWhite)
END_MESSAGE_MAP()

CColorOptions::CColorOptions(CShellSettings* settings)
    : CPropertyPage("IPP_SH_COLOR_OPTIONS"), m_settings(settings)
{
    if (settings == nullptr) TOBJ_INTERNAL_ERROR();
    m_appliedBlackAndWhite = settings->ShouldShowImageInBW;
    CShellSettings& s = *settings;
    // Values are COLORREFs, with red in the lowest byte: 0xD07132 is red 0x32, green 0x71, blue
    // 0xD0. The third argument is the default that SetDefault restores, not the colour in use,
    // which entry reads from the settings. The position in this list becomes the index stored with
    // each list box item.
    for (const CColorEntry& e : {
             entry("MSG_SH_ELEMENTS_COLOR", &s.ElementsColor, 0xD07132),
             entry("MSG_SH_BLOCKS_COLOR", &s.BlocksColor, 0x22AB00),
             entry("MSG_SH_HYPOTHESIS_BOX_COLOR", &s.HypothesesBoxColor, 0xD07132),
             entry("MSG_SH_HYP_AREA_COLOR", &s.HypothesisAreaColor, 0xB4B4B4),
             entry("MSG_SH_FOUND_HYP_COLOR", &s.FoundHypothesis, 0x22AB00),
             entry("MSG_SH_INCOMPLETE_HYP_COLOR", &s.IncompleteHypothesis, 0x0000D7),
             entry("MSG_SH_NOT_FOUND_HYP_COLOR", &s.NotFoundHypothesisColor, 0x2D96FF),
             entry("MSG_SH_ADD_AREA_COLOR", &s.AddAreaColor, 0xFFB380),
             entry("MSG_SH_REMOVE_AREA_COLOR", &s.RemoveAreaColor, 0x7FE37F),
             entry("MSG_SH_CORRECT_MATCHED_COLOR", &s.CorrectMatchedColor, 0xFF8000),
             entry("MSG_SH_INCORRECT_MATCHED_COLOR", &s.IncorrectMatchedColor, 0x0000D7),
             entry("MSG_SH_ETALON_DOCUMENT", &s.EtalonDocumentColor, 0x00D200),
             entry("MSG_SH_TABLE_COLUMN_COLOR", &s.TableColumnColor, 0x2DFFFF),
             entry("MSG_SH_TEXT_OBJ_COLOR", &s.TextObjectColor, 0xF00000),
             entry("MSG_SH_REC_LINE_COLOR", &s.RecognitionLineColor, 0xF00000),
             entry("MSG_SH_SEPARATOR_COLOR", &s.SeparatorColor, 0x00A000),
             entry("MSG_SH_IMAGE_OBJECT_COLOR", &s.ELImageObjectColor, 0x00A000),
             entry("MSG_SH_BARCODE_COLOR", &s.BarcodeColor, 0x0000F0),
             entry("MSG_SH_PROPERTY_PRERECOGNITIONAREA_TYPE", &s.PrerecognitionAreaColor, 0xC8C8C8),
         })
        m_imageColors.Add(e);
    for (const CColorEntry& e : {
             entry("MSG_SH_KEYWORDS_COLOR", &s.ColorKeywords, 0xFF0000),
             entry("MSG_SH_SYMBOLS_COLOR", &s.ColorSymbols, 0x000000),
             entry("MSG_SH_LITERAL_COLOR", &s.ColorLiteral, 0x0000A0),
             entry("MSG_SH_STRING_COLOR", &s.ColorString, 0x0000A0),
             entry("MSG_SH_METHOD_COLOR", &s.ColorMethod, 0x800080),
             entry("MSG_SH_VARIABLE_COLOR", &s.ColorVariable, 0x808000),
             entry("MSG_SH_COMMENT_COLOR", &s.ColorComment, 0x007000),
             entry("MSG_SH_ERROR_COLOR", &s.ColorError, 0x0000FF),
         })
        m_codeColors.Add(e);
}

bool CColorOptions::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_imageButton.SubclassDlgItem(IDC_IMAGE_COLOR, this);
    m_codeButton.SubclassDlgItem(IDC_CODE_COLOR, this);
    for (TList list : {ImageColors, CodeColors}) {
        CListBox* box = listOf(this, list);
        const CArray<CColorEntry>& entries = Entries(list);
        // Each item carries its entry's index as data, so Selected finds the right entry even if
        // the list box arranges the names in another order.
        for (int i = 0; i < entries.Size(); i++) box->SetItemData(box->AddString(entries[i].name), static_cast<DWORD_PTR>(i));
        box->SetCurSel(0);
    }
    // Shows the first entry's colour on each button at once instead of at the next idle time.
    OnIdleUpdate();
    return true;
}

void CColorOptions::DoDataExchange(CDataExchange* dx)
{
    // Bound to the setting itself, so by the time of OnApply the old value may be gone;
    // m_appliedBlackAndWhite keeps it for the comparison there.
    DDX_Check(dx, IDC_BLACK_AND_WHITE, m_settings->ShouldShowImageInBW);
}

// Null means that the page has no window or that nothing is selected; PickColor and SetDefault
// treat it as an internal error. The pointer leads into the page's array, so a change through it
// is a pending edit.
CColorOptions::CColorEntry* CColorOptions::Selected(TList list)
{
    if (GetSafeHwnd() == nullptr) return nullptr;
    CListBox* box = listOf(this, list);
    const int index = box->GetCurSel();
    if (index < 0) return nullptr;
    const auto entryIndex = static_cast<int>(box->GetItemData(index));
    CArray<CColorEntry>& entries = Entries(list);
    if (entryIndex < 0 || entryIndex >= entries.Size()) TOBJ_INTERNAL_ERROR();
    return &entries[entryIndex];
}

void CColorOptions::OnIdleUpdate()
{
    CPropertyPage::OnIdleUpdate();
    if (GetSafeHwnd() == nullptr) return;
    for (TList list : {ImageColors, CodeColors}) {
        const CColorEntry* selected = Selected(list);
        CColorButton& button = list == ImageColors ? m_imageButton : m_codeButton;
        // Without a selection the colour and default buttons are disabled, which is why PickColor
        // and SetDefault may count on one.
        button.EnableWindow(selected != nullptr);
        GetDlgItem(list == ImageColors ? IDC_IMAGE_DEFAULT : IDC_CODE_DEFAULT)->EnableWindow(selected != nullptr);
        if (selected != nullptr) button.SetColor(selected->current);
    }
}

void CColorOptions::PickColor(TList list)
{
    CColorEntry* selected = Selected(list);
    if (selected == nullptr) TOBJ_INTERNAL_ERROR();
    CColorButton& button = list == ImageColors ? m_imageButton : m_codeButton;
    button.SetColor(selected->current);
    // Leaving the chooser without a choice ends here, with the entry and the page's modified state
    // untouched.
    if (!button.Choose()) return;
    selected->current = button.GetColor();
    SetModified(true);
}

void CColorOptions::SetDefault(TList list)
{
    CColorEntry* selected = Selected(list);
    if (selected == nullptr) TOBJ_INTERNAL_ERROR();
    selected->current = selected->defaultColor;
    SetModified(true);
    OnIdleUpdate();
}

void CColorOptions::SetAllDefaults(TList list)
{
    CArray<CColorEntry>& entries = Entries(list);
    for (int i = 0; i < entries.Size(); i++) entries[i].current = entries[i].defaultColor;
    SetModified(true);
    OnIdleUpdate();
}

bool CColorOptions::OnApply()
{
    if (!CPropertyPage::OnApply()) return false;
    for (TList list : {ImageColors, CodeColors}) {
        const CArray<CColorEntry>& entries = Entries(list);
        // Both lists are written before any pane is told to redraw, so that none is drawn from a
        // half-changed set.
        for (int i = 0; i < entries.Size(); i++) *entries[i].target = entries[i].current;
    }
    IStudioShell* shell = GetStudioShell();
    // The settings are stored by now; without a shell there is just nothing to redraw.
    if (shell == nullptr) return true;
    if (IBatchPane* batch = shell->GetBatchPane(); batch != nullptr && batch->GetPaneWindow()->GetSafeHwnd() != nullptr)
        batch->GetPaneWindow()->Invalidate();
    if (IImagePane* image = shell->GetImagePane(); image != nullptr) {
        image->RefreshAllPages(AllPageLayers);
        // Only a changed black-and-white choice needs the page images drawn again.
        if (m_settings->ShouldShowImageInBW != m_appliedBlackAndWhite) image->InvalidatePageImages();
    }
    // The new baseline: applying again without touching the box then leaves the page images alone.
    m_appliedBlackAndWhite = m_settings->ShouldShowImageInBW;
    if (IStudioPane* hypotheses = shell->GetHypothesisPane(); hypotheses != nullptr && hypotheses->GetPaneWindow()->GetSafeHwnd() != nullptr)
        hypotheses->GetPaneWindow()->Invalidate();
    return true;
}

// ---- orientation and units

BEGIN_MESSAGE_MAP(COrientationAndUnitsOptions, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_USER_UNITS, &COrientationAndUnitsOptions::OnChanged)
    ON_BN_CLICKED(IDC_CORRECT_ORIENTATION, &COrientationAndUnitsOptions::OnChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ORIENTATION_BIT_FIRST, IDC_ORIENTATION_BIT_LAST, &COrientationAndUnitsOptions::OnBitChanged)
END_MESSAGE_MAP()

COrientationAndUnitsOptions::COrientationAndUnitsOptions(CShellSettings* settings)
    : CPropertyPage("IPP_SH_ORIENTATION_AND_UNITS_OPTIONS"), m_settings(settings)
{
    if (settings == nullptr) TOBJ_INTERNAL_ERROR();
}

bool COrientationAndUnitsOptions::OnInitDialog()
{
    auto* units = static_cast<CComboBox*>(GetDlgItem(IDC_USER_UNITS));
    const auto text = [](const char* key) { return CMessage(key).UnicodeStr(); };
    const struct {
        CUnicodeString text;
        TUserUnitsType value;
    } items[] = {
        {text("MSG_SH_DOT") + text("MSG_SH_DOT_DESCRIPTION"), UUT_Dot},
        {text("MSG_SH_CM"), UUT_Centimeter},
        {text("MSG_SH_MM"), UUT_Millimeter},
        {text("MSG_SH_POINT") + text("MSG_SH_POINT_DESCRIPTION"), UUT_Point},
        {text("MSG_SH_INCH"), UUT_Inch},
    };
    // The unit goes along as item data, so the order of the rows need not follow the values of
    // TUserUnitsType.
    for (const auto& item : items) units->SetItemData(units->AddString(item.text), static_cast<DWORD_PTR>(item.value));
    // Comes after the items are in, because an exchange with an empty combo box would find no item
    // to select for the current unit.
    CPropertyPage::OnInitDialog();
    OnIdleUpdate();
    return true;
}

void COrientationAndUnitsOptions::DoDataExchange(CDataExchange* dx)
{
    m_filling = dx->IsFilling();
    // DDX_CBItemData works on an int, so the enum passes through a copy that is written back only
    // when the controls are being read.
    int units = m_settings->UserUnitsType;
    DDX_CBItemData(dx, IDC_USER_UNITS, units);
    if (!dx->IsFilling()) m_settings->UserUnitsType = static_cast<TUserUnitsType>(units);
    for (UINT i = 0; i < std::size(OrientationBits); i++) {
        // Traced from 0xC with the boxes unticked, ticked, unticked: clearing 0x4 gives 0x8,
        // setting 0x1 gives 0x9, and clearing 0x2 leaves 0x9. The bit 0x8 has no box and survives.
        bool set = (m_settings->CorrectOrientationParams & OrientationBits[i]) != 0;
        DDX_Check(dx, IDC_ORIENTATION_BIT_FIRST + i, set);
        if (dx->IsFilling()) continue;
        // Each box sets or clears its own bit only; other bits of the value stay.
        if (set) m_settings->CorrectOrientationParams |= OrientationBits[i];
        else m_settings->CorrectOrientationParams &= ~OrientationBits[i];
    }
    DDX_Check(dx, IDC_CORRECT_ORIENTATION, m_settings->ShouldCorrectOrientation);
    m_filling = false;
}

void COrientationAndUnitsOptions::OnIdleUpdate()
{
    CPropertyPage::OnIdleUpdate();
    if (GetSafeHwnd() == nullptr) return;
    const bool correct = IsDlgButtonChecked(IDC_CORRECT_ORIENTATION) == BST_CHECKED;
    // A disabled box keeps its tick, so the choice of checks is still there when the correction is
    // switched on again.
    for (UINT id = IDC_ORIENTATION_BIT_FIRST; id <= IDC_ORIENTATION_BIT_LAST; id++) GetDlgItem(id)->EnableWindow(correct);
}

// ---- training

BEGIN_MESSAGE_MAP(CTrainingProperties, CPropertyPage)
    ON_BN_CLICKED(IDC_PREDICT_TEMPLATE, &CTrainingProperties::OnChanged)
    ON_BN_CLICKED(IDC_REPLACE_BOXES, &CTrainingProperties::OnChanged)
    ON_BN_CLICKED(IDC_ADD_TO_TRAINING_SET, &CTrainingProperties::OnChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAVIGATION_FIRST, IDC_NAVIGATION_LAST, &CTrainingProperties::OnNavigationChanged)
END_MESSAGE_MAP()

CTrainingProperties::CTrainingProperties(CShellSettings* settings)
    : CPropertyPage("IPP_SH_TRAINING"), m_settings(settings)
{
    if (settings == nullptr) TOBJ_INTERNAL_ERROR();
    // The page edits copies, so the exchange leaves the settings as they are until OnApply. The
    // mode is held as an int because DDX_Radio works with an index.
    m_navigationMode = settings->TrainingNavigationMode;
    m_predictTemplate = settings->ShouldPredictTemplate;
    m_replaceBoxesOnPrediction = settings->ShouldReplaceExistingBoxesOnPrediction;
    m_addToTrainingSet = settings->ShouldAddToTrainingSet;
}

void CTrainingProperties::DoDataExchange(CDataExchange* dx)
{
    m_filling = dx->IsFilling();
    DDX_Check(dx, IDC_PREDICT_TEMPLATE, m_predictTemplate);
    DDX_Check(dx, IDC_REPLACE_BOXES, m_replaceBoxesOnPrediction);
    DDX_Check(dx, IDC_ADD_TO_TRAINING_SET, m_addToTrainingSet);
    DDX_Radio(dx, IDC_NAVIGATION_FIRST, m_navigationMode);
    m_filling = false;
}

bool CTrainingProperties::OnApply()
{
    if (!CPropertyPage::OnApply()) return false;
    // An index outside these bounds, such as -1 when no button is chosen, leaves the stored mode
    // unchanged; the three switches below are stored either way.
    if (m_navigationMode >= TNM_All && m_navigationMode <= TNM_Selected)
        m_settings->TrainingNavigationMode = static_cast<TTrainingNavigationMode>(m_navigationMode);
    m_settings->ShouldPredictTemplate = m_predictTemplate;
    m_settings->ShouldReplaceExistingBoxesOnPrediction = m_replaceBoxesOnPrediction;
    m_settings->ShouldAddToTrainingSet = m_addToTrainingSet;
    return true;
}

// ---- other options

BEGIN_MESSAGE_MAP(COtherOptions, CPropertyPage)
    ON_BN_CLICKED(IDC_AUTO_INCREMENT_VERSION, &COtherOptions::OnChanged)
    ON_BN_CLICKED(IDC_SHOW_SEARCH_AREA, &COtherOptions::OnChanged)
    ON_BN_CLICKED(IDC_SHOW_PRERECOGNITION_AREA, &COtherOptions::OnChanged)
    ON_BN_CLICKED(IDC_LARGE_TOOLBARS, &COtherOptions::OnChanged)
    ON_EN_CHANGE(IDC_MAX_RELATIONS_SYMBOLS, &COtherOptions::OnChanged)
END_MESSAGE_MAP()

COtherOptions::COtherOptions(CShellSettings* settings)
    : CPropertyPage("IPP_SH_OTHER_OPTIONS"), m_settings(settings)
{
    if (settings == nullptr) TOBJ_INTERNAL_ERROR();
}

void COtherOptions::DoDataExchange(CDataExchange* dx)
{
    // Filling the edit field sends a change notification just as typing does, and the flag tells
    // the two apart.
    m_filling = dx->IsFilling();
    // Unlike on the training page, these are the settings themselves, so reading the controls
    // changes them at once.
    DDX_Check(dx, IDC_AUTO_INCREMENT_VERSION, m_settings->ShouldAutoIncrementVersion);
    DDX_Check(dx, IDC_SHOW_SEARCH_AREA, m_settings->ShouldShowSearchArea);
    DDX_Check(dx, IDC_SHOW_PRERECOGNITION_AREA, m_settings->ShouldShowPrerecognitionArea);
    DDX_Check(dx, IDC_LARGE_TOOLBARS, m_settings->ShouldUseLargeTollbars);
    // The lower limit is 1 and the upper one the largest 32-bit signed integer, so in effect only
    // zero and negative numbers are out of range.
    DdxIntRange(dx, IDC_MAX_RELATIONS_SYMBOLS, m_settings->MaxAdvancedRaltionsSymbols, 1, 2147483647);
    m_filling = false;
}

// Appends to whatever `pages` already holds and keeps no pointer to the new pages. Leaving out
// training moves the last page up by one position.
void CreateGlobalOptionPages(bool withTraining, CPointerArray<CPropertyPage>& pages)
{
    CShellSettings* settings = &GetShellSettings();
    pages.Add(new CColorOptions(settings));
    pages.Add(new COrientationAndUnitsOptions(settings));
    if (withTraining) pages.Add(new CTrainingProperties(settings));
    pages.Add(new COtherOptions(settings));
}
