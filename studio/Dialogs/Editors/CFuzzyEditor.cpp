/*
 * Keeps three views of one fuzzy interval in step: the bound edits, a distance and quality pair
 * for each slope, and the graph. m_interval and m_slopes are the shared state. Typing goes through
 * OnEditChange to the interval, the graph and the dependent edits, while a change in the graph
 * comes back through onViewChanged and refills the controls. Each write to an edit by the program
 * is made with m_filling set, so that it is not mistaken for typing. The mode decides the class of
 * the value edits and how numbers are written and read, so a mode switch has to detach, replace
 * and attach the edits in that order.
 */
#include "Dialogs/Editors/CFuzzyEditor.h"

#include <climits>

#include "Dialogs/Controls/DialogControls.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "Shared/CShellSettings.h"
#include "ostra/CBitmap.h"
#include "ostra/CDataExchange.h"
#include "ostra/CImageList.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT {
    IDC_FUZZY_VIEW = 1471,
    IDC_FUZZY_ZOOM_IN = 1472,
    IDC_FUZZY_ZOOM_OUT = 1473,
    IDC_FUZZY_MOVE_LEFT = 1474,
    IDC_FUZZY_MOVE_RIGHT = 1475,
    // The ids from here to IDC_FUZZY_RIGHT_DISTANCE, 1476 to 1483, must stay consecutive and
    // belong to the eight edits alone: the message map catches their changes and focus losses as
    // one range.
    IDC_FUZZY_A = 1476,
    IDC_FUZZY_B = 1477,
    IDC_FUZZY_LEFT_QUALITY = 1478,
    IDC_FUZZY_LEFT_DISTANCE = 1479,
    IDC_FUZZY_D = 1480,
    IDC_FUZZY_C = 1481,
    IDC_FUZZY_RIGHT_QUALITY = 1482,
    IDC_FUZZY_RIGHT_DISTANCE = 1483,
    IDC_FUZZY_READABLE = 1484,
    IDC_FUZZY_DISTANCE_MODE = 1485,
    IDC_FUZZY_INTEGER_MODE = 1486,
    IDC_FUZZY_PLAIN = 1487,
    IDC_FUZZY_READ_OUT = 1488,
    IDC_FUZZY_MOVE_UP = 1376,
    IDC_FUZZY_MOVE_DOWN = 1381,
    IDC_FUZZY_ZOOM_RECT = 1718,
    IDC_FUZZY_CENTER = 1719,
};

// The six value edits in the order of CFuzzyEditor::m_valueEdits: a, b, c, d, left distance,
// right distance.
const UINT ValueIds[6] = {IDC_FUZZY_A, IDC_FUZZY_B, IDC_FUZZY_C, IDC_FUZZY_D, IDC_FUZZY_LEFT_DISTANCE, IDC_FUZZY_RIGHT_DISTANCE};

// One side of the trapezoid: its outer and inner bound (indices into the bounds), its distance
// and quality edits.
struct CSide {
    int Outer, Inner;
    UINT OuterId, InnerId, DistanceId, QualityId;
};
// Index 0 is the left side and 1 the right, as in m_slopes and m_qualityEdits. The right side runs
// backwards: its outer bound is d, index 3, and its inner one c, index 2.
const CSide Sides[2] = {
    {0, 1, IDC_FUZZY_A, IDC_FUZZY_B, IDC_FUZZY_LEFT_DISTANCE, IDC_FUZZY_LEFT_QUALITY},
    {3, 2, IDC_FUZZY_D, IDC_FUZZY_C, IDC_FUZZY_RIGHT_DISTANCE, IDC_FUZZY_RIGHT_QUALITY},
};

