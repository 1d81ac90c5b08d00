/*
 * Keeps what a table element knows about the columns of its table block: one settings object per
 * column, and further lists that name those same objects. The inline setters of the column
 * settings go through set(), which stores a value that differs and then tells the owning element,
 * so a change in a column counts as a change of the element. The element's own simple parameters
 * are declared through macros instead. Its lists are mutable and syncColumns() is const, so const
 * members too can bring them in line with the block's columns.
 */
#pragma once
// The table element and its per-column settings.
#include "CElement.h"
#include "CStringList.h"
#include "MorvathStudio/ITableElement.h"

class CTableColumn;

// The settings hold their column by counted pointer but the element only by plain pointer. Code
// that keeps settings beyond the element's life therefore relies on Detach() having been called
// first.
class CTableElementColumn : public MorvathStudio::ITableElementColumn {
public:
    // The settings of `column` in the table element `owner`, which hears of their changes.
    CTableElementColumn(CTableColumn* column, const CModelObject* owner);

    MorvathStudio::ITableColumn* GetTableColumn() const override;
    bool GetHeaderByElement() const override { return m_headerByElement; }
    // Like the other inline setters, this one does nothing when the value is already set, so a
    // caller may write back unchanged settings without marking the model as changed.
    void SetHeaderByElement(bool byElement) override { set(m_headerByElement, byElement); }
    CElementReference GetHeaderElement() const override { return m_headerElement; }
    void SetHeaderElement(const CElementReference& element) override { set(m_headerElement, element); }
    void GetHeaderKeywords(CStrings& keywords) const override { keywords = m_headerKeywords; }
    void SetHeaderKeywords(const CStrings& keywords) override { set(m_headerKeywords, keywords); }
    double GetMissingKeywordPenalty() const override { return m_missingKeywordPenalty; }
    void SetMissingKeywordPenalty(double penalty) override { set(m_missingKeywordPenalty, penalty); }
    bool GetWholeWords() const override { return m_wholeWords; }
    void SetWholeWords(bool wholeWords) override { set(m_wholeWords, wholeWords); }
    bool GetMultiline() const override { return m_multiline; }
    void SetMultiline(bool multiline) override { set(m_multiline, multiline); }
    bool GetCheckContent() const override { return m_checkContent; }
    void SetCheckContent(bool check) override { set(m_checkContent, check); }
    int GetContentType() const override { return m_contentType; }
    void SetContentType(int type) override;
    TObj::CUnicodeString GetRegularExpression() const override { return m_regularExpression; }
    void SetRegularExpression(const TObj::CUnicodeString& expression) override { set(m_regularExpression, expression); }
    bool IsRegularExpressionValid(const TObj::CUnicodeString& expression) const override;
    double GetMissingContentPenalty() const override { return m_missingContentPenalty; }
    void SetMissingContentPenalty(double penalty) override { set(m_missingContentPenalty, penalty); }
    bool GetHasAbsoluteConstraints() const override { return m_hasAbsoluteConstraints; }
    void SetHasAbsoluteConstraints(bool has) override { set(m_hasAbsoluteConstraints, has); }
    int GetLowerBound() const override { return m_lowerBound; }
    void SetLowerBound(int bound) override { set(m_lowerBound, bound); }
    int GetUpperBound() const override { return m_upperBound; }
    void SetUpperBound(int bound) override { set(m_upperBound, bound); }
    bool GetIsDisabled() const override { return m_disabled; }
    void SetIsDisabled(bool disabled) override { set(m_disabled, disabled); }

