/*
 * Compiles a small pattern language into a state machine and runs texts through it. CParser reads
 * the expression into a tree of nodes, stateCount measures the tree, and CExpressionBuilder turns
 * it into states linked by index, laid down from the last to the first. Matches follows all the
 * states a text can be in at once, so there is no backtracking; NearestMatch walks the same states
 * but also tries other characters at each position and remembers the cheapest way. Neither changes
 * the compiled expression.
 */
#include "LayoutExpressions.h"

#include <algorithm>

#include "teppaobj/CException.h"

namespace MorvathStudio {

namespace {

// The case of the letters of a range of code points. Many alphabets pair each capital with its
// small letter next to it, the capital on an even (or odd) code point; letters of mixed or no case
// count as both.
enum class TCase { Capital, Small, EvenCapital, OddCapital, Both };

struct CLetterRange {
    char32_t First, Last;
    TCase Case;
};

// Both ends of a range belong to it. The entries go up by code point without overlapping, which
// lets letterRangesOf join neighbours as it goes. What is left out, such as the signs at 0xD7 and
// 0xF7 or the letters of an alphabet not listed, is taken by neither A, a nor X.
const CLetterRange letterRanges[] = {
    {U'A', U'Z', TCase::Capital}, {U'a', U'z', TCase::Small},
    // Latin-1
    {0xC0, 0xD6, TCase::Capital}, {0xD8, 0xDE, TCase::Capital}, {0xDF, 0xF6, TCase::Small}, {0xF8, 0xFF, TCase::Small},
    // Latin Extended-A
    {0x100, 0x137, TCase::EvenCapital}, {0x138, 0x138, TCase::Small}, {0x139, 0x148, TCase::OddCapital},
    {0x149, 0x149, TCase::Small}, {0x14A, 0x177, TCase::EvenCapital}, {0x178, 0x178, TCase::Capital},
    {0x179, 0x17E, TCase::OddCapital}, {0x17F, 0x17F, TCase::Small},
    // Latin Extended-B
    {0x180, 0x1CC, TCase::Both}, {0x1CD, 0x1DC, TCase::OddCapital}, {0x1DD, 0x1DD, TCase::Small},
    {0x1DE, 0x1EF, TCase::EvenCapital}, {0x1F0, 0x1F7, TCase::Both}, {0x1F8, 0x21F, TCase::EvenCapital},
    {0x220, 0x221, TCase::Both}, {0x222, 0x233, TCase::EvenCapital}, {0x234, 0x24F, TCase::Both},
    // Greek
    {0x386, 0x386, TCase::Capital}, {0x388, 0x38A, TCase::Capital}, {0x38C, 0x38C, TCase::Capital},
    {0x38E, 0x38F, TCase::Capital}, {0x390, 0x390, TCase::Small}, {0x391, 0x3A1, TCase::Capital},
    {0x3A3, 0x3AB, TCase::Capital}, {0x3AC, 0x3CE, TCase::Small},
    // Cyrillic
    {0x400, 0x42F, TCase::Capital}, {0x430, 0x45F, TCase::Small}, {0x460, 0x481, TCase::EvenCapital},
    {0x48A, 0x4BF, TCase::EvenCapital}, {0x4C0, 0x4C0, TCase::Capital}, {0x4C1, 0x4CE, TCase::OddCapital},
    {0x4CF, 0x4CF, TCase::Small}, {0x4D0, 0x52F, TCase::EvenCapital},
    // Latin Extended Additional
    {0x1E00, 0x1E95, TCase::EvenCapital}, {0x1E96, 0x1E9D, TCase::Small}, {0x1E9E, 0x1E9E, TCase::Capital},
    {0x1E9F, 0x1E9F, TCase::Small}, {0x1EA0, 0x1EFF, TCase::EvenCapital},
};

// In an EvenCapital range 0x100 is the capital and 0x101 its small letter; in an OddCapital one
// 0x139 is the capital and 0x13A the small letter.
bool isCapital(TCase c, char32_t ch)
{
    return c == TCase::Capital || c == TCase::Both || (c == TCase::EvenCapital && ch % 2 == 0) || (c == TCase::OddCapital && ch % 2 == 1);
}

bool isSmall(TCase c, char32_t ch)
{
    return c == TCase::Small || c == TCase::Both || (c == TCase::EvenCapital && ch % 2 == 1) || (c == TCase::OddCapital && ch % 2 == 0);
}

// The letters `wanted` accepts, as sorted ranges of code points.
template <typename F>
std::vector<std::pair<char32_t, char32_t>> letterRangesOf(F wanted)
{
    std::vector<std::pair<char32_t, char32_t>> ranges;
    for (const CLetterRange& r : letterRanges)
        for (char32_t ch = r.First; ch <= r.Last; ch++) {
            if (!wanted(r.Case, ch)) continue;
            // Consecutive code points are joined into one range. For letters of either case
            // 0xF8..0x24F becomes a single range, while the capitals of an EvenCapital stretch
            // stay apart, as 0x100, 0x102, 0x104.
            if (!ranges.empty() && ranges.back().second + 1 == ch)
                ranges.back().second = ch;
            else
                ranges.push_back({ch, ch});
        }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

// Reads the next code point of UTF-16 text; a lone surrogate stands for itself.
char32_t nextCodePoint(std::u16string_view text, size_t& i)
{
    // `i` must lie inside the text and moves on by one unit, or by two for a surrogate pair:
    // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    char32_t ch = text[i++];
    if (ch >= 0xD800 && ch <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i++] - 0xDC00);
    return ch;
}

std::u32string codePoints(std::u16string_view text)
{
    std::u32string points;
    for (size_t i = 0; i < text.size();)
        points += nextCodePoint(text, i);
    return points;
}

// An automaton of more states than this is refused as too large to match with in good time
// (the look-alike repair matches a word run a hundred times over).
constexpr size_t maxStates = 5000;
// Groups and repeats nested deeper than this are refused too.
constexpr int maxDepth = 200;

// One element of an expression, read into a tree.
struct CNode {
    enum TKind { Empty, Char, Class, Any, Sequence, Alternatives, Repeat } Kind = Empty;
    char32_t Letter = 0; // of Char
    int ClassIndex = 0; // of Class
    long Min = 0, Max = 0; // of Repeat; Max < 0 has no maximum
    int Depth = 0;
    std::vector<CNode> Parts;
};

// The standard classes come first in every expression's list of classes.
enum { CapitalClass, SmallClass, LetterOrDigitClass, DigitClass, StandardClasses };

const std::vector<CLayoutExpression::CClass>& standardClasses()
{
    static const std::vector<CLayoutExpression::CClass> classes = [] {
        std::vector<CLayoutExpression::CClass> c(StandardClasses);
        c[CapitalClass].Ranges = letterRangesOf(isCapital);
        c[SmallClass].Ranges = letterRangesOf(isSmall);
        c[LetterOrDigitClass].Ranges = letterRangesOf([](TCase k, char32_t ch) { return isCapital(k, ch) || isSmall(k, ch); });
        // The digits lie below every letter of the table, so putting them in front keeps the
        // ranges sorted for Contains.
        c[LetterOrDigitClass].Ranges.insert(c[LetterOrDigitClass].Ranges.begin(), {U'0', U'9'});
        c[DigitClass].Ranges = {{U'0', U'9'}};
        return c;
    }();
    return classes;
}

// A recursive descent parser, good for one Run. The methods for braces, quotes, sets and groups
// start with the opening character already read and use up the closing one; a false or nullopt
// from them refuses the whole expression. The tree names classes by their index in Classes, so the
// two belong together.
class CParser {
public:
    explicit CParser(std::u16string_view expression) : Classes(standardClasses()), m_in(codePoints(expression)) {}

