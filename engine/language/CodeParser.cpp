/*
 * Builds a syntax tree from lexed words by recursive descent, collecting faults as it goes. The
 * constructor reports the words' own faults and drops the words the grammar has no use for; the
 * two public parse methods then consume the rest through m_next, with one method for each
 * precedence level from disjunction down to primary. The first syntax fault sets
 * m_statementFailed, which silences further ones until startStatement clears it, and skipStatement
 * finds a place to go on. Recursion is bounded by m_depth, and the height of the tree by the Depth
 * of its nodes.
 */
#include "CodeParser.h"

#include "MorvathStudio/Types.h"
#include "teppaobj/CMessage.h"

#include <algorithm>

namespace {

const char16_t* const Keywords[] = {u"var", u"if", u"else", u"and", u"or", u"not"};

// Reserved words can neither name a variable nor stand as a value, whatever their case.
bool isReserved(const std::u16string& name)
{
    for (const char16_t* keyword : Keywords)
        if (SameCodeName(name, keyword)) return true;
    return false;
}

} // namespace

std::u16string CodeFaultText(const char* key, const std::u16string& p1, const std::u16string& p2)
{
    return TObj::CError(key).SubstParam(TObj::CUnicodeString(p1), TObj::CUnicodeString(p2)).Str();
}

void AddCodeFault(std::vector<CCodeFault>& faults, int begin, int end, int severity, const std::u16string& text)
{
    // The list can grow to MaxCodeFaults + 1 entries: the last one says that there were too many,
    // and later faults are dropped.
    if (static_cast<int>(faults.size()) > MaxCodeFaults) return;
    if (static_cast<int>(faults.size()) == MaxCodeFaults) {
        faults.push_back({begin, end, MorvathStudio::ES_Error, CodeFaultText("ERR_KVT_CODE_TOO_MANY_ERRORS")});
        return;
    }
    faults.push_back({begin, end, severity, text});
}

CCodeParser::CCodeParser(std::u16string_view text, const std::vector<CLexeme>& words, std::vector<CCodeFault>& faults)
    : m_text(text), m_faults(faults)
{
    // Indexed by the value of TLexFault, so the order must match that enum. The null entry belongs
    // to None, which is not looked up.
    static const char* const LexFaultKeys[] = {
        nullptr, "ERR_KVT_CODE_UNCLOSED_STRING", "ERR_KVT_CODE_UNCLOSED_COMMENT", "ERR_KVT_CODE_BAD_ESCAPE",
        "ERR_KVT_CODE_UNKNOWN_UNIT", "ERR_KVT_CODE_BAD_CHARACTER", "ERR_KVT_CODE_NUMBER_TOO_LARGE",
    };
    for (const CLexeme& word : words) {
        if (word.Fault != TLexFault::None) {
            const std::u16string shown(text.substr(static_cast<size_t>(word.Begin), static_cast<size_t>(word.End - word.Begin)));
            AddCodeFault(m_faults, word.Begin, word.End, MorvathStudio::ES_Error,
                CodeFaultText(LexFaultKeys[static_cast<int>(word.Fault)], shown));
        }
        // Stores pointers into the caller's vector, which must outlive the parser and not change.
        // Invalid words are left out after being reported, so a @ = 1 parses as a = 1 with a
        // single fault.
        if (word.Kind != TLexeme::Comment && word.Kind != TLexeme::Invalid) m_words.push_back(&word);
    }
}

const CLexeme* CCodeParser::peek(int ahead) const
{
    const int index = m_next + ahead;
    // Null past the last word, which makes isSymbol and isKeyword false at the end of the text.
    return index < static_cast<int>(m_words.size()) ? m_words[static_cast<size_t>(index)] : nullptr;
}

bool CCodeParser::isSymbol(const char16_t* symbol, int ahead) const
{
    const CLexeme* word = peek(ahead);
    return word && word->Kind == TLexeme::Symbol && word->Text == symbol;
}

