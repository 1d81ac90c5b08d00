#include "Dialogs/Elements/CTemplatePP.h"

#include "Dialogs/Editors/CPrerecognitionAreaDialog.h"
#include "Dialogs/Editors/CSelectLanguagesDialog.h"
#include "Dialogs/Controls/ElementPageExchange.h"
#include "Shell/IStudioPanes.h"
#include "Shell/IStudioShell.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "Layout/CPageLayers.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_LANGUAGES_TEXT = 1118;
constexpr UINT IDC_AREA_TEXT = 1119;
constexpr UINT IDC_TEMPLATE_NAME = 1189;
constexpr UINT IDC_TEMPLATE_VERSION = 1190;
constexpr UINT IDC_TEXT_NORMAL = 1191;      // text-type bit 0
constexpr UINT IDC_TEXT_MATRIX = 1192;      // bit 2
constexpr UINT IDC_TEXT_TYPEWRITER = 1193;  // bit 1
constexpr UINT IDC_MODE_FIRST = 1194;       // 1194..1196: recognition modes 1..3
constexpr UINT IDC_MODE_FULL = 1196;
constexpr UINT IDC_CHOOSE_LANGUAGES = 1237;
constexpr UINT IDC_EDIT_AREA = 1238;
constexpr UINT IDC_TEMPLATE_COMMENT = 1340;
constexpr UINT IDC_MIN_PAGES = 1346;
constexpr UINT IDC_MAX_PAGES = 1347;
constexpr UINT IDC_EXTRACT_2D_BARCODES = 1726;

ITemplate* templateOf(CTemplateObjectPP* page) { return EngineObjectAs<ITemplate>(page->GetTemplateObject()); }

bool sameFields(const CPreRecognitionFields& a, const CPreRecognitionFields& b)
{
    return a.TextType == b.TextType && a.Languages == b.Languages && a.RecognitionMode == b.RecognitionMode &&
           a.Extract2DBarcodes == b.Extract2DBarcodes && IsSameRestrictionRect(a.Area, b.Area);
}
} // namespace

BEGIN_MESSAGE_MAP(CTemplatePP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_TEXT_NORMAL, IDC_TEXT_TYPEWRITER, &CTemplatePP::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_MODE_FIRST, IDC_MODE_FULL, &CTemplatePP::OnBoxClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXTRACT_2D_BARCODES, IDC_EXTRACT_2D_BARCODES, &CTemplatePP::OnBoxClicked)
    // The languages text reports a change of its own with code 1.
    ON_CONTROL(1, IDC_LANGUAGES_TEXT, &CTemplatePP::OnControlChanged)
    ON_BN_CLICKED(IDC_CHOOSE_LANGUAGES, &CTemplatePP::OnChooseLanguages)
    ON_BN_CLICKED(IDC_EDIT_AREA, &CTemplatePP::OnEditArea)
END_MESSAGE_MAP()

CTemplatePP::CTemplatePP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_TEMPLATE")
{
    SetNameMenuEdit(IDC_TEMPLATE_NAME);
    m_values.Name = GetTemplateObject()->GetName();
    const ITemplate* layout = templateOf(this);
    m_values.Comment = layout->GetComment();
    m_values.Version = layout->GetVersion();
    m_values.MinPages = layout->GetMinPages();
    m_values.MaxPages = layout->GetMaxPages();
    m_values.PreRecognition = ReadPreRecognitionFields(layout->GetPreRecognitionParams());
    m_written = m_values;
    m_written.PreRecognition.Area = m_values.PreRecognition.Area->Clone();
}

bool CTemplatePP::OnInitDialog()
{
    if (!m_name.SubclassDlgItem(IDC_TEMPLATE_NAME, this) || !m_comment.SubclassDlgItem(IDC_TEMPLATE_COMMENT, this))
        TOBJ_INTERNAL_ERROR();
    // Languages the engine no longer knows are dropped; the next Apply writes the cleaned list.
    auto known = CreateEngineObject<IPredefinedLanguages>(ON_PredefinedLanguages);
    if (RemoveUnknownLanguages(m_values.PreRecognition.Languages, known) > 0) SetModified(true);
    const bool result = CTemplateObjectPP::OnInitDialog();
    showLanguages();
    showArea();
    AddToolTip(IDC_TEMPLATE_NAME, "MSG_SH_PROPERTY_TEMPLATENAME_TOOLTIP");
    AddToolTip(IDC_TEMPLATE_VERSION, "MSG_SH_PROPERTY_TEMPLATEVERSION_TOOLTIP");
    AddToolTip(IDC_MODE_FULL, "MSG_SH_PROPERTY_RECMODEFULL_TOOLTIP");
    AddToolTip(IDC_LANGUAGES_TEXT, "MSG_SH_PROPERTY_TEXTLANGUAGE_TOOLTIP");
    AddToolTip(IDC_AREA_TEXT, "MSG_SH_PROPERTY_PRERECOGNITIONAREA_TOOLTIP");
    AddToolTip(IDC_EXTRACT_2D_BARCODES, "MSG_SH_PROPERTY_EXTRACT_2DBARCODES_TOOLTIP");
    return result;
}

void CTemplatePP::showLanguages() { SetDlgItemText(IDC_LANGUAGES_TEXT, FormatLanguageList(m_values.PreRecognition.Languages)); }

