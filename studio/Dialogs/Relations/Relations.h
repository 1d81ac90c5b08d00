#pragma once
// The relations page of an element's sheet: its relations in a list, modeless editors to add and
// change them, the selected relations drawn on the page image with their offsets draggable there,
// and the nearest-element condition. Everything is written to the engine when the sheet applies.
#include <map>
#include <memory>

#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/RelationsList.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CComboBox.h"

namespace MorvathStudio {
class IElement;
class IKeyValueManager;
} // namespace MorvathStudio

class CRelationsPP : public CTemplateObjectPP, public IRelationEditorHost, public IRelationHolder, private IRelationsListOwner {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CRelationsPP(CPresentationHolder* holder);
    ~CRelationsPP() override;

    CRelationsListWithDragDrop& GetList() { return m_list; }
    const CNearestCondition& GetNearestCondition() const { return m_condition; }
    bool IsNearestApplicable() const { return m_nearestApplicable; }
    // Copies of the selected rows' relations with their check boxes, in row order.
    void GetRelations(TObj::CArray<CRelation>& relations);
    // Opens the editor of a relation of the list, or brings its open editor forward.
    CRelationEditor* OpenEditor(CRelation* relation);
    // Opens an editor that adds a relation.
    CRelationEditor* OpenAddEditor();
    // The editor open on a relation (null for none).
    CRelationEditor* FindEditor(const CRelation* relation) const;
    int GetOpenEditorCount() const;
    void CloseEditor(const CRelation* relation);
    void CloseAllEditors();
    // Drops rows whose element left the layout (closing their editors), redraws the others.
    void RefreshRelationList();
    // Every open editor shows its offset again in the user units now in force.
    void RefreshEditorUnits();
    // The page becomes the image view's relation holder and shows its selected relations.
    void BecomeRelationHolder();
    bool IsRelationHolder() const;
    // An offset dragged on the page for a shown relation (IRelationHolder).
    void SetRelationOffsetFromImage(int index, int offset) override;
    void SetRelationOffset(const CRelation& relation, int offset);

    // IRelationEditorHost
    Ostra::CWindow* GetEditorParent() override { return this; }
    void RegisterEditor(CRelation* relation, CRelationEditor* editor) override;
    void UnregisterEditor(CRelationEditor* editor) override;
    void AddRelation(const CRelation& relation) override;
    void OnRelationEdited(CRelation* relation) override;

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;
    void DoUpdateUI() override;
    void OnDestroy();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnDuplicate();
    void OnOffsetHint();
    void OnChooseElement();
    void OnListItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnListItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    CRelationsListWithDragDrop m_list;
    // Editors by the relation they edit; null for editors that add one.
    std::multimap<const CRelation*, CRelationEditor*> m_editors;
    Ostra::CPoint m_lastEditorPosition;
    CNearestCondition m_condition;
    bool m_nearestApplicable = false;
    bool m_keyValue = false;
    bool m_editing = false;
    CUserUnitsEdit m_x;
    CUserUnitsEdit m_y;
    Ostra::CComboBox m_kind;
    // The relations last handed to the image view, in the order it indexes them.
    TObj::CArray<CRelation> m_shown;

    MorvathStudio::IKeyValueManager* keyValueManager() const;
    void BeforeRelationDeleted(CRelation* relation) override;
    void showSelectedOnImage();
    void releaseHolder();
    int selectedKind() const;
};
