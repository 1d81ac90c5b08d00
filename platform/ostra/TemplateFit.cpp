#include "ostra/internal/TemplateFit.h"

#include <algorithm>
#include <map>

#include "ostra/internal/ControlKinds.h"
#include "teppaobj/Trace.h"

namespace Ostra {

namespace {

// Lines the words of `text` take when wrapped at `width`, as a label wraps them.
int wrappedLines(wxWindow* w, const wxString& text, int width)
{
    int lines = 0;
    const int space = w->GetTextExtent(" ").x;
    for (const wxString& paragraph : wxSplit(text, '\n', 0)) {
        lines++;
        int used = 0;
        for (const wxString& word : wxSplit(paragraph, ' ', 0)) {
            const int extent = w->GetTextExtent(word).x;
            if (used > 0 && used + space + extent > width) {
                lines++;
                used = extent;
            } else {
                used += (used > 0 ? space : 0) + extent;
            }
        }
    }
    return lines;
}

int widestLine(wxWindow* w, const wxString& text)
{
    int widest = 0;
    for (const wxString& line : wxSplit(text, '\n', 0)) widest = std::max(widest, w->GetTextExtent(line).x);
    return widest;
}

bool isFittedKind(const std::string& kind) { return kind == "static" || kind == "check" || kind == "radio" || kind == "button" || kind == "pushcheck"; }

// What makes two layouts of one template differ: its controls, their texts and the font.
std::string signature(wxWindow* measure, const CDialogTemplate& t)
{
    std::string s = t.key + '\n' + measure->GetFont().GetNativeFontInfoDesc().utf8_string();
    s += '\n' + std::to_string(t.size.cx) + ' ' + std::to_string(t.size.cy);
    for (const CControlTemplate& c : t.controls) {
        s += '\n' + c.kind + ' ' + std::to_string(c.rect.left) + ' ' + std::to_string(c.rect.top) + ' ' +
            std::to_string(c.rect.right) + ' ' + std::to_string(c.rect.bottom) + ' ' + std::to_string(c.flags.size());
        if (isFittedKind(c.kind)) s += ' ' + c.text.Resolve().ToUtf8();
    }
    return s;
}

// Room made at one place of the layout: everything from `at` on moves right by `width`.
struct CStrip {
    int at = 0;
    int width = 0;
};

CFittedTemplate layOut(wxWindow* measure, const CDialogTemplate& t)
{
    CFittedTemplate fitted;
    fitted.size = measure->ConvertDialogToPixels(wxSize(t.size.cx, t.size.cy));
    for (const CControlTemplate& c : t.controls) {
        const wxPoint a = measure->ConvertDialogToPixels(wxPoint(c.rect.left, c.rect.top));
        const wxPoint b = measure->ConvertDialogToPixels(wxPoint(c.rect.right, c.rect.bottom));
        fitted.controls.emplace_back(a, wxSize(b.x - a.x, b.y - a.y));
    }

    // The text controls are measured as the toolkit will show them, on a hidden panel.
    std::vector<int> growth(t.controls.size(), 0);
    auto* scratch = new wxPanel(measure, wxID_ANY, wxDefaultPosition, fitted.size);
    scratch->Hide();
    scratch->SetFont(measure->GetFont());
    for (size_t i = 0; i < t.controls.size(); i++) {
        if (!isFittedKind(t.controls[i].kind)) continue;
        wxWindow* control = CreateTemplateControl(scratch, t.controls[i], fitted.controls[i]);
        if (control == nullptr) continue;
        growth[i] = std::max(0, NeededTextWidth(control) - fitted.controls[i].width);
        // A check box or radio button lower than its mark and text is cut at its bottom: it is
        // made as high as the toolkit draws it, about the template's line.
        if (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control)) {
            wxRect& r = fitted.controls[i];
            const int lower = control->GetBestSize().y - r.height;
            if (lower > 0 && !control->GetLabel().empty()) {
                r.y = std::max(0, r.y - lower / 2);
                r.height += lower;
                fitted.size.y = std::max(fitted.size.y, r.GetBottom() + 1);
            }
        }
    }
    scratch->Destroy();

