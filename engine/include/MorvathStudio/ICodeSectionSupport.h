#pragma once
// A code section of the layout language: an element's pre-search, post-search and external
// variables code, a block's region expression, a constant's value. The model keeps the text;
// compiling and parsing go to the layout-language compiler.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ICompilationError;
class ITemplateObject;
class ITemplateObjects;

// Kinds of tokens, for colouring.
enum TSourceTokenKind {
    STK_Plain = 0,
    STK_String = 1,
    STK_Literal = 2,
    STK_Keyword = 3,
    STK_Method = 4,
    STK_Symbol = 5,
    STK_Variable = 6,
    STK_Comment = 7,
    STK_Other = 8,
    STK_Error = 9
};

// A token of a code text; offsets count a line break ("\r\n") as two characters.
class ICodeToken : public virtual TObj::IObject {
public:
    virtual int GetBegin() const = 0;
    virtual int GetEnd() const = 0;        // just past the last character
    virtual int GetKind() const = 0;       // TSourceTokenKind
};

// A member that may follow a dot: 0 a property, 1 a method.
class ICodeMember : public virtual TObj::IObject {
public:
    virtual void GetName(TObj::CUnicodeString& name) const = 0;
    virtual int GetKind() const = 0;
};

// What a parse of a code text found.
class ICodeParseResult : public virtual TObj::IObject {
public:
    // Template objects the code names, in code order (duplicates kept).
    virtual ITemplateObjects* GetReferencedObjects() const = 0;
    // Appends the tokens (they may overlap and need not be sorted).
    virtual void GetTokens(TObj::CArray<TObj::CPtr<ICodeToken>>& tokens) const = 0;
    // Appends the members that may follow the dot at `dotOffset`.
    virtual void GetMembers(int dotOffset, TObj::CArray<TObj::CPtr<ICodeMember>>& members) const = 0;
};

class ICodeSectionSupport : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetText() const = 0;                 // slot 0
    virtual void SetText(const TObj::CUnicodeString& text) = 0;       // slot 1
    // Compiles `text` in this section's context (not necessarily its stored text); fills
    // `errors` (emptied first) and answers false when any error is not a warning.
    virtual bool Compile(const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<ICompilationError>>& errors) const = 0; // slot 2
    // Parses `text` in this section's context.
    virtual ICodeParseResult* Parse(const TObj::CUnicodeString& text) const = 0; // slot 3
    // The object the section belongs to.
    virtual ITemplateObject* GetOwner() const = 0;                    // slot 4
    // A short caption of the section, for lists of sections.
    virtual TObj::CUnicodeString GetCaption() const = 0;              // slot 5
};

} // namespace MorvathStudio
