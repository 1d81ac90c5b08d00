#pragma once
// The modeless editor of one relation of an element: type, part of the reference element,
// offset in user units and the reference as dotted text, with its picture and a sentence that
// states it. While it is the image view's relation holder the view draws the relation and hands
// a dragged offset back. It edits the list's relation only on OK.
#include "MorvathStudio/LayoutRecords.h"
#include "Shell/IStudioPanes.h"
#include "ostra/CBitmap.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/Controls.h"
#include "teppaobj/CArray.h"

namespace MorvathStudio {
class IElement;
class ITemplateObject;
} // namespace MorvathStudio

class CRelationEditor;

// The window that opens relation editors (the relations page).
class IRelationEditorHost {
public:
    virtual Ostra::CWindow* GetEditorParent() = 0;
    // `relation` is the list's relation being edited, null for an editor that adds one.
    virtual void RegisterEditor(CRelation* relation, CRelationEditor* editor) = 0;
    virtual void UnregisterEditor(CRelationEditor* editor) = 0;
    // A new relation confirmed by an adding editor.
    virtual void AddRelation(const CRelation& relation) = 0;
    // The list's relation was changed in place by its editor.
    virtual void OnRelationEdited(CRelation* relation) = 0;

protected:
    ~IRelationEditorHost() = default;
};

class CRelationEditor : public Ostra::CDialog, public IRelationHolder {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // `relation` belongs to the host's list (null: the editor adds a relation).
    CRelationEditor(MorvathStudio::IElement* owner, CRelation* relation);
    ~CRelationEditor() override;
    // Opens the editor over the host's window and registers it there.
    void Create(IRelationEditorHost* host);

    CRelation* GetEditedRelation() const { return m_relation; }
    // The relation the controls describe (enabled off), when they hold a valid one.
    void GetRelations(TObj::CArray<CRelation>& relations);
    // The view shows this editor's relation and hands dragged offsets to it.
    void BecomeRelationHolder();
    bool IsRelationHolder() const;
    // An offset dragged on the page (an internal error unless this editor is the holder).
    void SetOffsetFromImage(int offset);
    void SetRelationOffsetFromImage(int index, int offset) override;
    // Shows the offset again in the user units now in force.
    void OnUserUnitsChanged();
    // Checks the controls in order: reference, reference allowed, type and part, offset.
    bool Validate(bool showMessages);
    // The relation the controls describe (they must be valid).
    void BuildRelation(CRelation& relation, bool setEnabled);
    // The current picture id, definition sentence and whether the picture area is shown.
    int GetPictureId() const { return m_pictureId; }
    bool IsPictureShown() const { return m_pictureShown; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnIdleUpdate() override;
    void PostNcDestroy() override;
    void OnDestroy();
    void OnTypeChanged();
    void OnControlChanged();
    void OnChooseElement();
    void OnChooseByPicture();
    void OnShowPicture();
    void OnOffsetHint();

private:
    TObj::CPtr<MorvathStudio::IElement> m_owner;
    CRelation* m_relation;
    IRelationEditorHost* m_host = nullptr;
    int m_unitsType = 0;
    Ostra::CComboBox m_type;
    Ostra::CComboBox m_part;
    Ostra::CStatic m_picture;
    Ostra::CToolTipCtrl m_toolTip;
    Ostra::CBitmap m_bitmap;
    int m_pictureId = 0;
    bool m_pictureShown = true;
    // What hiding the picture area takes from the dialog's width and height.
    int m_collapseWidth = 0;
    int m_collapseHeight = 0;
    bool m_filling = false;
    bool m_unregistered = false;

    MorvathStudio::ITemplateObject* ownerObject() const;
    int selectedType() const;
    int selectedPart() const;
    void selectData(Ostra::CComboBox& combo, int data);
    void fillParts(int type);
    void update();
    void layoutPicture(bool show);
    void release();
};
