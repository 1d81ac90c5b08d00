/*
 * Measures how controls came out on the screen and feeds them input, for gui tests. The Find
 * functions return one readable line for each fault, with the measured and the needed size where
 * there is one, so an empty list means that none was found; several also report a missing window
 * as an entry. Input is either handed to a control's event handler at once or put off by a timer,
 * for a caller about to enter a menu's or dialog's own loop. Such a timer is made on the heap and
 * deleted through the application's pending calls once it has fired.
 */
#include "ostra/testing/WidgetTestSupport.h"

#include <dlfcn.h>

#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>

#include "ostra/CMenu.h"
#include "ostra/CWindow.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDataTransfer.h"
#include "ostra/internal/OstraWxMore.h"
#include "ostra/internal/TemplateFit.h"
#include "teppaobj/CException.h"

namespace OstraTest {

using namespace Ostra;

namespace {
// The header keeps its columns to itself; what it shows is read through its own accessor.
struct CHeaderColumns : wxHeaderCtrlSimple {
    // The column must be in range; the callers check it against GetColumnCount.
    static const wxHeaderColumn& Of(const wxHeaderCtrlSimple& header, unsigned column)
    {
        // GetColumn is protected, and C++ lets a derived class take its address only through its
        // own name. The pointer's type still belongs to the base class, so it works on a header
        // that is no CHeaderColumns, with no cast of the object.
        return (header.*(&CHeaderColumns::GetColumn))(column);
    }
};
} // namespace

TObj::CUnicodeString GetHeaderColumnTitle(CWindow* header, int column)
{
    auto* h = dynamic_cast<wxHeaderCtrlSimple*>(Native(header));
    // The test for a negative index comes first, since the cast would turn -1 into a huge column
    // number.
    if (h == nullptr || column < 0 || static_cast<unsigned>(column) >= h->GetColumnCount()) return {};
    return FromWx(CHeaderColumns::Of(*h, static_cast<unsigned>(column)).GetTitle());
}

std::vector<std::string> FindCutHeaderCaptions(CWindow* header)
{
    std::vector<std::string> cut;
    auto* h = dynamic_cast<wxHeaderCtrlSimple*>(Native(header));
    if (h == nullptr) return {"no list header"};
    wxClientDC dc(h);
    // Text widths depend on the font, so the header's own is set before measuring.
    dc.SetFont(h->GetFont());
    for (unsigned i = 0; i < h->GetColumnCount(); i++) {
        const wxHeaderColumn& column = CHeaderColumns::Of(*h, i);
        if (column.IsHidden() || column.GetTitle().empty()) continue;
        // The renderer keeps 5 pixels on either side, a picture's width and 2, and 12 for the
        // sort arrow, and cuts the caption to what is left.
        const wxBitmapBundle picture = column.GetBitmapBundle();
        // A caption of 60 pixels with a picture 16 wide in the sorted column needs 60 + 10 + 18 +
        // 12 = 100: a column of 100 passes, one of 99 is listed.
        const int needed = dc.GetTextExtent(column.GetTitle()).x + 10 + (picture.IsOk() ? picture.GetDefaultSize().x + 2 : 0) +
            (column.IsSortKey() ? 12 : 0);
        if (column.GetWidth() < needed)
            cut.push_back("column " + std::to_string(i) + " \"" + column.GetTitle().utf8_string() + "\": " +
                std::to_string(column.GetWidth()) + " < " + std::to_string(needed));
    }
    return cut;
}

bool ClickHeaderColumn(CWindow* header, int column)
{
    auto* h = dynamic_cast<wxHeaderCtrl*>(Native(header));
    if (h == nullptr) return false;
    // The event goes straight to the header's handlers: no mouse moves, and the column is passed
    // on without a range check. The result tells whether a handler took the event.
    wxHeaderCtrlEvent e(wxEVT_HEADER_CLICK, h->GetId());
    e.SetEventObject(h);
    e.SetColumn(column);
    return h->GetEventHandler()->ProcessEvent(e);
}

namespace {
std::string describe(wxWindow* w)
{
    return std::to_string(w->GetId()) + " \"" + w->GetLabel().utf8_string() + "\"";
}
} // namespace

std::vector<std::string> FindCutTexts(CWindow* window)
{
    std::vector<std::string> cut;
    wxWindow* w = Native(window);
    if (w == nullptr) return cut;
    // Looks at direct children alone; for controls in a nested panel, pass that panel.
    for (wxWindow* child : w->GetChildren()) {
        // A needed width of 0 also keeps the child out of the edge test below. There GetRight is
        // the last pixel inside: a child at 150 that is 50 wide ends at 199 and fits a client area
        // of 200. A child that is too narrow is listed for that alone, not twice.
        const int needed = NeededTextWidth(child);
        if (child->GetSize().x < needed)
            cut.push_back(describe(child) + ": " + std::to_string(child->GetSize().x) + " < " + std::to_string(needed));
        // What reaches past the window's edge is cut by it.
        else if (needed > 0 && child->GetRect().GetRight() >= w->GetClientSize().x)
            cut.push_back(describe(child) + ": past the edge at " + std::to_string(w->GetClientSize().x));
    }
    return cut;
}

namespace {

// Has the layout of GTK's GtkAllocation, which gtk_widget_get_allocation fills through the
// pointer: the order and type of the fields must stay.
struct CAllocation {
    int x, y, width, height;
};

wxNotebook* sheetTabs(CWindow* sheet)
{
    wxWindow* w = Native(sheet);
    // Searches `sheet` and what lies below it, so tabs of another open sheet are not found by
    // mistake.
    return w ? dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("OstraSheetTabs", w)) : nullptr;
}

// The title of tab `index` as the toolkit shows it: whether it shows at all, and where in the
// coordinates the row of tabs shares with it.
bool tabTitle(wxNotebook* tabs, size_t index, CAllocation& title, CAllocation& row)
{
    using TNthPage = void* (*)(void*, int);
    using TTabLabel = void* (*)(void*, void*);
    using TFlag = int (*)(void*);
    using TAllocation = void (*)(void*, CAllocation*);
    static const auto nthPage = reinterpret_cast<TNthPage>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_nth_page"));
    static const auto tabLabel = reinterpret_cast<TTabLabel>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_tab_label"));
    static const auto childVisible = reinterpret_cast<TFlag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_child_visible"));
    static const auto mapped = reinterpret_cast<TFlag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    static const auto allocation = reinterpret_cast<TAllocation>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocation"));
    // The index is checked before GTK sees it. On a false result `title` is not filled, and `row`
    // may be, so callers use neither.
    if (!nthPage || !tabLabel || !childVisible || !mapped || !allocation || index >= tabs->GetPageCount()) return false;
    allocation(tabs->GetHandle(), &row);
    void* label = tabLabel(tabs->GetHandle(), nthPage(tabs->GetHandle(), static_cast<int>(index)));
    // A container clears the child-visible flag of a child it keeps but does not show at present,
    // such as the title of a tab scrolled away; the mapped flag also covers a notebook that is
    // itself not shown.
    if (label == nullptr || !childVisible(label) || !mapped(label)) return false;
    allocation(label, &title);
    return true;
}

} // namespace

