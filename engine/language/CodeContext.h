#pragma once
// What a code section can see: its kind, its element and layout alternative, the layout's
// constants and the external variables declared above it. Built from the model's interfaces,
// so the compiler needs nothing of the model's own classes.
#include "CodeLexer.h"
#include "CodeSyntax.h"
#include "MorvathStudio/ElementReference.h"

#include <memory>
#include <string>
#include <vector>

namespace MorvathStudio {
class ICodeSectionSupport;
class ITemplateObject;
}

// A section's text read into a tree.
struct CParsedCode {
    std::u16string Text;
    std::vector<CLexeme> Words;
    std::vector<CCodeFault> Faults;
    PNode Tree;        // a Block of statements, or one expression (null when there is none)
};

// Reads a text: statements, or one expression for region expressions and constants.
std::shared_ptr<CParsedCode> ParseCode(const std::u16string& text, bool expression);

struct CCodeConstant {
    std::u16string Name;
    std::shared_ptr<CParsedCode> Value;   // one expression
};

struct CCodeExternal {
    std::u16string Name;
    std::shared_ptr<CParsedCode> Section; // the external-variables section that declares it
    const CNode* Declaration = nullptr;   // its Declare node there
};

struct CCodeContext {
    int SectionKind = 1;                                        // TSearchSectionKind, 7 a constant
    const MorvathStudio::ITemplateObject* Owner = nullptr;
    const MorvathStudio::ITemplateObject* Element = nullptr;     // the element whose code it is
    const MorvathStudio::ITemplateObject* Alternative = nullptr; // root element of its layout alternative
    CElementReference SourceElement;                            // a region expression's block source
    std::vector<CCodeConstant> Constants;
    int OwnConstant = -1;                                       // a constant's own index
    std::vector<CCodeExternal> Externals;
};

// The context of `section` as the model describes it.
CCodeContext BuildCodeContext(const MorvathStudio::ICodeSectionSupport* section);

// Repeatable groups from the layout root down to `element` (itself included when it is one).
std::vector<const MorvathStudio::ITemplateObject*> RepeatableGroupsOf(const MorvathStudio::ITemplateObject* element);
// The element item of `parent` with that name, or null.
const MorvathStudio::ITemplateObject* FindChildElement(const MorvathStudio::ITemplateObject* parent, std::u16string_view name);
