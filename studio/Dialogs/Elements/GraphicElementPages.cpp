/*
 * Holds four property pages that share one pattern: the constructor copies the element's
 * properties into the page's values and keeps a second copy as last written, DoDataExchange moves
 * the values to and from the controls, and OnApply passes both copies to WriteIfChanged with the
 * setter to use. The base class's OnApply comes first and can stop the writing. The white gap and
 * image object pages also share one table of type boxes, which drives their exchange, tooltips and
 * the check that at least one type is ticked.
 */
#include "Dialogs/Elements/GraphicElementPages.h"

#include "Dialogs/Controls/ElementPageExchange.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/Types.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_VERTICAL = 1017;   // the direction radio pair: 1017 vertical, 1018 horizontal
constexpr UINT IDC_HORIZONTAL = 1018;

// The direction radio pair: index 0 vertical, 1 horizontal, as TDirection counts.
void DdxDirection(CDataExchange* dx, int& direction) { DDX_Radio(dx, IDC_VERTICAL, direction); }

// Attaches a control object to its dialog item. A failure means that the id and the dialog
// template disagree, so it is raised as an internal error.
void subclass(CWindow& control, UINT id, CWindow* page)
{
    if (!control.SubclassDlgItem(id, page)) TOBJ_INTERNAL_ERROR();
}

// Asks the boxes themselves and not the mask, so the answer does not depend on whether the
// exchange has already stored the mask. Only the state 1, ticked, counts.
bool anyTypeChecked(CWindow* page)
{
    for (const CImageObjectTypeBox& box : ImageObjectTypeBoxes)
        if (page->IsDlgButtonChecked(box.Id) == 1) return true;
    return false;
}

// Each box stands for one bit of the same integer: with only 1165 and 1163 ticked, the bits are 1
// and 4 and the mask is 5.
void exchangeTypes(CDataExchange* dx, int& types)
{
    for (const CImageObjectTypeBox& box : ImageObjectTypeBoxes) DdxMaskBit(dx, box.Id, types, box.Bit);
}

// All type boxes share one tooltip text, so a box added to the table needs no message key of its
// own.
void addTypeTooltips(CTemplateObjectPP* page)
{
    for (const CImageObjectTypeBox& box : ImageObjectTypeBoxes) page->AddToolTip(box.Id, "MSG_SH_PROPERTY_ELTYPE_TOOLTIP");
}
} // namespace

// ---- separator

namespace {
constexpr UINT IDC_MIN_RELATIVE_LENGTH = 1080;
constexpr UINT IDC_MAX_LENGTH = 1081;
constexpr UINT IDC_LENGTH_PENALTY = 1082;
constexpr UINT IDC_MAX_GAP_LENGTH = 1083;
constexpr UINT IDC_MAX_GAP_REL_LENGTH = 1084;
constexpr UINT IDC_MAX_ORTOGONAL_DISTANCE = 1085;
constexpr UINT IDC_MIN_LENGTH = 1086;
constexpr UINT IDC_WITHIN_SEARCH_AREA = 1222;

// The element is looked up from the page each time it is needed; the page stores values, not the
// engine's pointer.
ISeparatorElement* separatorOf(CTemplateObjectPP* page) { return EngineObjectAs<ISeparatorElement>(page->GetTemplateObject()); }
} // namespace

// The range entry passes the id of the clicked button to the handler, which derives the direction
// from it. This needs the two radio ids to stay adjacent, vertical first.
BEGIN_MESSAGE_MAP(CSeparatorGeneralPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_VERTICAL, IDC_HORIZONTAL, &CSeparatorGeneralPP::OnDirectionClicked)
    ON_BN_CLICKED(IDC_WITHIN_SEARCH_AREA, &CSeparatorGeneralPP::OnWithinSearchAreaClicked)
END_MESSAGE_MAP()

CSeparatorGeneralPP::CSeparatorGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_SEPARATOR_GENERAL")
{
    const ISeparatorElement* separator = separatorOf(this);
    m_values.Direction = separator->GetDirection();
    m_values.MinRelativeLength = separator->GetMinRelativeLength();
    m_values.MinLength = separator->GetMinLength();
    m_values.MaxLength = separator->GetMaxLength();
    m_values.LengthPenalty = separator->GetLengthPenalty();
    m_values.MaxGapLength = separator->GetMaxGapLength();
    m_values.MaxGapRelLength = separator->GetMaxGapRelLength();
    m_values.MaxOrtogonalDistance = separator->GetMaxOrtogonalDistance();
    m_values.WithinSearchArea = separator->GetWithinSearchArea();
    // Both copies start equal, so applying an untouched page finds no difference to write.
    m_written = m_values;
}