std::vector<std::string> FindTabsOutOfSight(CWindow* sheet)
{
    wxNotebook* tabs = sheetTabs(sheet);
    if (tabs == nullptr) return {"no tabs"};
    std::vector<std::string> hidden;
    for (size_t i = 0; i < tabs->GetPageCount(); i++) {
        // With a row at 10 that is 300 wide, a title at 290 of width 40 ends at 330, past 310, and
        // is listed although part of it can be seen.
        CAllocation title{}, row{};
        // A title wholly inside the row shows.
        if (!tabTitle(tabs, i, title, row) || title.x < row.x || title.x + title.width > row.x + row.width)
            hidden.push_back(std::to_string(i) + " \"" + tabs->GetPageText(i).utf8_string() + "\"");
    }
    return hidden;
}

CRect GetTabTitleOnScreen(CWindow* sheet, int index)
{
    wxNotebook* tabs = sheetTabs(sheet);
    CAllocation title{}, row{};
    if (tabs == nullptr || index < 0 || !tabTitle(tabs, static_cast<size_t>(index), title, row)) return CRect();
    const wxPoint origin = tabs->GetScreenPosition();
    // Both allocations count from the same origin, so their difference is the title's place inside
    // the notebook. With the notebook at 500 on the screen, the row at 10 and the title at 90,
    // left is 500 + 90 - 10 = 580.
    const int left = origin.x + title.x - row.x, top = origin.y + title.y - row.y;
    return CRect(left, top, left + title.width, top + title.height);
}