// The eight buttons of the graph: the picture (bitmap and image in it) and the tooltip.
constexpr UINT MoveBitmap = 255;
constexpr UINT ZoomBitmap = 443;
struct CViewButton {
    UINT Id;
    UINT Bitmap;
    int Image;
    const char* TipKey;
};
// The order is that of m_viewButtons and m_buttonIcons; zoomRectButton relies on the rectangle
// button being at index 6.
const CViewButton ViewButtons[8] = {
    {IDC_FUZZY_MOVE_LEFT, MoveBitmap, 3, "MSG_SH_FUZZY_EDITOR_MOVE_LEFT"},
    {IDC_FUZZY_MOVE_RIGHT, MoveBitmap, 5, "MSG_SH_FUZZY_EDITOR_MOVE_RIGHT"},
    {IDC_FUZZY_MOVE_UP, MoveBitmap, 0, "MSG_SH_FUZZY_EDITOR_MOVE_UP"},
    {IDC_FUZZY_MOVE_DOWN, MoveBitmap, 1, "MSG_SH_FUZZY_EDITOR_MOVE_DOWN"},
    {IDC_FUZZY_ZOOM_IN, ZoomBitmap, 0, "MSG_SH_FUZZY_EDITOR_ZOOM_IN"},
    {IDC_FUZZY_ZOOM_OUT, ZoomBitmap, 1, "MSG_SH_FUZZY_EDITOR_ZOOM_OUT"},
    {IDC_FUZZY_ZOOM_RECT, ZoomBitmap, 2, "MSG_SH_FUZZY_EDITOR_ZOOM_RECT"},
    {IDC_FUZZY_CENTER, ZoomBitmap, 3, "MSG_SH_FUZZY_EDITOR_CENTER_INTERVAL"},
};

// Image `index` of a strip of 16 x 16 pictures; false when the module lacks the strip.
bool loadButtonIcon(UINT bitmapId, int index, CIcon& icon)
{
    CBitmap strip;
    CImageList list;
    return strip.LoadAlphaBitmap(bitmapId) && list.Create(16, 16, ILC_COLOR32, 0, 0) && list.AddAlpha(&strip) >= 0 &&
           list.GetIcon(index, icon);
}

// Unit names written after the plain form in distance mode, by user-units type.
const char16_t* const UnitNames[5] = {u"dot", u"cm", u"mm", u"pt", u"inch"};

int* boundOf(int bounds[4], int index) { return &bounds[index]; }

} // namespace

BEGIN_MESSAGE_MAP(CFuzzyEditor, CDialog)
    ON_WM_DESTROY()
    ON_WM_MOUSEWHEEL()
    ON_CONTROL_RANGE(EN_CHANGE, IDC_FUZZY_A, IDC_FUZZY_RIGHT_DISTANCE, &CFuzzyEditor::OnEditChange)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FUZZY_A, IDC_FUZZY_RIGHT_DISTANCE, &CFuzzyEditor::OnEditKillFocus)
    ON_BN_CLICKED(IDC_FUZZY_DISTANCE_MODE, &CFuzzyEditor::OnModeChanged)
    ON_BN_CLICKED(IDC_FUZZY_INTEGER_MODE, &CFuzzyEditor::OnModeChanged)
    ON_BN_CLICKED(IDC_FUZZY_MOVE_LEFT, &CFuzzyEditor::OnMoveLeft)
    ON_BN_CLICKED(IDC_FUZZY_MOVE_RIGHT, &CFuzzyEditor::OnMoveRight)
    ON_BN_CLICKED(IDC_FUZZY_MOVE_UP, &CFuzzyEditor::OnMoveUp)
    ON_BN_CLICKED(IDC_FUZZY_MOVE_DOWN, &CFuzzyEditor::OnMoveDown)
    ON_BN_CLICKED(IDC_FUZZY_ZOOM_IN, &CFuzzyEditor::OnZoomIn)
    ON_BN_CLICKED(IDC_FUZZY_ZOOM_OUT, &CFuzzyEditor::OnZoomOut)
    ON_BN_CLICKED(IDC_FUZZY_ZOOM_RECT, &CFuzzyEditor::OnZoomRect)
    ON_BN_CLICKED(IDC_FUZZY_CENTER, &CFuzzyEditor::OnCenterInterval)
END_MESSAGE_MAP()

CFuzzyInterval GetDefaultFuzzyInterval(bool integerMode)
{
    return integerMode ? MakeFuzzyInterval(0, 5, 10, 15) : MakeFuzzyInterval(0, 2000, 4000, 6000);
}

