/*
 * A barcode element's accepted types and reading orientations are edited here as two bit masks,
 * each kept twice: as the page's working value and as the value last known to be in the engine.
 * The constructor loads both pairs, the data exchange moves the working values to and from the
 * controls, and OnApply passes each pair to WriteIfChanged together with the engine's setter. Item
 * data ties a list entry to its type flag, so entries are recognised by flag and not by position
 * or text. DoUpdateUI relies on that when it replaces the entries of 2D types to match the
 * project's pre-recognition settings.
 */
#include "Dialogs/Elements/CBarcodeGeneralPP.h"

#include "Dialogs/Controls/ElementPageExchange.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/ElementPageRules.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_BARCODE_TYPES = 1166;
constexpr UINT IDC_CHECK_ALL_TYPES = 1167;
constexpr UINT IDC_UNCHECK_ALL_TYPES = 1248;
// The offset from the first id is the bit number: 1170 is offset 2 and so stands for bit 4.
constexpr UINT IDC_ORIENTATION_FIRST = 1168; // 1168..1171: orientation bits 1, 2, 4, 8

IBarcodeElement* barcodeOf(CTemplateObjectPP* page) { return EngineObjectAs<IBarcodeElement>(page->GetTemplateObject()); }
} // namespace

BEGIN_MESSAGE_MAP(CBarcodeGeneralPP, CTemplateObjectPP)
    ON_CONTROL(CLBN_CHKCHANGE, IDC_BARCODE_TYPES, &CBarcodeGeneralPP::OnTypeCheckChanged)
    ON_BN_CLICKED(IDC_CHECK_ALL_TYPES, &CBarcodeGeneralPP::OnCheckAll)
    ON_BN_CLICKED(IDC_UNCHECK_ALL_TYPES, &CBarcodeGeneralPP::OnUncheckAll)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ORIENTATION_FIRST, IDC_ORIENTATION_FIRST + 3, &CBarcodeGeneralPP::OnOrientationClicked)
END_MESSAGE_MAP()

CBarcodeGeneralPP::CBarcodeGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_BARCODE_GENERAL")
{
    IBarcodeElement* barcode = barcodeOf(this);
    m_barcodeTypes = m_writtenTypes = barcode->GetBarcodeType();
    m_orientations = m_writtenOrientations = barcode->GetBarcodeOrientation();
}

bool CBarcodeGeneralPP::OnInitDialog()
{
    // The list is attached and filled before the base class initialises the page, because an
    // exchange can only check entries that already exist.
    if (!m_types.SubclassDlgItem(IDC_BARCODE_TYPES, this)) TOBJ_INTERNAL_ERROR();
    for (const CBarcodeTypeName& name : GetBarcodeTypeNames())
        m_types.SetItemData(m_types.AddString(CMessage(name.Key).UnicodeStr()), name.Flag);
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_BARCODE_TYPES, "MSG_SH_PROPERTY_BARCODETYPE_TOOLTIP");
    for (UINT id = IDC_ORIENTATION_FIRST; id < IDC_ORIENTATION_FIRST + 4; id++)
        AddToolTip(id, "MSG_SH_PROPERTY_BARCODEORIENTATION_TOOLTIP");
    return result;
}

// With flags 1, 2 and 4 in the list, a mask of 5 checks the first and third entries; clearing the
// first and saving gives 4. Save rebuilds the mask from the list alone, so a bit without an entry
// is dropped. Validation leaves the mask untouched.
void CBarcodeGeneralPP::ExchangeBarcodeTypes(CDataExchange* dx, UINT id, unsigned& mask, const CUnicodeString& message)
{
    auto* list = dynamic_cast<CCheckListBox*>(dx->GetControl(id));
    if (list == nullptr) TOBJ_INTERNAL_ERROR();
    unsigned checked = 0;
    for (int i = 0; i < list->GetCount(); i++) {
        const auto flag = static_cast<unsigned>(list->GetItemData(i));
        if (dx->IsFilling()) list->SetCheck(i, (mask & flag) ? 1 : 0);
        else if (list->GetCheck(i) == 1) checked |= flag;
    }
    if (dx->GetStatus() == CDataExchange::Validate && !message.IsEmpty() && checked == 0) dx->Fail(message, id);
    if (dx->GetStatus() == CDataExchange::Save) mask = checked;
}

void CBarcodeGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    ExchangeBarcodeTypes(dx, IDC_BARCODE_TYPES, m_barcodeTypes, CMessage("MSG_SH_NO_BARCODE_TYPE").UnicodeStr());
    // The test looks at the buttons and not at m_orientations, so it judges what the user sees
    // even before a save has updated the mask.
    bool anyOrientation = false;
    for (int i = 0; i < 4; i++) {
        DdxMaskBit(dx, IDC_ORIENTATION_FIRST + i, m_orientations, 1 << i);
        anyOrientation = anyOrientation || IsDlgButtonChecked(IDC_ORIENTATION_FIRST + i) == 1;
    }
    if (dx->GetStatus() == CDataExchange::Validate && !anyOrientation)
        dx->Fail(CMessage("MSG_SH_NO_BARCODE_ORIENTATION").UnicodeStr(), IDC_ORIENTATION_FIRST);
}

void CBarcodeGeneralPP::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    // An update may come before the list has a window; there are no entries to adjust then.
    if (m_types.GetSafeHwnd() == nullptr) return;
    // The 2D types need 2D extraction in the pre-recognition of the project's root object. A
    // read-only page says so too: only the entries change, never the list's own state.
    auto* presentation = dynamic_cast<CTemplateObjectPres*>(GetPresentation());
    CObjectTreePres* tree = presentation ? presentation->GetTree() : nullptr;
    CTemplateObjectPres* root = tree ? tree->GetRootPresentation() : nullptr;
    if (root == nullptr) return;
    const IPreRecognitionParams* params = nullptr;
    // The root is either a classification tree or a single layout, and each hands out its own
    // parameters. For any other root the entries stay as they are.
    if (auto* classifier = dynamic_cast<IClassificationTree*>(root->GetObject())) params = classifier->GetPreRecognitionParams();
    else if (auto* layout = dynamic_cast<ITemplate*>(root->GetObject())) params = layout->GetPreRecognitionParams();
    if (params == nullptr) return;
    const bool extract2D = params->GetExtract2DBarcodes();
    for (int i = 0; i < m_types.GetCount(); i++)
        if (IsBarcodeType2D(static_cast<unsigned>(m_types.GetItemData(i)))) enableType(i, extract2D);
}

// The entry is deleted and inserted again at the same index with its new text, so flag, check mark
// and selection have to be carried over by hand. A checked type stays checked while disabled and
// therefore stays in the saved mask.
void CBarcodeGeneralPP::enableType(int index, bool enable)
{
    // Without this test each update of the page would rebuild the 2D entries.
    if (m_types.IsItemEnabled(index) == enable) return;
    // The toolkit's check list cannot grey one entry: a disabled entry says why it is off.
    const auto flag = static_cast<unsigned>(m_types.GetItemData(index));
    CUnicodeString text;
    for (const CBarcodeTypeName& name : GetBarcodeTypeNames())
        if (name.Flag == flag) text = CMessage(name.Key).UnicodeStr();
    if (!enable) text = CMessage("MSG_SH_BARCODE_TYPE_NEEDS_2D").SubstParam(text);
    // Check mark and selection must be read before the deletion, which discards them.
    const int check = m_types.GetCheck(index);
    const bool selected = m_types.GetCurSel() == index;
    m_types.DeleteString(index);
    m_types.InsertString(index, text);
    m_types.SetItemData(index, flag);
    m_types.SetCheck(index, check);
    m_types.EnableItem(index, enable);
    if (selected) m_types.SetCurSel(index);
}

void CBarcodeGeneralPP::OnTypeCheckChanged() { OnControlChanged(); }
void CBarcodeGeneralPP::OnCheckAll() { checkAll(true); }
void CBarcodeGeneralPP::OnUncheckAll() { checkAll(false); }

void CBarcodeGeneralPP::checkAll(bool check)
{
    for (int i = 0; i < m_types.GetCount(); i++) m_types.SetCheck(i, check ? 1 : 0);
    OnControlChanged();
}

bool CBarcodeGeneralPP::OnApply()
{
    // When the base class refuses, nothing is written and the written copies keep their values.
    if (!CTemplateObjectPP::OnApply()) return false;
    IBarcodeElement* barcode = barcodeOf(this);
    WriteIfChanged(m_writtenTypes, m_barcodeTypes, [&](unsigned types) { barcode->SetBarcodeType(types); });
    WriteIfChanged(m_writtenOrientations, m_orientations, [&](int orientations) { barcode->SetBarcodeOrientation(orientations); });
    return true;
}
