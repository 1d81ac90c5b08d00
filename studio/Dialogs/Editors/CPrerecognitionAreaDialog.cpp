/*
 * Lets the user set, for the four sides of an area, the page edge to measure from and the offset.
 * The constructor clones the given area and unpacks it into two arrays; the data exchange moves
 * values between these arrays and the controls, and OnOK packs them back into the clone. The
 * arrays and the table of controls share one index, so they must keep the same order of sides.
 */
#include "Dialogs/Editors/CPrerecognitionAreaDialog.h"

#include "Dialogs/Controls/UserUnitsExchange.h"
#include "Project/ElementPageRules.h"
#include "ostra/CComboBox.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"

using namespace Ostra;
using namespace TObj;
using namespace VozeVuzeduva;

namespace {
// Per side, in the order left, top, right, bottom: the anchor combo, the offset edit and the two
// anchors offered, the side's own edge first.
struct CSideControls {
    UINT AnchorCombo;
    UINT OffsetEdit;
    int Anchors[2];
};
// The offset edits' ids do not follow the side order: the top, index 1, has 1607 and the right
// side, index 2, has 1606. Go through the table rather than adding an index to a first id.
constexpr CSideControls Sides[4] = {{1601, 1605, {RA_PageLeft, RA_PageRight}}, {1602, 1607, {RA_PageTop, RA_PageBottom}},
    {1603, 1606, {RA_PageRight, RA_PageLeft}}, {1604, 1608, {RA_PageBottom, RA_PageTop}}};
} // namespace

CUnicodeString GetAnchorName(int anchor)
{
    // Indexed by the anchor's value, so the names must stand in the order of the values 0 to 3.
    static const char16_t* const names[] = {u"PageLeft", u"PageTop", u"PageRight", u"PageBottom"};
    if (anchor < 0 || anchor > 3) {
        TOBJ_INTERNAL_ERROR();
        return {};
    }
    return names[anchor];
}

CPrerecognitionAreaDialog::CPrerecognitionAreaDialog(const IRestrictionRect* area, CWindow* parent)
{
    if (area == nullptr) TOBJ_INTERNAL_ERROR();
    m_area = area->Clone();
    m_anchors[0] = m_area->GetLeftAnchor();
    m_anchors[1] = m_area->GetTopAnchor();
    m_anchors[2] = m_area->GetRightAnchor();
    m_anchors[3] = m_area->GetBottomAnchor();
    m_offsets[0] = RestrictionOffsetToDots(m_area->GetLeftOffset());
    m_offsets[1] = RestrictionOffsetToDots(m_area->GetTopOffset());
    m_offsets[2] = RestrictionOffsetToDots(m_area->GetRightOffset());
    m_offsets[3] = RestrictionOffsetToDots(m_area->GetBottomOffset());
    SetTemplate("IDD_SH_PRERECOGNITION_AREA", parent);
}

bool CPrerecognitionAreaDialog::OnInitDialog()
{
    for (int side = 0; side < 4; side++) {
        CComboBox& combo = m_anchorCombos[side];
        if (!combo.SubclassDlgItem(Sides[side].AnchorCombo, this)) TOBJ_INTERNAL_ERROR();
        // The anchor travels as item data, set at the index AddString returns, so the exchange
        // does not depend on a row's place or text.
        for (int anchor : Sides[side].Anchors) combo.SetItemData(combo.AddString(GetAnchorName(anchor)), anchor);
        if (!m_offsetEdits[side].SubclassDlgItem(Sides[side].OffsetEdit, this)) TOBJ_INTERNAL_ERROR();
    }
    return CDialog::OnInitDialog();
}

void CPrerecognitionAreaDialog::DoDataExchange(CDataExchange* dx)
{
    for (int side : {0, 2, 1, 3}) DDX_CBItemData(dx, Sides[side].AnchorCombo, m_anchors[side]);
    for (int side = 0; side < 4; side++) DDX_UserUnits(dx, Sides[side].OffsetEdit, m_offsets[side], 0, INT32_MAX);
}

void CPrerecognitionAreaDialog::OnOK()
{
    // When the exchange fails, the dialog stays open and the clone is untouched.
    if (!UpdateData(true)) return;
    m_area->SetLeftAnchor(m_anchors[0]);
    m_area->SetTopAnchor(m_anchors[1]);
    m_area->SetRightAnchor(m_anchors[2]);
    m_area->SetBottomAnchor(m_anchors[3]);
    m_area->SetLeftOffset(DotsToRestrictionOffset(m_offsets[0]));
    m_area->SetTopOffset(DotsToRestrictionOffset(m_offsets[1]));
    m_area->SetRightOffset(DotsToRestrictionOffset(m_offsets[2]));
    m_area->SetBottomOffset(DotsToRestrictionOffset(m_offsets[3]));
    EndDialog(IDOK);
}