    std::optional<CNode> Run()
    {
        CNode root;
        if (!alternatives(root, 0) || !atEnd()) return std::nullopt;
        return root;
    }

    std::vector<CLayoutExpression::CClass> Classes;

private:
    bool atEnd() const { return m_pos >= m_in.size(); }

    static CNode leaf(CNode::TKind kind, char32_t ch = 0, int classIndex = 0)
    {
        CNode n;
        n.Kind = kind;
        n.Letter = ch;
        n.ClassIndex = classIndex;
        return n;
    }

    // A repeat applies to the element just before it, a repeated element included.
    static bool repeat(std::vector<CNode>& sequence, long min, long max)
    {
        if (sequence.empty()) return false;
        CNode r;
        r.Kind = CNode::Repeat;
        r.Min = min;
        r.Max = max;
        r.Depth = sequence.back().Depth + 1;
        if (r.Depth > maxDepth) return false;
        r.Parts.push_back(std::move(sequence.back()));
        sequence.back() = std::move(r);
        return true;
    }

    // A count in braces: up to nine digits, or none (-1).
    std::optional<long> number()
    {
        // -1 says that no digit was there, which braces reads as an open end; nullopt is a count
        // too long. Nine digits keep the value at 999999999 or less, which fits a 32-bit long.
        long value = -1;
        int digits = 0;
        while (!atEnd() && m_in[m_pos] >= U'0' && m_in[m_pos] <= U'9') {
            if (++digits > 9) return std::nullopt;
            value = (value < 0 ? 0 : value * 10) + long(m_in[m_pos++] - U'0');
        }
        return value;
    }