    CTableColumn* Column() const { return m_column; }
    void SetColumn(CTableColumn* column);
    // Gives write access to the stored reference itself. A write through it does not pass set(),
    // so the owner hears nothing; SetHeaderElement() is the way to make a change that is
    // announced.
    CElementReference& HeaderElement() { return m_headerElement; }
    // The owner is passed in because the copy has to report to the element that will hold it, not
    // to the one this object reports to.
    TObj::CPtr<CTableElementColumn> Copy(const CModelObject* owner) const;
    // The element lets go of settings it no longer keeps.
    void Detach() { m_owner = nullptr; }

private:
    TObj::CPtr<CTableColumn> m_column;
    // Not counted, and null after Detach(). Setters still store values then, but nobody is told.
    const CModelObject* m_owner;
    bool m_headerByElement = false;
    CElementReference m_headerElement;
    CStrings m_headerKeywords;
    double m_missingKeywordPenalty = 0.3;
    bool m_wholeWords = true;
    bool m_multiline = false;
    bool m_checkContent = false;
    int m_contentType = 0;
    TObj::CUnicodeString m_regularExpression;
    double m_missingContentPenalty = 0.3;
    bool m_hasAbsoluteConstraints = false;
    int m_lowerBound = 0;
    // The largest 32-bit int, so no int lies above the bound until it is set. The two bounds are
    // stored separately and not compared with each other, so they can be set in either order.
    int m_upperBound = 2147483647;
    bool m_disabled = false;

    // T is deduced from both arguments, so the field and the value must have exactly the same
    // type.
    template <class T>
    void set(T& field, const T& value)
    {
        // The test comes before the assignment so that equal values raise no change. With
        // m_lowerBound at 0, SetLowerBound(0) ends here, while SetLowerBound(5) stores 5 and calls
        // Changed() once. Penalties are compared exactly, without a tolerance.
        if (field == value) return;
        field = value;
        // Called after the field is written, so whoever reacts to the change already reads the new
        // value.
        if (m_owner) m_owner->Changed();
    }
};

class CTableElement : public CElement, public MorvathStudio::ITableElement {
public:
    CTableElement();
    ~CTableElement() override;