bool CCodeParser::isKeyword(const char16_t* keyword, int ahead) const
{
    const CLexeme* word = peek(ahead);
    return word && word->Kind == TLexeme::Name && SameCodeName(word->Text, keyword);
}

const CLexeme& CCodeParser::take()
{
    // Does not check for the end, so callers must have seen a word first, through peek, isSymbol,
    // isKeyword or atEnd.
    return *m_words[static_cast<size_t>(m_next++)];
}

int CCodeParser::previousEnd() const
{
    return m_next > 0 ? m_words[static_cast<size_t>(m_next - 1)]->End : 0;
}

int CCodeParser::nextBegin() const
{
    return atEnd() ? static_cast<int>(m_text.size()) : peek()->Begin;
}

void CCodeParser::startStatement()
{
    m_statementFailed = false;
    // Marks where fail begins its search for badly written words.
    m_statementWord = m_next;
    m_resumeAt = -1;
}

void CCodeParser::fail(int begin, int end, const std::u16string& text)
{
    // Only the first fault of a statement is reported, since later ones mostly follow from it.
    if (m_statementFailed) return;
    m_statementFailed = true;
    // A badly written word already has its fault; what it confuses after it is no news.
    const int last = std::min(m_next, static_cast<int>(m_words.size()) - 1);
    // The range runs from the statement's first word to the one about to be read, held to the last
    // word at the end of the text. On a hit the fault stays unreported, but the statement still
    // counts as failed.
    for (int i = m_statementWord; i <= last; i++) {
        const CLexeme& word = *m_words[static_cast<size_t>(i)];
        // An unclosed string ends with its line, so skipStatement can resume with the line after
        // it.
        if (word.Fault == TLexFault::UnclosedString) m_resumeAt = word.End;
        if (word.Fault != TLexFault::None) return;
    }
    AddCodeFault(m_faults, begin, end, MorvathStudio::ES_Error, text);
}

void CCodeParser::failExpected(const char* what)
{
    // A missing word is reported where it should stand: at the word found instead, or at
    // the end of the text.
    if (atEnd()) {
        fail(previousEnd(), previousEnd(), CodeFaultText("ERR_KVT_CODE_EXPECTED", TObj::CMessage(what).UnicodeStr().Str()));
        return;
    }
    const CLexeme& word = *peek();
    fail(word.Begin, word.End,
        CodeFaultText("ERR_KVT_CODE_EXPECTED_INSTEAD", TObj::CMessage(what).UnicodeStr().Str(),
            std::u16string(m_text.substr(static_cast<size_t>(word.Begin), static_cast<size_t>(word.End - word.Begin)))));
}

PNode CCodeParser::node(TNode kind, int begin)
{
    auto result = std::make_unique<CNode>();
    result->Kind = kind;
    result->Begin = begin;
    // The range starts out empty; callers extend End once they know what the node covers.
    result->End = begin;
    return result;
}

PNode CCodeParser::invalid()
{
    // Takes no word, so whoever called for a value must move past the offending word.
    PNode result = node(TNode::Invalid, nextBegin());
    result->End = result->Begin;
    return result;
}

PNode CCodeParser::ParseStatements()
{
    PNode block = node(TNode::Block, 0);
    while (!atEnd()) {
        const int before = m_next;
        startStatement();
        block->Children.push_back(statement());
        // Must be read before the next startStatement clears the flag.
        block->Children.back()->Broken = m_statementFailed;
        if (m_next == before) m_next++; // a word no statement can start with was reported; pass it
    }
    // Covers the whole text, including blanks and comments after the last statement.
    block->End = static_cast<int>(m_text.size());
    return block;
}

PNode CCodeParser::ParseExpressionSection()
{
    // An empty text, or one with only comments, gives no tree and no fault.
    if (atEnd()) return nullptr;
    startStatement();
    PNode value = expression();
    // One closing semicolon is accepted; in a; b the word b is then reported.
    if (isSymbol(u";")) take();
    if (!atEnd() && !m_statementFailed) {
        const CLexeme& word = *peek();
        fail(word.Begin, word.End, CodeFaultText("ERR_KVT_CODE_ONE_EXPRESSION"));
        m_statementFailed = false; // the expression itself is sound
    }
    value->Broken = m_statementFailed;
    return value;
}

