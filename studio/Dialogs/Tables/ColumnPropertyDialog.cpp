/*
 * Edits one column's search settings on a private copy of CColumnParams. OnInitDialog attaches the
 * typed controls and fills the content type list before the base class runs, so that
 * DoDataExchange finds them in place when it moves values between the copy and the controls.
 * OnIdleUpdate works out from the live controls which of them can be used at the moment. The two
 * free functions for element references know nothing of columns, and the footer page of the table
 * element uses them as well.
 */
#include "Dialogs/Tables/ColumnPropertyDialog.h"

#include "Dialogs/Relations/ElementReferenceExchange.h"
#include "Dialogs/Editors/RegexElementMenu.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

#include <algorithm>

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

// These ids have to match the template IPP_SH_TABLE_COLUMN. An id passed to SubclassDlgItem that
// the template lacks is an internal error, while OnIdleUpdate simply skips one it cannot find.
constexpr UINT IDC_BY_KEYWORDS = 1294;
constexpr UINT IDC_BY_ELEMENT = 1295;
constexpr UINT IDC_HEADER_ELEMENT = 1296;
constexpr UINT IDC_CHOOSE_HEADER_ELEMENT = 1299;
constexpr UINT IDC_KEYWORDS = 1297;
constexpr UINT IDC_KEYWORDS_LABEL = 1454;
constexpr UINT IDC_WHOLE_WORDS = 1298;
constexpr UINT IDC_MULTILINE = 1448;
constexpr UINT IDC_KEYWORD_PENALTY = 1302;
constexpr UINT IDC_CHECK_CONTENT = 1303;
constexpr UINT IDC_CONTENT_TYPE = 1301;
constexpr UINT IDC_CONTENT_TYPE_LABEL = 1450;
constexpr UINT IDC_REGEX = 1337;
constexpr UINT IDC_REGEX_LABEL = 1449;
constexpr UINT IDC_REGEX_MENU = 1717;
constexpr UINT IDC_CONTENT_PENALTY = 1007;
constexpr UINT IDC_CONTENT_PENALTY_LABEL = 1451;
constexpr UINT IDC_ABSOLUTE = 1341;
constexpr UINT IDC_LOWER_BOUND = 1300;
constexpr UINT IDC_LOWER_BOUND_LABEL = 1452;
constexpr UINT IDC_UPPER_BOUND = 1305;
constexpr UINT IDC_UPPER_BOUND_LABEL = 1453;

// The type travels as item data of the combo box, so the position of an entry in this table has no
// meaning for what is stored.
const struct {
    const char* Text;
    int Type;
} ContentTypes[] = {{"MSG_SH_TABLE_COLUMN_CONTENT_TYPE_TEXT", CCT_Text}, {"MSG_SH_TABLE_COLUMN_CONTENT_TYPE_CURRENCY", CCT_Currency},
    {"MSG_SH_TABLE_COLUMN_CONTENT_TYPE_DATE", CCT_Date},
    {"MSG_SH_TABLE_COLUMN_CONTENT_TYPE_REGULAR_EXPRESSION", CCT_RegularExpression},
    {"MSG_SH_TABLE_COLUMN_CONTENT_TYPE_NUMBER", CCT_Number}};

// Every control the enabling rules govern.
const UINT Governed[] = {IDC_BY_KEYWORDS, IDC_BY_ELEMENT, IDC_HEADER_ELEMENT, IDC_CHOOSE_HEADER_ELEMENT, IDC_KEYWORDS,
    IDC_KEYWORDS_LABEL, IDC_WHOLE_WORDS, IDC_MULTILINE, IDC_KEYWORD_PENALTY, IDC_CHECK_CONTENT, IDC_CONTENT_TYPE,
    IDC_CONTENT_TYPE_LABEL, IDC_REGEX, IDC_REGEX_LABEL, IDC_REGEX_MENU, IDC_CONTENT_PENALTY, IDC_CONTENT_PENALTY_LABEL,
    IDC_ABSOLUTE, IDC_LOWER_BOUND, IDC_LOWER_BOUND_LABEL, IDC_UPPER_BOUND, IDC_UPPER_BOUND_LABEL};

} // namespace

BEGIN_MESSAGE_MAP(CColumnPropertyDialog, CDialog)
    ON_BN_CLICKED(IDC_CHOOSE_HEADER_ELEMENT, &CColumnPropertyDialog::OnChooseHeaderElement)
    ON_BN_CLICKED(IDC_REGEX_MENU, &CColumnPropertyDialog::OnRegexMenu)
    ON_REGEX_ELEMENT_COMMANDS(&CColumnPropertyDialog::OnInsertRegexElement)
END_MESSAGE_MAP()

