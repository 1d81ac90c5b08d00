/*
 * Runs a modeless editor for one relation: it shows type, part, offset and reference, refreshes a
 * picture and a sentence as they change, and hands the result to its host on OK. Create opens the
 * window and registers the editor; user changes then lead to update. OnOK must pass Validate
 * before BuildRelation, which raises an internal error for an offset or reference that Validate
 * refuses. While the editor is the image pane's relation holder, its relation is highlighted there
 * and the pane can set its offset. Destroying the window ends both registrations and deletes the
 * object.
 */
#include "Dialogs/Relations/RelationEditor.h"

#include "Dialogs/Controls/DialogControls.h"
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationPictureList.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "Shell/IStudioShell.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/RelationFormats.h"
#include "Project/RelationPictures.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "Shared/UserUnits.h"
#include "ostra/CDataExchange.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

CUnicodeString text(const char* key) { return CMessage(key).UnicodeStr(); }

// The parts a type offers, in list order: the whole element first.
const int HorizontalParts[] = {RP_Whole, RP_Left, RP_Right, RP_XCenter};
// Each entry must pass IsRelationPartAllowed for the types that offer it, or choosing it makes
// update raise an internal error.
const int VerticalParts[] = {RP_Whole, RP_Top, RP_Bottom, RP_YCenter};

} // namespace

// Edit boxes send their change notice for text set by code too, which is why the handlers look at
// m_filling.
BEGIN_MESSAGE_MAP(CRelationEditor, CDialog)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_RELATION_TYPE, &CRelationEditor::OnTypeChanged)
    ON_CBN_SELCHANGE(IDC_RELATION_PART, &CRelationEditor::OnControlChanged)
    ON_EN_CHANGE(IDC_RELATION_OFFSET, &CRelationEditor::OnControlChanged)
    ON_EN_CHANGE(IDC_RELATION_REFERENCE, &CRelationEditor::OnControlChanged)
    ON_BN_CLICKED(IDC_RELATION_CHOOSE_ELEMENT, &CRelationEditor::OnChooseElement)
    ON_BN_CLICKED(IDC_RELATION_CHOOSE_BY_PICTURE, &CRelationEditor::OnChooseByPicture)
    ON_BN_CLICKED(IDC_RELATION_SHOW_PICTURE, &CRelationEditor::OnShowPicture)
    ON_BN_CLICKED(IDC_RELATION_OFFSET_HINT, &CRelationEditor::OnOffsetHint)
END_MESSAGE_MAP()

CRelationEditor::CRelationEditor(MorvathStudio::IElement* owner, CRelation* relation) : m_owner(owner), m_relation(relation)
{
    // The relation may be null, which means that a new one is being made; the owner may not.
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    // The pictures must be there before the editor shows one.
    if (GetRelationPicturesImageList().GetImageCount() != RelationPictureCount) TOBJ_INTERNAL_ERROR();
}

CRelationEditor::~CRelationEditor() = default;

MorvathStudio::ITemplateObject* CRelationEditor::ownerObject() const
{
    return EngineObjectAs<MorvathStudio::ITemplateObject>(m_owner.Ptr());
}

void CRelationEditor::Create(IRelationEditorHost* host)
{
    if (host == nullptr) TOBJ_INTERNAL_ERROR();
    m_host = host;
    // Remembers the units in which the offset text is about to be written, so that
    // OnUserUnitsChanged can still read it after the setting has changed.
    m_unitsType = GetShellSettings().UserUnitsType;
    if (!CDialog::Create("IDD_SH_EDIT_RELATION", host->GetEditorParent())) TOBJ_INTERNAL_ERROR();
    // The relation is null here for a new one, so the host has to accept a null key.
    host->RegisterEditor(m_relation, this);
}

