#pragma once
// Settings writes whose failure must not stop the studio: at start-up and when it closes, a
// settings file that cannot be written (a read-only folder, a full disk, a file set aside as
// unreadable) leaves the studio working with what it has in memory. The first failure of the
// process is shown as a warning; later ones only go to the trace, so that one bad file does not
// bring up a box for every setting.
#include <functional>

namespace SettingsWrites {

// Runs `write`. A check error of the base library (a file error of the settings store among
// them) becomes the warning described above, and the answer is false. Internal errors pass.
bool TryWrite(const std::function<void()>& write);
// Whether a failure has been shown in this process.
bool HasFailed();
// Lets the next failure show its warning again (tests).
void Reset();

} // namespace SettingsWrites