CFuzzyEditor::CFuzzyEditor(bool integerMode, bool modeSwitchAllowed)
    : m_modeSwitchAllowed(modeSwitchAllowed), m_interval(GetDefaultFuzzyInterval(integerMode)), m_view(integerMode),
      m_integerMode(integerMode)
{
    // Both calls read members set by the initialisers: the mode picks the edit class and the
    // interval gives the slope widths.
    makeValueEdits();
    resetSlopes();
    m_view.OnIntervalChanged = [this] { onViewChanged(); };
    m_view.OnReadOut = [this](double value, double quality) { onReadOut(value, quality); };
    // The zoom-rectangle button is a push-like check box, which only the button itself reads.
    m_view.OnZoomRectModeChanged = [this](bool on) {
        if (zoomRectButton().GetSafeHwnd()) zoomRectButton().SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    };
}

// Replacing a pointer destroys the edit object it held, so edits bound to controls must go through
// detachEdits first. The quality edits are the same in both modes and are not remade.
void CFuzzyEditor::makeValueEdits()
{
    for (auto& edit : m_valueEdits) {
        if (m_integerMode) edit = std::make_unique<CIntEdit>();
        else edit = std::make_unique<CUserUnitsEdit>();
    }
}

void CFuzzyEditor::attachEdits()
{
    for (int i = 0; i < 6; i++)
        if (!m_valueEdits[i]->SubclassDlgItem(ValueIds[i], this)) TOBJ_INTERNAL_ERROR();
    // After a mode switch the quality edits are still bound, since detachEdits leaves them alone;
    // the handle test keeps them from being subclassed twice.
    if (!m_qualityEdits[0].GetSafeHwnd() && !m_qualityEdits[0].SubclassDlgItem(IDC_FUZZY_LEFT_QUALITY, this)) TOBJ_INTERNAL_ERROR();
    if (!m_qualityEdits[1].GetSafeHwnd() && !m_qualityEdits[1].SubclassDlgItem(IDC_FUZZY_RIGHT_QUALITY, this)) TOBJ_INTERNAL_ERROR();
}

void CFuzzyEditor::detachEdits()
{
    for (auto& edit : m_valueEdits)
        if (edit->GetSafeHwnd()) edit->UnsubclassWindow();
}

// Chooses a fresh distance and quality from the slope widths alone, for an interval that replaces
// the old one as a whole. recomputeSlopes instead starts from the distance already shown.
void CFuzzyEditor::resetSlopes()
{
    m_slopes[0] = ResetFuzzySlope(FuzzySlopeWidth(m_interval, true));
    m_slopes[1] = ResetFuzzySlope(FuzzySlopeWidth(m_interval, false));
}

void CFuzzyEditor::recomputeSlopes()
{
    m_slopes[0] = RecomputeFuzzySlope(m_slopes[0].Distance, FuzzySlopeWidth(m_interval, true));
    m_slopes[1] = RecomputeFuzzySlope(m_slopes[1].Distance, FuzzySlopeWidth(m_interval, false));
}

// Works before the window exists too: the interval is stored and OnInitDialog shows it later.
// Taking it apart into four bounds and making it again gives it the same form as the intervals
// built from the edits.
void CFuzzyEditor::SetInterval(const CFuzzyInterval& interval)
{
    if (!IsValidFuzzyInterval(interval)) TOBJ_INTERNAL_ERROR();
    int v[4];
    GetFuzzyBounds(interval, v);
    m_interval = MakeFuzzyInterval(v[0], v[1], v[2], v[3]);
    resetSlopes();
    m_view.SetInterval(m_interval, true);
    if (GetSafeHwnd()) fillControls();
}

void CFuzzyEditor::Create(CWindow* parent) { SetTemplate("IDD_FUZZY_EDITOR", parent); }