bool CRelationEditor::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Holds back the change handlers until the controls agree with one another.
    m_filling = true;
    const CUnicodeString name = ownerObject()->GetName();
    if (m_relation == nullptr) {
        SetDlgItemText(IDOK, text("MSG_SH_ADD_REALTION"));
        SetWindowText(CMessage("MSG_SH_ADD_REALTION_CAPTION").SubstParam(name));
    } else {
        SetWindowText(CMessage("MSG_SH_EDIT_RELATION_CAPTION").SubstParam(name));
    }
    CUnicodeString fullName;
    ownerObject()->GetFullName(fullName);
    SetDlgItemText(IDC_RELATION_OWNER, fullName);
    if (!m_type.SubclassDlgItem(IDC_RELATION_TYPE, this) || !m_part.SubclassDlgItem(IDC_RELATION_PART, this) ||
        !m_picture.SubclassDlgItem(IDC_RELATION_PICTURE, this))
        TOBJ_INTERNAL_ERROR();
    // The type is kept as item data and read back from there, so the code does not depend on list
    // positions. The loop needs the type constants to be consecutive.
    for (int type = RT_LeftOf; type <= RT_Below; type++) m_type.SetItemData(m_type.AddString(GetRelationTypeText(type)), static_cast<DWORD_PTR>(type));
    const CRelation shown = m_relation ? *m_relation : CRelation();
    selectData(m_type, shown.Type);
    // The type comes first, then its parts, then the part: fillParts empties the list and makes a
    // selection of its own.
    fillParts(shown.Type);
    selectData(m_part, shown.Part);
    SetDlgItemText(IDC_RELATION_OFFSET, GetShellSettings().FormatUserUnits(m_relation ? shown.Offset : 0, true));
    SetDlgItemText(IDC_RELATION_REFERENCE, FormatElementReference(shown.Reference));
    m_filling = false;
    // This also enables OK, which the last step of this method takes back.
    update();
    m_toolTip.Create(this);
    m_toolTip.AddTool(GetDlgItem(IDC_RELATION_CHOOSE_BY_PICTURE), text("MSG_SH_CHOOSE_RELATION_BY_PICTURE_TIP"));
    // The picture area follows the setting; the template is laid out with it shown.
    CheckDlgButton(IDC_RELATION_SHOW_PICTURE, GetShellSettings().ShouldShowRelationPicture ? 1 : 0);
    // The collapse has to follow the filling of the template's full layout, from which
    // layoutPicture takes its measurements.
    if (!GetShellSettings().ShouldShowRelationPicture) layoutPicture(false);
    // OK waits for the user's first change.
    GetDlgItem(IDOK)->EnableWindow(false);
    return true;
}

int CRelationEditor::selectedType() const
{
    const int index = m_type.GetCurSel();
    return index < 0 ? RT_LeftOf : static_cast<int>(m_type.GetItemData(index));
}

int CRelationEditor::selectedPart() const
{
    const int index = m_part.GetCurSel();
    return index < 0 ? RP_Whole : static_cast<int>(m_part.GetItemData(index));
}

// Falls back to the first entry when no item carries the data, so a part the type does not offer
// ends as the whole element.
void CRelationEditor::selectData(CComboBox& combo, int data)
{
    for (int i = 0; i < combo.GetCount(); i++)
        if (static_cast<int>(combo.GetItemData(i)) == data) {
            combo.SetCurSel(i);
            return;
        }
    combo.SetCurSel(0);
}

// Changing from RT_LeftOf to RT_RightOf keeps RP_Right, while changing to RT_Below, whose parts
// are the vertical ones, ends at RP_Whole.
void CRelationEditor::fillParts(int type)
{
    // The part shown keeps its place when the new type offers it too (but not the whole
    // element's place, which every type has).
    const int previous = m_part.GetCurSel() > 0 ? selectedPart() : -1;
    m_part.ResetContent();
    const bool horizontal = type == RT_LeftOf || type == RT_RightOf;
    for (int part : horizontal ? HorizontalParts : VerticalParts)
        m_part.SetItemData(m_part.AddString(GetRelationPartText(part)), static_cast<DWORD_PTR>(part));
    selectData(m_part, previous >= 0 && IsRelationPartAllowed(type, previous) ? previous : RP_Whole);
}

void CRelationEditor::OnTypeChanged()
{
    if (m_filling) return;
    fillParts(selectedType());
    update();
}

void CRelationEditor::OnControlChanged()
{
    if (!m_filling) update();
}

