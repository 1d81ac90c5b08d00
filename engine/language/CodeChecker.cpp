/*
 * Walks a parsed section's tree once, giving value nodes a type and names a symbol, and adds a
 * fault where the code breaks a language rule. CheckCode builds a CChecker and Run sends the tree
 * either to statement or, for a lone expression, to checkValue; both end up in expression, which
 * recurses through name, member, call and binary. Constants and external variables are checked
 * when first named, by a nested CChecker over their own tree, and CCodeSymbols keeps the results
 * and stops endless recursion. Error and Any pass type tests quietly, so one mistake is not
 * reported again by the expressions around it. The node pointers gathered on the way point into
 * the tree, which must stay in place until Run ends.
 */
#include "CodeChecker.h"

#include "CodeBuiltins.h"
#include "CodeParser.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "PageSetText.h"

#include <cmath>

using namespace MorvathStudio;

// The state vectors take their sizes from the context here and are never resized, so the context's
// constants and externals must be complete before the symbols are built.
CCodeSymbols::CCodeSymbols(CCodeContext& context)
    : Context(context),
      ConstantState(context.Constants.size(), 0),
      ConstantTypes(context.Constants.size(), TType::Error),
      Cyclic(context.Constants.size(), false),
      ExternalState(context.Externals.size(), 0),
      ExternalTypes(context.Externals.size(), TType::Any)
{
}

