/*
 * Holds four property pages for a classification project: a class, the whole tree, its automatic
 * classifier and a layout name. A page's constructor copies the object's state into members,
 * OnInitDialog attaches the controls and fills the boxes, DoDataExchange moves values between
 * controls and members, and OnApply writes them to the engine object once the base page has
 * agreed. Three pages also remember the values last written, so that Apply sets just what differs.
 * Combo boxes carry ids as item data, with -1 standing for no choice, and the pages turn ids back
 * into objects only when applying.
 */
#include "Dialogs/Classification/ClassificationPages.h"

#include "CommandIds.h"
#include "Dialogs/Classification/CSimilarClassificationResultsChoice.h"
#include "Dialogs/Controls/ElementPageExchange.h"
#include "Dialogs/Controls/ReplaceDialogControl.h"
#include "Dialogs/Elements/CTemplatePP.h"
#include "Dialogs/Editors/CPrerecognitionAreaDialog.h"
#include "Dialogs/Editors/CSelectLanguagesDialog.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "Project/TemplateObjectRows.h"
#include "Shared/CShellSettings.h"
#include "Shell/IStudioShell.h"
#include "Layout/CPageLayers.h"
#include "Shell/IStudioPanes.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "ostra/CPropertySheet.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_NAME = 1050;
constexpr UINT IDC_PRAXEL_NAME_COMMENT = 1101;
constexpr UINT IDC_LANGUAGES_TEXT = 1118;
constexpr UINT IDC_AREA_TEXT = 1119;
constexpr UINT IDC_TREE_VERSION = 1190;
constexpr UINT IDC_TEXT_NORMAL = 1191;
constexpr UINT IDC_TEXT_MATRIX = 1192;
constexpr UINT IDC_TEXT_TYPEWRITER = 1193;
// The message maps bind groups of buttons as id ranges, here 1194 to 1196, so the ids of a group
// have to stay consecutive and a new button has to fall inside its range.
constexpr UINT IDC_MODE_FIRST = 1194;
constexpr UINT IDC_MODE_FULL = 1196;
constexpr UINT IDC_CHOOSE_LANGUAGES = 1237;
constexpr UINT IDC_EDIT_AREA = 1238;
constexpr UINT IDC_TREE_COMMENT = 1340;
constexpr UINT IDC_DOCUMENT_TYPE = 1553;
constexpr UINT IDC_NOT_UNIQUE = 1554;
constexpr UINT IDC_UNIQUE_IN_TREE = 1555;
constexpr UINT IDC_UNIQUE_IN_PROJECT = 1556;
constexpr UINT IDC_PROPERTIES_PLACE = 1611;
constexpr UINT IDC_REPLACE_NAMES = 1617;
constexpr UINT IDC_REPLACE_CLASSES = 1618;
constexpr UINT IDC_CHECK_BY_TREE = 1649;
constexpr UINT IDC_ADD_SIMILAR = 1650;
constexpr UINT IDC_CHOOSE_SIMILAR = 1652;
constexpr UINT IDC_SIMILAR_NAMES = 1656;
constexpr UINT IDC_SECOND_PROFILE = 1666;
constexpr UINT IDC_FIRST_PROFILE = 1667;
constexpr UINT IDC_EXTRACT_2D_BARCODES = 1726;
constexpr UINT IDC_CLASSIFICATION_MODE = 40921;
constexpr UINT IDC_INITIALIZE_TREE = 40927;

// Tells whether the pre-recognition settings need writing. The area is compared by content, since
// the two sides hold separate copies and their pointers would differ even when nothing changed.
bool sameFields(const CPreRecognitionFields& a, const CPreRecognitionFields& b)
{
    return a.TextType == b.TextType && a.Languages == b.Languages && a.RecognitionMode == b.RecognitionMode &&
           a.Extract2DBarcodes == b.Extract2DBarcodes && IsSameRestrictionRect(a.Area, b.Area);
}

// The classification tree of the open project.
IClassificationTree* projectTree()
{
    CProject* project = GetCurrentProject();
    auto* root = project && project->GetObjectTree() ? project->GetObjectTree()->GetRoot() : nullptr;
    // A missing project, a missing object tree or a root of another type is an internal error, so
    // the callers use the tree unchecked.
    if (root == nullptr || root->GetType() != TOT_ClassificationTree) TOBJ_INTERNAL_ERROR();
    return EngineObjectAs<IClassificationTree>(root);
}

