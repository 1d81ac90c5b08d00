/*
 * Runs a checked code section by walking its tree, and collects the outcome in one result: search
 * area, exclusions, nearest target, quality, printed text and elements still awaited. Run creates
 * a CRun per call, so variables and cached constants last for one run while the program itself
 * stays unchanged. Statements carries out the statement nodes and Evaluate works out expressions,
 * each calling itself for child nodes. An element not found is no error: its values travel as
 * missing, and the operations decide what that means. Real errors are thrown as CRuntimeFault and
 * become the error text and position of the result.
 */
#include "CLayoutProgram.h"

#include "CodeBuiltins.h"
#include "CodeParser.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/Types.h"
#include "PageSetText.h"
#include "SearchAreaGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

using namespace MorvathStudio;
using TObj::CRect;

std::u16string FormatCodeNumber(double value)
{
    if (!std::isfinite(value)) return u"?";
    // Values within 1e-9 of a whole number print without decimals, so 2.0000000001 gives "2". The
    // bound of 1e15 keeps the conversion to a 64-bit integer in range.
    if (std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15)
        return TObj::CUnicodeString::FromInt(static_cast<int64_t>(std::llround(value))).Str();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    // Three decimals are printed and the useless ones cut: 2.5 goes from "2.500" to "2.5", and
    // 0.0001 from "0.000" over "0." to "0". The point is removed last because it is what stops the
    // zeros of the whole part from being cut.
    std::string text(buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return TObj::CUnicodeString(text).Str();
}

CLayoutProgram::CLayoutProgram(std::shared_ptr<CParsedCode> code, std::shared_ptr<CCodeContext> context)
    : m_code(std::move(code)), m_context(std::move(context))
{
    // The order of these groups matters: a group's position here is also its position in
    // CurrentInstance of the input, as CRun::element relies on.
    if (m_context->Element) m_codeGroups = RepeatableGroupsOf(m_context->Element);
}

namespace {

// Texts and the prints of a run stay below this many characters.
const int MaxTextLength = 1 << 20;

// Regions with more rectangles than this are merged; what stays larger is refused, and so is
// an operation whose result would grow beyond four times as many.
const int MaxRegionRects = 4000;

// A value of the running code. Type says which of the payload fields counts; page, search area and
// checked hypothesis carry no payload, as their data is read from the input or the result when
// needed. An element that was not found is not Missing itself, it just has an empty Found; values
// derived from it are Missing.
struct CValue {
    TType Type = TType::Void;
    bool Missing = false;                              // a value of an element not found
    // Kept along the chain of derived values so that the operation that finally needs the value
    // can report which element it waits for. It is null when no element is to blame.
    const ITemplateObject* MissingOf = nullptr;
    double Number = 0;
    std::u16string Text;
    bool Bool = false;
    CRegionRects Region;
    const ITemplateObject* Element = nullptr;
    std::vector<const CCodeHypothesis*> Found;         // an element's hypotheses
};

struct CRuntimeFault {
    int Position;
    std::u16string Text;
};

CValue number(double value)
{
    CValue result;
    result.Type = TType::Number;
    result.Number = value;
    return result;
}

CValue boolean(bool value)
{
    CValue result;
    result.Type = TType::Bool;
    result.Bool = value;
    return result;
}

CValue text(std::u16string value)
{
    CValue result;
    result.Type = TType::Text;
    result.Text = std::move(value);
    return result;
}

CValue region(CRegionRects value)
{
    CValue result;
    result.Type = TType::Region;
    result.Region = std::move(value);
    return result;
}

// The type is kept although there is no value, so that type checks on a missing number or text
// still behave as for a present one.
CValue missing(TType type, const ITemplateObject* of)
{
    CValue result;
    result.Type = type;
    result.Missing = true;
    result.MissingOf = of;
    return result;
}

// Converts with saturation, because rounding a double outside the range of int has no defined
// result. "Unlimited", which is INT_MAX, passes through unchanged, and a value that is not a
// number becomes 0.
int toCoordinate(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= INT_MAX) return INT_MAX;
    if (value <= INT_MIN) return INT_MIN;
    return static_cast<int>(std::llround(value));
}

// The state of one run. It holds references to the context, input and result, so these must
// outlive it. Faults leave it as exceptions, and whatever was written to the result before stays
// there.
class CRun {
public:
    CRun(const CCodeContext& context, const std::vector<const ITemplateObject*>& codeGroups, const CCodeEvaluationInput& input,
        CCodeEvaluationResult& result)
        : m_context(context), m_codeGroups(codeGroups), m_input(input), m_result(result),
          m_constantState(context.Constants.size(), 0), m_constants(context.Constants.size()),
          m_externalState(context.Externals.size(), 0), m_externals(context.Externals.size())
    {
        // The area starts as the one given, and statements change it in place; a section that
        // never mentions it hands it back with the same extent.
        m_result.SearchArea = input.SearchArea;
    }

    void Statements(const CNode& node)
    {
        step(node);
        switch (node.Kind) {
        case TNode::Block:
            for (const PNode& child : node.Children)
                if (child) Statements(*child);
            break;
        case TNode::Declare:
            // A declaration without a slot has nowhere to keep its value, so its initial
            // expression is not evaluated either.
            if (node.Slot < 0) break;
            if (m_locals.size() <= static_cast<size_t>(node.Slot)) m_locals.resize(static_cast<size_t>(node.Slot) + 1);
            // A variable declared without a value reads as missing, not as 0 or an empty text.
            m_locals[static_cast<size_t>(node.Slot)] = node.Children.empty() || !node.Children[0] ? missing(TType::Any, nullptr)
                                                                                               : stored(Evaluate(*node.Children[0]));
            break;
        case TNode::Assign: {
            const CNode& target = *node.Children[0];
            // The right side is worked out in full before anything is written, so an assignment
            // such as the search area minus a region still reads the old area.
            CValue value = stored(Evaluate(*node.Children[1]));
            if (target.Symbol == TSymbol::Builtin && target.Builtin == BI_SearchArea) {
                // A missing value assigned here makes the search area empty, while a number or
                // text that is present raises a type fault.
                m_result.SearchArea = regionOf(*node.Children[1], value);
            } else if (target.Symbol == TSymbol::Local) {
                if (m_locals.size() <= static_cast<size_t>(target.Slot)) m_locals.resize(static_cast<size_t>(target.Slot) + 1);
                m_locals[static_cast<size_t>(target.Slot)] = std::move(value);
            }
            break;
        }
        case TNode::If:
            // A missing condition counts as false and takes the else branch, if there is one.
            if (truth(Evaluate(*node.Children[0])))
                Statements(*node.Children[1]);
            else if (node.Children[2])
                Statements(*node.Children[2]);
            break;
        case TNode::Evaluate: Evaluate(*node.Children[0]); break;
        default: break;
        }
    }

    CValue Evaluate(const CNode& node)
    {
        step(node);
        switch (node.Kind) {
        case TNode::Number: return number(node.Number);
        case TNode::String: return text(node.Text);
        case TNode::Name: return node.HasArgs ? call(node) : name(node);
        case TNode::Member: return member(node);
        case TNode::Unary: {
            CValue operand = Evaluate(*node.Children[0]);
            // Because a missing value counts as false, "not" turns it into true: the negation of a
            // text test on an element not found holds. The minus sign below differs and passes the
            // missing value on.
            if (node.Name == u"not") return boolean(!truth(operand));
            if (operand.Missing) return operand;
            return number(-numberOf(*node.Children[0], operand));
        }
        case TNode::Binary: return binary(node);
        default: fail(node, CodeFaultText("ERR_KVT_CODE_CANNOT_RUN"));
        }
    }

    // Gives the region behind a value of a region-like type. Missing values and an absent checked
    // hypothesis give an empty region; a present number, text or truth value is a fault.
    CRegionRects regionOf(const CNode& node, const CValue& value)
    {
        switch (value.Type) {
        case TType::Region: return value.Region;
        case TType::Element: return elementRegion(value);
        case TType::SearchArea: return m_result.SearchArea;
        case TType::This: return m_input.This ? m_input.This->Region : CRegionRects();
        case TType::Page: return CRegionRects{m_input.Page};
        default:
            if (value.Missing) return {};
            wrongType(node, TType::Region, value.Type);
        }
    }

private:
    [[noreturn]] void fail(const CNode& node, const std::u16string& message)
    {
        // While a constant's or an external variable's expression runs, node offsets refer to that
        // other text and not to the section's, so the position is given as -1.
        throw CRuntimeFault{m_foreign > 0 ? -1 : node.Begin, message};
    }
    [[noreturn]] void wrongType(const CNode& node, TType wanted, TType actual)
    {
        fail(node, CodeFaultText("ERR_KVT_CODE_WRONG_TYPE", TypeCaption(wanted), TypeCaption(actual)));
    }

    void step(const CNode& node)
    {
        // Every statement and expression node visited costs one step, which bounds the work of a
        // run. With MaxSteps of 1000 the 1001st node raises the fault. The count lives in the
        // result, so it can be read after a failure too.
        if (++m_result.Steps > m_input.MaxSteps)
            fail(node, CodeFaultText("ERR_KVT_CODE_STEP_LIMIT", TObj::CUnicodeString::FromInt(m_input.MaxSteps).Str()));
    }

    // Values kept in variables do not follow later changes of the search area.
    CValue stored(CValue value)
    {
        if (value.Type == TType::SearchArea) return region(m_result.SearchArea);
        if (value.Type == TType::This) return region(m_input.This ? m_input.This->Region : CRegionRects());
        // An element is reduced to its region here, so a variable has no hypotheses to ask for.
        // One that was not found becomes an empty region, not a missing value.
        if (value.Type == TType::Element) {
            CValue kept = region(elementRegion(value));
            return kept;
        }
        return value;
    }

    CRegionRects checkedRegion(const CNode& node, CRegionRects rects)
    {
        // Up to 4000 rectangles pass untouched. From 4001 to 16000 they are merged and accepted if
        // at most 4000 remain. Beyond 16000 the region is refused at once, which avoids the cost
        // of merging it.
        if (rects.Size() > 4 * MaxRegionRects) fail(node, CodeFaultText("ERR_KVT_CODE_REGION_TOO_COMPLEX"));
        if (rects.Size() > MaxRegionRects) rects = NormalizedRegion(rects);
        if (rects.Size() > MaxRegionRects) fail(node, CodeFaultText("ERR_KVT_CODE_REGION_TOO_COMPLEX"));
        return rects;
    }

    std::u16string checkedText(const CNode& node, std::u16string value)
    {
        if (static_cast<int>(value.size()) > MaxTextLength) tooLong(node);
        return value;
    }

    [[noreturn]] void tooLong(const CNode& node)
    {
        fail(node, CodeFaultText("ERR_KVT_CODE_TEXT_TOO_LONG", TObj::CUnicodeString::FromInt(MaxTextLength).Str()));
    }

    CRegionRects intersection(const CNode& node, const CRegionRects& a, const CRegionRects& b)
    {
        CRegionRects result;
        // The operands are brought under the limit first, since the number of overlapping pairs
        // can grow with the product of their sizes. The limit of 16000 also stops the operation
        // itself, before its result is checked like other regions.
        if (!RegionIntersection(checkedRegion(node, a), checkedRegion(node, b), 4 * MaxRegionRects, result))
            fail(node, CodeFaultText("ERR_KVT_CODE_REGION_TOO_COMPLEX"));
        return checkedRegion(node, result);
    }

    CRegionRects difference(const CNode& node, const CRegionRects& a, const CRegionRects& b)
    {
        CRegionRects result;
        if (!RegionDifference(checkedRegion(node, a), checkedRegion(node, b), 4 * MaxRegionRects, result))
            fail(node, CodeFaultText("ERR_KVT_CODE_REGION_TOO_COMPLEX"));
        return checkedRegion(node, result);
    }

    static bool truth(const CValue& value) { return value.Type == TType::Bool && !value.Missing && value.Bool; }

    double numberOf(const CNode& node, const CValue& value)
    {
        if (value.Type != TType::Number) wrongType(node, TType::Number, value.Type);
        return value.Number;
    }

    // Text form used by Print and by joining with "+". A missing value gives empty text, an
    // element the value of its first hypothesis. A region is merged and written as rectangles
    // joined by " + ", such as "Rect(0, 0, 10, 20)", and an empty one as "Region()".
    std::u16string textOf(const CValue& value)
    {
        if (value.Missing) return {};
        switch (value.Type) {
        case TType::Number: return FormatCodeNumber(value.Number);
        case TType::Text: return value.Text;
        case TType::Bool: return value.Bool ? u"true" : u"false";
        case TType::Element: return value.Found.empty() ? std::u16string() : value.Found.front()->Value.Str();
        default: {
            std::u16string result;
            const CRegionRects rects = value.Type == TType::Region ? value.Region : m_result.SearchArea;
            for (const CRect& r : NormalizedRegion(value.Type == TType::This && m_input.This ? m_input.This->Region : rects)) {
                if (!result.empty()) result += u" + ";
                result += u"Rect(" + FormatCodeNumber(r.left) + u", " + FormatCodeNumber(r.top) + u", " +
                          FormatCodeNumber(r.right) + u", " + FormatCodeNumber(r.bottom) + u")";
            }
            return result.empty() ? u"Region()" : result;
        }
        }
    }

    // Collects the rectangles of all the hypotheses kept, so with several instances the region
    // covers each of them. Overlaps stay in place until a later step merges them.
    CRegionRects elementRegion(const CValue& value)
    {
        CRegionRects rects;
        for (const CCodeHypothesis* found : value.Found) rects.Add(RegionWithoutEmpty(found->Region));
        return rects;
    }

    CValue fromOutside(const CCodeValue& value)
    {
        switch (value.Kind) {
        case CVK_Number: case CVK_Length: return number(value.Number);
        case CVK_Text: return text(value.Text.Str());
        case CVK_Bool: return boolean(value.Bool);
        case CVK_Region: return region(RegionWithoutEmpty(value.Region));
        // Kinds not handled above become missing, so the code sees no value instead of a wrong
        // one.
        default: return missing(TType::Any, nullptr);
        }
    }

    CValue name(const CNode& node)
    {
        switch (node.Symbol) {
        case TSymbol::Local:
            // Slots are created as declarations and assignments run. A variable whose declaration
            // was skipped, for instance in a branch not taken, may have no slot yet and reads as
            // missing.
            return static_cast<size_t>(node.Slot) < m_locals.size() ? m_locals[static_cast<size_t>(node.Slot)] : missing(TType::Any, nullptr);
        case TSymbol::Constant: return constant(node.Slot);
        case TSymbol::External: return external(node.Slot);
        case TSymbol::Element: return element(node);
        case TSymbol::Builtin: {
            switch (node.Builtin) {
            case BI_True: return boolean(true);
            case BI_False: return boolean(false);
            case BI_Unlimited: return number(INT_MAX);
            case BI_SourceElement: return element(node);
            // For objects such as the page the type alone is enough; regionOf and memberOf fetch
            // the data later. That is why the search area read this way follows changes made by
            // earlier statements.
            default: {
                CValue object;
                object.Type = GetBuiltin(node.Builtin).Result;
                return object;
            }
            }
        }
        default: fail(node, CodeFaultText("ERR_KVT_CODE_CANNOT_RUN"));
        }
    }

    CValue constant(int slot)
    {
        const CCodeConstant& constant = m_context.Constants[static_cast<size_t>(slot)];
        return named(constant.Name, m_input.Constants, m_constantState[static_cast<size_t>(slot)], m_constants[static_cast<size_t>(slot)],
            constant.Value->Tree.get());
    }

    CValue external(int slot)
    {
        const CCodeExternal& external = m_context.Externals[static_cast<size_t>(slot)];
        const CNode* declaration = external.Declaration;
        // A declaration without an initial expression leaves this null, and named then answers
        // missing unless the input gives a value.
        const CNode* value = declaration && !declaration->Children.empty() ? declaration->Children[0].get() : nullptr;
        return named(external.Name, m_input.ExternalVariables, m_externalState[static_cast<size_t>(slot)], m_externals[static_cast<size_t>(slot)], value);
    }

    // A constant or external variable: the value given from outside, or its own expression,
    // worked out once a run; one that needs itself is missing.
    CValue named(const std::u16string& name, const TObj::CArray<CCodeVariable>& given, int& state, CValue& cache, const CNode* expression)
    {
        // Values from the input win over the expression in the text and are looked up on each use,
        // without the cache.
        for (const CCodeVariable& variable : given)
            if (SameCodeName(variable.Name.View(), name)) return fromOutside(variable.Value);
        if (state == 2) return cache;
        // The state is 0 before the first use, 1 while the expression runs and 2 when the cache is
        // filled. If A is B + 1 and B is A + 1, reading A starts B, which finds A in state 1 and
        // gets a missing value, so both end as missing instead of recursing for ever.
        if (state == 1 || !expression) return missing(TType::Any, nullptr);
        state = 1;
        m_foreign++;
        // The state and cache references stay valid through nested evaluation because their
        // vectors get their size in the constructor and do not grow. A fault leaves the counter
        // raised, which has no effect as it also ends the run.
        cache = stored(Evaluate(*expression));
        m_foreign--;
        state = 2;
        return cache;
    }

    // The element a reference chain ends at, with the instance specifiers as they run.
    void reference(const CNode& node, const ITemplateObject*& element, std::vector<int>& specifiers)
    {
        element = node.Element;
        specifiers = node.Specifiers;
        if (node.Kind != TNode::Member) return;
        const CNode& object = *node.Object;
        if (object.Type == TType::Element) {
            const ITemplateObject* ignored = nullptr;
            std::vector<int> given;
            reference(object, ignored, given);
            // Specifiers worked out further left in the chain replace those noted in the node, as
            // far as both have the group. The node's own specifier is set again below because this
            // copy may have overwritten it.
            for (size_t g = 0; g < given.size() && g < specifiers.size(); g++) specifiers[g] = given[g];
        }
        if (node.Symbol != TSymbol::Specifier) return;
        specifiers[static_cast<size_t>(node.Slot)] = node.Specifiers[static_cast<size_t>(node.Slot)];
        // A literal instance number is taken from the node's specifiers; just a computed one needs
        // evaluation here.
        if (node.Builtin == M_Instance && node.Children[0]->Kind != TNode::Number) {
            const double n = numberOf(*node.Children[0], Evaluate(*node.Children[0]));
            // Instances count from 1 and must be whole, so 0 and 1.5 are refused. A missing number
            // reads as 0 and is refused as well.
            if (n < 1 || n != std::floor(n) || n > 1e9) fail(*node.Children[0], CodeFaultText("ERR_KVT_CODE_BAD_INSTANCE"));
            specifiers[static_cast<size_t>(node.Slot)] = static_cast<int>(n);
        }
    }

    // Resolves a reference to the hypotheses it stands for, in the order of the input. The first
    // pass filters by exact and current instance, the second narrows to the last found. An empty
    // outcome is a normal value whose Element still names what was sought.
    CValue element(const CNode& node)
    {
        const ITemplateObject* target = nullptr;
        std::vector<int> specifiers;
        reference(node, target, specifiers);
        CValue result;
        result.Type = TType::Element;
        result.Element = target;
        const std::vector<const ITemplateObject*>& groups = node.Groups;
        std::vector<const CCodeHypothesis*> candidates;
        for (const CCodeHypothesis& hypothesis : m_input.Hypotheses) {
            if (hypothesis.Element != target || hypothesis.IsNull) continue;
            bool fits = true;
            for (size_t g = 0; g < groups.size() && fits; g++) {
                // A hypothesis may have fewer instance numbers than the element has groups; the
                // groups it has no number for are not tested.
                if (g >= static_cast<size_t>(hypothesis.Instance.Size())) break;
                const int instance = hypothesis.Instance[static_cast<int>(g)];
                const int specifier = specifiers[g];
                if (specifier > 0) fits = instance == specifier;
                if (specifier == IS_CurrentInstance) {
                    // The current instance of a group the code's element is not in means any.
                    const auto at = std::find(m_codeGroups.begin(), m_codeGroups.end(), groups[g]);
                    // The group's position among the code's own groups picks the number to
                    // compare. With a CurrentInstance of (2, 3), a specifier on the code's second
                    // group keeps hypotheses whose instance in that group is 3.
                    const size_t k = static_cast<size_t>(at - m_codeGroups.begin());
                    if (at != m_codeGroups.end() && k < static_cast<size_t>(m_input.CurrentInstance.Size()))
                        fits = instance == m_input.CurrentInstance[static_cast<int>(k)];
                }
            }
            if (fits) candidates.push_back(&hypothesis);
        }
        // "Last found" keeps the instance of the hypothesis found last, group by group outward in.
        for (size_t g = 0; g < groups.size(); g++) {
            if (specifiers[g] != IS_LastFound || candidates.empty()) continue;
            const CCodeHypothesis* last = candidates.back();
            if (g >= static_cast<size_t>(last->Instance.Size())) continue;
            // Takes the last candidate in input order and keeps those sharing its instance. With
            // instances (1,1), (2,1), (2,2), (1,3) the outer group keeps (1,1) and (1,3), and the
            // inner group then keeps (1,3). The candidates are narrowed before the next group is
            // looked at, so the order of groups matters.
            const int instance = last->Instance[static_cast<int>(g)];
            std::vector<const CCodeHypothesis*> kept;
            for (const CCodeHypothesis* candidate : candidates)
                if (g < static_cast<size_t>(candidate->Instance.Size()) && candidate->Instance[static_cast<int>(g)] == instance)
                    kept.push_back(candidate);
            candidates = kept;
        }
        result.Found = std::move(candidates);
        return result;
    }

    CValue call(const CNode& node)
    {
        auto argument = [&](size_t i) { return Evaluate(*node.Children[i]); };
        auto numberArgument = [&](size_t i, bool& absent) {
            CValue value = argument(i);
            if (value.Missing) {
                absent = true;
                // The element behind a missing argument is noted as awaited. The 0 returned is a
                // filler: callers must look at `absent` before using the numbers. Further
                // arguments are still evaluated, so all the awaited elements are gathered in one
                // go.
                if (value.MissingOf) pending(value.MissingOf);
                return 0.0;
            }
            return numberOf(*node.Children[i], value);
        };
        bool absent = false;
        switch (node.Builtin) {
        case BI_Rect: {
            double v[4];
            for (size_t i = 0; i < 4; i++) v[i] = numberArgument(i, absent);
            // A rectangle with a missing side is an empty region, not a missing value, so
            // operations on regions can go on with it.
            if (absent) return region({});
            return region(RegionWithoutEmpty({CRect(toCoordinate(v[0]), toCoordinate(v[1]), toCoordinate(v[2]), toCoordinate(v[3]))}));
        }
        case BI_Region: {
            CRegionRects rects;
            for (size_t i = 0; i < node.Children.size(); i++) rects = RegionUnion(rects, regionOf(*node.Children[i], argument(i)));
            return region(checkedRegion(node, rects));
        }
        case BI_Min: case BI_Max: {
            double best = 0;
            for (size_t i = 0; i < node.Children.size(); i++) {
                const double v = numberArgument(i, absent);
                if (i == 0 || (node.Builtin == BI_Min ? v < best : v > best)) best = v;
            }
            // A missing argument spoils the whole result, since the filler 0 may have been taken
            // as the best value.
            return absent ? missing(TType::Number, nullptr) : number(best);
        }
        case BI_Abs: case BI_Round: {
            const double v = numberArgument(0, absent);
            if (absent) return missing(TType::Number, nullptr);
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            return number(node.Builtin == BI_Abs ? std::fabs(v) : std::round(v));
        }
        case BI_Fuzzy: {
            double v[5];
            for (size_t i = 0; i < 5; i++) v[i] = numberArgument(i, absent);
            if (absent) return missing(TType::Number, nullptr);
            const double x = v[0], a = v[1], b = v[2], c = v[3], d = v[4];
            // Rises from 0 at a to 1 at b, stays 1 up to c and falls to 0 at d. With 10, 20, 30,
            // 40 both 15 and 35 give 0.5. The order of the tests keeps the divisors above zero:
            // the first division needs a <= x < b, the second c < x <= d. Equal corners make a
            // plain step.
            if (x < a || x > d) return number(0);
            if (x < b) return number((x - a) / (b - a));
            if (x <= c) return number(1);
            return number((d - x) / (d - c));
        }
        case BI_OnPages: {
            const CValue pages = argument(0);
            if (pages.Type != TType::Text) wrongType(*node.Children[0], TType::PageSet, pages.Type);
            CAbsoluteSearchArea area;
            if (!ParsePageSetText(pages.Text, &area)) fail(*node.Children[0], CodeFaultText("ERR_KVT_CODE_BAD_PAGES", pages.Text));
            CRegionRects rects = regionOf(*node.Children[1], argument(1));
            // The region is evaluated before the page is tested, so its faults and steps count on
            // other pages too; there the result is just emptied.
            if (!PageSetContains(area, m_input.PageNumber, m_input.PageCount)) rects.DeleteAll();
            return region(rects);
        }
        case BI_Print: {
            std::u16string line;
            for (size_t i = 0; i < node.Children.size(); i++) {
                line += textOf(argument(i));
                if (static_cast<int>(line.size()) > MaxTextLength) tooLong(node);
            }
            // The limit covers all the lines printed in a run. The 2 stands for the line break,
            // and is counted for the first line as well although none is written.
            if (m_result.Print.Length() + 2 + static_cast<int>(line.size()) > MaxTextLength) tooLong(node);
            if (!m_result.Print.IsEmpty()) m_result.Print += u"\r\n";
            m_result.Print += TObj::CUnicodeString(line);
            return {};
        }
        case BI_Require:
            // A missing condition rejects the hypothesis like a false one. The run goes on, so
            // later statements still print or collect awaited elements, but none of them sets
            // Accepted back.
            if (!truth(argument(0))) m_result.Accepted = false;
            return {};
        case BI_Quality: {
            const double factor = numberArgument(0, absent);
            // Factors multiply and are held between 0 and 1, so a call can lower the quality but
            // not raise it: 0.8 followed by 0.5 gives 0.4. A missing factor changes nothing.
            if (!absent) m_result.QualityFactor *= std::clamp(factor, 0.0, 1.0);
            return {};
        }
        case BI_NearestTo: {
            const CValue target = argument(0);
            // Without a hypothesis the element is noted as awaited and an earlier nearest target
            // stays in force. Otherwise the latest call wins.
            if (target.Found.empty()) {
                pending(target.Element);
                return {};
            }
            m_result.Nearest.Kind = NK_Element;
            m_result.Nearest.Target = RegionBounds(elementRegion(target));
            return {};
        }
        case BI_NearestToX: case BI_NearestToY: case BI_NearestToPoint: {
            const double first = numberArgument(0, absent);
            const double second = node.Builtin == BI_NearestToPoint ? numberArgument(1, absent) : 0;
            if (absent) return {};
            // The target is cleared first so that no coordinate of an earlier call remains in the
            // fields this kind does not set.
            m_result.Nearest.Target = CRect();
            if (node.Builtin == BI_NearestToX) {
                m_result.Nearest.Kind = NK_X;
                m_result.Nearest.Target.left = toCoordinate(first);
            } else if (node.Builtin == BI_NearestToY) {
                m_result.Nearest.Kind = NK_Y;
                m_result.Nearest.Target.top = toCoordinate(first);
            } else {
                m_result.Nearest.Kind = NK_Point;
                m_result.Nearest.Target.left = toCoordinate(first);
                m_result.Nearest.Target.top = toCoordinate(second);
            }
            return {};
        }
        case BI_NearestToTop: case BI_NearestToBottom: case BI_NearestToLeft: case BI_NearestToRight:
            // Relies on the builtins and the NK_ values listing top, bottom, left and right in the
            // same order; reordering one of the two enumerations breaks this.
            m_result.Nearest.Kind = NK_Top + (node.Builtin - BI_NearestToTop);
            m_result.Nearest.Target = CRect();
            return {};
        case BI_Exclude: {
            const CValue excluded = argument(0);
            // Exclusions add up over the calls and are kept apart from the search area, which does
            // not change here.
            m_result.Excluded = checkedRegion(node, RegionUnion(m_result.Excluded, regionOf(*node.Children[0], excluded)));
            return {};
        }
        default: fail(node, CodeFaultText("ERR_KVT_CODE_CANNOT_RUN"));
        }
    }

    void pending(const ITemplateObject* element)
    {
        // Each element is listed once however many operations wait for it; null, meaning no
        // element is to blame, is ignored.
        if (element && !m_result.Pending.Has(element)) m_result.Pending.Add(element);
    }

    // Narrows the search area to the part that lies in the given direction from a target, which is
    // an element or a plain coordinate. When the target or the offset is missing the area stays as
    // it is and the element is noted as awaited, so a relation to something not found does not
    // rule anything out.
    void relation(const CNode& node, int type)
    {
        const CValue target = Evaluate(*node.Children[0]);
        const CValue offsetValue = Evaluate(*node.Children[1]);
        if (offsetValue.Missing) {
            pending(offsetValue.MissingOf);
            return;
        }
        const int offset = toCoordinate(numberOf(*node.Children[1], offsetValue));
        CRect reference;
        int part = RP_Whole;
        if (target.Type == TType::Element) {
            if (target.Found.empty()) {
                pending(target.Element);
                return;
            }
            // Several hypotheses are taken together: the relation is measured from the rectangle
            // around all of them.
            reference = RegionBounds(elementRegion(target));
        } else {
            if (target.Missing) {
                pending(target.MissingOf);
                return;
            }
            const int coordinate = toCoordinate(numberOf(*node.Children[0], target));
            // A coordinate becomes a rectangle without extent, for example 500 gives (500, 500,
            // 500, 500), so the same calculation serves horizontal and vertical relations.
            reference = CRect(coordinate, coordinate, coordinate, coordinate);
            part = RP_Left;
        }
        const CRect allowed = RelationRect(m_input.Page, reference, type, part, offset);
        // Intersecting makes relations cumulative: each further one can shrink the area but not
        // widen it.
        m_result.SearchArea = intersection(node, m_result.SearchArea, {allowed});
    }

    CValue member(const CNode& node)
    {
        // Chains of child elements and instance specifiers are resolved as a whole by reference,
        // so the object on the left is not evaluated on its own first.
        if (node.Symbol == TSymbol::Child || node.Symbol == TSymbol::Specifier) return element(node);
        const CNode& objectNode = *node.Object;
        const CValue object = Evaluate(objectNode);
        const int id = node.Builtin;
        // Where the check could not settle the member, it is looked up by name now that the type
        // of the value is known.
        if (node.Symbol != TSymbol::Property && node.Symbol != TSymbol::Method) {
            // Members of values known only when running (external variables).
            const int found = FindMember(object.Type, node.Name);
            if (found < 0) fail(node, CodeFaultText("ERR_KVT_CODE_UNKNOWN_MEMBER", std::u16string(u"?"), node.Name));
            return memberOf(node, object, found);
        }
        return memberOf(node, object, id);
    }

    CValue memberOf(const CNode& node, const CValue& object, int id)
    {
        auto argument = [&](size_t i) { return Evaluate(*node.Children[i]); };
        auto numberArgument = [&](size_t i, bool& absent) {
            CValue value = argument(i);
            if (value.Missing) {
                absent = true;
                return 0.0;
            }
            return numberOf(*node.Children[i], value);
        };
        bool absent = false;
        // These members act on the search area, the exception being the two that set instance
        // limits, and give no value. They are handled before the test for a missing object because
        // they do not use the object's value.
        switch (id) {
        case M_LeftOf: relation(node, RT_LeftOf); return {};
        case M_RightOf: relation(node, RT_RightOf); return {};
        case M_Above: relation(node, RT_Above); return {};
        case M_Below: relation(node, RT_Below); return {};
        case M_Inside:
            // Unlike a relation, a region not found is not skipped here: it counts as empty, and
            // the intersection leaves an empty search area.
            m_result.SearchArea = intersection(node, m_result.SearchArea, regionOf(*node.Children[0], argument(0)));
            return {};
        case M_Add:
            m_result.SearchArea = checkedRegion(node, RegionUnion(m_result.SearchArea, regionOf(*node.Children[0], argument(0))));
            return {};
        case M_Remove:
            m_result.SearchArea = difference(node, m_result.SearchArea, regionOf(*node.Children[0], argument(0)));
            return {};
        case M_InstancesCount: case M_InstancesPerPage: {
            const double low = numberArgument(0, absent), high = numberArgument(1, absent);
            // Both limits are set together or not at all, so a missing one cannot leave a
            // half-changed pair. "Unlimited" arrives as INT_MAX.
            if (absent) return {};
            m_result.MinInstances = toCoordinate(low);
            m_result.MaxInstances = toCoordinate(high);
            m_result.InstancesPerPage = id == M_InstancesPerPage;
            return {};
        }
        default: break;
        }
        // A member of a missing value is missing too, with the member's own result type. The
        // length of the value of an element not found thus still names that element, and a
        // relation using it as offset can list the element as awaited.
        if (object.Missing) return missing(GetMember(id).Result, object.MissingOf);
        switch (object.Type) {
        case TType::Page: return pageMember(node, id);
        case TType::Text: return textMember(node, object, id);
        case TType::Number: return numberMember(node, object, id);
        default: break;
        }
        // Members of regions, elements, the search area and the hypothesis checked.
        if (object.Type == TType::Element) {
            switch (id) {
            // Found and Count have an answer for an element without hypotheses, false and 0. Value
            // and Quality are missing then, and otherwise come from the first hypothesis in input
            // order.
            case M_Found: return boolean(!object.Found.empty());
            case M_Count: return number(static_cast<double>(object.Found.size()));
            case M_Value: return object.Found.empty() ? missing(TType::Text, object.Element) : text(object.Found.front()->Value.Str());
            case M_Quality: return object.Found.empty() ? missing(TType::Number, object.Element) : number(object.Found.front()->Quality);
            default: break;
            }
        }
        if (object.Type == TType::This) {
            if (!m_input.This) return missing(GetMember(id).Result, nullptr);
            if (id == M_Value) return text(m_input.This->Value.Str());
            if (id == M_Quality) return number(m_input.This->Quality);
        }
        const CRegionRects rects = regionOf(node, object);
        return geometry(node, rects, id, object.Type == TType::Element ? object.Element : nullptr);
    }

    // Members shared by the region-like values. `of` is the element the region came from, or null,
    // and is attached to missing results so that they can be traced to it.
    CValue geometry(const CNode& node, const CRegionRects& rects, int id, const ITemplateObject* of)
    {
        if (id == M_Region) return region(rects);
        if (id == M_IsEmpty) return boolean(RegionWithoutEmpty(rects).IsEmpty());
        if (id == M_Inflate || id == M_Offset) {
            bool absent = false;
            auto numberArgument = [&](size_t i) {
                CValue value = Evaluate(*node.Children[i]);
                if (value.Missing) {
                    absent = true;
                    return 0;
                }
                return toCoordinate(numberOf(*node.Children[i], value));
            };
            const int dx = numberArgument(0);
            // A single argument serves both axes.
            const int dy = node.Children.size() > 1 ? numberArgument(1) : dx;
            // A missing distance leaves the region as it was instead of making it missing.
            if (absent) return region(rects);
            CRegionRects moved;
            for (CRect r : rects) {
                // In 64 bits: a far move saturates at the edge of the coordinates.
                const int64_t grow = id == M_Inflate ? 1 : 0;
                const int64_t move = id == M_Offset ? 1 : 0;
                auto clamp = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
                // Inflating moves the sides apart, offsetting moves them all the same way. For
                // (100, 200, 300, 400) with 10 and 5, Inflate gives (90, 195, 310, 405) and Offset
                // gives (110, 205, 310, 405). Rectangles left empty by a negative inflation are
                // dropped afterwards.
                moved.Add(CRect(clamp(int64_t(r.left) - grow * dx + move * dx), clamp(int64_t(r.top) - grow * dy + move * dy),
                    clamp(int64_t(r.right) + grow * dx + move * dx), clamp(int64_t(r.bottom) + grow * dy + move * dy)));
            }
            return region(RegionWithoutEmpty(moved));
        }
        const CRegionRects present = RegionWithoutEmpty(rects);
        // An empty region has no sides to measure. Answering 0 would look like a real coordinate,
        // so the result is missing and comparisons with it fail.
        if (present.IsEmpty()) return missing(TType::Number, of);
        const CRect bounds = RegionBounds(present);
        switch (id) {
        case M_Left: return number(bounds.left);
        case M_Top: return number(bounds.top);
        case M_Right: return number(bounds.right);
        case M_Bottom: return number(bounds.bottom);
        case M_XCenter: return number(CenterOf(bounds.left, bounds.right));
        case M_YCenter: return number(CenterOf(bounds.top, bounds.bottom));
        // Subtracted as doubles, since sides near both ends of the int range would overflow an
        // int.
        case M_Width: return number(static_cast<double>(bounds.right) - bounds.left);
        case M_Height: return number(static_cast<double>(bounds.bottom) - bounds.top);
        default: fail(node, CodeFaultText("ERR_KVT_CODE_CANNOT_RUN"));
        }
    }

    CValue pageMember(const CNode& node, int id)
    {
        switch (id) {
        case M_Number: return number(m_input.PageNumber);
        case M_PageCount: return number(m_input.PageCount);
        // Page numbers count from 1, which the tests for even and odd pages build on as well.
        case M_IsFirst: return boolean(m_input.PageNumber == 1);
        case M_IsLast: return boolean(m_input.PageNumber == m_input.PageCount);
        case M_IsEven: return boolean(m_input.PageNumber % 2 == 0);
        case M_IsOdd: return boolean(m_input.PageNumber % 2 != 0);
        default: return geometry(node, {m_input.Page}, id, nullptr);
        }
    }

    CValue textMember(const CNode& node, const CValue& object, int id)
    {
        const TObj::CUnicodeString value(object.Text);
        switch (id) {
        case M_Length: return number(value.Length());
        case M_Upper: return text(value.Upper().Str());
        case M_Lower: return text(value.Lower().Str());
        case M_TextNumber: {
            TObj::CUnicodeString digits = value.Trimmed();
            // Accepts a decimal comma: " 12,5 " is trimmed, becomes "12.5" and gives 12.5. Text
            // that is no number gives a missing value without an element to wait for, not a fault.
            digits.Replace(u",", u".");
            double parsed = 0;
            return digits.ToDouble(parsed) ? number(parsed) : missing(TType::Number, nullptr);
        }
        case M_Contains: case M_StartsWith: {
            const CValue other = Evaluate(*node.Children[0]);
            if (other.Missing) return missing(TType::Bool, other.MissingOf);
            if (other.Type != TType::Text) wrongType(*node.Children[0], TType::Text, other.Type);
            return boolean(id == M_Contains ? value.Find(TObj::CUnicodeString(other.Text)) >= 0 : value.StartsWith(TObj::CUnicodeString(other.Text)));
        }
        default: fail(node, CodeFaultText("ERR_KVT_CODE_CANNOT_RUN"));
        }
    }

    CValue numberMember(const CNode& node, const CValue& object, int id)
    {
        switch (id) {
        case M_Round: return number(std::round(object.Number));
        case M_Abs: return number(std::fabs(object.Number));
        // Lengths are in dots at 300 per inch. 150 dots are 12.7 mm, 1.27 cm, 0.5 inch or 36
        // points.
        case M_Mm: return number(object.Number * 25.4 / 300);
        case M_Cm: return number(object.Number * 2.54 / 300);
        case M_Inch: return number(object.Number / 300);
        case M_Pt: return number(object.Number * 72 / 300);
        default: fail(node, CodeFaultText("ERR_KVT_CODE_CANNOT_RUN"));
        }
    }

    CValue binary(const CNode& node)
    {
        const std::u16string& op = node.Name;
        const CNode& leftNode = *node.Children[0];
        const CNode& rightNode = *node.Children[1];
        // The right side is not evaluated once the left one decides, so it costs no steps and
        // raises no faults in that case. This lets a test guard an expression that would fail.
        if (op == u"and") return boolean(truth(Evaluate(leftNode)) && truth(Evaluate(rightNode)));
        if (op == u"or") return boolean(truth(Evaluate(leftNode)) || truth(Evaluate(rightNode)));
        const CValue left = Evaluate(leftNode);
        const CValue right = Evaluate(rightNode);
        const bool comparison = op == u"==" || op == u"!=" || op == u"<" || op == u"<=" || op == u">" || op == u">=";
        if (comparison) {
            // Nothing can be said of an element not found: every comparison with it fails.
            if (left.Missing || right.Missing) return boolean(false);
            if (op == u"==" || op == u"!=") {
                bool equal = false;
                if (left.Type != right.Type) wrongType(rightNode, left.Type, right.Type);
                // Numbers are compared exactly, without a tolerance: 0.1 + 0.2 does not equal 0.3.
                if (left.Type == TType::Number) equal = left.Number == right.Number;
                else if (left.Type == TType::Text) equal = left.Text == right.Text;
                else if (left.Type == TType::Bool) equal = left.Bool == right.Bool;
                else wrongType(leftNode, TType::Number, left.Type);
                return boolean(op == u"==" ? equal : !equal);
            }
            const double a = numberOf(leftNode, left), b = numberOf(rightNode, right);
            if (op == u"<") return boolean(a < b);
            if (op == u"<=") return boolean(a <= b);
            if (op == u">") return boolean(a > b);
            return boolean(a >= b);
        }
        // Must stay ahead of the tests for missing values: joining "Total: " with a value not
        // found gives "Total: " and not a missing value.
        if (op == u"+" && (left.Type == TType::Text || right.Type == TType::Text)) return text(checkedText(node, textOf(left) + textOf(right)));
        const unsigned regionLike = TypeBit(TType::Region) | TypeBit(TType::Element) | TypeBit(TType::SearchArea) | TypeBit(TType::This);
        // The left operand alone selects region arithmetic: "+" is the union, "-" the difference
        // and "*" the intersection. The right one is then converted by regionOf, where a missing
        // value counts as empty and a present number is a fault.
        if ((regionLike & TypeBit(left.Type)) && (op == u"+" || op == u"-" || op == u"*")) {
            const CRegionRects a = regionOf(leftNode, left), b = regionOf(rightNode, right);
            if (op == u"+") return region(checkedRegion(node, RegionUnion(a, b)));
            if (op == u"-") return region(difference(node, a, b));
            return region(intersection(node, a, b));
        }
        // When both sides are missing the left one is passed on, so it is the left element that
        // gets reported as awaited.
        if (left.Missing) return left;
        if (right.Missing) return right;
        const double a = numberOf(leftNode, left), b = numberOf(rightNode, right);
        double value = 0;
        if (op == u"+") value = a + b;
        else if (op == u"-") value = a - b;
        else if (op == u"*") value = a * b;
        else {
            if (b == 0) fail(rightNode, CodeFaultText("ERR_KVT_CODE_DIVISION_BY_ZERO"));
            // The remainder takes the sign of the left side: -7 and 3 give -1.
            value = op == u"/" ? a / b : std::fmod(a, b);
        }
        // Stops infinite values here, so that they do not reach later arithmetic or the result.
        if (!std::isfinite(value)) fail(node, CodeFaultText("ERR_KVT_CODE_NUMBER_OVERFLOW"));
        return number(value);
    }

    const CCodeContext& m_context;
    const std::vector<const ITemplateObject*>& m_codeGroups;
    const CCodeEvaluationInput& m_input;
    CCodeEvaluationResult& m_result;
    // Indexed by slot and grown on demand, so the size reflects what has run and not how many
    // variables the code declares.
    std::vector<CValue> m_locals;
    std::vector<int> m_constantState;
    std::vector<CValue> m_constants;
    std::vector<int> m_externalState;
    std::vector<CValue> m_externals;
    int m_foreign = 0; // inside a constant's or an external variable's text
};

} // namespace

