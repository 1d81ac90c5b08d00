#pragma once
// The tree of the elements of one layout alternative in which a reference's element is chosen,
// and the dialog around it that also picks, for every repeatable group on the way, the instance
// meant. The dialog shows the reference it builds as dotted text while the user goes.
#include <memory>

#include "Frame/CAlphaImageList.h"
#include "MorvathStudio/ElementReference.h"
#include "Project/ElementChoiceModel.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CTreeCtrl.h"
#include "ostra/Controls.h"

namespace MorvathStudio {
class ITemplateObject;
}

// Answers the texts and icons of the tree's items (the dialog, or a training dialog).
class IElementChoiceItems {
public:
    virtual TObj::CUnicodeString GetItemText(MorvathStudio::ITemplateObject* object) = 0;
    virtual int GetItemIcon(MorvathStudio::ITemplateObject* object) = 0;

protected:
    ~IElementChoiceItems() = default;
};

class CTreeElementChoice : public Ostra::CTreeCtrl {
public:
    // The element icons of the objects tree: normal, then greyed from GetGreyedOffset on.
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);
    int GetGreyedOffset() const { return m_greyedOffset; }
    // Fills the tree below `root` (an element) and selects the owner, or the root for a block.
    void Initialize(MorvathStudio::ITemplateObject* owner, MorvathStudio::ITemplateObject* root, IElementChoiceItems* items);
    MorvathStudio::ITemplateObject* GetSelectedObject() const;
    // Selects and shows the object's item; without one the whole tree is expanded instead.
    void SelectObject(MorvathStudio::ITemplateObject* object);
    void ExpandAll(Ostra::HTREEITEM item);
    Ostra::HTREEITEM FindItem(const MorvathStudio::ITemplateObject* object, Ostra::HTREEITEM from) const;
    // Asks every item's text and icon again.
    void RefreshItems();

private:
    CAlphaImageList m_images;
    int m_greyedOffset = 0;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_owner;
    IElementChoiceItems* m_items = nullptr;

    void fill(MorvathStudio::ITemplateObject* object, Ostra::HTREEITEM parent);
    void refresh(Ostra::HTREEITEM item);
};

class CElementChoiceDialog : public Ostra::CDialog, private IElementChoiceItems {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // `alternative` -1: the alternative holding the owner.
    CElementChoiceDialog(MorvathStudio::ITemplateObject* owner, int alternative);
    // Binds the dialog to its template over the parent; run it with DoModal (1: confirmed).
    void Create(Ostra::CWindow* parent);
    // Preselects a reference the engine accepts.
    void SetReference(const CElementReference& reference);
    // A caption of the caller's instead of the template's.
    void SetCaption(const TObj::CUnicodeString& caption) { m_caption = caption; }
    // The chosen reference, read after the dialog ended.
    const CElementReference& GetResult() const;
    // Preselects the reference a text names when it parses against the owner's template and its
    // element is still in the layout; other texts leave the default choice.
    void PreselectText(const TObj::CUnicodeString& text);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;
    void EndDialog(int result) override;
    const CElementChoiceModel& GetModel() const { return m_model; }
    CTreeElementChoice& GetTree() { return m_tree; }

    void OnSelChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnTreeDoubleClick(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnInstanceChanged();
    void OnVScroll(Ostra::UINT code, Ostra::UINT position, Ostra::CWindow* bar);

private:
    CElementChoiceModel m_model;
    CTreeElementChoice m_tree;
    Ostra::CComboBox m_instance;
    Ostra::CSpinButtonCtrl m_spin;
    CElementReference m_result;
    TObj::CUnicodeString m_caption;
    bool m_updating = false;

    TObj::CUnicodeString GetItemText(MorvathStudio::ITemplateObject* object) override;
    int GetItemIcon(MorvathStudio::ITemplateObject* object) override;
    void showSelection();
    void showResult();
};