bool CSeparatorGeneralPP::OnInitDialog()
{
    // The seven numeric fields get their edit classes here; the direction buttons and the search
    // area box are used through their ids only.
    subclass(m_minRelativeLength, IDC_MIN_RELATIVE_LENGTH, this);
    subclass(m_minLength, IDC_MIN_LENGTH, this);
    subclass(m_maxLength, IDC_MAX_LENGTH, this);
    subclass(m_lengthPenalty, IDC_LENGTH_PENALTY, this);
    subclass(m_maxGapLength, IDC_MAX_GAP_LENGTH, this);
    subclass(m_maxGapRelLength, IDC_MAX_GAP_REL_LENGTH, this);
    subclass(m_maxOrtogonalDistance, IDC_MAX_ORTOGONAL_DISTANCE, this);
    const bool result = CTemplateObjectPP::OnInitDialog();
    AddToolTip(IDC_MIN_RELATIVE_LENGTH, "MSG_SH_PROPERTY_MINRELATIVELENGTH_TOOLTIP");
    AddToolTip(IDC_MIN_LENGTH, "MSG_SH_PROPERTY_MINLENGTH_TOOLTIP");
    AddToolTip(IDC_MAX_LENGTH, "MSG_SH_PROPERTY_MAXLENGTH_TOOLTIP");
    AddToolTip(IDC_LENGTH_PENALTY, "MSG_SH_PROPERTY_LENGTHPENALTY_TOOLTIP");
    AddToolTip(IDC_MAX_GAP_LENGTH, "MSG_SH_PROPERTY_MAXGAPLENGTH_TOOLTIP");
    AddToolTip(IDC_MAX_GAP_REL_LENGTH, "MSG_SH_PROPERTY_MAXGAPRELLENGTH_TOOLTIP");
    AddToolTip(IDC_MAX_ORTOGONAL_DISTANCE, "MSG_SH_PROPERTY_MAXORTOGONALDISTANCE_TOOLTIP");
    return result;
}

// Lengths go through the user units exchange and may not be negative. The penalty is a plain
// number from 0 to 1, and the two relative lengths use the percent exchange.
void CSeparatorGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxDirection(dx, m_values.Direction);
    DdxPercent(dx, IDC_MIN_RELATIVE_LENGTH, m_values.MinRelativeLength);
    DDX_UserUnits(dx, IDC_MIN_LENGTH, m_values.MinLength, 0, INT32_MAX);
    DDX_UserUnits(dx, IDC_MAX_LENGTH, m_values.MaxLength, 0, INT32_MAX);
    DDX_Float(dx, IDC_LENGTH_PENALTY, m_values.LengthPenalty, 0, 1);
    DDX_UserUnits(dx, IDC_MAX_GAP_LENGTH, m_values.MaxGapLength, 0, INT32_MAX);
    DdxPercent(dx, IDC_MAX_GAP_REL_LENGTH, m_values.MaxGapRelLength);
    DDX_UserUnits(dx, IDC_MAX_ORTOGONAL_DISTANCE, m_values.MaxOrtogonalDistance, 0, INT32_MAX);
    DDX_Check(dx, IDC_WITHIN_SEARCH_AREA, m_values.WithinSearchArea);
}

void CSeparatorGeneralPP::OnDirectionClicked(UINT id)
{
    // The member follows the exchange; a click on the current direction changes nothing.
    if (static_cast<int>(id - IDC_VERTICAL) != m_values.Direction) OnControlChanged();
}

// Compares with the page's own record of what was last written, field by field, so a property the
// user left alone does not go through its setter.
bool CSeparatorGeneralPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    ISeparatorElement* s = separatorOf(this);
    CSeparatorElementFields& w = m_written;
    const CSeparatorElementFields& v = m_values;
    WriteIfChanged(w.Direction, v.Direction, [&](int x) { s->SetDirection(x); });
    WriteIfChanged(w.MinRelativeLength, v.MinRelativeLength, [&](double x) { s->SetMinRelativeLength(x); });
    WriteIfChanged(w.MinLength, v.MinLength, [&](int x) { s->SetMinLength(x); });
    WriteIfChanged(w.MaxLength, v.MaxLength, [&](int x) { s->SetMaxLength(x); });
    WriteIfChanged(w.LengthPenalty, v.LengthPenalty, [&](double x) { s->SetLengthPenalty(x); });
    WriteIfChanged(w.MaxGapLength, v.MaxGapLength, [&](int x) { s->SetMaxGapLength(x); });
    WriteIfChanged(w.MaxGapRelLength, v.MaxGapRelLength, [&](double x) { s->SetMaxGapRelLength(x); });
    WriteIfChanged(w.MaxOrtogonalDistance, v.MaxOrtogonalDistance, [&](int x) { s->SetMaxOrtogonalDistance(x); });
    WriteIfChanged(w.WithinSearchArea, v.WithinSearchArea, [&](bool x) { s->SetWithinSearchArea(x); });
    return true;
}