CColumnPropertyDialog::CColumnPropertyDialog(const CColumnParams& params, ITableElement* element, CWindow* parent)
    : CDialog("IPP_SH_TABLE_COLUMN", parent), m_params(params), m_element(element)
{
    // Both are used later without another test: the element as owner of the header reference, the
    // column to check the regular expression.
    if (element == nullptr || !params.Column) TOBJ_INTERNAL_ERROR();
}

bool CColumnPropertyDialog::OnInitDialog()
{
    const std::pair<CWindow*, UINT> controls[] = {{&m_keywordPenalty, IDC_KEYWORD_PENALTY},
        {&m_contentPenalty, IDC_CONTENT_PENALTY}, {&m_lowerBound, IDC_LOWER_BOUND}, {&m_upperBound, IDC_UPPER_BOUND},
        {&m_contentType, IDC_CONTENT_TYPE}};
    for (const auto& [control, id] : controls)
        if (!control->SubclassDlgItem(id, this)) TOBJ_INTERNAL_ERROR();
    // The type is attached to the index AddString returns, which stays right even if the combo box
    // sorts its entries.
    for (const auto& type : ContentTypes)
        m_contentType.SetItemData(m_contentType.AddString(CMessage(type.Text).UnicodeStr()), DWORD_PTR(type.Type));
    SetWindowText(CMessage("MSG_SH_TABLE_COLUMN_PROPERTIES_TITLE").SubstParam(m_params.GetName()));
    return CDialog::OnInitDialog();
}

void CColumnPropertyDialog::DoDataExchange(CDataExchange* dx)
{
    // DDX_Radio counts buttons from the first of the group: 0 is by keywords, 1 is by element. The
    // flag is written back only on Save, so a validation pass leaves it as it was.
    int byElement = m_params.HeaderByElement ? 1 : 0;
    DDX_Radio(dx, IDC_BY_KEYWORDS, byElement);
    if (dx->GetStatus() == CDataExchange::Save) m_params.HeaderByElement = byElement == 1;
    // The reference is checked strictly only while its edit is usable. A leftover text on the
    // keywords way, or for a disabled column, does not keep the dialog from closing.
    DdxOptionalElementReference(dx, IDC_HEADER_ELEMENT, m_params.HeaderElement, EngineObjectAs<ITemplateObject>(m_element.Ptr()),
        IsDlgButtonChecked(IDC_BY_ELEMENT) != 0 && !m_params.Disabled);

    CUnicodeString keywords = JoinLines(m_params.HeaderKeywords);
    DDX_Text(dx, IDC_KEYWORDS, keywords);
    if (dx->GetStatus() == CDataExchange::Save) m_params.HeaderKeywords = SplitLines(keywords);
    DDX_Check(dx, IDC_WHOLE_WORDS, m_params.WholeWords);
    DDX_Check(dx, IDC_MULTILINE, m_params.Multiline);
    DDX_Float(dx, IDC_KEYWORD_PENALTY, m_params.MissingKeywordPenalty, 0, 1);

    DDX_Check(dx, IDC_CHECK_CONTENT, m_params.CheckContent);
    DDX_CBItemData(dx, IDC_CONTENT_TYPE, m_params.ContentType);
    DDX_Text(dx, IDC_REGEX, m_params.RegularExpression, 0, -1, TM_Both);
    // The expression matters only while content is checked and the selected type is the regular
    // expression; with another type selected, a malformed one left in the edit does not stop OK.
    if (dx->GetStatus() == CDataExchange::Validate && IsDlgButtonChecked(IDC_CHECK_CONTENT) &&
        selectedContentType() == CCT_RegularExpression &&
        !m_params.Column->IsRegularExpressionValid(GetDlgItemText(IDC_REGEX).Trimmed()))
        dx->Fail(CMessage("MSG_SH_REGULAR_EXPRESSION_NOT_VALID").UnicodeStr(), IDC_REGEX);
    DDX_Float(dx, IDC_CONTENT_PENALTY, m_params.MissingContentPenalty, 0, 1);

    DDX_Check(dx, IDC_ABSOLUTE, m_params.HasAbsoluteConstraints);
    DDX_UserUnits(dx, IDC_LOWER_BOUND, m_params.LowerBound, 0, 2147483647);
    // The second bound starts at the first as it is typed now.
    int lowest = 0;
    // A lower text that parses to 500 makes 500 the least upper bound accepted, and a negative
    // result counts as 0. While filling, or when the text does not parse, the minimum is 0.
    if (!dx->IsFilling() && !GetShellSettings().ParseUserUnits(GetDlgItemText(IDC_LOWER_BOUND), lowest)) lowest = 0;
    DDX_UserUnits(dx, IDC_UPPER_BOUND, m_params.UpperBound, lowest < 0 ? 0 : lowest, 2147483647);
}

