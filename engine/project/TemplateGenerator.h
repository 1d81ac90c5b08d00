#pragma once
// Generation of a layout alternative from the draft boxes of pages, and prediction of draft
// boxes from what such an alternative finds. Reference drafts become static texts, separators or
// barcodes; each field becomes the first suggested type that finds 90% of its boxes, related
// to its one or two steadiest references, optional where a page marks it not present, with a
// text block sourced from it. The alternative is built in a layout of its own and copied into the
// project's layout only when it is complete, so that a cancel or a failure changes nothing.
#include <map>
#include <vector>

#include "CDraftSet.h"
#include "MorvathStudio/ITemplate.h"
#include "TrainingPages.h"

namespace MorvathStudio {

class CEngineProject;

class CTemplateGenerator {
public:
    CTemplateGenerator(CEngineProject* project, IProgressCallback* progress, double flex);

    // Generates alternative `alternative` (-1: a new one, appended) from the drafts marked on
    // `pages`; raises a check error when no page marks a draft or nothing could be generated.
    void Generate(const std::vector<TObj::CPtr<IPageItem>>& pages, int alternative);
    // Marks on `pages` where an alternative generated from `trainingPages` finds the drafts;
    // boxes the pages already have stay unless `replaceBoxes`.
    void Predict(const std::vector<TObj::CPtr<IPageItem>>& pages, const std::vector<TObj::CPtr<IPageItem>>& trainingPages,
        bool replaceBoxes);

private:
    // One draft on the source pages: its box on each (empty: not marked) and what is printed there.
    struct CDraftMarks {
        TObj::CPtr<CDraftElement> Draft;
        std::vector<TObj::CRect> Boxes;      // by source page, dots
        std::vector<TObj::CRect> Contents;   // by source page, dots
        bool NotPresentSomewhere = false;
        IElement* Element = nullptr;         // what it became in the scratch layout
    };

    CEngineProject* m_project;
    IProgressCallback* m_progress;
    double m_flex;
    std::vector<CAnalysedPage> m_pages;      // the source pages, analysed
    std::vector<CDraftMarks> m_marks;        // references first, then fields, in the lists' order
    TObj::CPtr<ITemplate> m_scratch;
    int m_done = 0;
    int m_total = 0;

    // Builds the alternative in the scratch layout from the drafts of `pages`; false when no
    // page marks a draft.
    bool build(const std::vector<TObj::CPtr<IPageItem>>& pages);
    void readMarks(const std::vector<TObj::CPtr<IPageItem>>& pages);
    void makeReference(CDraftMarks& marks, ICompoundElement* root);
    void makeField(CDraftMarks& marks, ICompoundElement* root);
    // Where the element is searched (around all its boxes) and whether it may be missing.
    void place(CDraftMarks& marks, IElement* element);
    // Relations of a field to its one or two steadiest references.
    void relate(CDraftMarks& field);
    void step();
};

} // namespace MorvathStudio
