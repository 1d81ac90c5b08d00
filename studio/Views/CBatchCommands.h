#pragma once
// The page commands of the batch list, kept apart from the window: which of them are on and with
// what text, page steps, what each command does to the batch, the classifier and the image view
// (with the dialogs some of them ask first), the training commands over the checked pages, and
// the set-reference popup. The list routes its command range, its update requests and its menus
// here; what the commands need of the list comes back through IBatchCommandsHost.
#include <memory>
#include <vector>

#include "MorvathStudio/IBatch.h"
#include "ostra/OstraDefs.h"

class CBatch;
class CPageItem;
namespace Ostra {
class CCmdUI;
class CMenu;
class CWindow;
}

// What the commands need of the list that carries them.
class IBatchCommandsHost {
public:
    // Null while the list shows no batch.
    virtual CBatch* GetBatch() const = 0;
    // The selected rows and all the rows, in the list's order.
    virtual std::vector<CPageItem*> GetSelectedRows() const = 0;
    virtual std::vector<CPageItem*> GetRowsInViewOrder() const = 0;
    virtual CPageItem* GetFocusedPageRow() const = 0;
    // Makes the row the selected one and shows its page in the image view.
    virtual void OpenPage(CPageItem* row) = 0;
    // Shows the pages of the selected rows in the image view, `current` (or the first) current.
    virtual void ShowSelectedPages(CPageItem* current) = 0;
    // Deletes the pages of the selected rows, once the user agrees.
    virtual void DeleteSelectedRows() = 0;
    // Documents or header and footer marks changed: the rows' brackets and the page titles of
    // the image view show them afresh.
    virtual void DocumentsChanged() = 0;
    // Whether the image view is there to show pages (it then shows reference documents).
    virtual bool IsImageViewShown() const = 0;
    // The window the commands' dialogs belong to.
    virtual Ostra::CWindow* GetCommandWindow() = 0;

protected:
    ~IBatchCommandsHost() = default;
};

class CBatchCommands {
public:
    // The list's command range: the message map routes it here. It holds other panes' commands
    // too, which IsBatchCommand tells apart.
    static constexpr Ostra::UINT FirstId = 40127;
    static constexpr Ostra::UINT LastId = 41263;
    // The commands that reach the list even while another pane has the focus, zero-ended.
    static const Ostra::UINT* RegisteredIds();
    static bool IsBatchCommand(Ostra::UINT id);

    explicit CBatchCommands(IBatchCommandsHost& host);
    ~CBatchCommands();
    CBatchCommands(const CBatchCommands&) = delete;
    CBatchCommands& operator=(const CBatchCommands&) = delete;

    // Whether a command of the list can run now (false without a batch).
    bool IsEnabled(Ostra::UINT id) const;
    // Enables the item, gives the process command its text and marks the reference the selected
    // pages share.
    void Update(Ostra::CCmdUI* ui) const;
    // Runs a command of the list; nothing when it is off.
    void Run(Ostra::UINT id);

    // Page steps from the batch's current page, in the list's order; null when there is none.
    CPageItem* GetNextPage() const;
    CPageItem* GetPreviousPage() const;
    CPageItem* GetNextDocument() const;
    CPageItem* GetPreviousDocument() const;

    // Training mode with drafts and checked pages: a layout can be generated, drafts predicted.
    bool CanTrainOnCheckedPages() const;
    // Training mode: generates a layout from the checked pages, in page-number order (the
    // template adjuster asks which alternative to write).
    void GenerateFromCheckedPages();

    // ---- Classification (classifier projects) ----
    // Trains the automatic classifier first when it asks to and the user agrees, then classifies
    // the pages when the classifier can be used.
    void ClassifyPages(const MorvathStudio::CPageItems& pages);
    // False when the classifier needs no training (tree mode, or trained); else the user's answer.
    bool AskTrainClassifier();
    // Trains the automatic classifier on the checked pages, or says why it cannot.
    void TrainClassifier();

    // Puts the set-reference popup in place of its placeholder (nothing when it does not apply).
    void PrepareMenu(Ostra::CMenu& menu);
    // Makes the object of a popup command (40955: none) the pages' reference.
    void SetReferenceForPages(Ostra::UINT id, const MorvathStudio::CPageItems& pages);

private:
    MorvathStudio::CPageItems selectedPages() const;
    MorvathStudio::CPageItems checkedPages() const;
    bool hasChecked() const { return !checkedPages().IsEmpty(); }
    // Whether the project's draft set holds any field or reference draft.
    bool draftsPresent() const;
    void setCheckedExactly(const MorvathStudio::CPageItems& wanted);
    void openAndShow(CPageItem* row);
    // Asks for a page number and opens that page.
    void goToPage();
    void removeDocumentAssembling();
    // The commands with dialogs over the selected pages.
    void deletePageData(const MorvathStudio::CPageItems& pages);
    void assembleDocuments(const MorvathStudio::CPageItems& pages);
    void editHeaderFooterMarks(const MorvathStudio::CPageItems& pages);
    // Matches the pages with the whole template and shows the first of them: whole reference
    // documents group by group, or the pages in one request.
    void matchPages(const MorvathStudio::CPageItems& pages, bool documents);
    // Generating and predicting in training mode, and checking the pages the drafts mark.
    void runTrainingCommand(Ostra::UINT id, const MorvathStudio::CPageItems& selected);

    IBatchCommandsHost& m_host;
    // The set-reference popup the last prepared menu shows.
    std::unique_ptr<Ostra::CMenu> m_referencePopup;
};