// The layout names of a tree, in list order.
std::vector<ITemplateObject*> praxelNames(const IClassificationTree* tree)
{
    std::vector<ITemplateObject*> names;
    const ITemplateObjects* items = tree->GetPraxelNames()->GetItems();
    // A tree without an item collection gives an empty result. The pointers are borrowed from the
    // tree and should not be kept across changes to it.
    for (int i = 0; items && i < items->GetCount(); i++) names.push_back(items->GetItem(i));
    return names;
}

// Gives -1 for no name and also for a deleted one, the same value the "none" entry of the box
// carries, so a class that refers to a deleted name opens as having none.
int praxelNameId(const IClassificationPraxelName* name)
{
    const auto* object = name ? dynamic_cast<const ITemplateObject*>(name) : nullptr;
    return object && !object->IsDeleted() ? name->GetId() : -1;
}

// The data is attached at the index AddString returns and not at the end, so this also works for a
// box that sorts its entries.
void comboData(CComboBox& box, const CUnicodeString& text, int data) { box.SetItemData(box.AddString(text), static_cast<DWORD_PTR>(data)); }

// No selection gives -1, just like the "none" entry, so callers cannot and need not tell the two
// apart.
int selectedData(const CComboBox& box)
{
    const int selected = box.GetCurSel();
    return selected < 0 ? -1 : static_cast<int>(box.GetItemData(selected));
}

// Selects the first item that carries `data`; when there is none the selection is cleared and the
// box shows blank.
void selectData(CComboBox& box, int data)
{
    for (int i = 0; i < box.GetCount(); i++)
        if (static_cast<int>(box.GetItemData(i)) == data) {
            box.SetCurSel(i);
            return;
        }
    box.SetCurSel(-1);
}
} // namespace

// ---- Class page ----

BEGIN_MESSAGE_MAP(CClassificationGeneralPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NOT_UNIQUE, IDC_UNIQUE_IN_PROJECT, &CClassificationGeneralPP::OnEditChanged)
    ON_CBN_SELCHANGE(IDC_DOCUMENT_TYPE, &CClassificationGeneralPP::OnControlChanged)
END_MESSAGE_MAP()

CClassificationGeneralPP::CClassificationGeneralPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_CLASSIFICATION_GENERAL")
{
    SetNameMenuEdit(IDC_NAME);
    m_values.Name = GetTemplateObject()->GetName();
    m_values.DocumentType = praxelNameId(node()->GetPraxelName());
    m_values.Uniqueness = node()->GetUniqueness();
    // m_written stands for what the object holds and m_values for what the page shows; OnApply
    // compares the two.
    m_written = m_values;
}

IClassificationNode* CClassificationGeneralPP::node() const { return EngineObjectAs<IClassificationNode>(GetTemplateObject()); }

bool CClassificationGeneralPP::OnInitDialog()
{
    if (!m_name.SubclassDlgItem(IDC_NAME, this) || !m_types.SubclassDlgItem(IDC_DOCUMENT_TYPE, this)) TOBJ_INTERNAL_ERROR();
    // Filled before the base exchange so that it finds the item to select.
    FillDocumentTypes();
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_NAME, "MSG_SH_PROPERTY_CLASSIFIERNODE_NAME_TOOLTIP");
    AddToolTip(IDC_DOCUMENT_TYPE, "MSG_SH_PROPERTY_CLASSIFIERNODE_DOCUMENT_TYPE_TOOLTIP");
    AddToolTip(IDC_UNIQUE_IN_PROJECT, "MSG_SH_PROPERTY_CLASSIFIERNODE_UNIQUE_IN_PROJECT_TOOLTIP");
    AddToolTip(IDC_UNIQUE_IN_TREE, "MSG_SH_PROPERTY_CLASSIFIERNODE_UNIQUE_IN_TREE_TOOLTIP");
    AddToolTip(IDC_NOT_UNIQUE, "MSG_SH_PROPERTY_CLASSIFIERNODE_NON_UNIQUE_TOOLTIP");
    return result;
}

