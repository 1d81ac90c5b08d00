#pragma once
// Reads the words of a code section into a syntax tree. A mistake gives one fault at its place
// and the reader goes on at the next statement, so one slip does not bury the section in
// faults; any text, however broken or deep, gives a tree.
#include "CodeLexer.h"
#include "CodeSyntax.h"

#include <string_view>
#include <vector>

// How deep expressions and statements may nest.
inline constexpr int MaxCodeNesting = 200;
// Faults reported before the rest of a section is left unchecked.
inline constexpr int MaxCodeFaults = 100;

// Adds a fault unless the section already has too many; the last one says so.
void AddCodeFault(std::vector<CCodeFault>& faults, int begin, int end, int severity, const std::u16string& text);

class CCodeParser {
public:
    CCodeParser(std::u16string_view text, const std::vector<CLexeme>& words, std::vector<CCodeFault>& faults);

    // Statements up to the end: a Block node.
    PNode ParseStatements();
    // One expression, an optional ';' and nothing more; null for a section without any.
    PNode ParseExpressionSection();

private:
    PNode statement();
    PNode expression();
    PNode disjunction();
    PNode conjunction();
    PNode logical(const char16_t* word, const char16_t* symbol, PNode (CCodeParser::*operand)());
    PNode negation();
    PNode comparison();
    PNode sum();
    PNode product();
    PNode unary();
    PNode postfix();
    PNode primary();
    void arguments(CNode& call);
    void expectSemicolon();
    void skipStatement();
    void startStatement();

    bool atEnd() const { return m_next >= static_cast<int>(m_words.size()); }
    const CLexeme* peek(int ahead = 0) const;
    bool isSymbol(const char16_t* symbol, int ahead = 0) const;
    bool isKeyword(const char16_t* keyword, int ahead = 0) const;
    const CLexeme& take();
    int previousEnd() const;
    int nextBegin() const;
    void fail(int begin, int end, const std::u16string& text);
    void failExpected(const char* what);
    PNode node(TNode kind, int begin);
    PNode invalid();
    PNode join(const std::u16string& op, PNode left, PNode right);
    bool tooDeep(int depth);

    std::u16string_view m_text;
    std::vector<const CLexeme*> m_words; // without comments and unreadable characters
    std::vector<CCodeFault>& m_faults;
    int m_next = 0;
    int m_depth = 0;
    bool m_statementFailed = false;      // one syntax fault per statement
    int m_statementWord = 0;             // where the statement being read starts
    int m_resumeAt = -1;                 // after an unclosed text: the next line starts anew
};

// The text of a fault key with its parameters.
std::u16string CodeFaultText(const char* key, const std::u16string& p1 = {}, const std::u16string& p2 = {});
