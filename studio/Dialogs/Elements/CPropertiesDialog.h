#pragma once
// The modeless property sheet of one presentation: the pages the presentation makes, a caption
// naming it, and its entry in the main frame's registry for as long as its window lives. After
// the pages applied their changes the presentation is updated.
#include "Project/CPropertyPresentation.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"

class CPropertySheetHost;

class CPropertiesDialog : public Ostra::CPropertySheet {
public:
    CPropertiesDialog(CPropertyPresentation* presentation, CPropertySheetHost* host,
        Ostra::CWindow* parent = nullptr);
    ~CPropertiesDialog() override;

    // False when the presentation makes no page: such a presentation gets no sheet.
    bool HasPages() const { return !m_pages.IsEmpty(); }
    // Creates the window modeless over `parent` and registers the sheet.
    bool CreateModeless(Ostra::CWindow* parent);
    // Runs the sheet modally, never registered (the global options); the end code.
    int RunModal();
    CPropertyPresentation* GetPresentation() const { return m_presentation; }
    // Some page has changes not yet applied.
    bool HasPendingChanges() const;
    // Every page whose window exists shows its data again.
    void ReloadPages();

    bool OnApply() override;
    // A template object's sheet shows the icon its node has in the objects tree, so it follows
    // changes such as switching the object off.
    void UpdateIcon();
    void OnIdleUpdate() override;
    // Esc cancels the sheet from any control, Enter in a field of a page presses OK. While the
    // sheet is disabled (a question or a long operation over it) it takes no keys, so that
    // neither can apply or close it meanwhile.
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    // The window is gone: the entry goes, and so does a modeless sheet's object.
    void PostNcDestroy() override;

private:
    TObj::CPtr<CPropertyPresentation> m_presentation;
    TObj::CPointerArray<Ostra::CPropertyPage> m_pages;
    CPropertySheetHost* m_host;
    bool m_registered = false;
    bool m_modeless = false;
    int m_iconImage = -1;
};
