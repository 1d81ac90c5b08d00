#pragma once
// The training drafts of a layout project: reference drafts above, field drafts below. At most
// one draft is selected over both lists; it is the one the image view's box tool marks on the
// current page, and the navigation mode decides which comes next.
#include <functional>
#include <memory>

#include "Layout/CDraftLayout.h"
#include "Project/CDraftPresentation.h"
#include "Project/TrainingDrafts.h"
#include "Shell/IStudioPanes.h"
#include "Views/CDraftElementsView.h"
#include "ostra/CSplitterWindow.h"

class CCommandReceiverRegistration;
class CImageView;

class CTrainingView : public Ostra::CSplitterWindow, public ITrainingDraftsView, public ITrainingImageView, public IDraftLayerListener,
                      public ITrainingPane {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTrainingView();
    ~CTrainingView() override;
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);

    // ---- ITrainingDraftsView ----
    void SetDraftPresentation(CDraftPresentation* drafts) override;
    void ReleaseDraftPresentation() override;

    // The selected draft: the references list's, else the fields list's; null when none.
    TemplateGeneration::IDraftElement* GetSelectedDraft() const override;
    // Selects the row of that name in whichever list holds it.
    void SelectDraftByName(const TObj::CUnicodeString& name) override;
    TemplateGeneration::IDraftElement* CreateFieldDraft(const TObj::CUnicodeString& name);
    // Kind 1 static text, 2 separator, 3 barcode.
    TemplateGeneration::IDraftElement* CreateReferenceDraft(const TObj::CUnicodeString& name, int kind);
    // The navigation mode of the settings, applied on the current page.
    void ApplyNavigationMode(bool fromStart) override;
    void ChooseToolForSelectedDraft();
    bool CanMarkSelectedDraftNotPresent() override;
    void MarkSelectedDraftNotPresent() override;
    // The draft names of both lists, references first, each in display order.
    void GetDraftNamesInDisplayOrder(TObj::CArray<TObj::CUnicodeString>& names) const override;
    // The selection lives in one list: the other list's goes (and its focus moves here).
    void DeselectOtherList(CDraftElementsView* list);
    CDraftElementsView& GetOtherList(const CDraftElementsView* list) { return list == &m_references ? m_fields : m_references; }
    bool RenameDraft(CDraftElement* row, const TObj::CUnicodeString& name);
    void DeleteDraftRow(CDraftElementsView* list, CDraftElement* row);
    CDraftElementsView& GetReferencesList() { return m_references; }
    CDraftElementsView& GetFieldsList() { return m_fields; }
    // The draft's box on the image view's current page; null when none or no page is shown.
    TemplateGeneration::IBox* FindDraftBoxOnCurrentPage(TemplateGeneration::IDraftElement* draft);

    // The rows are drawn again at the next idle turn (boxes on the page changed).
    void SetRedrawNeeded() { m_redrawNeeded = true; }
    bool IsRedrawNeeded() const { return m_redrawNeeded; }
    void RedrawIfNeeded();
    // Whoever shows the draft names (the navigation dialog) hears of new, renamed and deleted
    // drafts and of the selection.
    void SetDraftListsObserver(std::function<void(bool selectionOnly)> observer) { m_observer = std::move(observer); }
    void OnDraftListsChanged() { if (m_observer) m_observer(false); }
    void OnDraftSelected() { if (m_observer) m_observer(true); }

    // ---- ITrainingImageView ----
    bool HasCurrentPage() override;
    TemplateGeneration::IBox* FindDraftBox(TemplateGeneration::IDraftElement* draft) override;
    int GetCurrentToolId() override;
    void SelectTool(int commandId) override;
    void SetCreateElementMode(bool references) override;
    // ---- IDraftLayerListener ----
    void OnDraftBoxesChanged(bool deleted) override;

    void OnCreateDraft(Ostra::UINT id);
    void OnUpdateTrainingCommand(Ostra::CCmdUI* cmdUI);
    void OnShowNavigation();
    void OnUpdateShowNavigation(Ostra::CCmdUI* cmdUI);
    void OnDestroy();
    // Shows the navigation dialog (the split frame around decides how).
    void SetShowNavigation(std::function<void()> show) { m_showNavigation = std::move(show); }

private:
    CDraftElementsView m_references{true};
    CDraftElementsView m_fields{false};
    TObj::CPtr<CDraftPresentation> m_drafts;
    bool m_redrawNeeded = true;
    std::unique_ptr<CCommandReceiverRegistration> m_commands;
    std::function<void(bool)> m_observer;
    std::function<void()> m_showNavigation;

    CImageView* imageView() const;
};