    // "{3}" gives 3 to 3, "{2-4}" and "{2,4}" give 2 to 4, "{2-}" gives 2 or more, "{-4}" gives 0
    // to 4 and "{-}" gives 0 or more; "{4-2}" is refused.
    bool braces(std::vector<CNode>& sequence)
    {
        const std::optional<long> min = number();
        if (!min) return false;
        bool range = false;
        std::optional<long> max = *min;
        if (!atEnd() && (m_in[m_pos] == U'-' || m_in[m_pos] == U',')) {
            m_pos++;
            range = true;
            max = number();
            if (!max) return false;
        }
        if (atEnd() || m_in[m_pos++] != U'}') return false;
        if (!range && *min < 0) return false; // "{}"
        const long low = std::max(*min, 0L);
        if (*max >= 0 && *max < low) return false;
        return repeat(sequence, low, *max);
    }

    // Between quotes each character is itself, and two quotes together mean one: "a""b" gives a, a
    // quote and b. A missing closing quote refuses the expression.
    bool quoted(std::vector<CNode>& sequence)
    {
        CNode text;
        text.Kind = CNode::Sequence;
        for (;;) {
            if (atEnd()) return false;
            const char32_t ch = m_in[m_pos++];
            if (ch == U'"') {
                if (atEnd() || m_in[m_pos] != U'"') break;
                m_pos++;
            }
            text.Parts.push_back(leaf(CNode::Char, ch));
        }
        // The text goes in as one element, so a repeat after the closing quote takes all of it:
        // "ab"+ accepts abab.
        sequence.push_back(text.Parts.size() == 1 ? std::move(text.Parts[0]) : std::move(text));
        return true;
    }

