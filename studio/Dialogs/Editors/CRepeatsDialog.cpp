/*
 * Runs two check boxes, each of which switches an edit and its spin button on and off, and reads
 * the counts back. Both pairs start disabled, as the two check flags start false. While the user
 * types, a count is held within its spin's range. On confirming, the exchange checks the order of
 * the two counts and then turns a count that is not given into -1.
 */
#include "Dialogs/Editors/CRepeatsDialog.h"

#include "Dialogs/Controls/IntValueExchange.h"
#include "Shared/NumericEntry.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {
constexpr UINT IDC_MINIMUM_SPIN = 1366;
constexpr UINT IDC_MINIMUM_GIVEN = 1388;
constexpr UINT IDC_MAXIMUM_GIVEN = 1389;
constexpr UINT IDC_MINIMUM = 1390;
constexpr UINT IDC_MAXIMUM = 1391;
constexpr UINT IDC_MAXIMUM_SPIN = 1392;
} // namespace

BEGIN_MESSAGE_MAP(CRepeatsDialog, CDialog)
    ON_BN_CLICKED(IDC_MINIMUM_GIVEN, &CRepeatsDialog::OnMinimumGiven)
    ON_BN_CLICKED(IDC_MAXIMUM_GIVEN, &CRepeatsDialog::OnMaximumGiven)
    ON_EN_UPDATE(IDC_MINIMUM, &CRepeatsDialog::OnMinimumUpdate)
    ON_EN_UPDATE(IDC_MAXIMUM, &CRepeatsDialog::OnMaximumUpdate)
END_MESSAGE_MAP()

CRepeatsDialog::CRepeatsDialog(CWindow* parent) : CDialog("IDD_SH_REGULAR_EXPRESSION_ELEM_REPEATS", parent) {}

bool CRepeatsDialog::OnInitDialog()
{
    if (!m_minimumSpin.SubclassDlgItem(IDC_MINIMUM_SPIN, this) || !m_maximumSpin.SubclassDlgItem(IDC_MAXIMUM_SPIN, this))
        TOBJ_INTERNAL_ERROR();
    m_minimumSpin.SetBuddy(GetDlgItem(IDC_MINIMUM));
    // The minimum may be 0, while the maximum starts at 1. clampTyped works with the same bounds,
    // so change them through the constants.
    m_minimumSpin.SetRange(MinimumLowest, HighestCount);
    m_maximumSpin.SetBuddy(GetDlgItem(IDC_MAXIMUM));
    m_maximumSpin.SetRange(MaximumLowest, HighestCount);
    const bool result = CDialog::OnInitDialog();
    enablePair(IDC_MINIMUM, IDC_MINIMUM_SPIN, false);
    enablePair(IDC_MAXIMUM, IDC_MAXIMUM_SPIN, false);
    return result;
}

void CRepeatsDialog::enablePair(UINT editId, UINT spinId, bool enable)
{
    for (UINT id : {editId, spinId})
        if (CWindow* control = GetDlgItem(id)) control->EnableWindow(enable);
}

void CRepeatsDialog::OnMinimumGiven() { enablePair(IDC_MINIMUM, IDC_MINIMUM_SPIN, IsDlgButtonChecked(IDC_MINIMUM_GIVEN) != 0); }

// With 5 as the given minimum, ticking the maximum sets it to 5. A minimum of 0 is not carried
// over, since the maximum's range begins at 1.
void CRepeatsDialog::OnMaximumGiven()
{
    const bool given = IsDlgButtonChecked(IDC_MAXIMUM_GIVEN) != 0;
    enablePair(IDC_MAXIMUM, IDC_MAXIMUM_SPIN, given);
    // A maximum just given starts at the minimum, so that the pair is at once a valid range.
    if (given && IsDlgButtonChecked(IDC_MINIMUM_GIVEN) && m_minimumSpin.GetPos() != 0)
        m_maximumSpin.SetPos(m_minimumSpin.GetPos());
}

// A typed 12000 goes back to 10000, and a 0 typed as the maximum becomes 1. The flag is shared by
// both spins, and a spin without a buddy is skipped because there is no text to read.
void CRepeatsDialog::clampTyped(CSpinButtonCtrl& spin, int lowest)
{
    // Setting the position rewrites the edit, which would announce itself again.
    static bool clamping = false;
    if (clamping || spin.GetBuddy() == nullptr) return;
    clamping = true;
    int bound = 0;
    if (ClampTypedCount(spin.GetBuddy()->GetWindowText(), lowest, HighestCount, bound)) spin.SetPos(bound);
    clamping = false;
}

void CRepeatsDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_MINIMUM_GIVEN, m_minimumGiven);
    DDX_Check(dx, IDC_MAXIMUM_GIVEN, m_maximumGiven);
    // A count not given is not read: its disabled edit may hold anything, even nothing, and the
    // user could not mend it there.
    if (dx->IsFilling() || IsDlgButtonChecked(IDC_MINIMUM_GIVEN)) DDX_IntValue(dx, IDC_MINIMUM, m_minimum);
    if (dx->IsFilling() || IsDlgButtonChecked(IDC_MAXIMUM_GIVEN)) DDX_IntValue(dx, IDC_MAXIMUM, m_maximum);
    // The order is tested on the spins' positions, and just when both counts are given: 5 and 3
    // fail on the minimum's edit, 5 and 5 pass.
    if (dx->GetStatus() == CDataExchange::Validate && IsDlgButtonChecked(IDC_MINIMUM_GIVEN) &&
        IsDlgButtonChecked(IDC_MAXIMUM_GIVEN) && m_maximumSpin.GetPos() < m_minimumSpin.GetPos())
        dx->Fail(CMessage("MSG_SH_REGULAR_MAXREPEATS_LESS_THAN_MINREPEATS").UnicodeStr(), IDC_MINIMUM);
    // Needs the flags that DDX_Check stored above, so it must come after them. A given minimum of
    // 2 without a maximum ends as 2 and -1.
    if (dx->GetStatus() == CDataExchange::Save) {
        if (!m_minimumGiven) m_minimum = -1;
        if (!m_maximumGiven) m_maximum = -1;
    }
}