int GetLabelHeightForWidth(CWindow* label)
{
    auto* text = dynamic_cast<wxStaticText*>(Native(label));
    using TPreferredHeight = void (*)(void*, int, int*, int*);
    static const auto preferredHeight =
        reinterpret_cast<TPreferredHeight>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height_for_width"));
    if (text == nullptr || preferredHeight == nullptr) return 0;
    int minimum = 0, natural = 0;
    // Asks for the height at the label's present width, so lines made by wrapping count. Compared
    // with the label's real height, the result shows whether its last lines are cut. 0 stands for
    // no static text or no such GTK function.
    preferredHeight(text->m_widget, text->GetSize().x, &minimum, &natural);
    return minimum;
}

std::vector<std::string> FindShortenedStatusTexts(CWindow* statusBar)
{
    auto* bar = dynamic_cast<wxStatusBar*>(Native(statusBar));
    if (bar == nullptr) return {"no status bar"};
    // The bar decides on the dots as it paints.
    bar->Refresh();
    // Refresh only marks the bar for painting; Update paints it now. Without it the flags read
    // below could belong to earlier texts or an earlier width.
    bar->Update();
    std::vector<std::string> shortened;
    // The flag decides; the two widths serve the message and are not compared.
    for (int i = 0; i < bar->GetFieldsCount(); i++)
        if (wxRect r; bar->GetField(i).IsEllipsized() && bar->GetFieldRect(i, r))
            shortened.push_back(std::to_string(i) + " \"" + bar->GetStatusText(i).utf8_string() + "\": " + std::to_string(r.width) + " < " +
                std::to_string(bar->GetTextExtent(bar->GetStatusText(i)).x));
    return shortened;
}

std::vector<std::string> FindCutEditTexts(CWindow* window)
{
    std::vector<std::string> cut;
    wxWindow* w = Native(window);
    if (w == nullptr) return {"no window"};
    for (wxWindow* child : w->GetChildren()) {
        auto* edit = dynamic_cast<wxTextCtrl*>(child);
        // An empty field has nothing to cut, and a multi-line one can wrap or scroll its text.
        if (edit == nullptr || !edit->IsShown() || edit->IsMultiLine() || edit->IsEmpty()) continue;
        // GetSizeFromText gives the size of the whole control for that text, borders included, so
        // it is compared with GetSize and not with the client size.
        const int needed = edit->GetSizeFromText(edit->GetValue()).x;
        if (edit->GetSize().x < needed)
            cut.push_back(std::to_string(edit->GetId()) + " \"" + edit->GetValue().utf8_string() + "\": " +
                std::to_string(edit->GetSize().x) + " < " + std::to_string(needed));
    }
    return cut;
}

namespace {
// Where `w` lies in the client area of its top-level window, from the positions the toolkit
// gave each window in its parent: the top-level window's own place on the screen is the
// window manager's, told later.
wxPoint originInTop(wxWindow* w)
{
    wxPoint p(0, 0);
    // Stops before the top-level window, whose position is on the screen. A control at 10,5 in a
    // panel at 20,30 gives 30,35; a top-level window gives 0,0.
    for (; w && !w->IsTopLevel(); w = w->GetParent()) p += w->GetPosition();
    return p;
}

wxRect clientRectInTop(wxWindow* w) { return wxRect(originInTop(w) + w->GetClientAreaOrigin(), w->GetClientSize()); }

std::string describeRect(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}
} // namespace

std::vector<std::string> FindControlsOutsideVisibleArea(CWindow* window)
{
    std::vector<std::string> outside;
    wxWindow* w = Native(window);
    if (w == nullptr) return {"no window"};
    if (!w->IsShownOnScreen()) return {"not shown"};
    wxRect visible = clientRectInTop(w);
    // Narrows the area by each ancestor up to and including the top-level window: a control may
    // lie well inside its panel while the panel itself reaches past the dialog's edge.
    for (wxWindow* a = w; !a->IsTopLevel() && a->GetParent(); a = a->GetParent()) visible.Intersect(clientRectInTop(a->GetParent()));
    const wxPoint inside = originInTop(w) + w->GetClientAreaOrigin();
    for (wxWindow* child : w->GetChildren()) {
        // A dialog owned by this window is among its children too, but has its own place on the
        // screen.
        if (!child->IsShown() || child->IsTopLevel()) continue;
        // A child's position counts from its parent's client area, so `inside` brings it to the
        // coordinates of `visible`.
        const wxRect r(inside + child->GetPosition(), child->GetSize());
        if (!visible.Contains(r))
            outside.push_back(describe(child) + ": " + describeRect(r) + " outside " + describeRect(visible));
        if (dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child)) {
            // The best size is cached and may date from before a change of label or font. It is
            // asked anew, since a check box or radio button can lie inside the area and still be
            // too low for its text.
            child->InvalidateBestSize();
            const int needed = child->GetBestSize().y;
            if (!child->GetLabel().empty() && r.height < needed)
                outside.push_back(describe(child) + ": height " + std::to_string(r.height) + " < " + std::to_string(needed));
        }
    }
    return outside;
}