// ---- white gap

namespace {
constexpr UINT IDC_REL_GAP_LEVEL = 1104;
constexpr UINT IDC_MAX_GAP_LEVEL = 1105;
constexpr UINT IDC_MIN_GAP_BREADTH = 1106;
constexpr UINT IDC_MIN_GAP_LEVEL = 1108;
constexpr UINT IDC_BREADTH_LABEL = 1155;

IWhiteGapElement* whiteGapOf(CTemplateObjectPP* page) { return EngineObjectAs<IWhiteGapElement>(page->GetTemplateObject()); }
} // namespace

// The type boxes do not have consecutive ids, so one range and three single entries cover them.
// They have to cover every id in ImageObjectTypeBoxes: a box added there without an entry here
// would be exchanged, but a click on it would not report a change.
BEGIN_MESSAGE_MAP(CWhiteGapGeneralPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_VERTICAL, IDC_HORIZONTAL, &CWhiteGapGeneralPP::OnDirectionClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1162, 1165, &CWhiteGapGeneralPP::OnTypeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1220, 1220, &CWhiteGapGeneralPP::OnTypeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1022, 1022, &CWhiteGapGeneralPP::OnTypeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1468, 1468, &CWhiteGapGeneralPP::OnTypeClicked)
END_MESSAGE_MAP()

CWhiteGapGeneralPP::CWhiteGapGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_WHITEGAP_GENERAL")
{
    const IWhiteGapElement* gap = whiteGapOf(this);
    m_values.Direction = gap->GetDirection();
    m_values.ImageObjectTypes = gap->GetImageObjectType();
    m_values.RelGapLevel = gap->GetRelGapLevel();
    m_values.MaxGapLevel = gap->GetMaxGapLevel();
    m_values.MinGapLevel = gap->GetMinGapLevel();
    m_values.MinGapBreadth = gap->GetMinGapBreadth();
    m_written = m_values;
}

// The caption of the breadth field depends on the direction; any value other than D_Horizontal
// gets the vertical text.
void CWhiteGapGeneralPP::setBreadthLabel(int direction)
{
    SetDlgItemText(IDC_BREADTH_LABEL, CMessage(direction == D_Horizontal ? "MSG_SH_MIN_GAP_BREADTH_HORIZONTAL"
                                                                          : "MSG_SH_MIN_GAP_BREADTH_VERTICAL")
                                          .UnicodeStr());
}

bool CWhiteGapGeneralPP::OnInitDialog()
{
    subclass(m_relGapLevel, IDC_REL_GAP_LEVEL, this);
    subclass(m_maxGapLevel, IDC_MAX_GAP_LEVEL, this);
    subclass(m_minGapLevel, IDC_MIN_GAP_LEVEL, this);
    subclass(m_minGapBreadth, IDC_MIN_GAP_BREADTH, this);
    // Shows the caption for the stored direction; later clicks on the radio pair replace it.
    setBreadthLabel(m_values.Direction);
    const bool result = CTemplateObjectPP::OnInitDialog();
    addTypeTooltips(this);
    AddToolTip(IDC_REL_GAP_LEVEL, "MSG_SH_PROPERTY_RELGAPLEVEL_TOOLTIP");
    AddToolTip(IDC_MAX_GAP_LEVEL, "MSG_SH_PROPERTY_MAXGAPLEVEL_TOOLTIP");
    AddToolTip(IDC_MIN_GAP_LEVEL, "MSG_SH_PROPERTY_MINGAPLEVEL_TOOLTIP");
    AddToolTip(IDC_MIN_GAP_BREADTH, "MSG_SH_PROPERTY_MINGAPBREADTH_TOOLTIP");
    return result;
}