void CCodeParser::skipStatement()
{
    // Braces opened while skipping are passed as a unit: from x { a; b; } c; the semicolons inside
    // do not stop the skip, and it ends after the one behind c.
    int nesting = 0;
    while (!atEnd()) {
        // Positions are compared rather than word indexes, because m_resumeAt is an offset in the
        // text.
        if (m_resumeAt >= 0 && peek()->Begin >= m_resumeAt) return;
        if (isSymbol(u"{")) nesting++;
        if (isSymbol(u"}")) {
            // The brace belongs to the enclosing block and is left for it to take.
            if (nesting == 0) return;
            nesting--;
        }
        if (isSymbol(u";") && nesting == 0) {
            take();
            return;
        }
        take();
    }
}

void CCodeParser::expectSemicolon()
{
    if (isSymbol(u";")) {
        take();
        return;
    }
    // The fault is already known; all that remains is to find the start of the next statement.
    if (m_statementFailed) {
        skipStatement();
        return;
    }
    // The fault sits right behind the last word read, where the semicolon belongs, not at the next
    // word.
    const int end = previousEnd();
    fail(end, end, CodeFaultText("ERR_KVT_CODE_MISSING_SEMICOLON"));
    // The next line most likely starts the next statement; anything else on this line is
    // part of the broken one.
    if (atEnd() || isSymbol(u"}")) return;
    const std::u16string_view between = m_text.substr(static_cast<size_t>(end), static_cast<size_t>(peek()->Begin - end));
    // With a = 1 on one line and b = 2; on the next, b is parsed as a new statement. With a = 1 b;
    // on one line, everything through the semicolon is skipped.
    if (between.find_first_of(u"\r\n") == std::u16string_view::npos) skipStatement();
}

