#pragma once
// The modifier keys of the key message being handled. A key event carries its own modifiers; the
// live keyboard may already differ (or, for synthetic events, never have been pressed).
namespace Ostra {

struct CKeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

class CKeyModifierScope {
public:
    explicit CKeyModifierScope(const CKeyModifiers& modifiers);
    ~CKeyModifierScope();
    CKeyModifierScope(const CKeyModifierScope&) = delete;
    CKeyModifierScope& operator=(const CKeyModifierScope&) = delete;

private:
    CKeyModifiers m_modifiers;
    CKeyModifiers* m_previous;
};

} // namespace Ostra
