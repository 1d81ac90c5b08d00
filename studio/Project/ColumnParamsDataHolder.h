#pragma once
// The search settings of the columns of a table element, copied out of the engine so that the
// columns page and the column dialog can edit them and Apply writes them back; and the plain
// rules of the column chooser (fixed sets, order rules, row-detection columns).
#include <vector>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// What a cell of a column must hold when its content is checked.
enum TColumnContentType { CCT_Text = 0, CCT_Currency = 1, CCT_Date = 2, CCT_RegularExpression = 3, CCT_Number = 4 };

// The page's copy of one column object's values.
struct CColumnParams {
    bool HeaderByElement = false;
    CElementReference HeaderElement;
    TObj::CArray<TObj::CUnicodeString> HeaderKeywords;
    double MissingKeywordPenalty = 0;
    bool WholeWords = false;
    bool Multiline = false;
    bool CheckContent = false;
    int ContentType = CCT_Text;
    TObj::CUnicodeString RegularExpression;
    double MissingContentPenalty = 0;
    bool HasAbsoluteConstraints = false;
    int LowerBound = 0;
    int UpperBound = 0;
    bool Disabled = false;
    TObj::CPtr<MorvathStudio::ITableElementColumn> Column;

    // The values of `column` (null is an internal error).
    void Load(MorvathStudio::ITableElementColumn* column);
    // Writes every value to the column object, in the order of its setters. A header by element
    // without a reference, or with one the element `owner` may not refer to, is an internal error.
    void Save(MorvathStudio::IElement* owner) const;
    // The name of the column (its table column's name).
    TObj::CUnicodeString GetName() const;
};

// The columns of one table element, in the order of its table block.
class CColumnParamsDataHolder {
public:
    // Reads one entry per column object of the element.
    void Load(const MorvathStudio::ITableElement* element);
    // Writes every entry to its column object; see CColumnParams::Save.
    void Save(MorvathStudio::IElement* owner) const;
    int GetCount() const { return int(m_params.size()); }
    CColumnParams& operator[](int index) { return m_params.at(size_t(index)); }
    const CColumnParams& operator[](int index) const { return m_params.at(size_t(index)); }

private:
    std::vector<CColumnParams> m_params;
};

// Splits a multi-line text at its line breaks ("\r\n", also a bare "\n"); every line is trimmed,
// and empty lines are left out.
TObj::CArray<TObj::CUnicodeString> SplitLines(const TObj::CUnicodeString& text);
// The strings one per line, joined by "\r\n".
TObj::CUnicodeString JoinLines(const TObj::CArray<TObj::CUnicodeString>& lines);
// The names of the columns joined by `separator`.
TObj::CUnicodeString JoinColumnNames(const MorvathStudio::CTableColumns& columns, const TObj::CUnicodeString& separator);
// The column objects of `columns` the element still has (GetColumnParameters), in order: the
// settings of a column deleted meanwhile never go back to the engine.
MorvathStudio::CTableColumns KeepElementColumns(const MorvathStudio::ITableElement* element, const MorvathStudio::CTableColumns& columns);

// The two lists of the column chooser. `mode` says what is chosen.
enum TSelectColumnsMode { SCM_FixedSet = 0, SCM_OrderRule = 1, SCM_RowDetection = 2 };

class CSelectColumnsModel {
public:
    // The chosen list starts with `chosen`; the available list holds the element's selectable
    // columns that are not switched off and not chosen, in the element's order.
    CSelectColumnsModel(const MorvathStudio::ITableElement* element, const MorvathStudio::CTableColumns& chosen);

    const MorvathStudio::CTableColumns& Available() const { return m_available; }
    const MorvathStudio::CTableColumns& Chosen() const { return m_chosen; }
    // Moves the rows `rows` (ascending indices) of one list to the end of the other, in order.
    void Choose(const std::vector<int>& rows) { move(m_available, m_chosen, rows); }
    void Unchoose(const std::vector<int>& rows) { move(m_chosen, m_available, rows); }
    void ChooseAll();
    void UnchooseAll();
    // Moves the chosen row `row` one place up or down; returns its new index.
    int MoveChosen(int row, bool up);
    // The text key that refuses the choice in `mode`, or null when it can be confirmed: the
    // minimum counts hold only while columns are left to choose from.
    const char* CheckConfirm(int mode) const;

private:
    MorvathStudio::CTableColumns m_available;
    MorvathStudio::CTableColumns m_chosen;

    static void move(MorvathStudio::CTableColumns& from, MorvathStudio::CTableColumns& to, const std::vector<int>& rows);
};