PNode CCodeParser::statement()
{
    const int begin = nextBegin();
    // Statements and expressions share m_depth, so blocks, brackets and signs all count towards
    // the same limit.
    if (m_depth >= MaxCodeNesting) {
        fail(begin, begin, CodeFaultText("ERR_KVT_CODE_TOO_DEEP"));
        skipStatement();
        if (isSymbol(u"}")) take();
        return node(TNode::Invalid, begin);
    }
    // Raises m_depth for the rest of the call and lowers it again at whichever return is taken.
    struct CDepth {
        int& depth;
        explicit CDepth(int& d) : depth(d) { depth++; }
        ~CDepth() { depth--; }
    } guard(m_depth);

    if (isSymbol(u"{")) {
        take();
        PNode block = node(TNode::Block, begin);
        while (!atEnd() && !isSymbol(u"}")) {
            const int before = m_next;
            startStatement();
            block->Children.push_back(statement());
            block->Children.back()->Broken = m_statementFailed;
            // Without this, a statement that consumes nothing would hold the loop on the same word
            // forever.
            if (m_next == before) take();
        }
        if (isSymbol(u"}"))
            take();
        else {
            // Clears a failure left by the last inner statement, which would otherwise silence the
            // report of the missing brace.
            startStatement();
            failExpected("MSG_KVT_CODE_WORD_CLOSING_BRACE");
        }
        block->End = previousEnd();
        return block;
    }
    if (isSymbol(u";")) {
        take();
        // An empty statement becomes a Block without children, so if (a); still has a body node.
        return node(TNode::Block, begin);
    }
    if (isKeyword(u"var")) {
        take();
        PNode declare = node(TNode::Declare, begin);
        if (peek() && peek()->Kind == TLexeme::Name && !isReserved(peek()->Text)) {
            const CLexeme& name = take();
            declare->Name = name.Text;
            declare->NameBegin = name.Begin;
            declare->NameEnd = name.End;
            if (isSymbol(u"=")) {
                take();
                declare->Children.push_back(expression());
            }
            expectSemicolon();
        } else {
            // The node keeps an empty Name, which addExternals tests for.
            failExpected("MSG_KVT_CODE_WORD_VARIABLE_NAME");
            skipStatement();
        }
        declare->End = previousEnd();
        return declare;
    }
    if (isKeyword(u"if")) {
        take();
        // An If has three children: condition, body and else part. The last is null when there is
        // no else, so code that walks the tree must check it.
        PNode branch = node(TNode::If, begin);
        if (isSymbol(u"("))
            take();
        else
            failExpected("MSG_KVT_CODE_WORD_OPENING_PARENTHESIS");
        branch->Children.push_back(expression());
        if (isSymbol(u")"))
            take();
        else
            failExpected("MSG_KVT_CODE_WORD_CLOSING_PARENTHESIS");
        if (m_statementFailed) {
            skipStatement();
            // After a broken head the body is not parsed; an empty Block stands in for it to keep
            // the three children in place.
            branch->Children.push_back(node(TNode::Block, nextBegin()));
            branch->Children.push_back(nullptr);
            branch->End = previousEnd();
            return branch;
        }
        branch->Children.push_back(statement());
        // The innermost if sees this word first, so an else belongs to the nearest if before it.
        if (isKeyword(u"else")) {
            take();
            // The else part starts with a clear flag so that it can report its own fault. The
            // earlier result is merged back below, and a failure in either part marks the whole if
            // as broken.
            const bool failed = m_statementFailed;
            startStatement();
            branch->Children.push_back(statement());
            branch->Children.back()->Broken = m_statementFailed;
            m_statementFailed = m_statementFailed || failed;
        } else {
            branch->Children.push_back(nullptr);
        }
        branch->End = previousEnd();
        return branch;
    }
    if (isKeyword(u"else")) {
        // Only the word itself is taken, so the statement after it is parsed on its own.
        const CLexeme& word = take();
        fail(word.Begin, word.End, CodeFaultText("ERR_KVT_CODE_ELSE_WITHOUT_IF"));
        return node(TNode::Invalid, begin);
    }
    if (isSymbol(u"}")) {
        const CLexeme& word = take();
        fail(word.Begin, word.End, CodeFaultText("ERR_KVT_CODE_UNEXPECTED", u"}"));
        return node(TNode::Invalid, begin);
    }
    PNode value = expression();
    // Assignment exists only at statement level, so a = b = c fails at the second sign. The left
    // side may be any expression here: a + 1 = 2 also yields an Assign node.
    if (isSymbol(u"=")) {
        take();
        PNode assign = node(TNode::Assign, begin);
        assign->Children.push_back(std::move(value));
        assign->Children.push_back(expression());
        expectSemicolon();
        assign->End = previousEnd();
        return assign;
    }
    PNode evaluate = node(TNode::Evaluate, begin);
    evaluate->Children.push_back(std::move(value));
    expectSemicolon();
    evaluate->End = previousEnd();
    return evaluate;
}

PNode CCodeParser::expression()
{
    // Returns without taking a word. negation and unary call this method at the limit just to get
    // the fault reported.
    if (m_depth >= MaxCodeNesting) {
        const int begin = nextBegin();
        fail(begin, begin, CodeFaultText("ERR_KVT_CODE_TOO_DEEP"));
        return invalid();
    }
    // Same guard as in statement, on the same counter.
    struct CDepth {
        int& depth;
        explicit CDepth(int& d) : depth(d) { depth++; }
        ~CDepth() { depth--; }
    } guard(m_depth);
    return disjunction();
}

bool CCodeParser::tooDeep(int depth)
{
    // Long chains (a + b + c ..., a.b.c ...) nest the tree as deeply as brackets do.
    if (depth <= MaxCodeNesting) return false;
    const int at = previousEnd();
    fail(at, at, CodeFaultText("ERR_KVT_CODE_TOO_DEEP"));
    return true;
}

