#pragma once
// The syntax tree of a code section, and what the checker learns about each node.
#include <memory>
#include <string>
#include <vector>

namespace MorvathStudio {
class ITemplateObject;
}

enum class TNode {
    Number,      // Number
    String,      // Text
    Name,        // Name: a word standing alone (with Args when HasArgs: a call)
    Member,      // Object.Name (with Args when HasArgs: a method call)
    Unary,       // Name is the operator: "-", "not"
    Binary,      // Name is the operator; Children = {left, right}
    Invalid,     // what a syntax error left
    Declare,     // var Name [= Children[0]];
    Assign,      // Children = {target, value}
    If,          // Children = {condition, then, else or null}
    Block,       // Children = statements
    Evaluate     // Children[0] = an expression used as a statement
};

// Static kinds of values (what the checker can tell before running).
enum class TType {
    Error,        // something already reported: absorbs further faults
    Any,          // known only when running (external variables)
    Void,         // a call that gives nothing
    Number, Text, Bool, Region,
    Element,      // hypotheses of an element
    SearchArea, Page, Instances, This, Layout,
    PageSet       // not a value: only OnPages takes page sets
};

// What a name or member stands for, once checked.
enum class TSymbol {
    None,
    Local,            // a variable declared in the section; Slot
    Constant,         // Slot in the constants
    External,         // Slot in the external variables
    Element,          // Element (+ Specifiers)
    Builtin,          // Builtin: an object, function or keyword value
    Property,         // Builtin: a property of the object's kind
    Method,           // Builtin: a method of the object's kind
    Specifier,        // an instance specifier after an element
    Child             // a sub-element after an element
};

struct CNode {
    TNode Kind = TNode::Invalid;
    int Begin = 0;
    int End = 0;
    int NameBegin = -1;       // names: where the word stands
    int NameEnd = -1;
    int DotOffset = -1;       // members: the dot
    int Depth = 1;            // levels of nodes below and with this one
    std::u16string Name;
    std::u16string Text;
    double Number = 0;
    bool HasArgs = false;
    bool Broken = false;      // a statement with a syntax fault: checked without further faults
    std::unique_ptr<CNode> Object;
    std::vector<std::unique_ptr<CNode>> Children; // arguments, operands, statements

    // Filled by the checker.
    TType Type = TType::Error;
    TSymbol Symbol = TSymbol::None;
    int Builtin = -1;
    int Slot = -1;
    const MorvathStudio::ITemplateObject* Element = nullptr;
    std::vector<const MorvathStudio::ITemplateObject*> Groups; // repeatable groups of Element, outermost first
    std::vector<int> Specifiers;       // one per group: TInstanceSpecifier
    std::vector<bool> Specified;       // which of them the code gave
    bool Continued = false;            // an element that a member of it continues
};

using PNode = std::unique_ptr<CNode>;

// A problem the parser or the checker found.
struct CCodeFault {
    int Begin = 0;
    int End = 0;
    int Severity = 2;                  // TErrorSeverity
    std::u16string Text;
};
