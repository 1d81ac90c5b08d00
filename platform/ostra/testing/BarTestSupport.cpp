/*
 * Plays a user's pick or tool click by handing a made-up command event straight to the control's
 * handler, so whatever is bound to it has run before the call returns.
 */
#include "ostra/testing/BarTestSupport.h"

#include "ostra/internal/Native.h"

using namespace Ostra;

namespace OstraTest {

bool ChooseComboItem(CWindow* combo, int index)
{
    // A drop-down list without an edit field is a choice control.
    if (auto* choice = dynamic_cast<wxChoice*>(Native(combo)); choice && !dynamic_cast<wxComboBox*>(Native(combo))) {
        // With 3 items, 0 to 2 pass; -1 and 3 return false with the selection untouched.
        if (index < 0 || index >= static_cast<int>(choice->GetCount())) return false;
        choice->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
        e.SetEventObject(choice);
        e.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(e);
        return true;
    }
    auto* c = dynamic_cast<wxComboBox*>(Native(combo));
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->GetCount())) return false;
    // SetSelection raises no event by itself, so the one below is what tells the program.
    c->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, c->GetId());
    e.SetEventObject(c);
    e.SetInt(index);
    e.SetString(c->GetString(static_cast<unsigned>(index)));
    c->GetEventHandler()->ProcessEvent(e);
    return true;
}

bool ClickToolButton(CWindow* toolbar, UINT id, bool arrow)
{
    auto* bar = dynamic_cast<wxToolBar*>(Native(toolbar));
    if (bar == nullptr) return false;
    wxToolBarToolBase* tool = bar->FindById(WxMenuId(id));
    // A disabled tool gets no event, as a real click on it would do nothing.
    if (tool == nullptr || !tool->IsEnabled()) return false;
    wxCommandEvent e(arrow ? wxEVT_TOOL_DROPDOWN : wxEVT_TOOL, WxMenuId(id));
    e.SetEventObject(bar);
    // The result is dropped: true means the click was sent, even if nothing handled it.
    bar->GetEventHandler()->ProcessEvent(e);
    return true;
}

} // namespace OstraTest