    MorvathStudio::IBlock* GetTableBlock() const override;
    void SetTableBlock(MorvathStudio::IBlock* block) override;
    // Each macro line names a value type where needed, a getter, a setter and a P_ identifier.
    // None of these values has a field among the private members below; only the table block and
    // the column lists do.
    MODEL_PARAM(bool, GetSearchHeader, SetSearchHeader, P_SearchHeader)
    MODEL_PARAM(bool, GetIsHeaderOptional, SetIsHeaderOptional, P_IsHeaderOptional)
    MODEL_PARAM(double, GetNullHeaderHypothesisQuality, SetNullHeaderHypothesisQuality, P_NullHeaderHypothesisQuality)
    MODEL_PARAM(int, GetMaxHeaderHypothesis, SetMaxHeaderHypothesis, P_MaxHeaderHypothesis)
    MODEL_PARAM(bool, GetIsHeaderOnEachPage, SetIsHeaderOnEachPage, P_IsHeaderOnEachPage)
    MODEL_PARAM(bool, GetHasHeaderSearchArea, SetHasHeaderSearchArea, P_HasHeaderSearchArea)
    MODEL_PARAM_REF(TObj::CRect, GetHeaderSearchArea, SetHeaderSearchArea, P_HeaderSearchArea)
    MODEL_PARAM(bool, GetSearchFooter, SetSearchFooter, P_SearchFooter)
    MODEL_PARAM(bool, GetIsFooterOptional, SetIsFooterOptional, P_IsFooterOptional)
    MODEL_PARAM(double, GetNullFooterHypothesisQuality, SetNullFooterHypothesisQuality, P_NullFooterHypothesisQuality)
    MODEL_PARAM(bool, GetIsFooterElement, SetIsFooterElement, P_IsFooterElement)
    MODEL_PARAM_REF(CElementReference, GetFooterElement, SetFooterElement, P_FooterElement)
    MODEL_STRING_ARRAY(GetFooterKeywords, SetFooterKeywords, P_FooterKeywords)
    MODEL_PARAM(bool, GetFooterWholeWordMode, SetFooterWholeWordMode, P_FooterWholeWordMode)
    MODEL_PARAM(bool, GetHasFooterSearchArea, SetHasFooterSearchArea, P_HasFooterSearchArea)
    MODEL_PARAM_REF(TObj::CRect, GetFooterSearchArea, SetFooterSearchArea, P_FooterSearchArea)
    MODEL_PARAM(bool, GetIsFooterOnEachPage, SetIsFooterOnEachPage, P_IsFooterOnEachPage)
    MODEL_PARAM(bool, GetDetectRowsByColumns, SetDetectRowsByColumns, P_DetectRowsByColumns)
    MODEL_PARAM(bool, GetRowCorrespondsLine, SetRowCorrespondsLine, P_RowCorrespondsLine)
    const MorvathStudio::CTableColumns* GetRowDetectionColumns() const override;
    // The columns given here have to be settings objects of this element, because the stored list
    // names entries of m_columns.
    void SetRowDetectionColumns(const MorvathStudio::CTableColumns& columns) override;
    MODEL_PARAM(bool, GetRowCorrespondsLineByColumns, SetRowCorrespondsLineByColumns, P_RowCorrespondsLineByColumns)
    MODEL_PARAM(int, GetMasterColumnTextAlignment, SetMasterColumnTextAlignment, P_MasterColumnTextAlignment)
    MODEL_STRING_ARRAY(GetStopWords, SetStopWords, P_StopWords)
    const MorvathStudio::CTableColumns* GetColumnParameters() const override;
    // Writes into the caller's list, unlike the getters beside it, which return a pointer to a
    // list kept in the element.
    void GetSelectableColumns(MorvathStudio::CTableColumns& columns) const override;
    MODEL_PARAM(bool, GetIsFixedColumnOrder, SetIsFixedColumnOrder, P_IsFixedColumnOrder)
    const TObj::CArray<MorvathStudio::CTableColumnSet>* GetFixedColumnSets() const override;
    void SetFixedColumnSets(const TObj::CArray<MorvathStudio::CTableColumnSet>& sets) override;
    const TObj::CArray<MorvathStudio::CTableColumns>* GetColumnOrderRules() const override;
    void SetColumnOrderRules(const TObj::CArray<MorvathStudio::CTableColumns>& rules) override;
    MODEL_PARAM(bool, GetUsePreviousInstances, SetUsePreviousInstances, P_UsePreviousInstances)

    MorvathStudio::ITemplateObjects* GetReferencedObjects() const override;
    // Hands out pointers to the stored references, not copies, so the caller can change them in
    // place. They are good only while the settings that contain them exist.
    void CollectReferences(TObj::CArray<CElementReference*>& references) override;
    // Warns when no column has anything the search can find its header by.
    void CollectErrors(CErrorList& errors) const override;
    // The table block and the columns of the settings too (a block keeps the alternatives it
    // has sources for).
    void RemapHeld(const TObjectMap& map) override;

protected:
    void CopyKindInto(CElement& copy) const override;

private:
    TObj::CPtr<MorvathStudio::IBlock> m_tableBlock;
    // One setting per column of the table block, kept in the block's order; the lists below
    // name settings of this list and follow it when columns go.
    mutable MorvathStudio::CTableColumns m_columns;
    // Mutable like m_columns: when a column goes, the const syncColumns() has to be able to take
    // its settings out of here and out of the two lists below.
    mutable MorvathStudio::CTableColumns m_rowDetectionColumns;
    mutable TObj::CArray<MorvathStudio::CTableColumnSet> m_fixedColumnSets;
    mutable TObj::CArray<MorvathStudio::CTableColumns> m_columnOrderRules;

    // If a block with columns A, B and C loses B, m_columns is left with the settings of A and C,
    // in that order, and the other lists no longer name those of B. A column that stays must keep
    // its settings object, since the lists name the object and not the column.
    void syncColumns() const;
};
