/*
 * Carries the state of one command's user interface while targets are asked about it. DoUpdate
 * passes this object to a target's update-UI handler, which changes it through the setters;
 * without an answer, the existence of a command handler can decide whether it is enabled.
 */
#include "ostra/CCmdUI.h"

namespace Ostra {

void CCmdUI::Enable(bool on)
{
    m_enabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    m_check = check;
    m_radio = false;
}

void CCmdUI::SetRadio(bool on)
{
    m_check = on ? 1 : 0;
    m_radio = true;
}

void CCmdUI::SetText(const TObj::CUnicodeString& text)
{
    m_text = text;
    m_hasText = true;
}

void CCmdUI::SetHint(const TObj::CUnicodeString& hint) { m_hint = hint; }

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    if (target == nullptr) return false;
    m_bEnableChanged = false;
    const bool handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // An explicit Enable by a handler that passed the request on is kept.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        CCmdHandlerInfo info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void CCmdUI::DoUpdate(std::initializer_list<CCmdTarget*> targets)
{
    for (CCmdTarget* target : targets)
        if (target && DoUpdate(target, false)) return;
    bool handled = false;
    for (CCmdTarget* target : targets) {
        CCmdHandlerInfo info;
        // Asked only when no target answered the update; an empty list therefore ends up disabled.
        handled = handled || (target && target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    Enable(handled);
}

} // namespace Ostra