// Gives -1 when nothing is selected; the callers compare the result only with
// CCT_RegularExpression.
int CColumnPropertyDialog::selectedContentType() const
{
    const int selected = m_contentType.GetCurSel();
    return selected < 0 ? -1 : int(m_contentType.GetItemData(selected));
}

void CColumnPropertyDialog::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    // Idle passes can come before OnInitDialog has attached the combo box, and the rules below
    // read its selection.
    if (GetSafeHwnd() == nullptr || m_contentType.GetSafeHwnd() == nullptr) return;
    std::vector<UINT> enabled;
    // A switched-off column only shows its values.
    if (!m_params.Disabled) {
        const bool byElement = IsDlgButtonChecked(IDC_BY_ELEMENT) != 0;
        // The controls that switch others on and off stay usable, so that a choice can be taken
        // back.
        enabled = {IDC_BY_KEYWORDS, IDC_BY_ELEMENT, IDC_CHECK_CONTENT, IDC_ABSOLUTE};
        if (byElement) enabled.insert(enabled.end(), {IDC_HEADER_ELEMENT, IDC_CHOOSE_HEADER_ELEMENT});
        else enabled.insert(enabled.end(), {IDC_KEYWORDS, IDC_KEYWORDS_LABEL, IDC_WHOLE_WORDS, IDC_MULTILINE, IDC_KEYWORD_PENALTY});
        if (IsDlgButtonChecked(IDC_CHECK_CONTENT)) {
            enabled.insert(enabled.end(), {IDC_CONTENT_TYPE, IDC_CONTENT_TYPE_LABEL, IDC_CONTENT_PENALTY, IDC_CONTENT_PENALTY_LABEL});
            if (selectedContentType() == CCT_RegularExpression)
                enabled.insert(enabled.end(), {IDC_REGEX, IDC_REGEX_LABEL, IDC_REGEX_MENU});
        }
        if (IsDlgButtonChecked(IDC_ABSOLUTE))
            enabled.insert(enabled.end(), {IDC_LOWER_BOUND, IDC_LOWER_BOUND_LABEL, IDC_UPPER_BOUND, IDC_UPPER_BOUND_LABEL});
    }
    // A control is disabled by its absence from `enabled`. A new control therefore needs an entry
    // in Governed too, or its state is never touched here.
    for (UINT id : Governed)
        if (CWindow* control = GetDlgItem(id))
            control->EnableWindow(std::find(enabled.begin(), enabled.end(), id) != enabled.end());
}

void DdxOptionalElementReference(CDataExchange* dx, UINT id, CElementReference& reference, ITemplateObject* owner, bool strict)
{
    if (dx->IsFilling() || strict) {
        DdxElementReference(dx, id, reference, owner);
        return;
    }
    // A validation pass that is not strict ends here without looking at the text; only Save goes
    // on to resolve it.
    if (dx->GetStatus() != CDataExchange::Save) return;
    CWindow* edit = dx->GetControl(id);
    const CUnicodeString text = edit->GetWindowText();
    reference = ResolvePastedReference(text.Trimmed(), owner);
    // An edit already empty is left alone: setting its text again reads as the user's change.
    if (reference.IsEmpty() && !text.IsEmpty()) edit->SetWindowText(CUnicodeString());
}

bool ChooseElementReference(CWindow* parent, ITemplateObject* owner, UINT editId, CElementReference& reference)
{
    CElementChoiceDialog dialog(owner, -1);
    dialog.Create(parent);
    // The dialog starts from the text as it stands in the edit, which may differ from the stored
    // reference. Cancel leaves both as they were.
    dialog.PreselectText(parent->GetDlgItemText(editId).Trimmed());
    if (dialog.DoModal() != IDOK) return false;
    reference = dialog.GetResult();
    parent->SetDlgItemText(editId, FormatElementReference(reference));
    return true;
}

// The choice goes into m_params at once, without waiting for Save. That is still the dialog's own
// copy, so Cancel drops it.
void CColumnPropertyDialog::OnChooseHeaderElement()
{
    if (m_params.Disabled) return;
    ChooseElementReference(this, EngineObjectAs<ITemplateObject>(m_element.Ptr()), IDC_HEADER_ELEMENT, m_params.HeaderElement);
}

void CColumnPropertyDialog::OnRegexMenu()
{
    if (GetDlgItem(IDC_REGEX_MENU)->IsWindowEnabled()) TrackRegexElementMenu(this, IDC_REGEX_MENU);
}

void CColumnPropertyDialog::OnInsertRegexElement(UINT command)
{
    // The command arrives separately from the click that opened the menu, so the edit's state is
    // tested here again.
    if (GetDlgItem(IDC_REGEX)->IsWindowEnabled()) InsertRegexElement(GetDlgItem(IDC_REGEX), command);
}
