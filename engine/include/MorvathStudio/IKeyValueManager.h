#pragma once
// The key-value preset of an AND element (base element type 1): a key text searched like a
// static text and a value of some content type beside it. Reached by a checked cast of the
// element's preset manager. Pages open an edit with BeginEdit, write with the setters, commit
// with ApplyChanges and close with EndEdit.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

struct CTextSearchParams;
struct CNearestCondition;
struct CNumberValueParams;
struct CDateValueParams;
struct CPhoneValueParams;
struct CRegularExpressionValueParams;

namespace MorvathStudio {

class IKeyValueManager : public virtual TObj::IObject {
public:
    // Whether `text` can be searched for (spaces already removed when they are not allowed).
    virtual bool IsSearchTextValid(const TObj::CUnicodeString& text, bool allowForSpaces) const = 0; // slot 0
    virtual void BeginEdit() = 0;                                                                     // slot 1
    virtual void EndEdit() = 0;                                                                       // slot 2
    // Writes what the setters gave into the key and value elements of the preset.
    virtual void ApplyChanges() = 0;                                                                  // slot 3
    virtual const CTextSearchParams* GetKeyText() const = 0;                                          // slot 4
    virtual void SetKeyText(const CTextSearchParams& key) = 0;                                        // slot 5
    virtual int GetValuePosition() const = 0;                                                         // slot 6; TValuePosition
    virtual void SetValuePosition(int position) = 0;                                                  // slot 7
    virtual int GetValueAlignment() const = 0;                                                        // slot 8; TValueAlignment
    virtual void SetValueAlignment(int alignment) = 0;                                                // slot 9
    virtual bool GetDetectIndent() const = 0;                                                         // slot 10
    virtual void SetDetectIndent(bool detect) = 0;                                                    // slot 11
    virtual bool IsRegularExpressionValid(const TObj::CUnicodeString& expression) const = 0;          // slot 12
    virtual CNearestCondition* GetNearestCondition() = 0;                                             // slot 13
    virtual void SetNearestCondition(const CNearestCondition& condition) = 0;                         // slot 14
    virtual int GetMinValueIndent() const = 0;                                                        // slot 15; dots
    virtual void SetMinValueIndent(int indent) = 0;                                                   // slot 16
    // Width and height (dots) of the area beside the key in which the value is searched.
    virtual TObj::CSize GetSearchAreaSize() const = 0;                                                // slot 17
    virtual void SetSearchAreaSize(const TObj::CSize& size) = 0;                                      // slot 18
    virtual int GetValueContentType() const = 0;                                                      // slot 19; TValueContentType
    virtual void SetValueContentType(int type) = 0;                                                   // slot 20
    // The fixed texts a value of content type VCT_Static may be.
    virtual const CTextSearchParams* GetFixedVariants() const = 0;                                    // slot 21
    virtual void SetFixedVariants(const CTextSearchParams& variants) = 0;                             // slot 22
    virtual const CNumberValueParams* GetNumberParams() const = 0;                                    // slot 23
    virtual void SetNumberParams(const CNumberValueParams& params) = 0;                               // slot 24
    virtual const CDateValueParams* GetDateParams() const = 0;
    virtual void SetDateParams(const CDateValueParams& params) = 0;
    virtual const TObj::CArray<TObj::CUnicodeString>* GetCurrencyNames() const = 0;                   // slot 27
    virtual void SetCurrencyNames(const TObj::CArray<TObj::CUnicodeString>& names) = 0;               // slot 28
    virtual const CPhoneValueParams* GetPhoneParams() const = 0;                                      // slot 29
    virtual void SetPhoneParams(const CPhoneValueParams& params) = 0;                                 // slot 30
    virtual const CRegularExpressionValueParams* GetRegularExpressionParams() const = 0;              // slot 31
    virtual void SetRegularExpressionParams(const CRegularExpressionValueParams& params) = 0;         // slot 32
};

} // namespace MorvathStudio