bool CFuzzyEditor::OnInitDialog()
{
    if (!m_view.Create(TakePlaceholder(this, IDC_FUZZY_VIEW), this, IDC_FUZZY_VIEW)) TOBJ_INTERNAL_ERROR();
    // Keeps the graph from painting over sibling controls that overlap it.
    m_view.ModifyStyle(0, WS_CLIPSIBLINGS);
    m_view.SetInterval(m_interval, true);
    m_toolTip.Create(this);
    for (int i = 0; i < 8; i++) {
        const CViewButton& button = ViewButtons[i];
        CButton& control = m_viewButtons[i];
        if (!control.GetSafeHwnd() && !control.SubclassDlgItem(button.Id, this)) TOBJ_INTERNAL_ERROR();
        // The picture replaces the button's text; without the picture the text stays.
        if (loadButtonIcon(button.Bitmap, button.Image, m_buttonIcons[i]) && control.SetIcon(&m_buttonIcons[i]))
            control.SetWindowText(CUnicodeString());
        m_toolTip.AddTool(&control, CMessage(button.TipKey).UnicodeStr());
    }
    attachEdits();
    // The first fill changes the edits and would otherwise reach OnEditChange as if the user had
    // typed.
    m_filling = true;
    CDialog::OnInitDialog();
    m_filling = false;
    return true;
}

void CFuzzyEditor::OnDestroy()
{
    // Each picture is taken off its button before the icon is destroyed, so no button is left with
    // a dead handle. The value edits are released while their windows still exist.
    for (int i = 0; i < 8; i++) {
        if (m_viewButtons[i].GetSafeHwnd()) m_viewButtons[i].SetIcon(nullptr);
        m_buttonIcons[i].DestroyIcon();
    }
    detachEdits();
    CWindow::OnDestroy();
}

namespace {
// Set by ShowFuzzyEditorTool and cleared in PostNcDestroy before the object is deleted, so it does
// not outlive the editor it points to.
CFuzzyEditor* theToolEditor = nullptr;
} // namespace

void CFuzzyEditor::PostNcDestroy()
{
    if (theToolEditor == this) theToolEditor = nullptr;
    // Must stay the last statement, as no member may be touched after it.
    if (m_autoDelete) delete this;
}

void CFuzzyEditor::OnOK()
{
    if (!m_autoDelete) {
        CDialog::OnOK();
        return;
    }
    // Input that fails the exchange leaves the window open. Otherwise DestroyWindow leads to
    // PostNcDestroy, which deletes this object, so nothing may follow the call.
    if (UpdateData(true)) DestroyWindow();
}

void CFuzzyEditor::OnCancel()
{
    if (m_autoDelete) DestroyWindow();
    else CDialog::OnCancel();
}

CFuzzyEditor* GetFuzzyEditorTool() { return theToolEditor; }

CFuzzyEditor* ShowFuzzyEditorTool(CWindow* parent)
{
    if (theToolEditor != nullptr && theToolEditor->GetSafeHwnd()) {
        theToolEditor->SetFocus();
        return theToolEditor;
    }
    auto editor = std::make_unique<CFuzzyEditor>(false, true);
    editor->SetAutoDelete(true);
    if (!editor->Create("IDD_FUZZY_EDITOR", parent)) return nullptr;
    // From here the editor owns itself: the window's end deletes it through PostNcDestroy, and
    // callers hold a plain pointer that they must not delete.
    theToolEditor = editor.release();
    return theToolEditor;
}

// Writes a value in the form that parseValue reads back in the same mode: a count, or a length in
// user units.
CUnicodeString CFuzzyEditor::valueText(int value) const
{
    return m_integerMode ? FormatIntOrUnlimited(value) : GetShellSettings().FormatUserUnits(value, true);
}

bool CFuzzyEditor::parseValue(const CUnicodeString& text, int& value) const
{
    return m_integerMode ? ParseIntOrUnlimited(text, value) : GetShellSettings().ParseUserUnits(text.Trimmed(), value);
}