bool CLayoutProgram::Run(const CCodeEvaluationInput& input, CCodeEvaluationResult& result) const
{
    // The result is reset first, so nothing of an earlier run in the same object survives.
    result = CCodeEvaluationResult();
    CRun run(*m_context, m_codeGroups, input, result);
    try {
        if (m_code->Tree) {
            // Statements act through their effects on the result. An expression section is
            // evaluated for its value, even if its tree should be a block.
            if (m_code->Tree->Kind == TNode::Block && m_context->SectionKind != SSK_RegionExpression &&
                m_context->SectionKind != CodeSectionConstantValue) {
                run.Statements(*m_code->Tree);
            } else {
                const CNode& tree = *m_code->Tree;
                const auto value = run.Evaluate(tree);
                // Just a region-like expression fills Region; other types are evaluated for their
                // faults, steps and awaited elements.
                if (tree.Type == TType::Region || tree.Type == TType::Element || tree.Type == TType::SearchArea)
                    result.Region = NormalizedRegion(run.regionOf(tree, value));
            }
        }
    } catch (const CRuntimeFault& fault) {
        result.Succeeded = false;
        result.Error = TObj::CUnicodeString(fault.Text);
        result.ErrorPosition = fault.Position;
    }
    // Done after a fault as well, so the regions handed back are merged in both cases.
    result.SearchArea = NormalizedRegion(result.SearchArea);
    result.Excluded = NormalizedRegion(result.Excluded);
    return result.Succeeded;
}
