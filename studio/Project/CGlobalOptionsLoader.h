#pragma once
// The presentation whose property sheet is the global options. The main frame owns one for its
// whole life and opens its sheet on the options command; the pages themselves come from the
// dialogs layer through a factory.
#include "Project/CPropertyPresentation.h"

// Appends the option pages in their order; `withTraining` false leaves the training page out.
using TGlobalOptionPagesFactory = void (*)(bool withTraining, TObj::CPointerArray<Ostra::CPropertyPage>& pages);
void SetGlobalOptionPagesFactory(TGlobalOptionPagesFactory factory);

class CGlobalOptionsLoader : public CPropertyPresentation {
public:
    // Every open property sheet shows its data again: a changed unit or colour reaches them.
    void Update() override;
    // Colours, orientation and units, training (not while a classifier project is open), other.
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    void FillPropertyList(CPropertyRowList&) override {}
    TObj::CUnicodeString GetDescription() const override { return {}; }
};