void CClassificationGeneralPP::FillDocumentTypes()
{
    m_types.ResetContent();
    // The "none" entry is always there, so a type can be taken away again and the box is not empty
    // in a tree without layout names.
    comboData(m_types, CMessage("MSG_SH_CLASSIFICATION_RESULT_NONE").UnicodeStr(), -1);
    for (ITemplateObject* name : praxelNames(projectTree()))
        comboData(m_types, name->GetName(), EngineObjectAs<IClassificationPraxelName>(name)->GetId());
    selectData(m_types, m_values.DocumentType);
    if (m_types.GetCurSel() < 0) selectData(m_types, -1);
}

// The way back from the id in the box to the object. An id that no layout name has, as with the
// "none" entry, gives null, and OnApply passes that on to clear the class's type.
IClassificationPraxelName* CClassificationGeneralPP::FindPraxelName(int id) const
{
    for (ITemplateObject* name : praxelNames(projectTree()))
        if (auto* praxelName = EngineObjectAs<IClassificationPraxelName>(name); praxelName->GetId() == id) return praxelName;
    return nullptr;
}

void CClassificationGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxObjectName(dx, IDC_NAME);
    DDX_Text(dx, IDC_NAME, m_values.Name, 1, -1, TM_Both);
    DDX_CBItemData(dx, IDC_DOCUMENT_TYPE, m_values.DocumentType);
    // The value is the position of the checked button in its group: 0 for not unique, 1 for unique
    // in the tree, 2 for unique in the project.
    DDX_Radio(dx, IDC_NOT_UNIQUE, m_values.Uniqueness);
}

bool CClassificationGeneralPP::OnApply()
{
    // When the base page refuses, the object is left untouched, and m_written still describes it.
    if (!CTemplateObjectPP::OnApply()) return false;
    WriteIfChanged(m_written.Name, m_values.Name, [&](const CUnicodeString& x) { GetTemplateObject()->SetName(x); });
    WriteIfChanged(m_written.DocumentType, m_values.DocumentType, [&](int id) { node()->SetPraxelName(FindPraxelName(id)); });
    WriteIfChanged(m_written.Uniqueness, m_values.Uniqueness, [&](int x) { node()->SetUniqueness(x); });
    return true;
}

// ---- Tree page ----

BEGIN_MESSAGE_MAP(CClassificationTreePP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TEXT_NORMAL, IDC_TEXT_TYPEWRITER, &CClassificationTreePP::OnEditChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_MODE_FIRST, IDC_MODE_FULL, &CClassificationTreePP::OnEditChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXTRACT_2D_BARCODES, IDC_EXTRACT_2D_BARCODES, &CClassificationTreePP::OnEditChanged)
    ON_CBN_SELCHANGE(IDC_CLASSIFICATION_MODE, &CClassificationTreePP::OnControlChanged)
    ON_BN_CLICKED(IDC_CHOOSE_LANGUAGES, &CClassificationTreePP::OnLanguages)
    ON_BN_CLICKED(IDC_EDIT_AREA, &CClassificationTreePP::OnPrerecognitionArea)
END_MESSAGE_MAP()

CClassificationTreePP::CClassificationTreePP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CLASSIFICATION_TREE")
{
    SetNameMenuEdit(IDC_NAME);
    m_values.Name = GetTemplateObject()->GetName();
    m_values.Comment = tree()->GetComment();
    m_values.Version = tree()->GetVersion();
    m_values.Mode = tree()->GetClassificationMode();
    // The first and last mode serve as limits here, so a new mode has to lie between them and also
    // needs an entry in FillModes, or the box could not show it.
    if (m_values.Mode < CM_Auto || m_values.Mode > CM_AutoAndTree) TOBJ_INTERNAL_ERROR();
    m_values.PreRecognition = ReadPreRecognitionFields(tree()->GetPreRecognitionParams());
    m_written = m_values;
    // The assignment above copies just the pointer to the area. Without a clone both sides would
    // share one rectangle, and a change made in place would look like no change to sameFields.
    m_written.PreRecognition.Area = m_values.PreRecognition.Area->Clone();
}

IClassificationTree* CClassificationTreePP::tree() const { return EngineObjectAs<IClassificationTree>(GetTemplateObject()); }

