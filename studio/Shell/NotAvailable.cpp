/*
 * Derives a readable command name from menu text and shows it, in curly quotes, in an information
 * box.
 */
#include "Shell/NotAvailable.h"

#include "ostra/CMenu.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace TObj;

CUnicodeString GetCommandName(const Ostra::CMenu* menu, Ostra::UINT id)
{
    // Checked first, so that the text is read only from an item the menu holds.
    if (menu == nullptr || !menu->ContainsItem(id)) return CUnicodeString::FromUInt(id);
    const std::u16string text = menu->GetItemText(id).Str();
    std::u16string name;
    for (size_t i = 0; i < text.size() && text[i] != u'\t'; i++) {
        // "&&" is a shown "&"; a single "&" marks the mnemonic.
        if (text[i] == u'&' && !(i + 1 < text.size() && text[i + 1] == u'&')) continue;
        // Steps to the second "&" of a pair, which is then added once: "Cu&t && Paste...\tCtrl+X"
        // becomes "Cut & Paste".
        if (text[i] == u'&') i++;
        name += text[i];
    }
    while (!name.empty() && (name.back() == u'.' || name.back() == u' ' || name.back() == u'\u2026')) name.pop_back();
    return CUnicodeString(std::move(name));
}

void ReportNotAvailable(const CUnicodeString& commandName)
{
    ShowNotAvailable(CMessage("MSG_SH_NOT_AVAILABLE_YET").SubstParam(u"\u201C" + commandName + u"\u201D"));
}

void ShowNotAvailable(const CUnicodeString& text) { ShowMessage(text, MB_OK | MB_ICONINFORMATION); }