PNode CCodeParser::join(const std::u16string& op, PNode left, PNode right)
{
    // The right operand is dropped and left is returned, so the tree stops growing while the
    // calling loop still consumes the rest of the chain.
    if (tooDeep(std::max(left->Depth, right->Depth) + 1)) return left;
    auto result = std::make_unique<CNode>();
    result->Kind = TNode::Binary;
    result->Name = op;
    result->Begin = left->Begin;
    result->End = right->End;
    result->Depth = std::max(left->Depth, right->Depth) + 1;
    result->Children.push_back(std::move(left));
    result->Children.push_back(std::move(right));
    return result;
}

PNode CCodeParser::disjunction()
{
    // Loosest level: a or b and not c == d is read as a or (b and (not (c == d))).
    return logical(u"or", u"||", &CCodeParser::conjunction);
}

PNode CCodeParser::conjunction()
{
    return logical(u"and", u"&&", &CCodeParser::negation);
}

PNode CCodeParser::logical(const char16_t* word, const char16_t* symbol, PNode (CCodeParser::*operand)())
{
    PNode left = (this->*operand)();
    while (isKeyword(word) || isSymbol(symbol)) {
        take();
        // The keyword is passed as the operator name, so a || b and a OR b both give a node named
        // or. Chains group to the left: a or b or c is (a or b) or c.
        left = join(word, std::move(left), (this->*operand)());
    }
    return left;
}

PNode CCodeParser::negation()
{
    // Binds looser than comparison, for the symbol as well: !a == b means not (a == b).
    if (isKeyword(u"not") || isSymbol(u"!")) {
        if (m_depth >= MaxCodeNesting) return expression(); // reports the depth
        const int begin = take().Begin;
        PNode result = node(TNode::Unary, begin);
        result->Name = u"not";
        // The recursion does not pass through expression, so the depth is counted by hand.
        m_depth++;
        result->Children.push_back(negation());
        m_depth--;
        result->End = result->Children[0]->End;
        result->Depth = result->Children[0]->Depth + 1;
        return result;
    }
    return comparison();
}

PNode CCodeParser::comparison()
{
    PNode left = sum();
    for (const char16_t* op : {u"==", u"!=", u"<=", u">=", u"<", u">"})
        if (isSymbol(op)) {
            take();
            PNode result = join(op, std::move(left), sum());
            // Comparisons do not chain: a < b < c is a mistake, not a shorthand.
            for (const char16_t* again : {u"==", u"!=", u"<=", u">=", u"<", u">"})
                if (isSymbol(again)) {
                    // The second operator is only looked at, not taken; in a statement,
                    // expectSemicolon then skips the rest because the statement has failed.
                    const CLexeme& word = *peek();
                    fail(word.Begin, word.End, CodeFaultText("ERR_KVT_CODE_CHAINED_COMPARISON"));
                }
            return result;
        }
    return left;
}

PNode CCodeParser::sum()
{
    PNode left = product();
    while (isSymbol(u"+") || isSymbol(u"-")) {
        const std::u16string op = take().Text;
        // Groups to the left: 10 - 4 - 3 becomes (10 - 4) - 3, which is 3, not 9.
        left = join(op, std::move(left), product());
    }
    return left;
}

PNode CCodeParser::product()
{
    PNode left = unary();
    while (isSymbol(u"*") || isSymbol(u"/") || isSymbol(u"%")) {
        const std::u16string op = take().Text;
        // Operands come from unary, one level tighter than sum, so 2 + 3 * 4 has the product as
        // its right child.
        left = join(op, std::move(left), unary());
    }
    return left;
}

PNode CCodeParser::unary()
{
    if (isSymbol(u"-") || isSymbol(u"+")) {
        if (m_depth >= MaxCodeNesting) return expression();
        const CLexeme& sign = take();
        m_depth++;
        PNode operand = unary();
        m_depth--;
        // A plus sign leaves no node, so +a gives the same tree as a.
        if (sign.Text == u"+") return operand;
        // The sign covers a whole member chain but not a product: -a.b * c is (-(a.b)) * c.
        PNode result = node(TNode::Unary, sign.Begin);
        result->Name = u"-";
        result->End = operand->End;
        result->Depth = operand->Depth + 1;
        result->Children.push_back(std::move(operand));
        return result;
    }
    return postfix();
}