    // Inside brackets A, N, * and the like stand for themselves. A ']' closes the set even in
    // first place, so "[]" and "[^]" are empty and refused.
    bool set(std::vector<CNode>& sequence)
    {
        CLayoutExpression::CClass c;
        if (!atEnd() && m_in[m_pos] == U'^') {
            c.Negated = true;
            m_pos++;
        }
        for (;;) {
            if (atEnd()) return false;
            const char32_t first = m_in[m_pos++];
            if (first == U']') break;
            char32_t last = first;
            // A dash between two characters makes a range; first or last it is itself.
            if (m_pos + 1 < m_in.size() && m_in[m_pos] == U'-' && m_in[m_pos + 1] != U']') {
                last = m_in[m_pos + 1];
                if (last < first) return false;
                m_pos += 2;
            }
            c.Ranges.push_back({first, last});
        }
        if (c.Ranges.empty()) return false;
        // Contains looks at a single range, the last one starting at or before the character, so
        // overlaps must go. For "[a-zc]" the ranges would be a-z and c-c, and d would be missed
        // because c-c is the one looked at; merged they are a-z again.
        std::sort(c.Ranges.begin(), c.Ranges.end());
        std::vector<std::pair<char32_t, char32_t>> merged;
        for (const auto& r : c.Ranges)
            if (!merged.empty() && r.first <= merged.back().second + 1)
                merged.back().second = std::max(merged.back().second, r.second);
            else
                merged.push_back(r);
        c.Ranges = std::move(merged);
        Classes.push_back(std::move(c));
        sequence.push_back(leaf(CNode::Class, 0, int(Classes.size() - 1)));
        return true;
    }

    static CNode sequenceOf(std::vector<CNode>& parts)
    {
        if (parts.size() == 1) return std::move(parts[0]);
        CNode n;
        n.Kind = CNode::Sequence;
        for (const CNode& p : parts)
            n.Depth = std::max(n.Depth, p.Depth);
        n.Parts = std::move(parts);
        return n;
    }

    // Alternatives up to the end, or, inside a group (depth > 0), up to its closing bracket.
    bool alternatives(CNode& out, int depth)
    {
        std::vector<CNode> choices;
        std::vector<CNode> sequence;
        for (;;) {
            if (atEnd()) {
                if (depth > 0) return false; // an unclosed group
                break;
            }
            const char32_t ch = m_in[m_pos++];
            bool ok = true;
            switch (ch) {
            // Unlike '+' and '?', '*' does not repeat what stands before it: it is a run of any
            // characters by itself, the empty run included.
            case U'*': {
                sequence.push_back(leaf(CNode::Any));
                ok = repeat(sequence, 0, -1);
                break;
            }
            case U'C': sequence.push_back(leaf(CNode::Any)); break;
            case U'A': sequence.push_back(leaf(CNode::Class, 0, CapitalClass)); break;
            case U'a': sequence.push_back(leaf(CNode::Class, 0, SmallClass)); break;
            case U'X': sequence.push_back(leaf(CNode::Class, 0, LetterOrDigitClass)); break;
            case U'N': sequence.push_back(leaf(CNode::Class, 0, DigitClass)); break;
            case U'(': {
                // Checked before the call, so that brackets can't drive the recursion past
                // maxDepth. The group's own Depth is checked afterwards, because repeats inside it
                // deepen the tree without deepening the recursion.
                if (depth + 1 > maxDepth) return false;
                CNode group;
                if (!alternatives(group, depth + 1)) return false;
                group.Depth++;
                if (group.Depth > maxDepth) return false;
                sequence.push_back(std::move(group));
                break;
            }
            case U')':
                if (depth == 0) return false;
                goto closed;
            case U'|':
                choices.push_back(sequenceOf(sequence));
                // sequenceOf leaves a moved-from element behind when there was just one part, so
                // the list is emptied before the next choice.
                sequence.clear();
                break;
            case U'{': ok = braces(sequence); break;
            case U'?': ok = repeat(sequence, 0, 1); break;
            case U'+': ok = repeat(sequence, 1, -1); break;
            case U'"': ok = quoted(sequence); break;
            case U'[': ok = set(sequence); break;
            default: sequence.push_back(leaf(CNode::Char, ch)); break;
            }
            if (!ok) return false;
        }
    closed:
        if (choices.empty()) {
            out = sequenceOf(sequence);
            return true;
        }
        choices.push_back(sequenceOf(sequence));
        out = CNode();
        out.Kind = CNode::Alternatives;
        for (const CNode& c : choices)
            out.Depth = std::max(out.Depth, c.Depth);
        out.Parts = std::move(choices);
        return true;
    }