bool CClassificationTreePP::OnInitDialog()
{
    if (!m_name.SubclassDlgItem(IDC_NAME, this)) TOBJ_INTERNAL_ERROR();
    if (!m_comment.SubclassDlgItem(IDC_TREE_COMMENT, this)) TOBJ_INTERNAL_ERROR();
    if (!m_modes.SubclassDlgItem(IDC_CLASSIFICATION_MODE, this)) TOBJ_INTERNAL_ERROR();
    auto known = CreateEngineObject<IPredefinedLanguages>(ON_PredefinedLanguages);
    // Languages the engine does not know are dropped before the list is first shown. The page is
    // then marked as modified, so the shortened list can be applied without any edit by the user.
    if (RemoveUnknownLanguages(m_values.PreRecognition.Languages, known) > 0) SetModified(true);
    // Like the document types of the class page, the modes have to be in the box before the base
    // call exchanges data, or there would be no item to select.
    FillModes();
    const bool result = CTemplateObjectPP::OnInitDialog();
    // The language and area texts take no part in DoDataExchange, so they are set here and again
    // after each dialog that changes them.
    showLanguages();
    showArea();
    AddToolTip(IDC_NAME, "MSG_SH_PROPERTY_CLASSIFIE_NAME_TOOLTIP");
    AddToolTip(IDC_LANGUAGES_TEXT, "MSG_SH_PROPERTY_TEXTLANGUAGE_TOOLTIP");
    AddToolTip(IDC_MODE_FULL, "MSG_SH_PROPERTY_RECMODEFULL_TOOLTIP");
    AddToolTip(IDC_AREA_TEXT, "MSG_SH_PROPERTY_PRERECOGNITIONAREA_TOOLTIP");
    AddToolTip(IDC_EXTRACT_2D_BARCODES, "MSG_SH_PROPERTY_EXTRACT_2DBARCODES_TOOLTIP");
    return result;
}

void CClassificationTreePP::FillModes()
{
    m_modes.ResetContent();
    // This is the order on screen, not that of the values. Each entry carries its mode as item
    // data, so the order can change without affecting what is stored.
    for (int mode : {CM_Auto, CM_AutoAndTree, CM_Tree}) comboData(m_modes, GetClassificationModeText(mode), mode);
    selectData(m_modes, m_values.Mode);
}

void CClassificationTreePP::showLanguages() { SetDlgItemText(IDC_LANGUAGES_TEXT, FormatLanguageList(m_values.PreRecognition.Languages)); }

void CClassificationTreePP::showArea() { SetDlgItemText(IDC_AREA_TEXT, FormatPrerecognitionArea(m_values.PreRecognition.Area)); }

void CClassificationTreePP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxObjectName(dx, IDC_NAME);
    DDX_Text(dx, IDC_NAME, m_values.Name, 1, -1, TM_Both);
    DDX_Text(dx, IDC_TREE_COMMENT, m_values.Comment, 0, -1, TM_Both);
    DdxIntOrUnlimited(dx, IDC_TREE_VERSION, m_values.Version, 0, INT32_MAX);
    CPreRecognitionFields& pre = m_values.PreRecognition;
    // Each check box stands for one bit of TextType: with the first two checked and the third
    // clear, the mask holds TT_Normal and TT_Matrix but not TT_Typewriter.
    DdxMaskBit(dx, IDC_TEXT_NORMAL, pre.TextType, TT_Normal);
    DdxMaskBit(dx, IDC_TEXT_MATRIX, pre.TextType, TT_Matrix);
    DdxMaskBit(dx, IDC_TEXT_TYPEWRITER, pre.TextType, TT_Typewriter);
    // Modes count from 1 and buttons from 0: mode 1 checks the first button, and the third button,
    // index 2, is saved as mode 3. With no button checked the index is -1, which would be stored
    // as mode 0, so the old mode is kept then.
    int modeIndex = pre.RecognitionMode - 1;
    DDX_Radio(dx, IDC_MODE_FIRST, modeIndex);
    if (dx->GetStatus() == CDataExchange::Save && modeIndex >= 0) pre.RecognitionMode = modeIndex + 1;
    DDX_Check(dx, IDC_EXTRACT_2D_BARCODES, pre.Extract2DBarcodes);
    DDX_CBItemData(dx, IDC_CLASSIFICATION_MODE, m_values.Mode);
    // At least one text type has to be checked; otherwise validation fails and points to the first
    // box. A box in the indeterminate state reads as 2 and counts as not checked.
    if (dx->GetStatus() == CDataExchange::Validate && IsDlgButtonChecked(IDC_TEXT_NORMAL) != 1 &&
        IsDlgButtonChecked(IDC_TEXT_MATRIX) != 1 && IsDlgButtonChecked(IDC_TEXT_TYPEWRITER) != 1)
        dx->Fail(CMessage("MSG_SH_NO_TEXT_TYPE").UnicodeStr(), IDC_TEXT_NORMAL);
}