// Brings everything derived from the controls up to date: picture, sentence, highlighting and the
// OK button. It can run at every keystroke, so an unreadable offset is shown in the sentence and
// does not raise a message.
void CRelationEditor::update()
{
    const int type = selectedType();
    const int part = selectedPart();
    // Holds because fillParts rebuilds the parts whenever the type changes; a new way of setting
    // the type has to do the same.
    if (!IsRelationPartAllowed(type, part)) TOBJ_INTERNAL_ERROR();
    const CShellSettings& settings = GetShellSettings();
    int offset = 0;
    const bool parsed = settings.ParseUserUnits(GetDlgItemText(IDC_RELATION_OFFSET), offset);
    // An offset that cannot be read takes the picture for zero.
    m_pictureId = GetRelationPictureId(part, type, parsed ? offset : 0);
    LoadRelationPicture(m_pictureId, m_bitmap);
    m_picture.SetBitmap(&m_bitmap);
    const CUnicodeString t = GetRelationDefinitionText(type), p = GetRelationPartDefinitionText(part);
    CUnicodeString definition;
    if (!parsed)
        definition = CMessage("MSG_SH_RELATION_DEFENITION_INCORRECT_OFFSET").SubstParam(t, p);
    else if (offset == 0)
        definition = CMessage("MSG_SH_RELATION_DEFENITION_NO_OFFSET").SubstParam(t, p);
    else
        definition = CMessage("MSG_SH_RELATION_DEFENITION_WITH_OFFSET")
                         .SubstParam(t, p, settings.FormatUserUnits(offset, true), GetUserUnitsName(settings.UserUnitsType));
    SetDlgItemText(IDC_RELATION_DEFINITION, definition);
    // Another holder's highlighting is left alone. Incomplete input gives an empty array, which
    // clears this editor's highlight.
    if (IsRelationHolder()) {
        CArray<CRelation> relations;
        GetRelations(relations);
        GetShellImagePane()->SetHighlightedRelations(relations, this);
    }
    // Enabled even for input that is not valid yet; OnOK does the checking and tells the user what
    // is wrong.
    if (CWindow* ok = GetDlgItem(IDOK)) ok->EnableWindow(true);
}

// Stops at the first failure, in the order reference, part, offset. With messages off it is a
// silent test, as GetRelations needs while the user is still typing.
bool CRelationEditor::Validate(bool showMessages)
{
    auto fail = [&](const CUnicodeString& message, UINT control) {
        if (showMessages) {
            MessageBox(this, message, {}, MB_OK | MB_ICONEXCLAMATION);
            if (CWindow* w = GetDlgItem(control)) w->SetFocus();
        }
        return false;
    };
    CElementReference reference;
    const CReferenceCheck check = CheckElementReference(GetDlgItemText(IDC_RELATION_REFERENCE), ownerObject(), reference);
    if (!check.Parsed) return fail(text("MSG_SH_INCORRECT_ELEMENT_REFERENCE"), IDC_RELATION_REFERENCE);
    if (!check.Allowed) return fail(check.Reason.IsEmpty() ? text("MSG_SH_CANNOT_REFERENCE_TO") : check.Reason, IDC_RELATION_REFERENCE);
    if (!IsRelationPartAllowed(selectedType(), selectedPart())) return fail(text("MSG_SH_NONVALID_RELATION"), IDC_RELATION_PART);
    int offset = 0;
    if (!GetShellSettings().ParseUserUnits(GetDlgItemText(IDC_RELATION_OFFSET), offset))
        return fail(MSG_OSTRA_INVALID_VALUE.UnicodeStr(), IDC_RELATION_OFFSET);
    return true;
}

// Reads offset and reference completely before writing the first field. Enabled is touched on
// request only, so editing a disabled relation leaves it disabled.
void CRelationEditor::BuildRelation(CRelation& relation, bool setEnabled)
{
    int offset = 0;
    if (!GetShellSettings().ParseUserUnits(GetDlgItemText(IDC_RELATION_OFFSET), offset)) TOBJ_INTERNAL_ERROR();
    CElementReference reference;
    const CReferenceCheck check = CheckElementReference(GetDlgItemText(IDC_RELATION_REFERENCE), ownerObject(), reference);
    if (!check.Parsed || !check.Allowed) TOBJ_INTERNAL_ERROR();
    relation.Type = selectedType();
    relation.Part = selectedPart();
    relation.Offset = offset;
    relation.Reference = reference;
    if (setEnabled) relation.Enabled = true;
}

