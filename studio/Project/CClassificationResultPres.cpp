/*
 * Condenses page classifications into rows that each stand for one pair of reference and result
 * list, and supplies the rows' texts and sort order. MakeClassificationResultRows picks the pages
 * through AddRowsForReference and AddRowsForResult, and both hand them to countRow, which raises
 * the count of a matching row or appends a new one. The joined-name functions serve the column
 * texts and can also be called on their own.
 */
#include "Project/CClassificationResultPres.h"

#include <string>

#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "Project/TemplateObjectRows.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using MorvathStudio::IClassificationPraxelName;
using MorvathStudio::ITemplateObject;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Null gives an empty text, while a deleted object is an internal error.
CUnicodeString nameOf(const ITemplateObject* object)
{
    if (object == nullptr) return {};
    if (object->IsDeleted()) TOBJ_INTERNAL_ERROR();
    return object->GetName();
}

template <class T>
CUnicodeString joinNames(const CArray<CPtr<T>>& objects)
{
    CUnicodeString joined;
    for (int i = 0; i < objects.Size(); i++) {
        if (i > 0) joined += u", ";
        joined += nameOf(EngineObjectAs<ITemplateObject>(objects[i].Ptr()));
    }
    return joined;
}

} // namespace

CClassificationResultPres::CClassificationResultPres(
    ITemplateObject* referenceClass, const CArray<CPtr<ITemplateObject>>& resultClasses)
    : m_results(resultClasses), m_reference(referenceClass)
{
    if (resultClasses.IsEmpty() || referenceClass == nullptr) TOBJ_INTERNAL_ERROR();
}

// Compares objects, not names, and the order matters: results {B, C} and {C, B} make two rows. The
// size test comes first so that the loop can index both lists.
bool CClassificationResultPres::IsSameResult(
    const ITemplateObject* referenceClass, const CArray<CPtr<ITemplateObject>>& resultClasses) const
{
    if (referenceClass != m_reference.Ptr() || resultClasses.Size() != m_results.Size()) return false;
    for (int i = 0; i < m_results.Size(); i++)
        if (resultClasses[i].Ptr() != m_results[i].Ptr()) return false;
    return true;
}

CUnicodeString JoinTemplateObjectNames(const CArray<CPtr<ITemplateObject>>& objects) { return joinNames(objects); }

CUnicodeString GetTemplateObjectDisplayName(const CArray<CPtr<ITemplateObject>>& names)
{
    // A single layout name that adds its similar names shows them after it.
    if (names.Size() == 1) {
        // With two or more names the similar ones are left out. A single "Invoice" with similar
        // names "Bill" and "Receipt" reads "Invoice (Bill, Receipt)"; with no similar names it
        // falls through to the plain join.
        const auto* name = EngineObjectAs<IClassificationPraxelName>(names[0].Ptr());
        if (name->GetAddSimilar()) {
            CArray<CPtr<IClassificationPraxelName>> similar;
            name->GetSimilarNames(similar);
            if (!similar.IsEmpty()) return nameOf(names[0]) + u" (" + joinNames(similar) + u")";
        }
    }
    return joinNames(names);
}

CUnicodeString CClassificationResultPres::GetName() const { return GetTemplateObjectDisplayName(m_results); }

CUnicodeString CClassificationResultPres::GetColumnText(int column) const
{
    switch (column) {
    case 0: return nameOf(m_reference);
    case 1: return GetName();
    case 2: return CUnicodeString(std::to_string(m_pageCount));
    default: TOBJ_INTERNAL_ERROR();
    }
}

namespace {

constexpr int PraxelNameType = 9;

// A new row starts with a page count of 1, which is the page that created it, so AddPage is called
// only for repeats. Three pages with reference A and result {B} give one row with count 3.
void countRow(CClassificationResultRows& rows, ITemplateObject* reference, const CArray<CPtr<ITemplateObject>>& results)
{
    for (const auto& row : rows)
        if (row->IsSameResult(reference, results)) {
            row->AddPage();
            return;
        }
    rows.Add(CPtr<CClassificationResultPres>(new CClassificationResultPres(reference, results)));
}

void requireName(const ITemplateObject* name)
{
    if (name == nullptr || name->GetType() != PraxelNameType) TOBJ_INTERNAL_ERROR();
}

} // namespace

void AddRowsForReference(CClassificationResultRows& rows, const CArray<CPageClassification>& pages, ITemplateObject* name)
{
    requireName(name);
    for (const CPageClassification& page : pages) {
        if (page.Reference.Ptr() != name || page.Results.IsEmpty()) continue;
        // Only an exact result is left out: for name A, {A} is skipped, but {A, B} and {B} are
        // counted.
        if (page.Results.Size() == 1 && page.Results[0].Ptr() == name) continue;
        countRow(rows, name, page.Results);
    }
}

void AddRowsForResult(CClassificationResultRows& rows, const CArray<CPageClassification>& pages, ITemplateObject* name)
{
    requireName(name);
    for (const CPageClassification& page : pages) {
        // Pages whose reference is the name itself belong to AddRowsForReference; skipping them
        // here keeps a page from being counted twice when both run on the same rows.
        if (!page.Reference || page.Reference.Ptr() == name) continue;
        bool given = false;
        for (const auto& result : page.Results) given = given || result.Ptr() == name;
        if (given) countRow(rows, page.Reference, page.Results);
    }
}

CClassificationResultRows MakeClassificationResultRows(
    const CArray<CPageClassification>& pages, ITemplateObject* nameOrList, bool singleName)
{
    if (nameOrList == nullptr) TOBJ_INTERNAL_ERROR();
    CClassificationResultRows rows;
    if (singleName) {
        AddRowsForReference(rows, pages, nameOrList);
        AddRowsForResult(rows, pages, nameOrList);
        return rows;
    }
    // For a list, pages are gathered by reference only. A page with reference A and result {B} is
    // counted under A; adding the result rows of B would count it again. A null item list gives no
    // rows.
    const MorvathStudio::ITemplateObjects* names = nameOrList->GetItems();
    for (int i = 0; names && i < names->GetCount(); i++) AddRowsForReference(rows, pages, names->GetItem(i));
    return rows;
}

int CompareResultRows(const CClassificationResultPres& a, const CClassificationResultPres& b, int columnId, bool ascending)
{
    // As texts "10" would come before "9"; the subtraction puts 9 first. A column outside 0 to 2
    // ends in GetColumnText's internal error.
    const int order = columnId == 2 ? a.GetPageCount() - b.GetPageCount()
                                    : a.GetColumnText(columnId).CompareNoCase(b.GetColumnText(columnId));
    return ascending ? order : -order;
}