void CClassificationTreePP::OnLanguages()
{
    // The helper edits the page's own copy; the tree gets the new languages on Apply. When it
    // returns false the page is neither redrawn nor marked as changed.
    if (!ChoosePreRecognitionLanguages(m_values.PreRecognition, this)) return;
    showLanguages();
    OnControlChanged();
}

void CClassificationTreePP::OnPrerecognitionArea()
{
    // Works like OnLanguages. The edited area belongs to m_values, while m_written has its own
    // clone to be compared with.
    if (!EditPreRecognitionArea(m_values.PreRecognition, this)) return;
    showArea();
    OnControlChanged();
}

bool CClassificationTreePP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    IClassificationTree* classifier = tree();
    WriteIfChanged(m_written.Name, m_values.Name, [&](const CUnicodeString& x) { GetTemplateObject()->SetName(x); });
    WriteIfChanged(m_written.Comment, m_values.Comment, [&](const CUnicodeString& x) { classifier->SetComment(x); });
    WriteIfChanged(m_written.Version, m_values.Version, [&](int x) { classifier->SetVersion(x); });
    // The pre-recognition settings are written as one object: a change in a single field builds
    // new parameters from the tree's current ones and the old and new values, and replaces the
    // whole.
    if (!sameFields(m_written.PreRecognition, m_values.PreRecognition)) {
        const CPtr<IPreRecognitionParams> params =
            MakeEditedPreRecognitionParams(classifier->GetPreRecognitionParams(), m_written.PreRecognition, m_values.PreRecognition);
        classifier->SetPreRecognitionParams(params);
        m_written.PreRecognition = m_values.PreRecognition;
        // Cloned again for the same reason as in the constructor: after this Apply, the next edit
        // of the area would otherwise go unnoticed.
        m_written.PreRecognition.Area = m_values.PreRecognition.Area->Clone();
    }
    WriteIfChanged(m_written.Mode, m_values.Mode, [&](int x) { classifier->SetClassificationMode(x); });
    return true;
}

// ---- Automatic classifier page ----

BEGIN_MESSAGE_MAP(CAutoClassifierParamsPP, CTemplateObjectPP)
    ON_CBN_SELCHANGE(IDC_FIRST_PROFILE, &CAutoClassifierParamsPP::OnControlChanged)
    ON_CBN_SELCHANGE(IDC_SECOND_PROFILE, &CAutoClassifierParamsPP::OnControlChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_REPLACE_NAMES, IDC_REPLACE_CLASSES, &CAutoClassifierParamsPP::OnEditChanged)
    ON_BN_CLICKED(IDC_INITIALIZE_TREE, &CAutoClassifierParamsPP::OnInitializeTree)
END_MESSAGE_MAP()

CAutoClassifierParamsPP::CAutoClassifierParamsPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_AUTOCLASSIFIER_PARAMS"), m_tree(EngineObjectAs<IClassificationTree>(GetTemplateObject()))
{
    const IAutoClassifierProfileSettings* settings = m_tree->GetProfile();
    if (settings == nullptr) TOBJ_INTERNAL_ERROR();
    // The profile objects are kept along with their ids because the list of offered profiles may
    // not contain them; fillProfileBox and profileById fall back on them.
    m_readFirst = settings->GetFirstProfile();
    m_readSecond = settings->GetSecondProfile();
    // The chosen and the written id start out equal, so an Apply without a change in the boxes
    // leaves the tree's profiles alone.
    m_first = m_writtenFirst = m_readFirst ? m_readFirst->GetId() : -1;
    m_second = m_writtenSecond = m_readSecond ? m_readSecond->GetId() : -1;
    const CShellSettings& shell = GetShellSettings();
    // These two options come from the shell settings and not from the tree, so they are shared by
    // whatever tree is opened.
    m_replaceNames = shell.ShouldReplacePraxelNames;
    m_replaceClasses = shell.ShouldReplaceClasses;
}

