#pragma once
// One row of the classification results: a reference class, the classes pages of that class
// were put into, and how many pages had that outcome.
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CListItem.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

// Template objects' names joined by ", ", in the list's order; a deleted object is an internal
// error.
TObj::CUnicodeString JoinTemplateObjectNames(const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& objects);
// Layout names as one text: the names joined by ", "; a single name that adds its similar
// names shows them after it in brackets.
TObj::CUnicodeString GetTemplateObjectDisplayName(const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& names);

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

// The rows of the classification results: pages whose classification differs from their
// reference, one row per (reference, results) pair with its page count.
struct CPageClassification;
using CClassificationResultRows = TObj::CArray<TObj::CPtr<CClassificationResultPres>>;
// Pages whose reference is `name` and whose non-empty results are not exactly `name`.
void AddRowsForReference(CClassificationResultRows& rows, const TObj::CArray<CPageClassification>& pages,
    MorvathStudio::ITemplateObject* name);
// Pages of another reference (not none) whose results include `name`.
void AddRowsForResult(CClassificationResultRows& rows, const TObj::CArray<CPageClassification>& pages,
    MorvathStudio::ITemplateObject* name);
// The rows of one layout name (its own pages, then others' pages given it) or, for the layout-
// name list, of every name's pages in list order.
CClassificationResultRows MakeClassificationResultRows(const TObj::CArray<CPageClassification>& pages,
    MorvathStudio::ITemplateObject* nameOrList, bool singleName);
// The order of two rows by a column: the page count (id 2) as numbers, other columns by their
// texts ignoring case; negated for a descending column.
int CompareResultRows(const CClassificationResultPres& a, const CClassificationResultPres& b, int columnId, bool ascending);
