#pragma once

namespace Ostra {

// Raises a flag for the life of a scope and lowers it again, also when an exception leaves the
// scope: the mark of a pass that must not run again inside itself.
class CBusyFlag {
public:
    explicit CBusyFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CBusyFlag() { m_flag = false; }
    CBusyFlag(const CBusyFlag&) = delete;
    CBusyFlag& operator=(const CBusyFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace Ostra
