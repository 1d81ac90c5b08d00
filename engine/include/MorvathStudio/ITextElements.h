#pragma once
// Elements that find text: a static text, a letter chain (a string of letters of given
// alphabets), a text chain (a paragraph of lines). Each setter follows its getter. Lengths are
// in dots; shares are fractions 0..1; 2147483647 stands for unlimited.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

struct CAlphabetPart;
struct CFuzzyInterval;

namespace MorvathStudio {

template <class TRecord> class IRecordList;
using IAlphabetParts = IRecordList<CAlphabetPart>;

class IStaticTextElement : public virtual TObj::IObject {
public:
    virtual int GetSearchTextType() const = 0;                                       // slot 0; TTextSourceType
    virtual void SetSearchTextType(int type) = 0;                                    // slot 1
    virtual void GetText(TObj::CUnicodeString& text) const = 0;                      // slot 2
    virtual void SetText(const TObj::CUnicodeString& text) = 0;                      // slot 3
    // Whether `text` can be searched for with the given space rule.
    virtual bool CheckText(const TObj::CUnicodeString& text, bool allowSpaces) const = 0; // slot 4
    virtual void GetDbConnectionString(TObj::CUnicodeString& connection) const = 0;  // slot 5
    virtual void SetDbConnectionString(const TObj::CUnicodeString& connection) = 0;  // slot 6
    virtual void GetDbQueryString(TObj::CUnicodeString& query) const = 0;            // slot 7
    virtual void SetDbQueryString(const TObj::CUnicodeString& query) = 0;            // slot 8
    // Whether `query` is a statement the element can run over its connection string.
    virtual bool CheckQueryString(const TObj::CUnicodeString& query) const = 0;      // slot 9
    virtual void GetFileName(TObj::CUnicodeString& fileName) const = 0;              // slot 10
    virtual void SetFileName(const TObj::CUnicodeString& fileName) = 0;              // slot 11
    virtual int GetMaxGapInLine() const = 0;                                         // slot 12
    virtual void SetMaxGapInLine(int gap) = 0;                                       // slot 13
    virtual bool HasMaxErrorCount() const = 0;                                       // slot 16
    virtual void SetHasMaxErrorCount(bool has) = 0;                                  // slot 17
    virtual int GetMaxErrorCount() const = 0;                                        // slot 18
    virtual void SetMaxErrorCount(int count) = 0;                                    // slot 19
    virtual double GetMaxErrorPart() const = 0;                                      // slot 20
    virtual void SetMaxErrorPart(double part) = 0;                                   // slot 21
    virtual bool GetWholeWords() const = 0;                                          // slot 22
    virtual void SetWholeWords(bool wholeWords) = 0;                                 // slot 23
    virtual bool GetMatchCase() const = 0;                                           // slot 24
    virtual void SetMatchCase(bool matchCase) = 0;                                   // slot 25
    virtual bool GetAllowForSpaces() const = 0;                                      // slot 26
    virtual void SetAllowForSpaces(bool allow) = 0;                                  // slot 27
    virtual bool IsMultilineAllowed() const = 0;                                     // slot 28
    virtual void SetMultilineAllowed(bool allowed) = 0;                              // slot 29
    virtual double GetLineBreakPenalty() const = 0;                                  // slot 30
    virtual void SetLineBreakPenalty(double penalty) = 0;                            // slot 31
    virtual bool IsWordOmissionAllowed() const = 0;                                  // slot 32
    virtual void SetWordOmissionAllowed(bool allowed) = 0;                           // slot 33
    virtual double GetWordOmissionPenalty() const = 0;                               // slot 34
    virtual void SetWordOmissionPenalty(double penalty) = 0;                         // slot 35
};

class ILetterChainElement : public virtual TObj::IObject {
public:
    virtual int GetMaxGapInLine() const = 0;                                         // slot 0
    virtual void SetMaxGapInLine(int gap) = 0;                                       // slot 1
    virtual int GetDivisionMode() const = 0;                                         // slot 4; TStringLengthRule
    virtual void SetDivisionMode(int mode) = 0;                                      // slot 5
    virtual IAlphabetParts* GetAlphabetParts() = 0;                                  // slot 6
    virtual void SetAlphabetParts(const TObj::CArray<CAlphabetPart>& parts) = 0;     // slot 7
    // Share of the chain's letters outside every alphabet part.
    virtual double GetNonAlphabetPart() const = 0;                                   // slot 8
    virtual void SetNonAlphabetPart(double part) = 0;                                // slot 9
    virtual CFuzzyInterval GetChainLength() const = 0;                               // slot 12
    virtual void SetChainLength(const CFuzzyInterval& length) = 0;                   // slot 13
    virtual bool GetWholeWords() const = 0;                                          // slot 16
    virtual void SetWholeWords(bool wholeWords) = 0;                                 // slot 17
    virtual bool IsRegularExpressionUsed() const = 0;                                // slot 18
    virtual void SetRegularExpressionUsed(bool used) = 0;                            // slot 19
    virtual TObj::CUnicodeString GetRegularExpression() const = 0;                   // slot 20
    virtual void SetRegularExpression(const TObj::CUnicodeString& expression) = 0;   // slot 21
    virtual bool CheckRegularExpression(const TObj::CUnicodeString& expression) const = 0; // slot 22
    virtual bool IsAutoWordDetection() const = 0;                                    // slot 23
    virtual void SetAutoWordDetection(bool automatic) = 0;                           // slot 24
    virtual int GetMinInterwordSpace() const = 0;                                    // slot 25
    virtual void SetMinInterwordSpace(int space) = 0;                                // slot 26
    virtual CFuzzyInterval GetWordsCount() const = 0;                                // slot 27
    virtual void SetWordsCount(const CFuzzyInterval& count) = 0;                     // slot 28
};

class ITextChainElement : public virtual TObj::IObject {
public:
    virtual int GetMaxGapInLine() const = 0;                                         // slot 0
    virtual void SetMaxGapInLine(int gap) = 0;                                       // slot 1
    virtual int GetMaxInterlineSpace() const = 0;                                    // slot 2
    virtual void SetMaxInterlineSpace(int space) = 0;                                // slot 3
    virtual double GetMaxRelInterlineSpace() const = 0;                              // slot 4
    virtual void SetMaxRelInterlineSpace(double space) = 0;                          // slot 5
    virtual int GetMinLineHeight() const = 0;                                        // slot 6
    virtual void SetMinLineHeight(int height) = 0;                                   // slot 7
    virtual int GetMaxLineHeight() const = 0;                                        // slot 8
    virtual void SetMaxLineHeight(int height) = 0;                                   // slot 9
    virtual int GetMinLineWidth() const = 0;                                         // slot 10
    virtual void SetMinLineWidth(int width) = 0;                                     // slot 11
    virtual int GetMaxLineWidth() const = 0;                                         // slot 12
    virtual void SetMaxLineWidth(int width) = 0;                                     // slot 13
    virtual int GetMinLineCount() const = 0;                                         // slot 14
    virtual void SetMinLineCount(int count) = 0;                                     // slot 15
    virtual int GetMaxLineCount() const = 0;                                         // slot 16
    virtual void SetMaxLineCount(int count) = 0;                                     // slot 17
    virtual int GetAlignment() const = 0;                                            // slot 18; TTextAlignment
    virtual void SetAlignment(int alignment) = 0;                                    // slot 19
    virtual int GetMaxAlignmentError() const = 0;                                    // slot 20
    virtual void SetMaxAlignmentError(int error) = 0;                                // slot 21
    virtual bool GetAllowIndent() const = 0;                                         // slot 22
    virtual void SetAllowIndent(bool allow) = 0;                                     // slot 23
    // Indent of the first line; may be negative.
    virtual int GetAlignmentIndent() const = 0;                                      // slot 24
    virtual void SetAlignmentIndent(int indent) = 0;                                 // slot 25
    virtual bool GetAllowHangingLine() const = 0;                                    // slot 26
    virtual void SetAllowHangingLine(bool allow) = 0;                                // slot 27
    virtual bool GetShouldFilterStamp() const = 0;                                   // slot 28
    virtual void SetShouldFilterStamp(bool filter) = 0;                              // slot 29
    virtual bool GetWholeWords() const = 0;                                          // slot 30
    virtual void SetWholeWords(bool wholeWords) = 0;                                 // slot 31
    virtual bool GetIgnoreSeparators() const = 0;                                    // slot 32
    virtual void SetIgnoreSeparators(bool ignore) = 0;                               // slot 33
};

} // namespace MorvathStudio