namespace {

// Types accepted wherever a region is wanted; an element or the search area then stands for its
// region.
const unsigned RegionLike = TypeBit(TType::Region) | TypeBit(TType::Element) | TypeBit(TType::SearchArea) | TypeBit(TType::This);
const unsigned Printable = TypeBit(TType::Number) | TypeBit(TType::Text) | TypeBit(TType::Bool) | RegionLike;

// Error marks a value already found wrong and Any one whose type is not known before running, so
// neither gives ground for a type fault.
bool absorbs(TType type)
{
    return type == TType::Error || type == TType::Any;
}

std::u16string wordOf(const CParsedCode& code, int begin, int end)
{
    // The offsets are half-open: begin 4 and end 9 give five characters. A node without a place in
    // the text gives an empty string.
    if (begin < 0 || end < begin) return {};
    return code.Text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

// One checker serves one section or one constant or external value. Locals, declared names and
// element nodes belong to it, while symbols and the context are shared with the nested checkers it
// starts.
class CChecker {
public:
    CChecker(CParsedCode& code, CCodeSymbols& symbols, CCodeFacts& facts, int sectionKind)
        : m_code(code), m_symbols(symbols), m_facts(facts), m_context(symbols.Context), m_kind(sectionKind)
    {
    }

    // Checks the whole section and then gathers its references, which has to wait for the end
    // because a node may still be marked Continued by a later part of its chain.
    void Run()
    {
        // An empty statement section is valid and does nothing; only a region expression or a
        // constant must give a value.
        if (!m_code.Tree) {
            if (m_kind == SSK_RegionExpression || m_kind == CodeSectionConstantValue)
                fault(0, 0, CodeFaultText("ERR_KVT_CODE_EMPTY_EXPRESSION"));
            return;
        }
        // Marks the constant under check as in progress, so that a way back to it through other
        // constants is seen as a cycle: with A naming B and B naming A, checking A finds A in
        // state 1 when B is resolved.
        if (m_kind == CodeSectionConstantValue && m_context.OwnConstant >= 0)
            m_symbols.ConstantState[static_cast<size_t>(m_context.OwnConstant)] = 1;
        if (m_code.Tree->Kind == TNode::Block && !expressionSection()) {
            statement(*m_code.Tree);
        } else {
            // A broken expression is still resolved for types and colours, but its faults are held
            // back while m_quiet is above zero.
            m_quiet += m_code.Tree->Broken;
            checkValue(*m_code.Tree);
            m_quiet -= m_code.Tree->Broken;
        }
        // A chain counts as one reference, to the element at its end. In Table.Row.LastFound, with
        // Table and Row elements, Table and Row are Continued, so only the LastFound node, which
        // carries Row, is recorded.
        for (const CNode* node : m_elementNodes)
            if (!node->Continued && node->Element) m_facts.References.push_back(node->Element);
    }

    // Entry for constantType and externalType: gives the expression's type without the section
    // rules and references that Run adds.
    TType Value(CNode& node) { return expression(node); }

private:
    bool expressionSection() const { return m_kind == SSK_RegionExpression || m_kind == CodeSectionConstantValue; }
    bool searchCode() const { return m_kind >= SSK_PreSearch && m_kind <= SSK_PostSearchForAllInstances; }
    bool variablesSection() const { return m_kind == SSK_ExternalVariables || m_kind == SSK_ExternalVariablesForAllInstances; }

    void fault(int begin, int end, const std::u16string& text, int severity = ES_Error)
    {
        // Held-back faults do not reach the list, so code that compares the number of faults sees
        // no change while m_quiet is set.
        if (m_quiet > 0) return;
        AddCodeFault(m_code.Faults, begin, end, severity, text);
    }
    void fault(const CNode& node, const std::u16string& text, int severity = ES_Error)
    {
        fault(node.Begin, node.End, text, severity);
    }
    void nameKind(const CNode& node, int kind)
    {
        // Kinds are keyed by where the name begins, so a later call for the same name replaces the
        // earlier kind. A negative offset means there is no name in the text to colour.
        if (node.NameBegin >= 0) m_facts.NameKinds[node.NameBegin] = kind;
    }

    // The value a section of expression kind gives.
    void checkValue(CNode& node)
    {
        const TType type = expression(node);
        // A region expression must give something region-like. Elsewhere it is enough that the
        // result is a value at all; Error and Any pass both tests.
        if (m_kind == SSK_RegionExpression) expect(node, type, RegionLike, TType::Region);
        else if (type == TType::Void || type == TType::Page || type == TType::Instances || type == TType::Layout)
            fault(node, CodeFaultText("ERR_KVT_CODE_NOT_A_VALUE"));
    }

    // `allowed` decides, while `wanted` only names the expected type in the message, so the two
    // may differ. The result is also true for Error and Any, so true does not prove the type is
    // one of those allowed.
    bool expect(const CNode& node, TType actual, unsigned allowed, TType wanted)
    {
        if (absorbs(actual) || (allowed & TypeBit(actual))) return true;
        fault(node, CodeFaultText("ERR_KVT_CODE_WRONG_TYPE", TypeCaption(wanted), TypeCaption(actual)));
        return false;
    }

    // Both operands of an operation; only the first wrong one is reported.
    bool both(const CNode& left, TType a, const CNode& right, TType b, unsigned allowed, TType wanted)
    {
        return expect(left, a, allowed, wanted) && expect(right, b, allowed, wanted);
    }

    void statement(CNode& node)
    {
        // A statement the parser found broken is still resolved (for colours and member
        // lists), but what it lacks is not reported twice.
        struct CQuiet {
            int& quiet;
            bool on;
            CQuiet(int& q, bool broken) : quiet(q), on(broken) { quiet += on; }
            // The destructor undoes the increment on whichever return is taken. A counter is used
            // rather than a flag because broken statements can be nested.
            ~CQuiet() { quiet -= on; }
        } quiet(m_quiet, node.Broken);
        // Blocks and invalid nodes are dealt with before the declarations-only test, so a block in
        // a variables section is judged statement by statement, and an invalid node gets no
        // further fault.
        switch (node.Kind) {
        case TNode::Block:
            for (PNode& child : node.Children)
                if (child) statement(*child);
            return;
        case TNode::Invalid:
            return;
        default:
            break;
        }
        if (variablesSection() && node.Kind != TNode::Declare) {
            fault(node, CodeFaultText("ERR_KVT_CODE_DECLARATIONS_ONLY"));
            return;
        }
        switch (node.Kind) {
        case TNode::Declare: declare(node); return;
        case TNode::Assign: assign(node); return;
        // The children are the condition, the branch taken when it is true and an else branch that
        // may be null. The first two are used without a test, so the tree must hold them.
        case TNode::If: {
            const TType condition = expression(*node.Children[0]);
            expect(*node.Children[0], condition, TypeBit(TType::Bool), TType::Bool);
            statement(*node.Children[1]);
            if (node.Children[2]) statement(*node.Children[2]);
            return;
        }
        case TNode::Evaluate: {
            CNode& value = *node.Children[0];
            const size_t faultsBefore = m_code.Faults.size();
            expression(value);
            // Only a call can stand alone as a statement. The fault is added only if resolving the
            // expression added none, so a misspelt name gives one message and not two.
            const bool call = value.HasArgs && (value.Kind == TNode::Name || value.Kind == TNode::Member);
            if (!call && value.Kind != TNode::Invalid && m_code.Faults.size() == faultsBefore)
                fault(value, CodeFaultText("ERR_KVT_CODE_NOT_A_STATEMENT"));
            return;
        }
        default: return;
        }
    }

    // The type of a variable comes from its initial value and is fixed here; without one it is
    // Any.
    void declare(CNode& node)
    {
        nameKind(node, STK_Variable);
        TType type = TType::Any;
        if (!node.Children.empty() && node.Children[0]) {
            // Resolved before the variable is added to m_locals, so the name inside its own
            // initial value does not mean the new variable.
            type = expression(*node.Children[0]);
            if (type == TType::Void || type == TType::Page || type == TType::Instances || type == TType::Layout) {
                fault(*node.Children[0], CodeFaultText("ERR_KVT_CODE_NOT_A_VALUE"));
                // The variable is still declared, with type Error, so its later uses are found and
                // raise no type faults of their own.
                type = TType::Error;
            }
            // A variable keeps the region as it is now: where an element was found, what the
            // search area is at this point.
            if (type == TType::Element || type == TType::SearchArea || type == TType::This) type = TType::Region;
        }
        if (variablesSection()) {
            // External variables are not visible to each other's defaults.
            for (const std::u16string& declared : m_declared)
                if (SameCodeName(declared, node.Name)) {
                    fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_DUPLICATE_VARIABLE", node.Name));
                    return;
                }
            m_declared.push_back(node.Name);
            node.Type = type;
            return;
        }
        // Locals form one flat list without block scope: a name declared inside an If stays known
        // after it, and declaring it again in the else branch is a duplicate. The duplicate shares
        // the slot of the first, whose type stands.
        for (const CLocal& local : m_locals)
            if (SameCodeName(local.Name, node.Name)) {
                fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_DUPLICATE_VARIABLE", node.Name));
                node.Slot = local.Slot;
                return;
            }
        // Slots follow the order of declaration, 0, 1, 2, so the number must be taken before
        // push_back.
        node.Slot = static_cast<int>(m_locals.size());
        node.Type = type;
        m_locals.push_back({node.Name, type, node.Slot});
    }

    // Only a local variable or, where the section allows it, the search area can be assigned to.
    // The value is resolved first, so its names are annotated even when the target is wrong.
    void assign(CNode& node)
    {
        CNode& target = *node.Children[0];
        CNode& value = *node.Children[1];
        const TType valueType = expression(value);
        if (target.Kind == TNode::Name && !target.HasArgs) {
            for (const CLocal& local : m_locals)
                if (SameCodeName(local.Name, target.Name)) {
                    target.Symbol = TSymbol::Local;
                    target.Slot = local.Slot;
                    target.Type = local.Type;
                    nameKind(target, STK_Variable);
                    // A region variable takes anything region-like. An Any variable takes every
                    // type and remains Any afterwards, as the assignment does not narrow it.
                    if (local.Type == TType::Region || local.Type == TType::Element)
                        expect(value, valueType, RegionLike, TType::Region);
                    else if (!absorbs(local.Type))
                        expect(value, valueType, TypeBit(local.Type), local.Type);
                    return;
                }
            const int builtin = FindBuiltin(target.Name);
            if (builtin == BI_SearchArea && (GetBuiltin(builtin).Where & SectionBit(m_kind))) {
                target.Symbol = TSymbol::Builtin;
                target.Builtin = builtin;
                target.Type = TType::SearchArea;
                nameKind(target, STK_Keyword);
                expect(value, valueType, RegionLike, TType::Region);
                return;
            }
        }
        // Anything else is resolved as an ordinary expression, which annotates it and reports
        // unknown names; an Error result gets no second fault here.
        expression(target);
        if (target.Type != TType::Error) fault(target, CodeFaultText("ERR_KVT_CODE_NOT_ASSIGNABLE"));
    }

    TType expression(CNode& node)
    {
        // Recursion goes through here and not straight to evaluateType, so that the type is stored
        // on the node as well as returned.
        node.Type = evaluateType(node);
        return node.Type;
    }

    TType evaluateType(CNode& node)
    {
        switch (node.Kind) {
        case TNode::Number: return TType::Number;
        case TNode::String: return TType::Text;
        case TNode::Name: return node.HasArgs ? call(node) : name(node);
        case TNode::Member: return member(node);
        case TNode::Unary: {
            const TType operand = expression(*node.Children[0]);
            if (node.Name == u"not") return expect(*node.Children[0], operand, TypeBit(TType::Bool), TType::Bool) ? TType::Bool : TType::Error;
            // Negating an Any value leaves it Any, whereas `not` above gives Bool even then, since
            // it has no other result.
            if (operand == TType::Any) return TType::Any;
            return expect(*node.Children[0], operand, TypeBit(TType::Number), TType::Number) ? TType::Number : TType::Error;
        }
        case TNode::Binary: return binary(node);
        default: return TType::Error;
        }
    }

    TType binary(CNode& node)
    {
        CNode& left = *node.Children[0];
        CNode& right = *node.Children[1];
        // Both sides are resolved before any test, so the right one is annotated and its own
        // faults are reported even when the left is wrong.
        const TType a = expression(left);
        const TType b = expression(right);
        const std::u16string& op = node.Name;
        if (op == u"and" || op == u"or") {
            const bool ok = both(left, a, right, b, TypeBit(TType::Bool), TType::Bool);
            return ok ? TType::Bool : TType::Error;
        }
        // This comes after `and` and `or`, which give Bool even with an Error operand; for the
        // other operators an Error operand ends the check without a new fault.
        if (a == TType::Error || b == TType::Error) return TType::Error;
        const bool comparison = op == u"==" || op == u"!=" || op == u"<" || op == u"<=" || op == u">" || op == u">=";
        // A comparison gives Bool whatever its operands turn out to be. Any other operator depends
        // on them, as `+` may add numbers, join text or unite regions, so the result stays Any.
        if (a == TType::Any || b == TType::Any) return comparison ? TType::Bool : TType::Any;
        if (op == u"==" || op == u"!=") {
            const unsigned comparable = TypeBit(TType::Number) | TypeBit(TType::Text) | TypeBit(TType::Bool);
            // Equality needs the same simple type on both sides: 1 == 2 passes, while a number
            // against a text, or two regions, is a fault.
            if (a == b && (comparable & TypeBit(a))) return TType::Bool;
            fault(node, CodeFaultText("ERR_KVT_CODE_CANNOT_COMPARE", TypeCaption(a), TypeCaption(b)));
            return TType::Error;
        }
        if (comparison) {
            const bool ok = both(left, a, right, b, TypeBit(TType::Number), TType::Number);
            return ok ? TType::Bool : TType::Error;
        }
        // One text operand is enough to make `+` a join, so "No. " + 5 is Text. This must come
        // before the number test at the end, which would refuse the text.
        if (op == u"+" && (a == TType::Text || b == TType::Text)) {
            const unsigned joinable = TypeBit(TType::Number) | TypeBit(TType::Text) | TypeBit(TType::Bool);
            const bool ok = both(left, a, right, b, joinable, TType::Text);
            return ok ? TType::Text : TType::Error;
        }
        // The left operand picks region arithmetic. With a number on the left and a region on the
        // right the code falls through to the number test, which reports the right operand.
        if ((op == u"+" || op == u"-" || op == u"*") && (RegionLike & TypeBit(a))) {
            return expect(right, b, RegionLike, TType::Region) ? TType::Region : TType::Error;
        }
        const bool ok = both(left, a, right, b, TypeBit(TType::Number), TType::Number);
        // Only a zero written as a literal is caught: x / 0 is a fault, x / (1 - 1) passes.
        if (ok && (op == u"/" || op == u"%") && right.Kind == TNode::Number && right.Number == 0) {
            fault(right, CodeFaultText("ERR_KVT_CODE_DIVISION_BY_ZERO"));
            return TType::Error;
        }
        return ok ? TType::Number : TType::Error;
    }

    // Sets up a node that names an element. Groups, Specifiers and Specified run in parallel, one
    // entry per repeatable group, starting at the current instance with nothing bound.
    void elementNode(CNode& node, const ITemplateObject* element)
    {
        node.Element = element;
        node.Groups = RepeatableGroupsOf(element);
        node.Specifiers.assign(node.Groups.size(), IS_CurrentInstance);
        node.Specified.assign(node.Groups.size(), false);
        m_elementNodes.push_back(&node);
        // A warning only: the node keeps its element and the expression its type.
        if (element && element->IsDisabled())
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_DISABLED_ELEMENT", element->GetName().Str()), ES_Warning);
    }

    // The order of the lookups is the rule of precedence: local, built-in word allowed here, child
    // element, constant, external variable. Moving a step changes what existing layouts mean.
    TType name(CNode& node)
    {
        for (const CLocal& local : m_locals)
            if (SameCodeName(local.Name, node.Name)) {
                node.Symbol = TSymbol::Local;
                node.Slot = local.Slot;
                nameKind(node, STK_Variable);
                return local.Type;
            }
        const int builtin = FindBuiltin(node.Name);
        // Section kinds beyond the search code, such as constants and external variables, get no
        // element here, so their values cannot name one.
        const ITemplateObject* element = m_kind <= SSK_PostSearchForAllInstances ? FindChildElement(m_context.Alternative, node.Name) : nullptr;
        // A built-in word that this section may not use does not hide anything: the name can still
        // be an element, constant or external variable, and the not-here fault comes only when
        // those fail too.
        if (builtin >= 0 && (GetBuiltin(builtin).Where & SectionBit(m_kind))) {
            const CBuiltin& info = GetBuiltin(builtin);
            if (info.Function) {
                fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_NEEDS_ARGUMENTS", info.Name));
                return TType::Error;
            }
            // Layout is the way to such an element; an element called Layout is Layout.Layout.
            if (element && builtin != BI_Layout)
                fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_SHADOWED_ELEMENT", info.Name), ES_Warning);
            node.Symbol = TSymbol::Builtin;
            node.Builtin = builtin;
            const bool literal = builtin == BI_True || builtin == BI_False || builtin == BI_Unlimited;
            nameKind(node, literal ? STK_Literal : STK_Keyword);
            if (builtin == BI_SourceElement) {
                if (!m_context.SourceElement.Element) {
                    fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_NO_SOURCE_ELEMENT"));
                    return TType::Error;
                }
                elementNode(node, m_context.SourceElement.Element.Ptr());
                // Takes over the instances the context gives for the source element. Specified
                // stays false, so a specifier written after the word can still bind a group. The
                // double limit covers lists of different length.
                for (size_t g = 0; g < node.Specifiers.size() && g < static_cast<size_t>(m_context.SourceElement.Instances.Size()); g++)
                    node.Specifiers[g] = m_context.SourceElement.Instances[static_cast<int>(g)];
            }
            return info.Result;
        }
        if (element) {
            node.Symbol = TSymbol::Element;
            nameKind(node, STK_Other);
            elementNode(node, element);
            return TType::Element;
        }
        // A constant's own name is skipped while its value is checked, so a direct self-reference
        // is not resolved to the constant; longer loops are caught in constantType.
        for (size_t i = 0; i < m_context.Constants.size(); i++)
            if (static_cast<int>(i) != m_context.OwnConstant && SameCodeName(m_context.Constants[i].Name, node.Name)) {
                node.Symbol = TSymbol::Constant;
                node.Slot = static_cast<int>(i);
                nameKind(node, STK_Variable);
                return constantType(node, static_cast<int>(i));
            }
        for (size_t i = 0; i < m_context.Externals.size(); i++)
            if (SameCodeName(m_context.Externals[i].Name, node.Name)) {
                node.Symbol = TSymbol::External;
                node.Slot = static_cast<int>(i);
                nameKind(node, STK_Variable);
                return externalType(static_cast<int>(i));
            }
        if (builtin >= 0)
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_NOT_HERE", GetBuiltin(builtin).Name));
        else
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_UNKNOWN_NAME", node.Name));
        return TType::Error;
    }

    // Checks a constant on first use and returns the stored type afterwards. State 1 marks one
    // whose check is still on the call stack.
    TType constantType(const CNode& node, int index)
    {
        int& state = m_symbols.ConstantState[static_cast<size_t>(index)];
        if (state == 1) {
            // Every constant being checked now lies on the cycle's way.
            for (size_t i = 0; i < m_symbols.ConstantState.size(); i++)
                if (m_symbols.ConstantState[i] == 1) m_symbols.Cyclic[i] = true;
            // No fault is added at the point where the loop closes. With A naming B and B naming
            // A, both are marked here; when the check of B returns, the Cyclic test below reports
            // B at its name in A.
            return TType::Error;
        }
        if (state == 0) {
            state = 1;
            CCodeConstant& constant = m_context.Constants[static_cast<size_t>(index)];
            TType type = TType::Error;
            if (constant.Value->Tree) {
                // A constant is checked as its own section: its faults stay with it.
                const int own = m_context.OwnConstant;
                // The context is shared, so name sees the inner constant as its own during the
                // nested check; the old index must be put back before the outer check goes on.
                m_context.OwnConstant = index;
                // These facts are dropped: their offsets belong to the constant's text and would
                // clash with those of the section that names it.
                CCodeFacts facts;
                CChecker checker(*constant.Value, m_symbols, facts, CodeSectionConstantValue);
                type = checker.Value(*constant.Value->Tree);
                m_context.OwnConstant = own;
                // Faults already in the list, such as those from parsing, count too. The Error
                // type then keeps the users of the constant from reporting its mistake again.
                for (const CCodeFault& problem : constant.Value->Faults)
                    if (problem.Severity != ES_Warning) type = TType::Error;
            }
            m_symbols.ConstantTypes[static_cast<size_t>(index)] = type == TType::Element ? TType::Error : type;
            state = 2;
        }
        if (m_symbols.Cyclic[static_cast<size_t>(index)]) {
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_CONSTANT_CYCLE", node.Name));
            return TType::Error;
        }
        return m_symbols.ConstantTypes[static_cast<size_t>(index)];
    }

    TType externalType(int index)
    {
        // While a default is being checked the stored type is still Any, so a way back to the same
        // variable gets Any instead of recursing without end.
        int& state = m_symbols.ExternalState[static_cast<size_t>(index)];
        if (state == 0) {
            state = 1;
            CCodeExternal& external = m_context.Externals[static_cast<size_t>(index)];
            TType type = TType::Any;
            // The cast is needed because checking writes types, symbols and slots into the
            // declaration's nodes.
            auto* declaration = const_cast<CNode*>(external.Declaration);
            if (declaration && !declaration->Children.empty() && declaration->Children[0]) {
                CCodeFacts facts;
                // The default is judged by the rules of a variables section, not those of the
                // section that uses it, and its faults go to the section where it is declared.
                CChecker checker(*external.Section, m_symbols, facts, SSK_ExternalVariables);
                type = checker.Value(*declaration->Children[0]);
            }
            // A faulty default leaves the type open, so code using the variable is checked as if
            // nothing were known about it.
            m_symbols.ExternalTypes[static_cast<size_t>(index)] = type == TType::Error ? TType::Any : type;
            state = 2;
        }
        return m_symbols.ExternalTypes[static_cast<size_t>(index)];
    }

    bool argumentCount(const CNode& node, const char16_t* name, int minArgs, int maxArgs)
    {
        const int count = static_cast<int>(node.Children.size());
        if (count >= minArgs && (maxArgs < 0 || count <= maxArgs)) return true;
        // Three forms: 2 to 2 gives just "2", 1 to 3 gives the from-to text, and 1 with a maximum
        // of -1 gives the at-least text.
        std::u16string wanted = TObj::CUnicodeString::FromInt(minArgs).Str();
        if (maxArgs < 0) wanted = CodeFaultText("MSG_KVT_CODE_AT_LEAST", wanted);
        else if (maxArgs != minArgs) wanted = CodeFaultText("MSG_KVT_CODE_FROM_TO", wanted, TObj::CUnicodeString::FromInt(maxArgs).Str());
        fault(node, CodeFaultText("ERR_KVT_CODE_ARGUMENT_COUNT", name, wanted));
        return false;
    }

    // Resolves the arguments in order; types[i] belongs to Children[i], which the callers rely on.
    std::vector<TType> arguments(CNode& node)
    {
        std::vector<TType> types;
        for (PNode& argument : node.Children) types.push_back(expression(*argument));
        return types;
    }

    bool numbers(CNode& node, const std::vector<TType>& types, size_t from = 0)
    {
        bool ok = true;
        // The `&=` does not stop at the first failure, so each wrong argument gets its own fault.
        for (size_t i = from; i < types.size(); i++) ok &= expect(*node.Children[i], types[i], TypeBit(TType::Number), TType::Number);
        return ok;
    }

    TType call(CNode& node)
    {
        // Done before the function is looked up, so names in the arguments are resolved even when
        // the function is unknown or not allowed here.
        std::vector<TType> types = arguments(node);
        // Only built-in functions are looked up, so a local variable that shares a function's name
        // does not get in the way of calling it.
        const int builtin = FindBuiltin(node.Name);
        if (builtin < 0 || !GetBuiltin(builtin).Function) {
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_UNKNOWN_FUNCTION", node.Name));
            return TType::Error;
        }
        const CBuiltin& info = GetBuiltin(builtin);
        if (!(info.Where & SectionBit(m_kind))) {
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_NOT_HERE", info.Name));
            return TType::Error;
        }
        node.Symbol = TSymbol::Builtin;
        node.Builtin = builtin;
        nameKind(node, STK_Method);
        // Must come before the switch, which reads types[0] and types[1] directly. The minimum
        // counts in the built-in table have to cover the arguments read there.
        if (!argumentCount(node, info.Name, info.MinArgs, info.MaxArgs)) return TType::Error;
        bool ok = true;
        switch (builtin) {
        case BI_Region:
            for (size_t i = 0; i < types.size(); i++) ok &= expect(*node.Children[i], types[i], RegionLike, TType::Region);
            break;
        case BI_OnPages:
            ok &= expect(*node.Children[0], types[0], TypeBit(TType::Text), TType::PageSet);
            // Only pages written as a literal can be tried now; a computed text is accepted as any
            // text.
            if (ok && node.Children[0]->Kind == TNode::String && !ParsePageSetText(node.Children[0]->Text, nullptr)) {
                fault(*node.Children[0], CodeFaultText("ERR_KVT_CODE_BAD_PAGES", node.Children[0]->Text));
                ok = false;
            }
            ok &= expect(*node.Children[1], types[1], RegionLike, TType::Region);
            break;
        case BI_Print:
            for (size_t i = 0; i < types.size(); i++) ok &= expect(*node.Children[i], types[i], Printable, TType::Text);
            break;
        case BI_Require: ok &= expect(*node.Children[0], types[0], TypeBit(TType::Bool), TType::Bool); break;
        case BI_NearestTo: ok &= expect(*node.Children[0], types[0], TypeBit(TType::Element), TType::Element); break;
        case BI_Exclude: ok &= expect(*node.Children[0], types[0], RegionLike, TType::Element); break;
        // Functions not listed take numbers only. A new function with other arguments needs its
        // own case.
        default: ok &= numbers(node, types); break;
        }
        return ok ? info.Result : TType::Error;
    }

    // Resolves what stands left of the dot first, then the name as a sub-element, and then as a
    // member of that type.
    TType member(CNode& node)
    {
        const TType objectType = expression(*node.Object);
        CNode& object = *node.Object;
        // Recorded before any early return, so the member list is there even while the name after
        // the dot is still empty.
        CCodeFacts::CDot& dot = m_facts.Dots[node.DotOffset];
        dot.Type = objectType;
        dot.Element = objectType == TType::Layout ? m_context.Alternative : object.Element;
        std::vector<TType> types = arguments(node);
        if (node.Name.empty() || objectType == TType::Error) return TType::Error;
        // Nothing is known about the object, so any member is accepted and neither its name nor
        // its argument count is checked.
        if (objectType == TType::Any) {
            nameKind(node, node.HasArgs ? STK_Method : STK_Other);
            return TType::Any;
        }
        // A sub-element wins over a member of the same name. With arguments the name can only be a
        // method, so elements are not looked up.
        if ((objectType == TType::Element || objectType == TType::Layout) && !node.HasArgs) {
            const ITemplateObject* parent = objectType == TType::Layout ? m_context.Alternative : object.Element;
            if (const ITemplateObject* child = FindChildElement(parent, node.Name)) {
                node.Symbol = TSymbol::Child;
                nameKind(node, STK_Other);
                elementNode(node, child);
                // The sub-element keeps the specifiers given on the way to it.
                if (objectType == TType::Element) {
                    object.Continued = true;
                    // Copying by index relies on outer groups coming first. If the object has the
                    // group Table bound to 2 and the child has Table and Row, the child starts
                    // with 2 for Table and the current instance for Row.
                    for (size_t g = 0; g < object.Specifiers.size() && g < node.Specifiers.size(); g++) {
                        node.Specifiers[g] = object.Specifiers[g];
                        node.Specified[g] = object.Specified[g];
                    }
                }
                return TType::Element;
            }
        }
        const int id = FindMember(objectType, node.Name);
        if (id < 0) {
            fault(node.NameBegin, node.NameEnd,
                CodeFaultText("ERR_KVT_CODE_UNKNOWN_MEMBER", wordOf(m_code, object.Begin, object.End), node.Name));
            return TType::Error;
        }
        const CMember& info = GetMember(id);
        node.Builtin = id;
        node.Symbol = info.Method ? TSymbol::Method : TSymbol::Property;
        nameKind(node, info.Method ? STK_Method : STK_Other);
        // Catches both mistakes: a method without arguments and a property with them. After this,
        // a property has no arguments and passes the number test below with an empty list.
        if (info.Method != node.HasArgs) {
            fault(node.NameBegin, node.NameEnd,
                CodeFaultText(info.Method ? "ERR_KVT_CODE_NEEDS_ARGUMENTS" : "ERR_KVT_CODE_NOT_A_METHOD", info.Name));
            return TType::Error;
        }
        if (info.Method && !argumentCount(node, info.Name, info.MinArgs, info.MaxArgs)) return TType::Error;
        // These do not just give a value but bind an instance to a repeatable group, so they have
        // their own path.
        if (id == M_CurrentInstance || id == M_LastFound || id == M_AllInstances || id == M_Instance)
            return specifier(node, object, id, types);
        bool ok = true;
        switch (id) {
        case M_LeftOf: case M_RightOf: case M_Above: case M_Below:
            // The first argument may be an element or a plain number, and the second is a distance
            // in numbers. Both are read without a test, so the member table must ask for at least
            // two arguments.
            ok &= expect(*node.Children[0], types[0], TypeBit(TType::Element) | TypeBit(TType::Number), TType::Element);
            ok &= expect(*node.Children[1], types[1], TypeBit(TType::Number), TType::Number);
            break;
        case M_Inside: case M_Add: case M_Remove:
            ok &= expect(*node.Children[0], types[0], RegionLike, TType::Region);
            break;
        case M_Contains: case M_StartsWith:
            ok &= expect(*node.Children[0], types[0], TypeBit(TType::Text), TType::Text);
            break;
        default: ok &= numbers(node, types); break;
        }
        return ok ? info.Result : TType::Error;
    }

    // The result is still an element, so specifiers can be chained. The node copies the object's
    // bindings and adds one, leaving the object's own unchanged.
    TType specifier(CNode& node, CNode& object, int id, const std::vector<TType>& types)
    {
        node.Symbol = TSymbol::Specifier;
        node.Element = object.Element;
        node.Groups = object.Groups;
        node.Specifiers = object.Specifiers;
        node.Specified = object.Specified;
        // Set before the checks that can fail, together with the entry in m_elementNodes, so the
        // element is still listed once as a reference when the specifier is wrong.
        object.Continued = true;
        m_elementNodes.push_back(&node);
        // It binds the nearest repeatable group at or above the element not yet given one.
        int group = static_cast<int>(node.Specified.size()) - 1;
        while (group >= 0 && node.Specified[static_cast<size_t>(group)]) group--;
        if (group < 0) {
            fault(node.NameBegin, node.NameEnd, CodeFaultText("ERR_KVT_CODE_NOT_REPEATABLE", wordOf(m_code, object.Begin, object.End)));
            return TType::Error;
        }
        node.Specified[static_cast<size_t>(group)] = true;
        // For a specifier, Slot holds the index of the bound group, not a variable's slot.
        node.Slot = group;
        int value = IS_CurrentInstance;
        if (id == M_LastFound) value = IS_LastFound;
        if (id == M_AllInstances) value = IS_AllInstances;
        if (id == M_Instance) {
            if (!expect(*node.Children[0], types[0], TypeBit(TType::Number), TType::Number)) return TType::Error;
            value = 1; // worked out when running unless written as a number
            const CNode& number = *node.Children[0];
            if (number.Kind == TNode::Number) {
                // A literal must be a whole number from 1 up to a thousand million, so 0 and 2.5
                // are refused; the upper limit keeps the cast to int below in range.
                if (number.Number < 1 || number.Number != std::floor(number.Number) || number.Number > 1e9) {
                    fault(number, CodeFaultText("ERR_KVT_CODE_BAD_INSTANCE"));
                    return TType::Error;
                }
                value = static_cast<int>(number.Number);
            }
        }
        node.Specifiers[static_cast<size_t>(group)] = value;
        return TType::Element;
    }

    struct CLocal {
        std::u16string Name;
        TType Type;
        int Slot;
    };

    CParsedCode& m_code;
    CCodeSymbols& m_symbols;
    CCodeFacts& m_facts;
    CCodeContext& m_context;
    int m_kind;
    std::vector<CLocal> m_locals;
    std::vector<std::u16string> m_declared;
    // Nodes that carry an element, in the order they were resolved, which is the order References
    // gets.
    std::vector<CNode*> m_elementNodes;
    // How many broken nodes enclose the current one; faults are added only at zero.
    int m_quiet = 0;
};

} // namespace

// Faults are appended, so those from parsing stay in the list. Passing the same symbols for
// several sections of a context saves checking its constants and external variables again.
void CheckCode(CParsedCode& code, CCodeSymbols& symbols, CCodeFacts& facts)
{
    CChecker checker(code, symbols, facts, symbols.Context.SectionKind);
    checker.Run();
}