int GetBestWidth(CWindow* control)
{
    wxWindow* w = Native(control);
    if (w == nullptr) return 0;
    // Drops the cached size, so that the present contents are measured.
    w->InvalidateBestSize();
    return w->GetBestSize().x;
}

std::vector<std::string> FindOverlapsMadeByLayout(CWindow* window, const std::string& templateKey)
{
    std::vector<std::string> overlaps;
    wxWindow* w = Native(window);
    const CDialogTemplate* t = FindDialogTemplate(templateKey);
    if (w == nullptr || t == nullptr) return {"no window or no template " + templateKey};
    // The controls are the window's first children, in the template's order.
    const wxWindowList& children = w->GetChildren();
    // Controls and template entries are paired by index below, so each entry needs its child.
    if (children.size() < t->controls.size()) return {"fewer controls than the template " + templateKey + " has"};
    std::vector<wxWindow*> controls;
    // Takes as many children as the template has entries; those created later are left out of the
    // comparison.
    for (wxWindow* child : children)
        if (controls.size() < t->controls.size()) controls.push_back(child);
    // Converts the corners rather than the size: two controls that share an edge in dialog units
    // then share it in pixels too, and rounding cannot make them overlap.
    auto inTemplate = [&](size_t i) {
        const CRect& r = t->controls[i].rect;
        const wxPoint a = w->ConvertDialogToPixels(wxPoint(r.left, r.top));
        const wxPoint b = w->ConvertDialogToPixels(wxPoint(r.right, r.bottom));
        return wxRect(a, wxSize(b.x - a.x, b.y - a.y));
    };
    // Boxes and lines are drawn around or between other controls, so an overlap with them is no
    // fault.
    auto framesOthers = [](wxWindow* c) { return dynamic_cast<wxStaticBox*>(c) || dynamic_cast<wxStaticLine*>(c); };
    for (size_t i = 0; i < controls.size(); i++)
        for (size_t j = i + 1; j < controls.size(); j++) {
            if (framesOthers(controls[i]) || framesOthers(controls[j])) continue;
            // Heights are the template's: a combo box's holds its list, and the toolkit gives
            // some controls heights of its own; what the layout moves and widens is in the widths.
            const auto placed = [&](size_t k) { return wxRect(controls[k]->GetPosition(), wxSize(controls[k]->GetSize().x, inTemplate(k).height)); };
            // Reports only what the layout brought about. If the template has one control at 0 to
            // 50 and its neighbour at 60 to 90, and the first is widened to 70, the pair is
            // listed; a pair that already overlaps in the template is not.
            if (placed(i).Intersects(placed(j)) && !inTemplate(i).Intersects(inTemplate(j)))
                overlaps.push_back(describe(controls[i]) + " and " + describe(controls[j]));
        }
    return overlaps;
}

TObj::CUnicodeString GetToolTipText(CWindow* window)
{
    wxWindow* w = Native(window);
    return w ? FromWx(w->GetToolTipText()) : TObj::CUnicodeString();
}

// A handler that lets a character pass skips the event, and ProcessEvent then returns false; true
// means that a handler kept the character. A missing window also gives false, the same answer as
// for an accepted character.
bool TypeCharRefused(CWindow* target, char16_t ch)
{
    wxWindow* w = Native(target);
    if (w == nullptr) return false;
    wxKeyEvent e(wxEVT_CHAR);
    // Characters from 0x80 up have no key code here and are carried by m_uniChar alone.
    e.m_keyCode = ch < 0x80 ? static_cast<int>(ch) : static_cast<int>(WXK_NONE);
    e.m_uniChar = ch;
    e.SetEventObject(w);
    e.SetId(w->GetId());
    return w->GetEventHandler()->ProcessEvent(e);
}

