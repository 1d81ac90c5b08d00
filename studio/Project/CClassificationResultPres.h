#pragma once
// One row of the classification results: a reference class, the classes pages of that class
// were put into, and how many pages had that outcome.
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CListItem.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CClassificationResultPres : public CListItem {
public:
    // An empty result list or a null reference class is an internal error.
    CClassificationResultPres(MorvathStudio::ITemplateObject* referenceClass,
        const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& resultClasses);
    // The same reference class and the same result classes in the same order.
    bool IsSameResult(const MorvathStudio::ITemplateObject* referenceClass,
        const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& resultClasses) const;
    // Another page had this outcome.
    void AddPage() { m_pageCount++; }
    int GetPageCount() const { return m_pageCount; }

    int GetImage() const override { return -1; }
    int GetColumnImage(int) const override { return -1; }
    // The result classes as one text.
    TObj::CUnicodeString GetName() const override;
    // 0 the reference class, 1 the result classes, 2 the page count.
    TObj::CUnicodeString GetColumnText(int column) const override;

private:
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> m_results;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_reference;
    int m_pageCount = 1;
};