bool CAutoClassifierParamsPP::OnInitDialog()
{
    if (!m_firstBox.SubclassDlgItem(IDC_FIRST_PROFILE, this) || !m_secondBox.SubclassDlgItem(IDC_SECOND_PROFILE, this))
        TOBJ_INTERNAL_ERROR();
    PlacePropertiesView();
    ShowClassifierProperties();
    auto services = CreateEngineObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices);
    // FillProfiles needs this list and treats a missing one as an internal error; both have to
    // come before the base call, whose exchange selects among the filled entries.
    m_profiles = services->GetProfileList();
    FillProfiles();
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_INITIALIZE_TREE, "MSG_SH_PROPERTY_CLASSIFIER_INITIALIZE_TREE_TOOLTIP");
    AddToolTip(IDC_REPLACE_NAMES, "MSG_SH_PROPERTY_CLASSIFIER_REPLACE_PRAXEL_NAMES_TOOLTIP");
    AddToolTip(IDC_REPLACE_CLASSES, "MSG_SH_PROPERTY_CLASSIFIER_REPLACE_CLASSES_TOOLTIP");
    return result;
}

void CAutoClassifierParamsPP::PlacePropertiesView()
{
    // The list takes the placeholder's place; the page keeps its own caption.
    const CUnicodeString caption = GetWindowText();
    // The placeholder and the view are children of the page at the same time for a moment; the id
    // 1611 + 1000 = 2611 keeps them apart until the replacement.
    if (!m_properties.Create(this, IDC_PROPERTIES_PLACE + 1000, nullptr)) TOBJ_INTERNAL_ERROR();
    SetWindowText(caption);
    ReplaceDialogControl(this, IDC_PROPERTIES_PLACE, &m_properties);
}

void CAutoClassifierParamsPP::ShowClassifierProperties()
{
    // The rows describe a whole classifier, so the page is accepted only for the presentation of
    // the tree's root.
    if (dynamic_cast<CClassificationRootPres*>(GetPresentation()) == nullptr) TOBJ_INTERNAL_ERROR();
    CPropertyRowList rows;
    FillAutoClassifierPropertyRows(rows, GetTemplateObject(), true);
    m_properties.SetProperties(rows);
}

// Turns an id from a box into the profile to store. The profile read at opening is returned
// without a search, since it may be missing from the list. With 7 stored and only 3 and 5 offered,
// 7 gives `current`, 3 is looked up, and another id is an internal error.
IAutoClassificationProfile* CAutoClassifierParamsPP::profileById(int id, IAutoClassificationProfile* current) const
{
    if (id == -1) return nullptr;
    if (current && current->GetId() == id) return current;
    const int index = m_profiles ? m_profiles->FindProfile(id) : -1;
    if (index < 0) TOBJ_INTERNAL_ERROR();
    return m_profiles->GetProfile(index);
}

// Fills either box; `second` picks which ability a profile must have to be offered. A stored
// profile that is in the list but lacks the ability is skipped by the loop and then added after
// it, so it can still be shown.
void CAutoClassifierParamsPP::fillProfileBox(CComboBox& box, int selectedId, const IAutoClassificationProfile* current, bool second)
{
    box.ResetContent();
    comboData(box, CMessage("MSG_SH_AUTOCLASSIFIER_PROFILE_NONE").UnicodeStr(), -1);
    // The "none" entry is already in the box, so a selection of -1 counts as listed from the
    // start.
    bool listed = selectedId == -1;
    for (int i = 0; i < m_profiles->GetCount(); i++) {
        const IAutoClassificationProfile* profile = m_profiles->GetProfile(i);
        if (profile == nullptr || !(second ? profile->CanBeSecond() : profile->CanBeFirst())) continue;
        comboData(box, profile->GetName(), profile->GetId());
        listed = listed || profile->GetId() == selectedId;
    }
    // A profile the tree holds but the list does not offer stays shown, so that Apply keeps it.
    if (!listed && current && current->GetId() == selectedId) comboData(box, current->GetName(), selectedId);
    selectData(box, selectedId);
}

void CAutoClassifierParamsPP::FillProfiles()
{
    if (!m_profiles) TOBJ_INTERNAL_ERROR();
    fillProfileBox(m_firstBox, m_first, m_readFirst, false);
    fillProfileBox(m_secondBox, m_second, m_readSecond, true);
}

void CAutoClassifierParamsPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_CBItemData(dx, IDC_FIRST_PROFILE, m_first);
    DDX_CBItemData(dx, IDC_SECOND_PROFILE, m_second);
    DDX_Check(dx, IDC_REPLACE_NAMES, m_replaceNames);
    DDX_Check(dx, IDC_REPLACE_CLASSES, m_replaceClasses);
}

