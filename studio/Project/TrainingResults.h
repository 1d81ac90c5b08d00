#pragma once
// What the training dialogs do with the engine's results, kept apart from their windows: the
// review of trained parameters, the choice among created relations and the review of corrected
// relation offsets, each written into the element only when the user confirms. Every one marks
// the objects tree modified as it writes, so that a failure half way still leaves the change to
// be saved. The relations are held as copies and found again in the element's collection by
// index or value: nothing points into the engine's collection while the user decides.
#include <memory>
#include <vector>

#include "MorvathStudio/LayoutRecords.h"
#include "Project/ElementParametersHandling.h"
#include "Project/ParameterValueCheckList.h"
#include "teppaobj/CArray.h"

class CObjectTreePres;
namespace MorvathStudio {
class IElement;
class ITemplateObject;
} // namespace MorvathStudio

// The review of an element's trained parameters.
class CTrainedElementParametersList : public CChooseParameterValueModel {
public:
    // Null element, copy or tree is an internal error; the copy must outlive the list.
    CTrainedElementParametersList(MorvathStudio::IElement* element, MorvathStudio::IElement* trained, CObjectTreePres* tree);

    std::vector<CChooseParameterValueListItem*> GetItems() const override;
    // Changed rows, and rows some changed row depends on (an unchanged alphabet part is not).
    bool IsRowRelevant(const CChooseParameterValueListItem* item) const override;
    CChooseParameterValueColumns GetColumns() const override;
    // Refuses new alphabet parts sharing letters with parts kept, asks, then writes the
    // checked rows in list order.
    bool Apply() override;
    // False (after saying why) when a checked new alphabet part shares letters with a part the
    // unchecked rows keep.
    bool CheckNewAlphabetParts() const;

    MorvathStudio::IElement* GetElement() const { return m_element; }
    const CTrainedParameterRows& GetRows() const { return m_rows; }

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    TObj::CPtr<MorvathStudio::IElement> m_trained;
    CObjectTreePres* m_tree;
    CTrainedParameterRows m_rows;

    void collectAlphabetPartChanges(TObj::CArray<CAlphabetPart>& kept, TObj::CArray<CAlphabetPart>& added) const;
};

// One relation of an element with the offset the engine measured for it.
class CTrainedElementRelation : public CChooseParameterValueListItem {
public:
    // `index`: where the relation stood in the element's collection when the row was made.
    CTrainedElementRelation(const CRelation& relation, int index, int newOffset);

    const CRelation& GetRelation() const { return m_relation; }
    int GetIndex() const { return m_index; }
    int GetNewOffset() const { return m_newOffset; }
    // A copy with the new offset (checked) or the relation's own.
    CRelation MakeShownRelation(bool useNewOffset) const;

    TObj::CUnicodeString GetName() const override;
    TObj::CUnicodeString GetNewText() const override;
    TObj::CUnicodeString GetOldText() const override;
    bool IsChanged() const override { return m_relation.Offset != m_newOffset; }

private:
    CRelation m_relation;
    int m_index;
    int m_newOffset;
};

// The review of corrected relation offsets: one row per enabled relation of the element.
class CTrainedElementRelationsList : public CChooseParameterValueModel {
public:
    // A null element or tree, or no corrected relation, is an internal error.
    CTrainedElementRelationsList(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& corrected, CObjectTreePres* tree);

    std::vector<CChooseParameterValueListItem*> GetItems() const override;
    bool IsRowRelevant(const CChooseParameterValueListItem* item) const override { return item->IsChanged(); }
    CChooseParameterValueColumns GetColumns() const override;
    // Asks, then writes the checked rows' new offsets into the element.
    bool Apply() override;
    // Writes without asking: each checked row's relation is found in the collection (at its
    // index when it still stands there, else by value) and replaced by a copy with the new offset.
    void ApplyCheckedRows();

    MorvathStudio::IElement* GetElement() const { return m_element; }
    int GetRelationCount() const { return static_cast<int>(m_rows.size()); }
    CTrainedElementRelation* GetRelationRow(int index) const { return m_rows[static_cast<size_t>(index)].get(); }

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    CObjectTreePres* m_tree;
    std::vector<std::unique_ptr<CTrainedElementRelation>> m_rows;
};

// The choice among the relations the engine created, beside the element's existing relations
// to the same reference elements.
class CCreatedRelationsChoice {
public:
    // Every created relation starts enabled; none is an internal error.
    CCreatedRelationsChoice(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& created);

    MorvathStudio::IElement* GetElement() const { return m_element; }
    // The distinct reference elements of the created relations, in order of first appearance.
    const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& GetReferenceElements() const { return m_references; }
    // Copies of the element's enabled relations to one of those references, in its order.
    TObj::CArray<CRelation>& GetExisting() { return m_existing; }
    TObj::CArray<CRelation>& GetCreated() { return m_created; }
    // The relations of one reference element (copies).
    TObj::CArray<CRelation> GetExistingOf(const MorvathStudio::ITemplateObject* reference) const;
    TObj::CArray<CRelation> GetCreatedOf(const MorvathStudio::ITemplateObject* reference) const;
    // Takes the enabled flags of a list's rows into the equal relations of one of the arrays;
    // a row without an equal relation is an internal error.
    void TakeEnabledFlags(const TObj::CArray<CRelation>& rows, bool created);

    // Writes the choice: an existing relation now disabled is removed from the element; a created
    // relation enabled either enables its equal relation or is appended. The tree is marked
    // modified first.
    void Apply(CObjectTreePres* tree);

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    TObj::CArray<CRelation> m_created;
    TObj::CArray<CRelation> m_existing;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> m_references;
};

// The element's enabled relations whose reference lies outside every repeatable group: those the
// engine can correct.
TObj::CArray<CRelation> CollectCorrectableRelations(MorvathStudio::IElement* element);