void CRelationEditor::GetRelations(CArray<CRelation>& relations)
{
    // Cleared first, so the caller gets either no relation or exactly one, without leftovers.
    relations.DeleteAll();
    if (!GetSafeHwnd() || !Validate(false)) return;
    CRelation relation;
    BuildRelation(relation, false);
    relation.Enabled = false;
    relations.Add(relation);
}

bool CRelationEditor::IsRelationHolder() const
{
    IImagePane* view = GetShellImagePane();
    // Compares holder pointers, since the holder base may lie at another address than the dialog
    // itself.
    return view && view->GetRelationHolder() == static_cast<const IRelationHolder*>(this);
}

void CRelationEditor::BecomeRelationHolder()
{
    IImagePane* view = GetShellImagePane();
    if (view == nullptr || !GetSafeHwnd()) return;
    CArray<CRelation> relations;
    GetRelations(relations);
    view->SetHighlightedRelations(relations, this);
}

void CRelationEditor::OnIdleUpdate()
{
    CDialog::OnIdleUpdate();
    // The editor the user works in is the one whose relation the page shows.
    CWindow* focus = CWindow::GetFocus();
    // The holder test keeps this from sending the same highlight again at every idle pass.
    if (focus && (focus == this || IsChild(focus)) && !IsRelationHolder()) BecomeRelationHolder();
    const bool picture = IsDlgButtonChecked(IDC_RELATION_SHOW_PICTURE) != 0;
    if (CWindow* button = GetDlgItem(IDC_RELATION_CHOOSE_BY_PICTURE)) button->EnableWindow(picture);
}

void CRelationEditor::SetOffsetFromImage(int offset)
{
    // The pane may send offsets to its current holder alone; a call to another editor is an
    // internal error.
    if (!IsRelationHolder()) TOBJ_INTERNAL_ERROR();
    SetDlgItemText(IDC_RELATION_OFFSET, GetShellSettings().FormatUserUnits(offset, true));
    update();
}

// The first argument is not needed, as this editor holds a single relation.
void CRelationEditor::SetRelationOffsetFromImage(int, int offset) { SetOffsetFromImage(offset); }

// Reads the text in the old units, writes the same offset in the new ones and only then remembers
// the new units. Swapping these steps would read the old number as if it were in the new units.
// Text that cannot be read stays as typed.
void CRelationEditor::OnUserUnitsChanged()
{
    const CShellSettings& settings = GetShellSettings();
    if (settings.UserUnitsType == m_unitsType) return;
    int dots = 0;
    if (CShellSettings::ParseUserUnitsValue(GetDlgItemText(IDC_RELATION_OFFSET), static_cast<TUserUnitsType>(m_unitsType), dots))
        SetDlgItemText(IDC_RELATION_OFFSET, settings.FormatUserUnits(dots, true));
    m_unitsType = settings.UserUnitsType;
    update();
}

void CRelationEditor::OnOK()
{
    if (!Validate(true)) return;
    // An existing relation is changed in place and the host is told; a new one is built enabled
    // and passed to the host.
    if (m_relation) {
        BuildRelation(*m_relation, false);
        m_host->OnRelationEdited(m_relation);
    } else {
        CRelation relation;
        BuildRelation(relation, true);
        m_host->AddRelation(relation);
    }
    EndDialog(IDOK);
    // Destroying the window leads to PostNcDestroy, which deletes this object, so no member may be
    // used after this call.
    DestroyWindow();
}

void CRelationEditor::OnCancel()
{
    EndDialog(IDCANCEL);
    DestroyWindow();
}

// Reached from both OnDestroy and PostNcDestroy; the flag makes the second call do nothing, so the
// host is told once.
void CRelationEditor::release()
{
    if (m_unregistered) return;
    m_unregistered = true;
    if (IImagePane* view = GetShellImagePane()) view->ReleaseRelationHolder(this);
    if (m_host) m_host->UnregisterEditor(this);
}

void CRelationEditor::OnDestroy()
{
    m_toolTip = CToolTipCtrl();
    release();
    CDialog::OnDestroy();
}

void CRelationEditor::PostNcDestroy()
{
    release();
    // The editor owns itself from here, so it must have been created with new and its creator must
    // not delete it.
    delete this;
}