void CAutoClassifierParamsPP::DoUpdateUI()
{
    // On a read-only page the button keeps the state the base page gave it.
    if (IsReadOnly()) return;
    const CProject* project = GetCurrentProject();
    const bool pages = project && project->GetBatch() && project->GetBatch()->GetPageItemCount() > 0;
    // Building a tree needs pages in the batch and a first profile. The box is asked directly
    // because m_first follows it only when data is exchanged.
    if (CWindow* button = GetDlgItem(IDC_INITIALIZE_TREE)) button->EnableWindow(pages && selectedData(m_firstBox) != -1);
}

bool CAutoClassifierParamsPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    IAutoClassifierProfileSettings* settings = m_tree->GetProfile();
    if (settings == nullptr) TOBJ_INTERNAL_ERROR();
    // The id becomes an object only here, and only when it differs from the one last written, so
    // an unchanged choice needs no lookup.
    WriteIfChanged(m_writtenFirst, m_first, [&](int id) { settings->SetFirstProfile(profileById(id, m_readFirst)); });
    WriteIfChanged(m_writtenSecond, m_second, [&](int id) { settings->SetSecondProfile(profileById(id, m_readSecond)); });
    CShellSettings& shell = GetShellSettings();
    // Stored on each Apply without a comparison. Tree building reads the options from here, which
    // is why OnInitializeTree applies before it posts its command.
    shell.ShouldReplacePraxelNames = m_replaceNames;
    shell.ShouldReplaceClasses = m_replaceClasses;
    return true;
}

void CAutoClassifierParamsPP::OnInitializeTree()
{
    // Through the sheet, so that every page it holds is applied and the presentation follows;
    // a page that refuses stops here.
    if (CPropertySheet* sheet = GetSheet()) {
        if (!sheet->OnApply()) return;
    } else if (!OnApply()) {
        // A page that stands outside a sheet has only itself to apply, and its refusal stops the
        // building just the same.
        return;
    }
    // The shell settings now hold this page's options. Building closes every sheet, this one
    // too, so it runs once this handler has returned.
    if (CWindow* shell = GetShellWindow()) shell->PostMessage(WM_COMMAND, ID_INITIALIZE_CLASSIFICATION_TREE, 0);
}

// ---- Layout name page ----

BEGIN_MESSAGE_MAP(CPraxelNamePP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CHECK_BY_TREE, IDC_ADD_SIMILAR, &CPraxelNamePP::OnCheckChanged)
    ON_BN_CLICKED(IDC_CHOOSE_SIMILAR, &CPraxelNamePP::OnChooseSimilar)
END_MESSAGE_MAP()

CPraxelNamePP::CPraxelNamePP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CLASSIFICATION_RESULT")
{
    SetNameMenuEdit(IDC_NAME);
    m_nameText = GetTemplateObject()->GetName();
    m_comment = name()->GetComment();
    m_checkByTree = name()->GetCheckByTree();
    m_addSimilar = name()->GetAddSimilar();
    // The names are read into the page's own array. The choice dialog edits this copy, and the
    // layout name changes only when OnApply hands it back.
    name()->GetSimilarNames(m_similar);
}

IClassificationPraxelName* CPraxelNamePP::name() const { return EngineObjectAs<IClassificationPraxelName>(GetTemplateObject()); }

bool CPraxelNamePP::OnInitDialog()
{
    if (!m_name.SubclassDlgItem(IDC_NAME, this)) TOBJ_INTERNAL_ERROR();
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_NAME, "MSG_SH_PROPERTY_CLASSIFIERNODE_DOCUMENT_TYPE_TOOLTIP");
    AddToolTip(IDC_PRAXEL_NAME_COMMENT, "MSG_SH_PROPERTY_PRAXEL_NAME_COMMENT_TOOLTIP");
    AddToolTip(IDC_CHECK_BY_TREE, "MSG_SH_PROPERTY_PRAXEL_NAME_DOUBLE_CHECK_TOOLTIP");
    AddToolTip(IDC_ADD_SIMILAR, "MSG_SH_PROPERTY_PRAXEL_NAME_USE_SIMILAR_TOOLTIP");
    // The text of similar names is not part of DoDataExchange, so it is shown separately here and
    // after each choice.
    ShowSimilarNames();
    return result;
}

