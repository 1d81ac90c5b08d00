#pragma once
// Checks a section's tree against what the section can see: resolves every name and member,
// works out the kind of every value, and reports what cannot run. Leaves in the tree what
// running needs and gathers what colouring, member lists and the references browser need.
#include "CodeContext.h"

#include <map>

namespace MorvathStudio {
class ITemplateObject;
}

// What the checker learns about a section beyond the annotated tree.
struct CCodeFacts {
    struct CDot {
        TType Type = TType::Error;
        const MorvathStudio::ITemplateObject* Element = nullptr; // elements and Layout: whose sub-elements follow
    };
    std::map<int, CDot> Dots;                                    // by the offset of the dot
    std::vector<const MorvathStudio::ITemplateObject*> References; // elements named, in code order
    std::map<int, int> NameKinds;                                // TSourceTokenKind by where a name begins
};

// Per context: the constants and external variables, checked once when first used.
struct CCodeSymbols {
    explicit CCodeSymbols(CCodeContext& context);
    CCodeContext& Context;
    std::vector<int> ConstantState;   // 0 not checked, 1 being checked, 2 checked
    std::vector<TType> ConstantTypes;
    std::vector<bool> Cyclic;         // constants that depend on themselves
    std::vector<int> ExternalState;
    std::vector<TType> ExternalTypes;
};

// Checks `code` (its tree and faults) as a section of the symbols' context; faults are added to
// code.Faults.
void CheckCode(CParsedCode& code, CCodeSymbols& symbols, CCodeFacts& facts);
