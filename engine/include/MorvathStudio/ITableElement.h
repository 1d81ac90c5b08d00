#pragma once
// The table element: finds a table on the page (header, footer, columns, rows) and fills a
// table block of the layout with it. Each setter follows its getter.
#include "MorvathStudio/ElementReference.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IBlock;
class ITableColumn;

// How the table element finds one column of its table block.
class ITableElementColumn : public virtual TObj::IObject {
public:
    virtual ITableColumn* GetTableColumn() const = 0;                                        // slot 0
    // The column's header is found by an element (true) or by keywords (false).
    virtual bool GetHeaderByElement() const = 0;                                             // slot 1
    virtual void SetHeaderByElement(bool byElement) = 0;                                     // slot 2
    virtual CElementReference GetHeaderElement() const = 0;                                  // slot 3
    virtual void SetHeaderElement(const CElementReference& element) = 0;                     // slot 4
    virtual void GetHeaderKeywords(TObj::CArray<TObj::CUnicodeString>& keywords) const = 0;  // slot 5
    virtual void SetHeaderKeywords(const TObj::CArray<TObj::CUnicodeString>& keywords) = 0;  // slot 6
    virtual double GetMissingKeywordPenalty() const = 0;                                     // slot 7
    virtual void SetMissingKeywordPenalty(double penalty) = 0;                               // slot 8
    virtual bool GetWholeWords() const = 0;                                                  // slot 9
    virtual void SetWholeWords(bool wholeWords) = 0;                                         // slot 10
    virtual bool GetMultiline() const = 0;                                                   // slot 11
    virtual void SetMultiline(bool multiline) = 0;                                           // slot 12
    virtual bool GetCheckContent() const = 0;                                                // slot 13
    virtual void SetCheckContent(bool check) = 0;                                            // slot 14
    virtual int GetContentType() const = 0;                                                  // slot 15; TTableColumnContentType
    virtual void SetContentType(int type) = 0;                                               // slot 16
    virtual TObj::CUnicodeString GetRegularExpression() const = 0;                           // slot 17
    virtual void SetRegularExpression(const TObj::CUnicodeString& expression) = 0;           // slot 18
    virtual bool IsRegularExpressionValid(const TObj::CUnicodeString& expression) const = 0; // slot 19
    virtual double GetMissingContentPenalty() const = 0;                                     // slot 20
    virtual void SetMissingContentPenalty(double penalty) = 0;                               // slot 21
    // Absolute horizontal bounds (dots) the column must lie within.
    virtual bool GetHasAbsoluteConstraints() const = 0;                                      // slot 22
    virtual void SetHasAbsoluteConstraints(bool has) = 0;                                    // slot 23
    virtual int GetLowerBound() const = 0;                                                   // slot 24
    virtual void SetLowerBound(int bound) = 0;                                               // slot 25
    virtual int GetUpperBound() const = 0;                                                   // slot 26
    virtual void SetUpperBound(int bound) = 0;                                               // slot 27
    virtual bool GetIsDisabled() const = 0;                                                  // slot 28
    virtual void SetIsDisabled(bool disabled) = 0;                                           // slot 29
};

using CTableColumns = TObj::CArray<TObj::CPtr<ITableElementColumn>>;

// A named set of columns that appear in this order when the order is fixed.
struct CTableColumnSet {
    TObj::CUnicodeString Name;
    CTableColumns Columns;
};