void CTemplatePP::showArea() { SetDlgItemText(IDC_AREA_TEXT, FormatPrerecognitionArea(m_values.PreRecognition.Area)); }

void CTemplatePP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxObjectName(dx, IDC_TEMPLATE_NAME);
    DDX_Text(dx, IDC_TEMPLATE_COMMENT, m_values.Comment, 0, -1, TM_Both);
    DDX_Text(dx, IDC_TEMPLATE_NAME, m_values.Name, 1, -1, TM_Both);
    DdxIntOrUnlimited(dx, IDC_TEMPLATE_VERSION, m_values.Version, 0, INT32_MAX);
    DdxIntOrUnlimited(dx, IDC_MIN_PAGES, m_values.MinPages, 1, INT32_MAX);
    DdxIntOrUnlimited(dx, IDC_MAX_PAGES, m_values.MaxPages, 1, INT32_MAX);
    CPreRecognitionFields& pre = m_values.PreRecognition;
    DdxMaskBit(dx, IDC_TEXT_NORMAL, pre.TextType, TT_Normal);
    DdxMaskBit(dx, IDC_TEXT_MATRIX, pre.TextType, TT_Matrix);
    DdxMaskBit(dx, IDC_TEXT_TYPEWRITER, pre.TextType, TT_Typewriter);
    // Modes 1..3 have a radio button each; another stored mode shows none checked and stays.
    int modeIndex = pre.RecognitionMode - 1;
    DDX_Radio(dx, IDC_MODE_FIRST, modeIndex);
    if (dx->GetStatus() == CDataExchange::Save && modeIndex >= 0) pre.RecognitionMode = modeIndex + 1;
    DDX_Check(dx, IDC_EXTRACT_2D_BARCODES, pre.Extract2DBarcodes);
    if (dx->GetStatus() != CDataExchange::Validate) return;
    if (IsDlgButtonChecked(IDC_TEXT_NORMAL) != 1 && IsDlgButtonChecked(IDC_TEXT_MATRIX) != 1 &&
        IsDlgButtonChecked(IDC_TEXT_TYPEWRITER) != 1)
        dx->Fail(CMessage("MSG_SH_NO_TEXT_TYPE").UnicodeStr(), IDC_TEXT_NORMAL);
    if (IsPageCountRangeRefused(GetDlgItemText(IDC_MIN_PAGES).Trimmed(), GetDlgItemText(IDC_MAX_PAGES).Trimmed(),
            CMessage("MSG_SH_INT_MAX").UnicodeStr()))
        dx->Fail(CMessage("MSG_SH_MIN_MAX_PAGE_COUNT_WARNING").UnicodeStr(), IDC_MIN_PAGES);
}

bool ChoosePreRecognitionLanguages(CPreRecognitionFields& fields, CWindow* parent)
{
    auto known = CreateEngineObject<IPredefinedLanguages>(ON_PredefinedLanguages);
    CSelectLanguagesDialog dialog(fields.Languages, GetOfferedLanguages(known), parent);
    if (dialog.DoModal() != IDOK || dialog.GetResult() == fields.Languages) return false;
    fields.Languages = dialog.GetResult();
    return true;
}

bool EditPreRecognitionArea(CPreRecognitionFields& fields, CWindow* parent)
{
    CPrerecognitionAreaDialog dialog(fields.Area, parent);
    if (dialog.DoModal() != IDOK || IsSameRestrictionRect(dialog.GetRestrictionRect(), fields.Area)) return false;
    CopyObject(fields.Area, dialog.GetRestrictionRect());
    return true;
}

void CTemplatePP::OnChooseLanguages()
{
    if (!ChoosePreRecognitionLanguages(m_values.PreRecognition, this)) return;
    showLanguages();
    OnControlChanged();
}

void CTemplatePP::OnEditArea()
{
    if (!EditPreRecognitionArea(m_values.PreRecognition, this)) return;
    showArea();
    OnControlChanged();
}

bool CTemplatePP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    ITemplateObject* object = GetTemplateObject();
    ITemplate* layout = templateOf(this);
    WriteIfChanged(m_written.Name, m_values.Name, [&](const CUnicodeString& x) { object->SetName(x); });
    WriteIfChanged(m_written.Comment, m_values.Comment, [&](const CUnicodeString& x) { layout->SetComment(x); });
    WriteIfChanged(m_written.Version, m_values.Version, [&](int x) { layout->SetVersion(x); });
    WriteIfChanged(m_written.MinPages, m_values.MinPages, [&](int x) { layout->SetMinPages(x); });
    WriteIfChanged(m_written.MaxPages, m_values.MaxPages, [&](int x) { layout->SetMaxPages(x); });
    if (!sameFields(m_written.PreRecognition, m_values.PreRecognition)) {
        // A copy of the stored parameters takes the edited fields only.
        const CPtr<IPreRecognitionParams> params =
            MakeEditedPreRecognitionParams(layout->GetPreRecognitionParams(), m_written.PreRecognition, m_values.PreRecognition);
        layout->SetPreRecognitionParams(params);
        m_written.PreRecognition = m_values.PreRecognition;
        m_written.PreRecognition.Area = m_values.PreRecognition.Area->Clone();
        if (IImagePane* view = GetShellImagePane()) view->RefreshAllPages(LF_ImageObjects);
    }
    return true;
}