    std::u32string m_in;
    size_t m_pos = 0;
};

// The states a node becomes, counted before building so that a huge repeat is refused before
// it takes memory; the count stops just past the limit.
size_t stateCount(const CNode& n)
{
    // Both helpers stop at maxStates + 1, which is enough to refuse the expression. `times`
    // divides before it multiplies, so a count like 999999999 can't overflow.
    auto add = [](size_t a, size_t b) { return std::min(a + b, maxStates + 1); };
    auto times = [](size_t a, long k) { return k > 0 && a > (maxStates + 1) / size_t(k) ? maxStates + 1 : a * size_t(std::max(k, 0L)); };
    switch (n.Kind) {
    case CNode::Empty: return 0;
    case CNode::Char:
    case CNode::Class:
    case CNode::Any: return 1;
    case CNode::Sequence:
    case CNode::Alternatives: {
        size_t total = n.Kind == CNode::Alternatives ? n.Parts.size() - 1 : 0;
        for (const CNode& p : n.Parts)
            total = add(total, stateCount(p));
        return total;
    }
    case CNode::Repeat: {
        const size_t one = stateCount(n.Parts[0]);
        const size_t required = times(one, n.Min);
        // Without a maximum one Split makes the loop; otherwise each optional copy has its own
        // Split. "N{2-4}" counts 2 + (1 + 1) * 2 = 6 states.
        const size_t optional = n.Max < 0 ? one + 1 : times(one + 1, n.Max - n.Min);
        return add(required, optional);
    }
    }
    return 0;
}

} // namespace

// Builds the automaton from the end: each node is given the state that follows it and answers
// with the state it starts at.
class CExpressionBuilder {
public:
    explicit CExpressionBuilder(CLayoutExpression& e) : m_e(e) {}

    // Returns the index of the state where `n` starts; `next` is the state reached once `n` is
    // matched. A repeated body is built anew for each copy, since each copy leads on to a
    // different state.
    int Build(const CNode& n, int next)
    {
        using K = CLayoutExpression::TKind;
        switch (n.Kind) {
        case CNode::Empty: return next;
        case CNode::Char: return add({K::Char, n.Letter, next});
        // A Class state carries its class index in the Char field, where Matches and NearestMatch
        // look it up in m_classes.
        case CNode::Class: return add({K::Class, char32_t(n.ClassIndex), next});
        case CNode::Any: return add({K::Any, 0, next});
        case CNode::Sequence:
            for (auto p = n.Parts.rbegin(); p != n.Parts.rend(); ++p)
                next = Build(*p, next);
            return next;
        case CNode::Alternatives: {
            // Starts from the last choice and puts a Split before it for each earlier one. "A|N|C"
            // becomes a Split to A or to a second Split, which leads to N or C.
            int start = Build(n.Parts.back(), next);
            for (size_t i = n.Parts.size() - 1; i-- > 0;)
                start = add({K::Split, 0, Build(n.Parts[i], next), start});
            return start;
        }
        case CNode::Repeat: {
            const CNode& body = n.Parts[0];
            // A body of no states matches only the empty text, however often it is repeated.
            if (stateCount(body) == 0) return next;
            // For "N{2-4}" the optional copies come first: an N with a Split before it, then
            // another such pair leading into the first, and either Split can skip straight to
            // `next`. The two required N are then put in front, as they are read first.
            int start = next;
            if (n.Max < 0) {
                // The Split has to exist before the body, which returns to it, so its Out is
                // filled in afterwards. It is kept by index because Build appends to m_states
                // meanwhile.
                const int loop = add({K::Split, 0, -1, next});
                m_e.m_states[loop].Out = Build(body, loop);
                start = loop;
            } else
                for (long i = n.Min; i < n.Max; i++)
                    start = add({K::Split, 0, Build(body, start), next});
            for (long i = 0; i < n.Min; i++)
                start = Build(body, start);
            return start;
        }
        }
        return next;
    }