class ITableElement : public virtual TObj::IObject {
public:
    // The table block the element fills; null when none is chosen yet.
    virtual IBlock* GetTableBlock() const = 0;
    // Chooses another table block; the column settings follow its columns.
    virtual void SetTableBlock(IBlock* block) = 0;
    virtual bool GetSearchHeader() const = 0;
    virtual void SetSearchHeader(bool search) = 0;
    virtual bool GetIsHeaderOptional() const = 0;
    virtual void SetIsHeaderOptional(bool optional) = 0;
    virtual double GetNullHeaderHypothesisQuality() const = 0;
    virtual void SetNullHeaderHypothesisQuality(double quality) = 0;
    virtual int GetMaxHeaderHypothesis() const = 0;
    virtual void SetMaxHeaderHypothesis(int count) = 0;
    virtual bool GetIsHeaderOnEachPage() const = 0;
    virtual void SetIsHeaderOnEachPage(bool onEachPage) = 0;
    virtual bool GetHasHeaderSearchArea() const = 0;
    virtual void SetHasHeaderSearchArea(bool has) = 0;
    virtual TObj::CRect GetHeaderSearchArea() const = 0;
    virtual void SetHeaderSearchArea(const TObj::CRect& area) = 0;
    virtual bool GetSearchFooter() const = 0;
    virtual void SetSearchFooter(bool search) = 0;
    virtual bool GetIsFooterOptional() const = 0;
    virtual void SetIsFooterOptional(bool optional) = 0;
    virtual double GetNullFooterHypothesisQuality() const = 0;
    virtual void SetNullFooterHypothesisQuality(double quality) = 0;
    // The footer is found by an element (true) or by keywords (false).
    virtual bool GetIsFooterElement() const = 0;
    virtual void SetIsFooterElement(bool byElement) = 0;
    virtual CElementReference GetFooterElement() const = 0;
    virtual void SetFooterElement(const CElementReference& element) = 0;
    virtual void GetFooterKeywords(TObj::CArray<TObj::CUnicodeString>& keywords) const = 0;
    virtual void SetFooterKeywords(const TObj::CArray<TObj::CUnicodeString>& keywords) = 0;
    virtual bool GetFooterWholeWordMode() const = 0;
    virtual void SetFooterWholeWordMode(bool wholeWords) = 0;
    virtual bool GetHasFooterSearchArea() const = 0;
    virtual void SetHasFooterSearchArea(bool has) = 0;
    virtual TObj::CRect GetFooterSearchArea() const = 0;
    virtual void SetFooterSearchArea(const TObj::CRect& area) = 0;
    virtual bool GetIsFooterOnEachPage() const = 0;
    virtual void SetIsFooterOnEachPage(bool onEachPage) = 0;
    // Rows are found by the columns named in GetRowDetectionColumns (true) or automatically.
    virtual bool GetDetectRowsByColumns() const = 0;
    virtual void SetDetectRowsByColumns(bool byColumns) = 0;
    virtual bool GetRowCorrespondsLine() const = 0;
    virtual void SetRowCorrespondsLine(bool corresponds) = 0;
    virtual const CTableColumns* GetRowDetectionColumns() const = 0;
    virtual void SetRowDetectionColumns(const CTableColumns& columns) = 0;
    virtual bool GetRowCorrespondsLineByColumns() const = 0;
    virtual void SetRowCorrespondsLineByColumns(bool corresponds) = 0;
    virtual int GetMasterColumnTextAlignment() const = 0;                                    // TMasterColumnTextAlignment
    virtual void SetMasterColumnTextAlignment(int alignment) = 0;
    virtual void GetStopWords(TObj::CArray<TObj::CUnicodeString>& words) const = 0;
    virtual void SetStopWords(const TObj::CArray<TObj::CUnicodeString>& words) = 0;
    // One setting per column of the table block, in the block's order.
    virtual const CTableColumns* GetColumnParameters() const = 0;
    // The columns a column chooser offers (those not switched off).
    virtual void GetSelectableColumns(CTableColumns& columns) const = 0;
    // The order of columns is given by fixed column sets (true) or by order rules.
    virtual bool GetIsFixedColumnOrder() const = 0;
    virtual void SetIsFixedColumnOrder(bool fixed) = 0;
    virtual const TObj::CArray<CTableColumnSet>* GetFixedColumnSets() const = 0;
    virtual void SetFixedColumnSets(const TObj::CArray<CTableColumnSet>& sets) = 0;
    // Each rule lists columns that stand left to right in that order.
    virtual const TObj::CArray<CTableColumns>* GetColumnOrderRules() const = 0;
    virtual void SetColumnOrderRules(const TObj::CArray<CTableColumns>& rules) = 0;
    // Whether a table inside a repeatable group may use the instances found before.
    virtual bool GetUsePreviousInstances() const = 0;
    virtual void SetUsePreviousInstances(bool use) = 0;
};

} // namespace MorvathStudio