void CCodeParser::arguments(CNode& call)
{
    // The caller must have checked that the next word is the opening parenthesis.
    take(); // (
    // Tells f() from f, as both have no argument children.
    call.HasArgs = true;
    if (!isSymbol(u")")) {
        while (true) {
            call.Children.push_back(expression());
            if (isSymbol(u",")) {
                take();
                continue;
            }
            break;
        }
    }
    if (isSymbol(u")"))
        take();
    else
        failExpected("MSG_KVT_CODE_WORD_CLOSING_PARENTHESIS");
    call.End = previousEnd();
    // A member call already counts its object in Depth; taking the maximum keeps whichever side is
    // deeper.
    for (const PNode& argument : call.Children) call.Depth = std::max(call.Depth, argument->Depth + 1);
    if (tooDeep(call.Depth)) {
        // The arguments are dropped, while the name and HasArgs stay.
        call.Children.clear();
        call.Depth = 1;
    }
}

PNode CCodeParser::postfix()
{
    PNode value = primary();
    while (isSymbol(u".")) {
        const CLexeme& dot = take();
        // Checked before the link is added: the chain so far is returned and the rest of the
        // statement skipped.
        if (tooDeep(value->Depth + 1)) {
            skipStatement();
            return value;
        }
        // Starts where the chain starts. In a.b(1).c the node for c covers all of it and holds
        // b(1) as its Object, which in turn holds a.
        PNode member = node(TNode::Member, value->Begin);
        member->DotOffset = dot.Begin;
        member->Depth = value->Depth + 1;
        member->Object = std::move(value);
        // After a dot every name is a member, keywords too (an element may be called "If").
        if (peek() && peek()->Kind == TLexeme::Name) {
            const CLexeme& name = take();
            member->Name = name.Text;
            member->NameBegin = name.Begin;
            member->NameEnd = name.End;
            member->End = name.End;
            if (isSymbol(u"(")) arguments(*member);
            value = std::move(member);
        } else {
            // Kept with an empty name, so that the members after this dot can still be listed.
            member->End = dot.End;
            failExpected("MSG_KVT_CODE_WORD_MEMBER_NAME");
            return member;
        }
    }
    return value;
}

PNode CCodeParser::primary()
{
    const CLexeme* word = peek();
    if (!word) {
        failExpected("MSG_KVT_CODE_WORD_VALUE");
        return invalid();
    }
    if (word->Kind == TLexeme::Number) {
        take();
        PNode result = node(TNode::Number, word->Begin);
        result->Number = word->Number;
        result->End = word->End;
        return result;
    }
    if (word->Kind == TLexeme::String) {
        take();
        // The text is the decoded one, so it can be shorter than the range from Begin to End.
        PNode result = node(TNode::String, word->Begin);
        result->Text = word->Text;
        result->End = word->End;
        return result;
    }
    if (word->Kind == TLexeme::Name && !isReserved(word->Text)) {
        take();
        PNode result = node(TNode::Name, word->Begin);
        result->Name = word->Text;
        result->NameBegin = word->Begin;
        result->NameEnd = word->End;
        result->End = word->End;
        // A call is the same Name node with HasArgs set, not a kind of its own.
        if (isSymbol(u"(")) arguments(*result);
        return result;
    }
    if (isSymbol(u"(")) {
        take();
        PNode inner = expression();
        if (isSymbol(u")"))
            take();
        else
            failExpected("MSG_KVT_CODE_WORD_CLOSING_PARENTHESIS");
        // Parentheses leave no node and shape only the tree, so in (a + b) * c the product begins
        // at a, not at the parenthesis.
        return inner;
    }
    // The word is left in place, so a closing parenthesis or semicolon here can still be matched
    // by the caller.
    failExpected("MSG_KVT_CODE_WORD_VALUE");
    return invalid();
}