void CPraxelNamePP::ShowSimilarNames()
{
    CArray<CUnicodeString> names;
    // The texts are taken from the name objects each time, so a renamed one shows its current
    // name; names A and B give "A; B".
    for (const auto& similar : m_similar) names.Add(EngineObjectAs<ITemplateObject>(similar.Ptr())->GetName());
    SetDlgItemText(IDC_SIMILAR_NAMES, JoinTexts(names, u"; "));
}

void CPraxelNamePP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxObjectName(dx, IDC_NAME);
    DDX_Text(dx, IDC_NAME, m_nameText, 1, -1, TM_Both);
    DDX_Text(dx, IDC_PRAXEL_NAME_COMMENT, m_comment, 0, -1, TM_Both);
    DDX_Check(dx, IDC_CHECK_BY_TREE, m_checkByTree);
    DDX_Check(dx, IDC_ADD_SIMILAR, m_addSimilar);
    // Data stored with both set opens as it is; it is only written back with one of them.
    if (dx->GetStatus() == CDataExchange::Validate && IsDlgButtonChecked(IDC_CHECK_BY_TREE) == 1 &&
        IsDlgButtonChecked(IDC_ADD_SIMILAR) == 1)
        dx->Fail(CMessage("MSG_SH_PRAXEL_NAME_BOTH_CHECKS").UnicodeStr(), IDC_CHECK_BY_TREE);
}

void CPraxelNamePP::OnCheckChanged(UINT id)
{
    // The two checks exclude each other, so checking one disables the other at once. Clearing it
    // enables nothing here: DoUpdateUI does that, because it also knows the mode.
    const bool checked = IsDlgButtonChecked(id) == 1;
    if (CWindow* other = GetDlgItem(id == IDC_CHECK_BY_TREE ? IDC_ADD_SIMILAR : IDC_CHECK_BY_TREE); other && checked)
        other->EnableWindow(false);
    OnControlChanged();
}

void CPraxelNamePP::DoUpdateUI()
{
    // A switched-off name stays as the base page made it.
    if (IsReadOnly()) return;
    // The mode is read from the tree on each update and not kept, so a mode applied on the tree
    // page takes effect here without reopening.
    const int mode = EngineObjectAs<IClassificationTree>(GetTemplateObject()->GetRoot())->GetClassificationMode();
    const bool byTree = IsDlgButtonChecked(IDC_CHECK_BY_TREE) == 1, similar = IsDlgButtonChecked(IDC_ADD_SIMILAR) == 1;
    // With both checked (stored so), each stays enabled where the mode allows it, so either can be cleared.
    const bool both = byTree && similar;
    // Checking by tree is offered only in CM_AutoAndTree, adding similar names in every mode but
    // CM_Tree. In CM_AutoAndTree with just the first checked, the first stays enabled and the
    // second is disabled; in CM_Auto only the second can be enabled, and in CM_Tree neither.
    if (CWindow* check = GetDlgItem(IDC_CHECK_BY_TREE)) check->EnableWindow((!similar || both) && mode == CM_AutoAndTree);
    if (CWindow* check = GetDlgItem(IDC_ADD_SIMILAR)) check->EnableWindow((!byTree || both) && mode != CM_Tree);
}

void CPraxelNamePP::OnChooseSimilar()
{
    CSimilarClassificationResultsChoice dialog(name(), m_similar);
    dialog.Create(this);
    // The dialog works on m_similar by reference but changes it only on OK, so after a cancel the
    // array, the text and the modified state are all as before.
    if (dialog.DoModal() != IDOK) return;
    ShowSimilarNames();
    OnControlChanged();
}

bool CPraxelNamePP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    IClassificationPraxelName* edited = name();
    // Unlike the other pages, this one keeps no written values and sets everything on each Apply,
    // changed or not.
    GetTemplateObject()->SetName(m_nameText);
    edited->SetComment(m_comment);
    edited->SetCheckByTree(m_checkByTree);
    edited->SetAddSimilar(m_addSimilar);
    edited->SetSimilarNames(m_similar);
    if (IBatchPane* batch = GetShellBatchPane()) batch->UpdateAllPageRows();
    // The pane can exist while its window does not, and then there is nothing to redraw. This
    // comes after the setters, so the pages are redrawn with the new state.
    if (IImagePane* view = GetShellImagePane(); view && view->GetPaneWindow()->GetSafeHwnd()) view->RefreshAllPages(LF_All);
    return true;
}