// The order matters: the smallest level is exchanged before the largest, because its typed value
// becomes the lower bound of the largest. Unlike on the other pages, the base class's exchange
// runs last.
void CWhiteGapGeneralPP::DoDataExchange(CDataExchange* dx)
{
    DdxDirection(dx, m_values.Direction);
    exchangeTypes(dx, m_values.ImageObjectTypes);
    // A white gap needs at least one type. This is asked only while validating, so an element
    // whose mask is 0 can still be shown; the failure is reported on the first box of the table.
    if (dx->GetStatus() == CDataExchange::Validate && !anyTypeChecked(this))
        dx->Fail(CMessage("MSG_SH_NO_EL_TYPE_WHITEGAP").UnicodeStr(), ImageObjectTypeBoxes[0].Id);
    DDX_UserUnits(dx, IDC_MIN_GAP_BREADTH, m_values.MinGapBreadth, 0, INT32_MAX);
    DDX_UserUnits(dx, IDC_MIN_GAP_LEVEL, m_values.MinGapLevel, 0, INT32_MAX);
    // The maximum level is checked against the minimum as typed, which passed its own check.
    int lowest = 0;
    // Outside validation the bound stays 0. While validating, a smallest level read as 40 makes 40
    // the least accepted largest level, and 39 is refused. Text that cannot be read here has
    // slipped past the exchange above, hence the internal error.
    if (dx->GetStatus() == CDataExchange::Validate &&
        !GetShellSettings().ParseUserUnits(GetDlgItemText(IDC_MIN_GAP_LEVEL).Trimmed(), lowest))
        TOBJ_INTERNAL_ERROR();
    DDX_UserUnits(dx, IDC_MAX_GAP_LEVEL, m_values.MaxGapLevel, lowest, INT32_MAX);
    DdxPercent(dx, IDC_REL_GAP_LEVEL, m_values.RelGapLevel);
    CTemplateObjectPP::DoDataExchange(dx);
}

void CWhiteGapGeneralPP::OnDirectionClicked(UINT id)
{
    const int direction = static_cast<int>(id - IDC_VERTICAL);
    if (direction != m_values.Direction) OnControlChanged();
    // The caption follows the clicked button even when no change is reported. With 0 stored, a
    // click on 1018 shows the horizontal text; a click back on 1017 equals the stored value, yet
    // the vertical text has to return.
    setBreadthLabel(direction);
}

// The type mask is written as one value: ticking one more box sends the whole new mask to the
// setter, not the single bit.
bool CWhiteGapGeneralPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    IWhiteGapElement* g = whiteGapOf(this);
    CWhiteGapElementFields& w = m_written;
    const CWhiteGapElementFields& v = m_values;
    WriteIfChanged(w.Direction, v.Direction, [&](int x) { g->SetDirection(x); });
    WriteIfChanged(w.ImageObjectTypes, v.ImageObjectTypes, [&](int x) { g->SetImageObjectType(x); });
    WriteIfChanged(w.RelGapLevel, v.RelGapLevel, [&](double x) { g->SetRelGapLevel(x); });
    WriteIfChanged(w.MaxGapLevel, v.MaxGapLevel, [&](int x) { g->SetMaxGapLevel(x); });
    WriteIfChanged(w.MinGapLevel, v.MinGapLevel, [&](int x) { g->SetMinGapLevel(x); });
    WriteIfChanged(w.MinGapBreadth, v.MinGapBreadth, [&](int x) { g->SetMinGapBreadth(x); });
    return true;
}

// ---- image object

namespace {
// Min and max height, min and max width, in the order they are exchanged and written.
struct CSizeEdit {
    UINT Id;
    // A pointer to the member lets one loop exchange all four sizes; it is applied to the page's
    // values as m_values.*edit.Field.
    int CImageObjectElementFields::*Field;
    const char* Tooltip;
};
// Entry i belongs to m_sizes[i], so the table and that array have to keep the same length and
// order.
const CSizeEdit SizeEdits[4] = {
    {1157, &CImageObjectElementFields::MinHeight, "MSG_SH_PROPERTY_MINOBJHEIGHT_TOOLTIP"},
    {1158, &CImageObjectElementFields::MaxHeight, "MSG_SH_PROPERTY_MAXOBJHEIGHT_TOOLTIP"},
    {1159, &CImageObjectElementFields::MinWidth, "MSG_SH_PROPERTY_MINOBJWIDTH_TOOLTIP"},
    {1160, &CImageObjectElementFields::MaxWidth, "MSG_SH_PROPERTY_MAXOBJWIDTH_TOOLTIP"},
};

IImageObjectElement* imageObjectOf(CTemplateObjectPP* page)
{
    return EngineObjectAs<IImageObjectElement>(page->GetTemplateObject());
}
} // namespace

// The same set of type box ids as on the white gap page; both maps have to follow the shared table
// when it changes.
BEGIN_MESSAGE_MAP(CImageObjectGeneralPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, 1162, 1165, &CImageObjectGeneralPP::OnTypeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1220, 1220, &CImageObjectGeneralPP::OnTypeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1022, 1022, &CImageObjectGeneralPP::OnTypeClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1468, 1468, &CImageObjectGeneralPP::OnTypeClicked)
END_MESSAGE_MAP()

