#pragma once
// The properties pane: the current presentation's rows as a two-column list (name on the left,
// value on the right), and below it the hint pane explaining the focused row. The frame refills
// it at idle, so rows are brought up to date in place and selection, focus and scrolling
// survive. Values are read-only; a value opens in a read-only editor to copy part of it, and the
// copy command copies a whole value.
#include <functional>
#include <memory>

#include "Project/CPropertyRowList.h"
#include "Project/PropertiesViewRules.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CListCtrl.h"
#include "ostra/Controls.h"

class CCommandReceiverRegistration;

// The hint pane: bold name, italic hint, the raw value. Its wheel scrolls by pixels.
class CHintRichEdit : public Ostra::CRichEditCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);
    // Shows a row; nothing changes when the text is already shown.
    void ShowHint(const TObj::CUnicodeString& name, const TObj::CUnicodeString& hint, const TObj::CUnicodeString& value);
    const TObj::CUnicodeString& GetShownText() const { return m_shown; }

    Ostra::BOOL OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point);

private:
    void applyFormat(int start, int end, Ostra::DWORD mask, bool on);
    TObj::CUnicodeString m_shown;
};

class CPropertiesView : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CPropertiesView();
    ~CPropertiesView() override;

    // Creates the list as a child of `parent` (whose caption the view keeps) over `hintPane`.
    bool Create(Ostra::CWindow* parent, Ostra::UINT id, CHintRichEdit* hintPane);
    // Takes a copy of the rows and shows them.
    void SetProperties(const CPropertyRowList& rows);
    // Removes every row; the title stays.
    void Clear();
    void ShowFocusedHint();
    const CPropertyRowList& GetShownRows() const { return m_rows; }
    // Where copied values go: the system clipboard unless another writer is given; a writer
    // answers false when the text could not be placed.
    using TClipboardWriter = std::function<bool(const TObj::CUnicodeString&)>;
    void SetClipboardWriter(TClipboardWriter writer) { m_clipboardWriter = std::move(writer); }

    // Puts the selected row's value (or the open editor's selection) on the clipboard; a
    // clipboard that cannot be opened or written is reported.
    void OnEditCopy();
    void OnUpdateEditCopy(Ostra::CCmdUI* ui);
    void OnItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnBeginLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnEndLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnHeaderItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    Ostra::LRESULT OnFitValueColumn(Ostra::WPARAM wParam, Ostra::LPARAM lParam);

private:
    void syncRows();
    // Widens the name column to the names shown and lets the value column fill the rest.
    void fitColumns(int cx, int cy);

    CPropertyRowList m_rows;
    CHintRichEdit* m_hintPane = nullptr;
    bool m_resynchronising = false;
    bool m_nameSizedByUser = false;
    std::unique_ptr<CCommandReceiverRegistration> m_commands;
    TClipboardWriter m_clipboardWriter;
};