// The lower limit is INT_MIN for a bound and 0 for a distance. In integer mode the value is
// assigned in the save pass alone, so the validate pass leaves the caller's number as it was.
void CFuzzyEditor::exchangeValue(CDataExchange* dx, UINT id, int& value, int min)
{
    if (!m_integerMode) {
        DDX_UserUnits(dx, id, value, min, INT_MAX);
        return;
    }
    if (dx->IsFilling()) {
        SetDlgItemText(id, FormatIntOrUnlimited(value));
        return;
    }
    const CUnicodeString text = GetDlgItemText(id).Trimmed();
    int read = 0;
    if (text.IsEmpty()) dx->Fail(MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr(), id);
    if (!ParseIntOrUnlimited(text, read)) dx->Fail(MSG_OSTRA_INVALID_VALUE.UnicodeStr(), id);
    if (read < min) dx->Fail(MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN.SubstParam(FormatIntOrUnlimited(min)), id);
    if (dx->GetStatus() == CDataExchange::Save) value = read;
}

void CFuzzyEditor::fillStatics()
{
    SetDlgItemText(IDC_FUZZY_READABLE, FormatFuzzyInterval(m_interval, true));
    if (m_integerMode) {
        SetDlgItemText(IDC_FUZZY_PLAIN, FormatFuzzyInterval(m_interval, false));
        return;
    }
    const CShellSettings& settings = GetShellSettings();
    int v[4];
    GetFuzzyBounds(m_interval, v);
    CUserUnitsQuad quad;
    for (int i = 0; i < 4; i++) quad.Values[i] = v[i];
    SetDlgItemText(IDC_FUZZY_READABLE, settings.FormatUserUnitsQuad(quad, true));
    const int type = settings.UserUnitsType;
    // A type from 0 to 4 picks the name, so 2 gives mm; any other type leaves the unit empty
    // instead of reading past the table.
    const CUnicodeString unit = type >= 0 && type < 5 ? CUnicodeString(UnitNames[type]) : CUnicodeString();
    SetDlgItemText(IDC_FUZZY_PLAIN, FormatFuzzyInterval(m_interval, false) + u" * " + unit);
}

void CFuzzyEditor::DoDataExchange(CDataExchange* dx)
{
    int v[4];
    GetFuzzyBounds(m_interval, v);
    for (int i = 0; i < 4; i++) exchangeValue(dx, ValueIds[i], v[i], INT_MIN);
    if (dx->IsFilling()) {
        int mode = m_integerMode ? 1 : 0;
        DDX_Radio(dx, IDC_FUZZY_DISTANCE_MODE, mode);
        // Distances and qualities are written out here but not read back on OK. OnEditChange has
        // already turned them into outer bounds, so the four bounds carry the whole result.
        for (int side = 0; side < 2; side++) {
            exchangeValue(dx, Sides[side].DistanceId, m_slopes[side].Distance, 0);
            DDX_Float(dx, Sides[side].QualityId, m_slopes[side].Quality, 0, 1);
        }
        fillStatics();
        return;
    }
    const CFuzzyInterval typed = MakeFuzzyInterval(v[0], v[1], v[2], v[3]);
    if (!IsValidFuzzyInterval(typed))
        dx->Fail(CMessage("MSG_SH_INCORRECT_FUZZY_INTRVAL").UnicodeStr(), IDC_FUZZY_B);
    if (dx->GetStatus() == CDataExchange::Save) m_interval = typed;
}

void CFuzzyEditor::fillControls()
{
    m_filling = true;
    UpdateData(false);
    m_filling = false;
}

// Writes the pair of one side and leaves its bound edits alone, so the text and caret of the bound
// being typed are not disturbed.
void CFuzzyEditor::fillSide(bool left)
{
    const CSide& side = Sides[left ? 0 : 1];
    const CFuzzySlope& slope = m_slopes[left ? 0 : 1];
    m_filling = true;
    SetDlgItemText(side.DistanceId, valueText(slope.Distance));
    SetDlgItemText(side.QualityId, CUnicodeString::FromDouble(slope.Quality));
    m_filling = false;
}