void TypeText(CWindow* target, const TObj::CUnicodeString& text)
{
    wxWindow* w = Native(target);
    if (w == nullptr) return;
    for (int i = 0; i < text.Length(); i++) {
        const char16_t ch = text[i];
        // For 'a' the key press carries 65, the code of 'A', and the character event 97. For 'é'
        // both carry WXK_NONE, with the character itself in m_uniChar.
        const int code = ch < 0x80 ? static_cast<int>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch) : static_cast<int>(WXK_NONE);
        // A key press carries the key (upper case for letters), the character the character.
        auto makeEvent = [&](wxEventType type) {
            wxKeyEvent e(type);
            e.m_keyCode = type == wxEVT_CHAR && ch < 0x80 ? static_cast<int>(ch) : code;
            e.m_uniChar = ch;
            // Shift is set for A to Z alone; a sign such as '!' comes without it, as its key
            // depends on the keyboard layout.
            e.SetShiftDown(ch >= 'A' && ch <= 'Z');
            e.SetEventObject(w);
            e.SetId(w->GetId());
            return e;
        };
        wxKeyEvent down = makeEvent(wxEVT_KEY_DOWN);
        w->GetEventHandler()->ProcessEvent(down);
        wxKeyEvent typed = makeEvent(wxEVT_CHAR);
        // Sent even if a handler took the key press before it, since that result is not looked at.
        w->GetEventHandler()->ProcessEvent(typed);
    }
}

// Unlike TypeText this simulates real key strokes, which go to whatever window has the keyboard
// focus, so the focus must be set beforehand.
void TypeKeys(const std::vector<UINT>& keys)
{
    wxUIActionSimulator sim;
    for (UINT vk : keys) {
        sim.Char(WxKeyFromVirtualKey(vk));
        // Lets the program handle this key before the next one comes, as a key may open a menu or
        // move the focus. The yield after the loop takes in what arrived during the last pause.
        wxYield();
        wxMilliSleep(30);
    }
    wxYield();
}

void TypeKeysSoon(std::vector<UINT> keys)
{
    // A timer rather than an idle call: a popup's loop may not let idle time come.
    auto* timer = new wxTimer;
    // The keys are captured by value, as the parameter is gone by the time the timer fires.
    timer->Bind(wxEVT_TIMER, [timer, keys](wxTimerEvent&) {
        TypeKeys(keys);
        timer->Stop();
        // The handler is stored in the timer's binding, so deleting the timer here would destroy
        // the lambda while it runs. The deletion waits until the event loop takes up its pending
        // calls.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    // Returns at once; the caller has 300 ms to open the popup that the keys are meant for.
    timer->StartOnce(300);
}

void WhenPopupMenuShown(std::function<void()> action, unsigned timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, deadline, action = std::move(action)](wxTimerEvent&) {
        const bool shown = CMenu::IsPopupMenuShown();
        // Returning leaves the timer running, and the next tick looks again. A menu seen after the
        // deadline still counts, because `shown` is tested first.
        if (!shown && std::chrono::steady_clock::now() < deadline) return;
        // Must come before the action: a loop run by it would let the timer fire again and start
        // the action a second time.
        timer->Stop();
        // The action may run a loop that deletes the timer, and this handler with it.
        const std::function<void()> run = action;
        wxTheApp->CallAfter([timer] { delete timer; });
        // When no menu came in time the test fails here and the action is not run, so it cannot
        // act on a menu that is not there.
        if (!shown) {
            ADD_FAILURE() << "no popup menu came";
            return;
        }
        RunTestStep(run);
    });
    // Repeats every 50 ms until the handler stops it, and works only while some event loop runs.
    timer->Start(50);
}

void RunOnTimer(unsigned milliseconds, std::function<void()> action)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, action = std::move(action)](wxTimerEvent&) {
        timer->Stop();
        // The action may run a loop that deletes the timer, and this handler with it.
        const std::function<void()> run = action;
        // Queued before the action, so the timer is also freed if the action does not return
        // normally.
        wxTheApp->CallAfter([timer] { delete timer; });
        RunTestStep(run);
    });
    timer->StartOnce(static_cast<int>(milliseconds));
}

bool DropData(CWindow* target, COleDataSource& source, CPoint point, uint32_t effect)
{
    return SimulateDrop(target, source, point, effect);
}

} // namespace OstraTest
