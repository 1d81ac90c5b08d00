#pragma once
// Engine-internal: how the matcher runs a code section of the layout language. The compiler
// (ILayoutCompiler::Prepare) turns a section's text into a program; the matcher runs it with
// plain records describing what it has found so far and reads back plain records. Nothing
// here knows the matcher's own types. Geometry is in dots (1/300 inch), rectangles in the
// Windows layout (right and bottom exclusive); a region is a union of rectangles that may
// overlap, and an empty array is the empty region.
//
// An element's settings are code too: its automatic texts (IElement::GetAutoPreSearchText,
// IRepeatableElement::GetAutoPreSearchContainerText, ...) are prepared with the section they
// stand for (Prepare(element->GetPreSearchCode(), autoText, errors)) and run before the
// user's code of that section; a run continues another by taking its result's SearchArea as
// its own input SearchArea.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class ITemplateObject;

// A value of the language handed over from outside (external variables, constants).
enum TCodeValueKind {
    CVK_None = 0,      // no value: a declared variable keeps its default
    CVK_Number = 1,    // Number
    CVK_Length = 2,    // Number, in dots
    CVK_Text = 3,      // Text
    CVK_Bool = 4,      // Bool
    CVK_Region = 5     // Region
};

struct CCodeValue {
    int Kind = CVK_None;  // TCodeValueKind
    double Number = 0;
    TObj::CUnicodeString Text;
    bool Bool = false;
    TObj::CArray<TObj::CRect> Region;
};

struct CCodeVariable {
    TObj::CUnicodeString Name;  // as declared; as in the code, the case of ASCII letters does not count
    CCodeValue Value;
};

// One hypothesis the matcher has for an element so far.
struct CCodeHypothesis {
    const ITemplateObject* Element = nullptr;  // compared by identity
    // The instance number (1, 2, ...) in every repeatable group from the layout root down to
    // the element itself, outermost first; empty when no repeatable group is on that way.
    TObj::CArray<int> Instance;
    TObj::CArray<TObj::CRect> Region;  // where it was found; empty for a null hypothesis
    TObj::CUnicodeString Value;        // the recognised value
    double Quality = 0;                // 0..1
    bool IsNull = false;               // an optional element taken as not found
};

// What a run starts from.
struct CCodeEvaluationInput {
    TObj::CRect Page;                         // the page: (0, 0, width, height)
    int PageNumber = 1;                       // within the document, from 1
    int PageCount = 1;                        // pages of the document
    // The element's own search area before the code runs (the page, or what the settings and
    // earlier code left); `SearchArea` in the code starts as this.
    TObj::CArray<TObj::CRect> SearchArea;
    // The instances being searched, in the same form as CCodeHypothesis::Instance for the
    // element whose code runs (its repeatable groups, itself included when it is one).
    // A reference with the current-instance specifier takes these numbers.
    TObj::CArray<int> CurrentInstance;
    // Everything found so far, in the order found (the last of equal element and instance
    // counts as "last found"). Null hypotheses count as not found.
    TObj::CArray<CCodeHypothesis> Hypotheses;
    // Post-search code: the hypothesis being checked (`This` in the code); null before the search.
    const CCodeHypothesis* This = nullptr;
    // Values of the external variables by name; a declared variable without a value here
    // keeps the default its declaration gives. Names nobody declared are ignored.
    TObj::CArray<CCodeVariable> ExternalVariables;
    // Values that replace the layout's constants of the same name; empty: the constants as
    // the layout defines them.
    TObj::CArray<CCodeVariable> Constants;
    // Each statement and each operation of an expression is one step; a run that needs more
    // stops with a run-time error (CCodeEvaluationResult::Error).
    int MaxSteps = 100000;
};

// Where the element must be nearest to (NearestTo and its kinds).
struct CCodeNearest {
    int Kind = -1;       // TNearestKind; -1: no nearest condition
    TObj::CRect Target;  // kind element: the target's box; X, Y, Point: (x, y) in left and top
};

// What a run gives back.
struct CCodeEvaluationResult {
    // False when the run stopped with a run-time error: the step limit, a division by zero, a
    // value of the wrong kind from an external variable. The other fields then hold what was
    // computed up to the error; the matcher should treat the section as failed.
    bool Succeeded = true;
    TObj::CUnicodeString Error;  // the error's text, for the prints and the log
    int ErrorPosition = -1;      // offset in the section's text (a line break counts two)
    int Steps = 0;

    // Pre-search: the search area after the code (starts as the input's SearchArea).
    TObj::CArray<TObj::CRect> SearchArea;
    // Pre-search: hypotheses that overlap any of these rectangles are refused (Exclude).
    TObj::CArray<TObj::CRect> Excluded;
    // Pre-search: the nearest condition the code set.
    CCodeNearest Nearest;
    // Elements the code's relations named that have no hypothesis yet: their bounds were
    // left out, and the matcher may score them once those elements are found.
    TObj::CArray<const ITemplateObject*> Pending;
    // Code for all instances of a repeatable group: the repetition limits (Instances.Count,
    // Instances.PerPage); -1 when the code set none. 2147483647 is unlimited.
    int MinInstances = -1;
    int MaxInstances = -1;
    bool InstancesPerPage = false;

    // Post-search: false when a condition (Require) did not hold: the hypothesis is refused.
    bool Accepted = true;
    // Post-search: the product of the quality factors the code gave (Quality), 0..1.
    double QualityFactor = 1;

    // A block's region expression, or a constant's value when it is a region: the value.
    TObj::CArray<TObj::CRect> Region;
    // Everything the code printed (Print), one line each, joined with "\r\n": the pre- and
    // post-search prints of the hypothesis.
    TObj::CUnicodeString Print;
};

// A compiled code section. A program is immutable and may be run any number of times.
class ILayoutProgram : public virtual TObj::IObject {
public:
    // Runs the program; `result` is reset first. Returns result.Succeeded.
    virtual bool Run(const CCodeEvaluationInput& input, CCodeEvaluationResult& result) const = 0;
};

} // namespace MorvathStudio