// Typing in a bound recomputes the side's distance and quality; typing in either of those moves
// the outer bound and leaves the plateau in place. Text that cannot be read yet, such as a
// half-typed number, ends the method early, and the interval and graph keep their last values.
void CFuzzyEditor::OnEditChange(UINT id)
{
    if (m_filling || !GetSafeHwnd()) return;
    CWindow* edit = GetDlgItem(id);
    // Takes changes from the edit with the focus alone, so text set from elsewhere does not start
    // a recalculation.
    if (edit == nullptr || GetFocus() != edit) return;
    const bool left = id == IDC_FUZZY_A || id == IDC_FUZZY_B || id == IDC_FUZZY_LEFT_DISTANCE || id == IDC_FUZZY_LEFT_QUALITY;
    const CSide& side = Sides[left ? 0 : 1];
    CFuzzySlope& slope = m_slopes[left ? 0 : 1];
    int v[4];
    GetFuzzyBounds(m_interval, v);
    if (id == side.OuterId || id == side.InnerId) {
        int outer = 0, inner = 0;
        if (!parseValue(GetDlgItemText(side.OuterId), outer) || !parseValue(GetDlgItemText(side.InnerId), inner)) return;
        *boundOf(v, side.Outer) = outer;
        *boundOf(v, side.Inner) = inner;
        // The width is inner minus outer on the left and outer minus inner on the right: 5 - 0 and
        // 15 - 10 both give 5 for the default counts. It is taken in 64 bits because the distance
        // between INT_MIN and INT_MAX does not fit an int.
        slope = RecomputeFuzzySlope(slope.Distance, left ? int64_t(inner) - outer : int64_t(outer) - inner);
        fillSide(left);
    } else {
        int distance = 0;
        double quality = 0;
        if (!parseValue(GetDlgItemText(side.DistanceId), distance)) return;
        if (!GetDlgItemText(side.QualityId).Trimmed().ToDouble(quality)) return;
        const int outer = FuzzyOuterBound(v[side.Inner], distance, quality, left);
        *boundOf(v, side.Outer) = outer;
        slope.Distance = distance;
        slope.Quality = quality;
        m_filling = true;
        SetDlgItemText(side.OuterId, valueText(outer));
        m_filling = false;
    }
    // Validity is not tested while typing, so b may pass c for a moment, as in 0, 12, 10, 15.
    // OnIdleUpdate turns the graph buttons off while the graph reports itself invalid.
    m_interval = MakeFuzzyInterval(v[0], v[1], v[2], v[3]);
    m_view.SetInterval(m_interval, false);
    fillStatics();
}

// Rewrites the edit being left from the stored values: readable input gets its standard form, and
// unreadable input gives way to the last accepted value.
void CFuzzyEditor::OnEditKillFocus(UINT id)
{
    if (m_filling || !GetSafeHwnd()) return;
    int v[4];
    GetFuzzyBounds(m_interval, v);
    m_filling = true;
    for (int i = 0; i < 4; i++)
        if (ValueIds[i] == id) SetDlgItemText(id, valueText(v[i]));
    for (int s = 0; s < 2; s++) {
        const CSide& side = Sides[s];
        if (id != side.DistanceId && id != side.QualityId) continue;
        if (id == side.DistanceId) SetDlgItemText(id, valueText(m_slopes[s].Distance));
        else SetDlgItemText(id, CUnicodeString::FromDouble(m_slopes[s].Quality));
        // A pair that gives no representable outer bound, or any distance but 0 or 1, is
        // brought back in line with the interval.
        const int outer = v[side.Outer];
        // A bound at either end of the int range gives no finite slope. Otherwise a distance of 0
        // or 1 keeps its pair as typed, while a distance of 2, for example, has the pair computed
        // again from the interval.
        const bool representable = outer != INT_MIN && outer != INT_MAX;
        if (!representable || (m_slopes[s].Distance != 0 && m_slopes[s].Distance != 1)) {
            m_slopes[s] = RecomputeFuzzySlope(m_slopes[s].Distance, FuzzySlopeWidth(m_interval, s == 0));
            // fillSide sets the flag and clears it on its way out, so it has to be raised again
            // for the rest of the loop.
            m_filling = false;
            fillSide(s == 0);
            m_filling = true;
        }
    }
    m_filling = false;
}