CImageObjectGeneralPP::CImageObjectGeneralPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_IMAGEOBJECT_GENERAL")
{
    // The element's names for the sizes differ from the page's: GetMinObjHeight fills MinHeight,
    // and so on for the other three.
    const IImageObjectElement* object = imageObjectOf(this);
    m_values.ImageObjectTypes = object->GetImageObjectType();
    m_values.MinHeight = object->GetMinObjHeight();
    m_values.MaxHeight = object->GetMaxObjHeight();
    m_values.MinWidth = object->GetMinObjWidth();
    m_values.MaxWidth = object->GetMaxObjWidth();
    m_written = m_values;
}

bool CImageObjectGeneralPP::OnInitDialog()
{
    // The controls and the tooltips both come from SizeEdits, so a size cannot end up with the
    // tooltip of another.
    for (int i = 0; i < 4; i++) subclass(m_sizes[i], SizeEdits[i].Id, this);
    const bool result = CTemplateObjectPP::OnInitDialog();
    addTypeTooltips(this);
    for (const CSizeEdit& edit : SizeEdits) AddToolTip(edit.Id, edit.Tooltip);
    return result;
}

void CImageObjectGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    exchangeTypes(dx, m_values.ImageObjectTypes);
    // Each size is held to the range from 0 to INT32_MAX, in the order of the table.
    for (const CSizeEdit& edit : SizeEdits) DDX_UserUnits(dx, edit.Id, m_values.*edit.Field, 0, INT32_MAX);
    // An empty choice of types fails only on validation, so loading an element without types still
    // works. The message differs from the one of the white gap page.
    if (dx->GetStatus() == CDataExchange::Validate && !anyTypeChecked(this))
        dx->Fail(CMessage("MSG_SH_NO_EL_TYPE").UnicodeStr(), ImageObjectTypeBoxes[0].Id);
}

// The sizes are written one at a time here and not by a loop over SizeEdits, because each has a
// setter of its own; a new size needs a line here as well as a table entry.
bool CImageObjectGeneralPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    IImageObjectElement* o = imageObjectOf(this);
    CImageObjectElementFields& w = m_written;
    const CImageObjectElementFields& v = m_values;
    WriteIfChanged(w.ImageObjectTypes, v.ImageObjectTypes, [&](int x) { o->SetImageObjectType(x); });
    WriteIfChanged(w.MinHeight, v.MinHeight, [&](int x) { o->SetMinObjHeight(x); });
    WriteIfChanged(w.MaxHeight, v.MaxHeight, [&](int x) { o->SetMaxObjHeight(x); });
    WriteIfChanged(w.MinWidth, v.MinWidth, [&](int x) { o->SetMinObjWidth(x); });
    WriteIfChanged(w.MaxWidth, v.MaxWidth, [&](int x) { o->SetMaxObjWidth(x); });
    return true;
}

// ---- logo

namespace {
constexpr UINT IDC_LOGO_NAME = 1552;

ILogoElement* logoOf(CTemplateObjectPP* page) { return EngineObjectAs<ILogoElement>(page->GetTemplateObject()); }
} // namespace

CLogoGeneralPP::CLogoGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_LOGO_GENERAL")
{
    CArray<CUnicodeString> names;
    CopyStringList(names, CPtr<IStringList>(logoOf(this)->GetLogoNames()));
    // An element without logo names shows an empty text. Both copies get the same name, so an
    // empty list is not turned into a list with one empty name just by applying.
    m_name = m_writtenName = names.IsEmpty() ? CUnicodeString() : names[0];
}

void CLogoGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_Text(dx, IDC_LOGO_NAME, m_name, 1);
}

// Only the name on the page is compared; the list of names is neither read nor set when that name
// is unchanged.
bool CLogoGeneralPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    // The page edits the first name; the element's other names stay as they are.
    WriteIfChanged(m_writtenName, m_name, [&](const CUnicodeString& name) {
        // The list is read again at the time of writing, since the page kept only its first name
        // and SetLogoNames takes the whole list. Typing D over the first of A, B, C writes D, B,
        // C; an empty list becomes D alone.
        ILogoElement* logo = logoOf(this);
        CArray<CUnicodeString> names;
        CopyStringList(names, CPtr<IStringList>(logo->GetLogoNames()));
        if (names.IsEmpty()) names.Add(name);
        else names[0] = name;
        logo->SetLogoNames(names);
    });
    return true;
}