    // Each control short of room opens a strip at its right edge; strips close together are
    // opened once, at the leftmost edge, when every control they serve starts left of it.
    std::vector<size_t> short_;
    for (size_t i = 0; i < growth.size(); i++)
        if (growth[i] > 0) short_.push_back(i);
    std::sort(short_.begin(), short_.end(), [&](size_t a, size_t b) { return fitted.controls[a].GetRight() < fitted.controls[b].GetRight(); });
    const int near = measure->ConvertDialogToPixels(wxSize(6, 0)).x;
    std::vector<CStrip> strips;
    for (size_t i : short_) {
        const wxRect& r = fitted.controls[i];
        const int edge = r.GetRight() + 1;
        if (!strips.empty() && edge - strips.back().at <= near && r.GetLeft() < strips.back().at) {
            strips.back().width = std::max(strips.back().width, growth[i]);
            continue;
        }
        strips.push_back({edge, growth[i]});
    }
    if (strips.empty()) return fitted;

    std::vector<wxRect> placed = fitted.controls;
    for (size_t i = 0; i < placed.size(); i++) {
        const wxRect& r = fitted.controls[i];
        int shift = 0;
        int widen = 0;
        for (const CStrip& s : strips) {
            if (r.GetLeft() >= s.at) shift += s.width;
            else if (r.GetRight() + 1 > s.at) widen += s.width;
        }
        placed[i].x += shift;
        placed[i].width = std::max(r.width + widen, r.width + growth[i]);
    }
    for (const CStrip& s : strips) fitted.size.x += s.width;
    fitted.controls = std::move(placed);
    return fitted;
}

} // namespace

int NeededTextWidth(wxWindow* control)
{
    if (auto* label = dynamic_cast<wxStaticText*>(control)) {
        const wxString text = label->GetLabelText();
        if (text.empty() || label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END)) return 0;
        // A label with room for several lines wraps its words: it needs the narrowest width at
        // which they take no more lines than it has room for.
        const int room = std::max(1, label->GetSize().y / std::max(1, label->GetCharHeight()));
        const int widest = widestLine(label, text);
        if (room == 1) return widest;
        int width = std::min(label->GetSize().x, widest);
        const int step = std::max(1, label->GetCharWidth());
        while (width < widest && wrappedLines(label, text, width) > room) width += step;
        return std::min(width, widest);
    }
    if (auto* button = dynamic_cast<wxAnyButton*>(control)) {
        if (button->GetLabelText().empty()) return 0;
        // The toolkit's own width for the text and the button's frame, without the minimum
        // width it gives buttons that do not ask to fit their text exactly.
        const long style = button->GetWindowStyleFlag();
        button->SetWindowStyleFlag(style | wxBU_EXACTFIT);
        button->InvalidateBestSize();
        const int width = button->GetBestSize().x;
        button->SetWindowStyleFlag(style);
        button->InvalidateBestSize();
        return width;
    }
    if (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control)) {
        if (control->GetLabel().empty()) return 0;
        control->InvalidateBestSize();
        return control->GetBestSize().x;
    }
    return 0;
}

const CFittedTemplate& FitTemplate(wxWindow* measure, const CDialogTemplate& t)
{
    static std::map<std::string, CFittedTemplate> cache;
    const std::string key = signature(measure, t);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, layOut(measure, t)).first;
    return it->second;
}

wxSize CreateFittedControls(wxWindow* window, const CDialogTemplate& t, const std::string& key)
{
    const CFittedTemplate& fitted = FitTemplate(window, t);
    wxSize size = fitted.size;
    for (size_t i = 0; i < t.controls.size(); i++) {
        wxWindow* control = CreateTemplateControl(window, t.controls[i], fitted.controls[i]);
        if (control == nullptr) {
            TObj::Trace(TObj::CUnicodeString::FromUtf8("dialog " + key + ": unknown control kind " + t.controls[i].kind));
            continue;
        }
        // The toolkit makes some controls larger than asked (an edit or a date field no lower
        // than its text and frame): the window holds them whole.
        const wxRect r = control->GetRect();
        size.x = std::max(size.x, r.GetRight() + 1);
        size.y = std::max(size.y, r.GetBottom() + 1);
    }
    return size;
}

} // namespace Ostra