// The graph is the source here, so the interval is not sent back to it. Recomputing the slopes,
// rather than resetting them, starts from the distances the user has chosen.
void CFuzzyEditor::onViewChanged()
{
    m_interval = m_view.GetInterval();
    recomputeSlopes();
    if (GetSafeHwnd()) fillControls();
}

void CFuzzyEditor::onReadOut(double value, double quality)
{
    if (!GetSafeHwnd()) return;
    CUnicodeString valueText;
    if (m_integerMode) {
        // Values at or beyond the int limits are shown the way unlimited bounds are. Between them
        // decimals are kept, since a point of the graph can lie between two counts. The local
        // valueText hides the method of that name.
        valueText = value >= INT_MAX ? FormatIntOrUnlimited(INT_MAX) : value <= INT_MIN ? FormatIntOrUnlimited(INT_MIN)
                                                                                       : FormatThreeDecimals(value);
    } else {
        valueText = GetShellSettings().FormatUserUnits(FuzzyBound(value), true);
    }
    SetDlgItemText(IDC_FUZZY_READ_OUT, u"[ " + valueText + u", " + FormatThreeDecimals(quality) + u" ]");
}

void CFuzzyEditor::OnModeChanged()
{
    if (!m_modeSwitchAllowed) TOBJ_INTERNAL_ERROR();
    const bool integerMode = IsDlgButtonChecked(IDC_FUZZY_INTEGER_MODE) != 0;
    // A click on the mode already chosen must not throw away the interval, which a real switch
    // replaces with the default of the new mode.
    if (integerMode == m_integerMode) return;
    m_integerMode = integerMode;
    m_interval = GetDefaultFuzzyInterval(integerMode);
    resetSlopes();
    // The old edits are released before makeValueEdits destroys them, and the new ones are
    // attached before fillControls writes to them. m_integerMode is already changed, because
    // making and filling the edits both depend on it.
    detachEdits();
    makeValueEdits();
    attachEdits();
    fillControls();
    m_view.SetInterval(m_interval, false);
    m_view.SetIntegerMode(integerMode);
}

BOOL CFuzzyEditor::OnMouseWheel(UINT flags, short delta, CPoint)
{
    if ((flags & MK_CONTROL) == 0 || delta == 0) return 0;
    // One message makes one zoom step whatever its size: a delta of 240 zooms as far as one of
    // 120.
    if (delta > 0) m_view.ZoomIn();
    else m_view.ZoomOut();
    return 1;
}

// Passes the button's check state to the view; a change of mode in the view comes back through
// OnZoomRectModeChanged and sets the button.
void CFuzzyEditor::OnZoomRect() { m_view.SetZoomRectMode(zoomRectButton().GetCheck() == BST_CHECKED); }

CButton& CFuzzyEditor::zoomRectButton() { return m_viewButtons[6]; }

void CFuzzyEditor::OnIdleUpdate()
{
    if (!GetSafeHwnd()) return;
    auto enable = [this](UINT id, bool on) { EnableDlgItem(this, id, on); };
    enable(IDC_FUZZY_DISTANCE_MODE, m_modeSwitchAllowed);
    enable(IDC_FUZZY_INTEGER_MODE, m_modeSwitchAllowed);
    const CFuzzyGraph& graph = m_view.GetGraph();
    // With an invalid graph all eight buttons are off, and the && keeps its limits from being
    // asked for. The rectangle shares CanZoomIn, being another way to zoom in.
    const bool valid = graph.IsValid();
    enable(IDC_FUZZY_MOVE_LEFT, valid && graph.CanMoveLeft());
    enable(IDC_FUZZY_MOVE_RIGHT, valid && graph.CanMoveRight());
    enable(IDC_FUZZY_MOVE_UP, valid && graph.CanMoveUp());
    enable(IDC_FUZZY_MOVE_DOWN, valid && graph.CanMoveDown());
    enable(IDC_FUZZY_ZOOM_IN, valid && graph.CanZoomIn());
    enable(IDC_FUZZY_ZOOM_RECT, valid && graph.CanZoomIn());
    enable(IDC_FUZZY_ZOOM_OUT, valid && graph.CanZoomOut());
    enable(IDC_FUZZY_CENTER, valid);
}
