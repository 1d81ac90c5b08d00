#pragma once
// What the walks through the studio's windows share: the push buttons they leave alone, a
// control's text as read, and the reports of internal errors told from the studio's answers.
#include <string>

#include <gtest/gtest.h>

#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CUnicodeString.h"

// Push buttons the walk leaves alone, by their text (without the mnemonic mark and a trailing
// "..."): they end the dialog or change the project or the disk, which a walk that must leave
// everything as it found it cannot undo. The dialog is ended with Escape instead.
struct CSkippedButton {
    const char* text;
    const char* why;
};
inline const CSkippedButton SkippedButtons[] = {
    {"OK", "ends the dialog and keeps its changes"},
    {"Cancel", "ends the dialog; the walk ends it with Escape"},
    {"Close", "ends the dialog; the walk ends it with Escape"},
    {"Apply", "writes the page's changes into the project"},
    {"Delete", "deletes from the project"},
    {"Delete All", "deletes from the project"},
    {"Remove", "deletes from the project"},
    {"Export", "writes files"},
    {"Save", "writes files"},
    {"Save As", "writes files"},
    {"Finish", "ends the wizard and makes its project"},
    {"Create", "makes a project or file"},
    {"Train", "changes the project's trained data"},
    {"Replace", "changes the layout's code"},
    {"Replace All", "changes the layout's code"},
    {"Help", "opens the guide in the desktop's browser, a program of its own"},
    {"Support Information", "starts a program of its own, not built beside the tests"},
};

inline std::string plainText(const TObj::CUnicodeString& text)
{
    std::string plain;
    for (char c : text.ToUtf8())
        if (c != '&') plain += c;
    while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
    return plain;
}

inline const CSkippedButton* skipped(const std::string& text)
{
    for (const CSkippedButton& skip : SkippedButtons)
        if (text == skip.text) return &skip;
    return nullptr;
}

// Whether a message the studio showed is the report of an internal error (the program's own
// fault), not an answer meant for the user ("The text was not found.").
inline bool isInternalError(const TObj::CUnicodeString& message)
{
    const std::string pattern = TObj::ERR_INTERNAL.SubstParam(u"\x01", u"\x01").ToUtf8();
    const std::string text = message.ToUtf8();
    size_t at = 0, from = 0;
    for (;;) {
        const size_t hole = pattern.find('\x01', from);
        const std::string piece = pattern.substr(from, hole == std::string::npos ? std::string::npos : hole - from);
        if (!piece.empty() && (at = text.find(piece, at)) == std::string::npos) return false;
        if (!piece.empty()) at += piece.size();
        if (hole == std::string::npos) return true;
        from = hole + 1;
    }
}

inline void expectNoInternalError(const std::string& label)
{
    for (const TObj::CUnicodeString& message : OstraTest::TakeMessages())
        EXPECT_FALSE(isInternalError(message)) << label << " raised: " << message.ToUtf8();
}

