#include "ostra/MessageBox.h"

#include "ostra/CWinApp.h"
#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"

namespace Ostra {

namespace {

// The buttons of each box type: the native dialog's style, relabelled where the toolkit has no
// such buttons, and the answer of each native button.
struct CBoxKind {
    UINT type;
    long style;
    const char* labels[3]; // yes/ok, no/cancel, cancel (empty: the toolkit's own)
    int yes, no, cancel, ok;
};

const CBoxKind boxKinds[] = {
    {MB_OK, wxOK, {}, 0, 0, 0, IDOK},
    {MB_OKCANCEL, wxOK | wxCANCEL, {}, 0, 0, IDCANCEL, IDOK},
    {MB_ABORTRETRYIGNORE, wxYES_NO | wxCANCEL, {"&Abort", "&Retry", "&Ignore"}, IDABORT, IDRETRY, IDIGNORE, 0},
    {MB_YESNOCANCEL, wxYES_NO | wxCANCEL, {}, IDYES, IDNO, IDCANCEL, 0},
    {MB_YESNO, wxYES_NO, {}, IDYES, IDNO, 0, 0},
    {MB_RETRYCANCEL, wxOK | wxCANCEL, {"&Retry", "Cancel", ""}, 0, 0, IDCANCEL, IDRETRY},
};

// Long lines broken at blanks: the box does not wrap its text itself and would grow as wide as
// the longest line (beyond the screen for a long path).
TObj::CUnicodeString wrapLines(const TObj::CUnicodeString& text, size_t width)
{
    const std::u16string& in = text.Str();
    std::u16string out;
    size_t lineStart = 0;
    size_t lastBlank = std::u16string::npos;
    for (size_t i = 0; i < in.size(); i++) {
        const char16_t ch = in[i];
        out += ch;
        if (ch == u'\n') {
            lineStart = out.size();
            lastBlank = std::u16string::npos;
            continue;
        }
        if (ch == u' ') lastBlank = out.size() - 1;
        if (out.size() - lineStart > width && lastBlank != std::u16string::npos && lastBlank >= lineStart) {
            out[lastBlank] = u'\n';
            lineStart = lastBlank + 1;
            lastBlank = std::u16string::npos;
        }
    }
    return TObj::CUnicodeString(std::move(out));
}

} // namespace

int MessageBox(CWindow* owner, const TObj::CUnicodeString& text, const TObj::CUnicodeString& caption, UINT flags)
{
    const UINT type = flags & MB_TYPEMASK;
    const CBoxKind* kind = &boxKinds[0];
    for (const CBoxKind& k : boxKinds)
        if (k.type == type) kind = &k;
    long style = kind->style | wxCENTRE;
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
    }
    const UINT defaultButton = flags & MB_DEFMASK;
    if (defaultButton == MB_DEFBUTTON2) style |= (style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    if (defaultButton == MB_DEFBUTTON3 && (style & wxCANCEL)) style |= wxCANCEL_DEFAULT;

    TObj::CUnicodeString title = caption;
    if (title.IsEmpty() && GetApp()) title = GetApp()->GetAppTitle();
    // Before the application has a title (early in its start) the box bears the program's name.
    if (title.IsEmpty() && wxTheApp) title = TObj::CUnicodeString::FromUtf8(wxTheApp->GetAppName().utf8_string());
    wxWindow* parent = owner ? Native(owner) : wxGetActiveWindow();
    if (parent) parent = wxGetTopLevelParent(parent);
    // The toolkit's own box: a dialog of the program like the others, with the buttons the flags ask for.
    wxGenericMessageDialog box(parent, ToWx(wrapLines(text, 90)), ToWx(title), style);
    if (kind->labels[0]) {
        if (style & wxYES_NO) box.SetYesNoCancelLabels(kind->labels[0], kind->labels[1], kind->labels[2]);
        else box.SetOKCancelLabels(kind->labels[0], kind->labels[1]);
    }
    // Escape and the close button answer No (or Cancel where the box has it). Left to itself the
    // toolkit's box turns them into its affirmative button when it has no Cancel, so Escape on a
    // "Delete ...?" question would have said Yes.
    if (style & wxCANCEL) box.SetEscapeId(wxID_CANCEL);
    else if (style & wxYES_NO) box.SetEscapeId(wxID_NO);
    else box.SetEscapeId(wxID_OK);
    CKeyboardReturn keyboard;
    const int answer = box.ShowModal();
    keyboard.GiveBack(&box);
    switch (answer) {
    case wxID_YES: return kind->yes;
    case wxID_NO: return kind->no;
    case wxID_OK: return kind->ok;
    default: return kind->cancel ? kind->cancel : (kind->ok ? kind->ok : kind->no);
    }
}

int MessageBox(const TObj::CUnicodeString& text, UINT flags) { return MessageBox(nullptr, text, {}, flags); }

} // namespace Ostra
