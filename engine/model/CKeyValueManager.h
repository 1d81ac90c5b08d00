/*
 * Holds the settings of a key-value pair apart from the elements that do the searching. A setter
 * changes its field here and nothing else; ApplyChanges passes the fields on to the parts. The
 * content type decides which parameter record is written to the value, while the other records
 * keep their contents. Expanding and collapsing switch one flag, and collapsing also reads the key
 * back. Getters that return pointers give access to fields of this object, so such pointers last
 * no longer than it does.
 */
#pragma once
// The key-value preset of an AND element: a key (a static text) and a value (an element of the
// value's content type) beside it. The manager keeps the settings the pages edit and writes
// them into the two parts on ApplyChanges; expanded, the parts are edited one by one.
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

class CElement;

class CKeyValueManager : public MorvathStudio::IPresetManager, public MorvathStudio::IKeyValueManager {
public:
    explicit CKeyValueManager(CElement* element);

    // IPresetManager
    void ExpandPreset() override;
    void CollapsePreset() override;
    // True exactly while the preset is expanded, which is also when CollapsePreset may be called.
    bool IsPresetApplicable() const override { return m_expanded; }

    // IKeyValueManager
    bool IsSearchTextValid(const TObj::CUnicodeString& text, bool allowForSpaces) const override;
    // Edits may nest: after two calls, two EndEdit calls are needed before IsEditing turns false.
    void BeginEdit() override { m_editDepth++; }
    void EndEdit() override;
    void ApplyChanges() override;
    const CTextSearchParams* GetKeyText() const override { return &m_key; }
    void SetKeyText(const CTextSearchParams& key) override { m_key = key; }
    int GetValuePosition() const override { return m_valuePosition; }
    void SetValuePosition(int position) override;
    int GetValueAlignment() const override { return m_valueAlignment; }
    void SetValueAlignment(int alignment) override;
    bool GetDetectIndent() const override { return m_detectIndent; }
    void SetDetectIndent(bool detect) override { m_detectIndent = detect; }
    bool IsRegularExpressionValid(const TObj::CUnicodeString& expression) const override;
    // The pointer is not const, so a caller can alter the condition without the setter. Either way
    // the change reaches the element on ApplyChanges.
    CNearestCondition* GetNearestCondition() override { return &m_nearest; }
    void SetNearestCondition(const CNearestCondition& condition) override { m_nearest = condition; }
    int GetMinValueIndent() const override { return m_minValueIndent; }
    void SetMinValueIndent(int indent) override { m_minValueIndent = indent; }
    // Width counts for a value to the right or left, height for one above or below.
    TObj::CSize GetSearchAreaSize() const override { return m_searchAreaSize; }
    void SetSearchAreaSize(const TObj::CSize& size) override { m_searchAreaSize = size; }
    int GetValueContentType() const override { return m_contentType; }
    void SetValueContentType(int type) override;
    const CTextSearchParams* GetFixedVariants() const override { return &m_fixedVariants; }
    void SetFixedVariants(const CTextSearchParams& variants) override { m_fixedVariants = variants; }
    const CNumberValueParams* GetNumberParams() const override { return &m_number; }
    void SetNumberParams(const CNumberValueParams& params) override { m_number = params; }
    const CDateValueParams* GetDateParams() const override { return &m_date; }
    void SetDateParams(const CDateValueParams& params) override { m_date = params; }
    const TObj::CArray<TObj::CUnicodeString>* GetCurrencyNames() const override { return &m_currencyNames; }
    void SetCurrencyNames(const TObj::CArray<TObj::CUnicodeString>& names) override { m_currencyNames = names; }
    const CPhoneValueParams* GetPhoneParams() const override { return &m_phone; }
    void SetPhoneParams(const CPhoneValueParams& params) override { m_phone = params; }
    const CRegularExpressionValueParams* GetRegularExpressionParams() const override { return &m_regularExpression; }
    // Stored as given, without a check; IsRegularExpressionValid is there to be asked first.
    // Trimming takes place when the value part is written.
    void SetRegularExpressionParams(const CRegularExpressionValueParams& params) override { m_regularExpression = params; }

    // Model side.
    void CreateParts();
    // Copies settings between managers of different elements without touching their parts.
    void CopyStateFrom(const CKeyValueManager& other);
    void CollectReferences(TObj::CArray<CElementReference*>& references);
    bool IsEditing() const { return m_editDepth > 0; }

private:
    CElement* m_element; // owns this manager
    // CreateParts leaves it false, so a new preset starts collapsed.
    bool m_expanded = false;
    // Number of BeginEdit calls not yet matched by EndEdit; never copied from another manager.
    int m_editDepth = 0;
    CTextSearchParams m_key;
    // Serves as an index in writeParts, so it has to stay within the VP_ range that the setter
    // checks.
    int m_valuePosition;
    int m_valueAlignment;
    bool m_detectIndent = false;
    // Distance from the key's edge at which the value may begin; the search area is measured from
    // there, not from the key.
    int m_minValueIndent = 0;
    TObj::CSize m_searchAreaSize;
    // Selects the value's element type and which of the records below writeParts uses.
    int m_contentType;
    // Used for a static value and written by the same helper as the key.
    CTextSearchParams m_fixedVariants;
    CNumberValueParams m_number;
    CDateValueParams m_date;
    TObj::CArray<TObj::CUnicodeString> m_currencyNames;
    CPhoneValueParams m_phone;
    CRegularExpressionValueParams m_regularExpression;
    CNearestCondition m_nearest;

    // Both lookups go by index on each call, so no pointer to a part is kept that a conversion
    // could leave behind.
    CElement* keyPart() const;
    CElement* valuePart() const;
    void readKeyFromPart();
    // Replaces the parameters and relations set on the parts earlier.
    void writeParts();
};

// Whether `expression` is a regular expression the engine can use.
bool IsValidRegularExpression(const TObj::CUnicodeString& expression);