    int add(const CLayoutExpression::CState& s)
    {
        m_e.m_states.push_back(s);
        return int(m_e.m_states.size() - 1);
    }

private:
    CLayoutExpression& m_e;
};

bool CLayoutExpression::CClass::Contains(char32_t ch) const
{
    // Finds the first range that starts after `ch`, so the one before it is the one that could
    // hold it. With 0-9 and A-Z, '@' falls to 0-9 and lies past its end: not in, which a negated
    // set turns into accepted.
    auto after = std::upper_bound(Ranges.begin(), Ranges.end(), ch, [](char32_t c, const auto& r) { return c < r.first; });
    const bool in = after != Ranges.begin() && ch <= std::prev(after)->second;
    return in != Negated;
}

std::optional<CLayoutExpression> CLayoutExpression::Compile(std::u16string_view expression)
{
    CParser parser(expression);
    const std::optional<CNode> root = parser.Run();
    if (!root || stateCount(*root) > maxStates) return std::nullopt;
    CLayoutExpression e;
    e.m_classes = std::move(parser.Classes);
    // The count is never below what Build adds, and the one more is the Match state, so m_states
    // does not grow again during the build.
    e.m_states.reserve(stateCount(*root) + 1);
    CExpressionBuilder builder(e);
    const int match = builder.add({TKind::Match});
    e.m_start = builder.Build(*root, match);
    return e;
}

bool CLayoutExpression::Matches(std::u16string_view text, const std::function<bool()>& cancelled) const
{
    // The states the text read so far can be in, each once: `seen` marks a state added for the
    // current position.
    std::vector<unsigned> seen(m_states.size(), 0);
    std::vector<int> current, next, pending;
    unsigned position = 1;
    auto addState = [&](std::vector<int>& list, int first) {
        pending.push_back(first);
        while (!pending.empty()) {
            const int s = pending.back();
            pending.pop_back();
            // This also ends rounds of Splits that read nothing, as in "(N?)+", where the loop's
            // Split leads past the optional N back to itself.
            if (seen[size_t(s)] == position) continue;
            seen[size_t(s)] = position;
            const CState& state = m_states[size_t(s)];
            if (state.Kind == TKind::Split) {
                pending.push_back(state.Out1);
                pending.push_back(state.Out);
            } else
                list.push_back(s);
        }
    };
    addState(current, m_start);
    size_t work = 0;
    for (size_t i = 0; i < text.size();) {
        const char32_t ch = nextCodePoint(text, i);
        position++;
        next.clear();
        for (int s : current) {
            const CState& state = m_states[size_t(s)];
            // Match takes no character, so a way that has reached the end of the expression is
            // dropped when more text follows.
            const bool takes = state.Kind == TKind::Any || (state.Kind == TKind::Char && state.Char == ch) ||
                               (state.Kind == TKind::Class && m_classes[state.Char].Contains(ch));
            if (takes) addState(next, state.Out);
        }
        std::swap(current, next);
        if (current.empty()) return false;
        work += current.size();
        // A stop leaves as an exception, so false keeps meaning that the text does not fit.
        if (work > 100000) {
            work = 0;
            if (cancelled && cancelled()) TObj::ThrowUserException();
        }
    }
    for (int s : current)
        if (m_states[size_t(s)].Kind == TKind::Match) return true;
    return false;
}

// Finds a text of the same length that fits the expression, where each position keeps its
// character for nothing or takes one of its `choices` at a cost of one. The cheapest is returned,
// or nullopt when none stays within maxChanges. For expression "A", text "0" and the choice "O",
// maxChanges 1 gives "O" and maxChanges 0 gives nullopt.
std::optional<std::u16string> CLayoutExpression::NearestMatch(std::u16string_view text, const std::vector<std::u16string>& choices,
    int maxChanges, const std::function<bool()>& cancelled) const
{
    // Characters outside the first plane take two units; a change would split them.
    if (choices.size() != text.size() || maxChanges < 0 ||
        std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }))
        return std::nullopt;
    // Per position, per state: the fewest changes that reach it, and how (the state before and
    // the character taken), followed like Matches but keeping the cheapest way into each state.
    struct CReach {
        int Changes = -1;   // -1: not reached
        int From = -1;
        char16_t Taken = 0;
    };
    const size_t states = m_states.size();
    // Row i holds the states after i characters, so row 0 is the start and the last row the end of
    // the text.
    std::vector<std::vector<CReach>> reach(text.size() + 1, std::vector<CReach>(states));
    std::vector<int> pending;
    // Adds the states that `first` leads to without reading, all reached at `changes`; a state
    // reached before at no more changes keeps its way.
    auto addState = [&](std::vector<CReach>& at, int first, const CReach& how) {
        pending.push_back(first);
        while (!pending.empty()) {
            const int s = pending.back();
            pending.pop_back();
            CReach& r = at[size_t(s)];
            if (r.Changes >= 0 && r.Changes <= how.Changes) continue;
            r = how;
            const CState& state = m_states[size_t(s)];
            if (state.Kind == TKind::Split) {
                pending.push_back(state.Out1);
                pending.push_back(state.Out);
            }
        }
    };
    addState(reach[0], m_start, CReach{0, -1, 0});
    size_t work = 0;
    for (size_t i = 0; i < text.size(); i++) {
        std::u16string candidates(1, text[i]);
        candidates += choices[i];
        std::vector<size_t> reading;
        // addState has already followed the Splits, and Match reads nothing, so neither can take a
        // character.
        for (size_t s = 0; s < states; s++)
            if (reach[i][s].Changes >= 0 && m_states[s].Kind != TKind::Split && m_states[s].Kind != TKind::Match)
                reading.push_back(s);
        bool any = false;
        // Cheaper ways first, so that a state keeps the cheapest and, among as cheap, the first.
        for (int changes = 0; changes <= maxChanges; changes++)
            for (size_t s : reading) {
                const CReach& r = reach[i][s];
                const CState& state = m_states[s];
                for (size_t k = 0; k < candidates.size(); k++) {
                    const int cost = r.Changes + (k > 0);
                    // Each pass handles one total cost. A way of another cost belongs to another
                    // pass, and one that would go over maxChanges gets no pass at all.
                    if (cost != changes) continue;
                    const char32_t ch = candidates[k];
                    const bool takes = state.Kind == TKind::Any || (state.Kind == TKind::Char && state.Char == ch) ||
                                       (state.Kind == TKind::Class && m_classes[state.Char].Contains(ch));
                    if (!takes) continue;
                    // The same record is copied to the states behind any Splits, so From names the
                    // state that read the character, one row back.
                    addState(reach[i + 1], state.Out, CReach{cost, int(s), candidates[k]});
                    any = true;
                }
                if (++work > 100000) {
                    work = 0;
                    if (cancelled && cancelled()) TObj::ThrowUserException();
                }
            }
        if (!any) return std::nullopt;
    }
    int best = -1;
    for (size_t s = 0; s < states; s++)
        if (m_states[s].Kind == TKind::Match && reach[text.size()][s].Changes >= 0 &&
            (best < 0 || reach[text.size()][s].Changes < reach[text.size()][size_t(best)].Changes))
            best = int(s);
    if (best < 0) return std::nullopt;
    std::u16string result(text.size(), u' ');
    // Walks back from the end: the state in row i tells which character was taken at i - 1 and
    // which state in row i - 1 took it.
    for (size_t i = text.size(); i > 0; i--) {
        const CReach& r = reach[i][size_t(best)];
        result[i - 1] = r.Taken;
        best = r.From;
    }
    return result;
}

std::optional<CLayoutExpression> CompileLayoutExpression(std::u16string_view expression)
{
    return CLayoutExpression::Compile(expression);
}

// Compiles the whole expression and drops it, so one refused for its size or nesting counts as
// invalid too.
bool IsValidLayoutExpression(std::u16string_view expression)
{
    return CLayoutExpression::Compile(expression).has_value();
}

} // namespace MorvathStudio
