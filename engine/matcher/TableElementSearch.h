#pragma once
// A table element over the pages of a document: the table starts where its header is found
// (or, with an optional header, where its columns are known from their bounds), goes on page by
// page until its footer ends it, and on a page without a header of its own is read in the
// columns of the page before (in a later instance of a repeatable group, when the element says
// so, in those of the earlier instance's table). Each table found becomes a hypothesis made of one hypothesis per
// page, each of those made of the page's header, footer and body.
#include <functional>
#include <memory>
#include <vector>

#include "CHypothesisTree.h"
#include "CPageContent.h"
#include "MorvathStudio/ElementReference.h"
#include "TableSearch.h"

namespace MorvathStudio {
class ITableElement;
}

namespace MorvathStudio::Matching {

struct CTableFind;

struct CTableElementSettings {
    CTableSearchOptions Options;                     // keywords, rows, order rules; no page's finds
    std::vector<CElementReference> HeaderElements;   // per column; empty where found by keywords
    bool SearchFooter = false;
    bool FooterByElement = false;
    CElementReference FooterElement;
    bool HeaderOptional = false;
    double NullHeaderQuality = 0.3;
    int MaxHeaders = 10;                             // header lines tried on a page, each a table
    bool HeaderOnEachPage = false;
    bool FooterOptional = true;
    double NullFooterQuality = 0.3;
    bool FooterOnEachPage = false;
    // The table as an earlier instance of its repeatable group found it, when the element uses
    // previous instances: its column arrangement and columns serve a table that shows no header
    // line of its own (or none in that arrangement). Null: every table stands on its own.
    std::shared_ptr<const CTableFind> Earlier;
};

// Reads a table element's settings. `usable` says whether a reference leads to an element that
// takes part (and reports one that does not).
CTableElementSettings ReadTableSettings(const ITableElement* table, const std::function<bool(const CElementReference&)>& usable);

struct CTablePageFind {
    int Page = 0;
    CFoundTable Table;
    std::vector<TObj::CRect> Area;                   // the search area on the page
    double HeaderQuality = 1;
    bool HeaderNull = false;
    double FooterQuality = 1;
    bool FooterNull = true;
    bool FooterCounted = false;                      // a footer was looked for on this page
    // The mean of its parts' qualities.
    double Quality() const;
};

struct CTableFind {
    std::vector<CTablePageFind> Pages;               // consecutive pages
    double Quality = 0;                              // the mean of the pages' qualities
};

// What the path found that the table refers to, on one page.
struct CTablePageContext {
    std::vector<TObj::CRect> HeaderBoxes;            // per column; empty when not found here
    TObj::CRect FooterBox;                           // empty when not found here
};

// A header line found with no row below it: where, and what it reads.
struct CHeaderWithoutRows {
    int Page = 0;
    std::u16string Text;
    bool operator==(const CHeaderWithoutRows&) const = default;
};

// The tables in the document, best first. `areas[i]` is the search area on `pages[i]` (empty:
// the table is not searched there). Header lines that stood alone, without rows, go to `noRows`.
std::vector<CTableFind> FindTables(const CTableElementSettings& settings, const std::vector<const CPageContent*>& pages,
    const std::vector<std::vector<TObj::CRect>>& areas, const std::vector<CTablePageContext>& context,
    std::vector<CHeaderWithoutRows>* noRows);

// The value of a page's table: one line per row, the cells parted by tabs; and the row count.
std::vector<CBoxProperty> TableProperties(const CFoundTable& table);

// The parts of a page's table in dots, columns as wide as the body and header show them.
CTableBoxLayout TableLayoutOf(const CFoundTable& table);

// The hypothesis of a table found: a box per page with the page's parts, and its parts as
// hypotheses (pages, then header, footer and body of each page) for the studio to draw.
TObj::CPtr<CHypothesis> MakeTableHypothesis(IElement* element, const CTableFind& find, const std::vector<const CPageContent*>& pages);

// Hangs the pages of the tables found under their set: the first pages of all of them form the
// set every table hypothesis holds as its inner set, each page continued by the next.
void LinkTablePages(const std::vector<CHypothesis*>& tables, IElement* element);

} // namespace MorvathStudio::Matching