void CRelationEditor::OnChooseElement()
{
    CElementChoiceDialog dialog(ownerObject(), -1);
    dialog.Create(this);
    // The dialog starts from the text as typed; cancelling it leaves that text unchanged.
    dialog.PreselectText(GetDlgItemText(IDC_RELATION_REFERENCE));
    if (dialog.DoModal() != IDOK) return;
    SetDlgItemText(IDC_RELATION_REFERENCE, FormatElementReference(dialog.GetResult()));
    update();
}

void CRelationEditor::OnChooseByPicture()
{
    const int type = selectedType(), part = selectedPart();
    if (!IsRelationPartAllowed(type, part)) TOBJ_INTERNAL_ERROR();
    CChooseRelationByPictureDialog chooser(type, part, this);
    if (chooser.DoModal() != IDOK) return;
    int chosenType = 0, chosenPart = 0;
    chooser.GetRelation(chosenType, chosenPart);
    // Keeps the handlers quiet while the new type stands beside the old part, a pair update could
    // refuse. One update follows when both are set.
    m_filling = true;
    selectData(m_type, chosenType);
    fillParts(chosenType);
    selectData(m_part, chosenPart);
    m_filling = false;
    update();
}

void CRelationEditor::OnShowPicture()
{
    const bool show = IsDlgButtonChecked(IDC_RELATION_SHOW_PICTURE) != 0;
    // Stored in the shared settings, so an editor opened later starts with the same layout.
    GetShellSettings().ShouldShowRelationPicture = show;
    layoutPicture(show);
}

// Hides or shows the picture area by resizing the window and shifting the buttons and the check
// box. Both directions use the same stored sizes with opposite signs, so showing undoes hiding.
// Asking for the present state returns at once; otherwise the window would shrink or grow twice.
void CRelationEditor::layoutPicture(bool show)
{
    if (show == m_pictureShown) return;
    CWindow* picture = GetDlgItem(IDC_RELATION_PICTURE);
    CWindow* owner = GetDlgItem(IDC_RELATION_OWNER);
    CWindow* frame = GetDlgItem(IDC_RELATION_DEFINITION_FRAME);
    CWindow* check = GetDlgItem(IDC_RELATION_SHOW_PICTURE);
    CWindow* mark = GetDlgItem(IDC_RELATION_COLLAPSED_MARK);
    if (!picture || !owner || !frame || !check || !mark) TOBJ_INTERNAL_ERROR();
    const CRect checkRect = check->GetRectInParent();
    // The sizes the picture area takes, measured on the layout with it shown.
    if (m_pictureShown) {
        m_collapseWidth = picture->GetRectInParent().right - owner->GetRectInParent().right;
        // With the frame's bottom at 300, a check box 15 high and the mark's bottom at 180, the
        // window loses 300 - 15 - 180 = 105 in height, and the check box rises by 105 + 15 = 120.
        m_collapseHeight = frame->GetRectInParent().bottom - checkRect.Height() - mark->GetRectInParent().bottom;
    }
    const int dW = m_collapseWidth, dH = m_collapseHeight;
    const int sign = show ? 1 : -1;
    CRect window = GetWindowRect();
    MoveWindow(window.left, window.top, window.Width() + sign * dW, window.Height() + sign * dH);
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
        CWindow* button = GetDlgItem(id);
        if (button == nullptr) TOBJ_INTERNAL_ERROR();
        const CRect r = button->GetRectInParent();
        button->MoveWindow(r.left + sign * dW, r.top + sign * dH, r.Width(), r.Height());
    }
    check->MoveWindow(checkRect.left, checkRect.top + sign * (dH + checkRect.Height()), checkRect.Width(), checkRect.Height());
    // These controls keep their places while hidden, so showing them needs no move.
    for (UINT id : {IDC_RELATION_PICTURE, IDC_RELATION_CHOOSE_BY_PICTURE, IDC_RELATION_DEFINITION_FRAME, IDC_RELATION_DEFINITION_LABEL,
             IDC_RELATION_DEFINITION})
        if (CWindow* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_pictureShown = show;
}

void CRelationEditor::OnOffsetHint()
{
    MessageBox(this, text("MSG_SH_OFFSET_EDIT_ON_IMAGE_HINT"), {}, MB_OK | MB_ICONINFORMATION);
}
