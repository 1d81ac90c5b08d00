#pragma once
// The panes as dialogs see them. A dialog never includes a pane's class: it asks the shell for
// one of these narrow interfaces (IStudioShell::GetImagePane, …), which the pane implements, and
// gets only what it needs of it: pages to step through, a page to show, relations to highlight.
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {
class CWindow;
class CIcon;
} // namespace Ostra
namespace TemplateGeneration {
class IDraftElement;
}
class CPageItem;
class ILogoSampleSource;

// Any pane: its window, to check that it is made and shown, to redraw or focus it, or to send it
// a command.
class IStudioPane {
public:
    virtual Ostra::CWindow* GetPaneWindow() = 0;

protected:
    ~IStudioPane() = default;
};

// Whoever edits the relations the image view shows as bands (the relation editor, the relations
// page): it hears of an offset dragged on the page and decides whether to apply it.
class IRelationHolder {
public:
    virtual void SetRelationOffsetFromImage(int index, int offset) = 0;

protected:
    ~IRelationHolder() = default;
};

// The image view: its pages' layers and images, its mode, the relations it highlights and the
// page samples it hands the logo database.
class IImagePane : public IStudioPane {
public:
    // The layers of the flags (TLayerFlags) built again on every page.
    virtual void RefreshAllPages(int flags) = 0;
    // The page images rendered again (their colours changed).
    virtual void InvalidatePageImages() = 0;
    // 0 matched, 1 reference layout, 2 difference, 3 element test, 4 drafts.
    virtual int GetViewMode() const = 0;
    virtual void SetViewMode(int mode) = 0;
    // The engine page item of the current page; null without one.
    virtual MorvathStudio::IPageItem* GetCurrentPageItem() = 0;
    // Relations being edited elsewhere, drawn as bands next to the boxes of the elements they
    // refer to; a band dragged on the page is handed to the holder (null: none).
    virtual void SetHighlightedRelations(const TObj::CArray<CRelation>& relations, IRelationHolder* holder) = 0;
    virtual IRelationHolder* GetRelationHolder() const = 0;
    // A holder that goes away clears the relations it showed, if it still shows them.
    void ReleaseRelationHolder(IRelationHolder* holder)
    {
        if (holder != nullptr && GetRelationHolder() == holder) SetHighlightedRelations({}, nullptr);
    }
    // Where the logo database editor collects samples of a logo.
    virtual ILogoSampleSource* GetLogoSampleSource() = 0;

protected:
    ~IImagePane() = default;
};

// The batch list: all its rows drawn again, and the ways through its pages that the training
// dialogs take.
class IBatchPane : public IStudioPane {
public:
    virtual void UpdateAllPageRows() = 0;
    // The pages marked for training, in batch order.
    virtual void GetCheckedPages(MorvathStudio::CPageItems& pages) const = 0;
    // Whether a row from the next (previous) page on, in display order, holds one of the pages;
    // the Go… forms open it and return it (null when none).
    virtual bool HasNextPageIn(const MorvathStudio::CPageItems& pages) const = 0;
    virtual bool HasPreviousPageIn(const MorvathStudio::CPageItems& pages) const = 0;
    virtual CPageItem* GoToNextPageIn(const MorvathStudio::CPageItems& pages) = 0;
    virtual CPageItem* GoToPreviousPageIn(const MorvathStudio::CPageItems& pages) = 0;
    // Makes the row the selected one and shows its page in the image view.
    virtual void OpenPage(CPageItem* row) = 0;

protected:
    ~IBatchPane() = default;
};

// The objects tree: the icons of its nodes, which a property sheet shows as its own.
class IObjectsTreePane {
public:
    // False for an image index the tree does not have.
    virtual bool GetIcon(int image, Ostra::CIcon& icon) const = 0;

protected:
    ~IObjectsTreePane() = default;
};

// The training drafts pane, as its navigation dialog drives it.
class ITrainingPane {
public:
    // The names of the drafts of both lists, the references first, each list in display order.
    virtual void GetDraftNamesInDisplayOrder(TObj::CArray<TObj::CUnicodeString>& names) const = 0;
    virtual TemplateGeneration::IDraftElement* GetSelectedDraft() const = 0;
    virtual void SelectDraftByName(const TObj::CUnicodeString& name) = 0;
    // The navigation mode of the settings, applied on the current page.
    virtual void ApplyNavigationMode(bool fromStart) = 0;
    virtual bool CanMarkSelectedDraftNotPresent() = 0;
    virtual void MarkSelectedDraftNotPresent() = 0;

protected:
    ~ITrainingPane() = default;
};
