#pragma once
// The excluded elements of an element: references shown as dotted texts in one column, which
// can be deleted, copied, pasted and dragged between lists (also between the sheets of different
// elements) in the private format "ExcludesListCopyFormat". Every row's item data is the index
// of its reference in the list's own array.
#include <memory>

#include "Dialogs/Relations/ListDataSource.h"
#include "MorvathStudio/ElementReference.h"
#include "ostra/CAccelTable.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CArray.h"

namespace MorvathStudio {
class IElement;
class ITemplateObject;
} // namespace MorvathStudio

class CExcludesListWithDragDrop;

class CExcludesDataSource : public CListDataSource {
public:
    CExcludesDataSource(const TObj::CArray<CElementReference>& references, const TObj::CUnicodeString& text);
};

class CExcludesDropTarget : public CListDropTarget {
public:
    explicit CExcludesDropTarget(CExcludesListWithDragDrop* list);
};

class CExcludesListWithDragDrop : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CExcludesListWithDragDrop(MorvathStudio::IElement* owner);
    ~CExcludesListWithDragDrop() override;

    void Attach(Ostra::UINT id, Ostra::CWindow* parent);
    // One row per reference, in array order (an internal error without window).
    void Fill();
    // Appends a copy and, with a window, its row (selected and focused when asked).
    void AddExclude(const CElementReference& reference, bool selectRow = false);
    void DeleteExclude(int index);
    // Deletes the selected rows at once, without a question.
    void DeleteSelected();
    void SelectExclude(int index);
    void GetSelectedExcludes(TObj::CArray<CElementReference>& references) const;
    // The index of the first selected row's reference; -1 for none.
    int GetFirstSelectedIndex() const;
    const TObj::CArray<CElementReference>& GetExcludes() const { return m_excludes; }
    MorvathStudio::ITemplateObject* GetOwnerObject() const;
    void Copy();
    void Paste();
    bool BeginDrag();
    uint32_t AddFromDataObject(Ostra::COleDataObject* data, uint32_t effect);
    // Whether a drag that started in this list has the row's reference as its dragged exclude.
    bool IsDraggedRow(int row) const;

    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnBeginDrag(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnDelete();
    void OnCopy();
    void OnPaste();
    void OnUpdateDelete(Ostra::CCmdUI* cmdUI);
    void OnUpdateCopy(Ostra::CCmdUI* cmdUI);
    void OnUpdatePaste(Ostra::CCmdUI* cmdUI);

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    TObj::CArray<CElementReference> m_excludes;
    std::unique_ptr<CExcludesDropTarget> m_dropTarget;
    Ostra::CAccelTable m_accelerators;
    // The list and index of the exclude a running drag started on.
    static const CExcludesListWithDragDrop* s_dragList;
    static int s_dragIndex;

    int rowOfIndex(int index) const;
    void fitColumn();
    void markModified();
};

// The clipboard format number of "ExcludesListCopyFormat" (registered on first use).
Ostra::UINT GetExcludesClipboardFormat();
