/*
 * Fills a dialog with classification counts and places a list of differing pages under them. All
 * the work is in OnInitDialog: it reads the batch's page classification, has the statistics
 * calculated for one layout name or for all, formats the counts into m_lines and writes them to
 * the controls by position. The results list gets the same presentation and flag as the counts, so
 * both cover the same selection, and it is created last, in the space left between its label and
 * the OK button.
 */
#include "Dialogs/Classification/CDetailedClassificationStatistics.h"

#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Project/PropertyTexts.h"
#include "Project/TemplateObjectRows.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {
constexpr UINT IDC_HEADING = 1642;
constexpr UINT IDC_FIRST_LABEL = 1643;
constexpr UINT IDC_LAST_LABEL = 1658;
// The value of each count line, in the order shown.
constexpr UINT ValueIds[] = {1644, 1645, 1646, 1647, 1648, 1657, 1659};
constexpr UINT IDC_RESULTS = 1660;
constexpr UINT IDC_RESULTS_LABEL = 1661;
} // namespace

CDetailedClassificationStatistics::CDetailedClassificationStatistics(CTemplateObjectPres* presentation, bool singleName)
    : m_presentation(presentation), m_singleName(singleName), m_results(presentation, singleName)
{
}

void CDetailedClassificationStatistics::Create(CWindow* parent) { SetTemplate("IDD_SH_DETAILED_CLASSIFICATION_STATISTICS", parent); }

bool CDetailedClassificationStatistics::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CUnicodeString name = m_presentation->GetObject()->GetName();
    SetWindowText(m_singleName ? CMessage("MSG_SH_CLASSIFICATION_STATISTICS_CAPTION").SubstParam(name)
                               : CMessage("MSG_SH_ALL_NAMES_CLASSIFICATION_STATISTICS_CAPTION").UnicodeStr());
    SetDlgItemText(IDC_HEADING, m_singleName ? CMessage("MSG_SH_CLASSIFICATION_DETAILS_CAPTION").SubstParam(name)
                                             : CMessage("MSG_SH_ALL_NAMES_CLASSIFICATION_DETAILS_CAPTION").UnicodeStr());
    const CProject* project = GetCurrentProject();
    if (project == nullptr || project->GetBatch() == nullptr) TOBJ_INTERNAL_ERROR();
    const CArray<CPageClassification> pages = ReadBatchClassification(*project->GetBatch());
    CClassificationStatistics stats;
    // A null name asks for all layout names; the result is how many pages took part.
    const int counted =
        CalculateClassificationStatistics(pages, m_singleName ? m_presentation->GetObject() : nullptr, stats);
    if (!m_singleName) {
        SetDlgItemText(IDC_FIRST_LABEL, CMessage("MSG_SH_PROPERTY_PAGES_WITH_REFERENCE_NAME").UnicodeStr() + u":");
        SetDlgItemText(IDC_LAST_LABEL, CMessage("MSG_SH_PRAXEL_NAMES_CLASSIFIED_WRONG").UnicodeStr() + u":");
    }
    m_lines.DeleteAll();
    m_lines.Add(FormatPartOfAll(counted, pages.Size()));
    // The outcomes are parts of the counted pages, not of the batch: with 40 pages of which 10 are
    // counted, the first line sets 10 against 40 and these five set their counts against 10.
    for (int count : {stats.Succeeded, stats.Similar, stats.Several, stats.Wrong, stats.NotClassified})
        m_lines.Add(FormatPartOfAll(count, counted));
    m_lines.Add(CUnicodeString::FromInt(stats.Extra));
    // The texts and ValueIds pair up by position, 1 + 5 + 1 = 7 of each, so a new line needs an id
    // at the same place.
    for (int i = 0; i < m_lines.Size(); i++) SetDlgItemText(ValueIds[i], m_lines[i]);
    // The list goes below the counts, in the dialog's units as the template places them.
    CRect place(10, 155, 473, 350);
    CWindow* ok = GetDlgItem(IDOK);
    CWindow* label = GetDlgItem(IDC_RESULTS_LABEL);
    if (ok && label) {
        // Window rectangles come in screen coordinates and have to be converted before they can
        // place a child.
        CRect button = ok->GetWindowRect(), above = label->GetWindowRect();
        ScreenToClient(&button);
        ScreenToClient(&above);
        // The right margin repeats the left one: with the label at left 10 and bottom 150, a
        // client width of 500 and the button's top at 380, the list gets (10, 154, 490, 372).
        place = CRect(above.left, above.bottom + 4, GetClientRect().right - above.left, button.top - 8);
    }
    if (!m_results.Create(this, place, IDC_RESULTS)) TOBJ_INTERNAL_ERROR();
    m_results.SetExtendedStyle(m_results.GetExtendedStyle() | LVS_EX_GRIDLINES);
    return true;
}
