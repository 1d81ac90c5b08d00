#pragma once
// The rows the properties pane shows for the objects of a layout or classifier: read-only copies
// of the engine's values, read anew at every fill. Lengths show in the current user units.
#include "Project/CPropertyRowList.h"
#include "teppaobj/CArray.h"
#include "teppaobj/IObject.h"

class CBatch;

namespace MorvathStudio {
class ITemplateObject;
class IClassificationPraxelName;
} // namespace MorvathStudio

// 1 for the object plus the count of every object below it; a table block counts 1.
int CountTemplateObjectNodes(const MorvathStudio::ITemplateObject* object);

// Whether an element's node hangs below the top of its layout alternative (its parent node has
// a parent); the root element of an alternative answers false.
bool IsBelowAlternativeTop(const MorvathStudio::ITemplateObject* element);

// The common rows of every element, then the rows of its type (a table's included); the title
// becomes its type name.
void FillElementPropertyRows(CPropertyRowList& rows, MorvathStudio::ITemplateObject* element, bool parentNodeHasParent);
// The rows of a table element's search: block, header, footer, columns, order, rows.
void FillTableElementPropertyRows(CPropertyRowList& rows, MorvathStudio::ITemplateObject* element);

void FillBlocksPropertyRows(CPropertyRowList& rows, const MorvathStudio::ITemplateObject* blocks);
// `matchingAlternative`: the alternative the objects tree shows the matching of, -1 for none;
// an index the template no longer has counts as none.
void FillBlockPropertyRows(CPropertyRowList& rows, MorvathStudio::ITemplateObject* block, int matchingAlternative);
void FillTemplatePropertyRows(CPropertyRowList& rows, MorvathStudio::ITemplateObject* templateObject);
// `praxelNameText`: what the class's layout-name row shows.
void FillClassificationNodePropertyRows(
    CPropertyRowList& rows, MorvathStudio::ITemplateObject* node, const TObj::CUnicodeString& praxelNameText);
void FillClassificationRootPropertyRows(CPropertyRowList& rows, MorvathStudio::ITemplateObject* tree);
// The automatic classifier's rows; `currentProfile` names the profile row as the current one.
void FillAutoClassifierPropertyRows(CPropertyRowList& rows, MorvathStudio::ITemplateObject* tree, bool currentProfile);

// What classification made of one page: its reference layout name and its results.
struct CPageClassification {
    TObj::CPtr<MorvathStudio::ITemplateObject> Reference;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> Results;
};
TObj::CArray<CPageClassification> ReadBatchClassification(const CBatch& batch);

// Pages per outcome; Extra: over all names, pages with results and no reference; for one
// name, pages that got the name without having it as reference.
struct CClassificationStatistics {
    int Succeeded = 0;
    int Similar = 0;
    int Several = 0;
    int Wrong = 0;
    int NotClassified = 0;
    int Extra = 0;
};
// Over all pages with a reference (`name` null) or over the pages whose reference is `name`;
// answers the number of pages counted.
int CalculateClassificationStatistics(
    const TObj::CArray<CPageClassification>& pages, const MorvathStudio::ITemplateObject* name, CClassificationStatistics& stats);

void FillPraxelNamesPropertyRows(
    CPropertyRowList& rows, const MorvathStudio::ITemplateObject* names, const TObj::CArray<CPageClassification>& pages);
void FillPraxelNamePropertyRows(
    CPropertyRowList& rows, MorvathStudio::ITemplateObject* name, const TObj::CArray<CPageClassification>& pages);

// Whether the profile list of the automatic classifier knows the profile `id`.
bool HasKnownAutoClassificationProfile(int id);
