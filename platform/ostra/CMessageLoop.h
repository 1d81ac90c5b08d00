#pragma once
// The message pump for long operations that run on the UI thread: painting, timers and button
// presses are dispatched while the operation goes on.
namespace Ostra {

class CMessageLoop {
public:
    // Dispatches every pending message and returns; false once the program is quitting.
    static bool PumpMessages();
    // Whether input or a posted message waits, without taking it: idle work stops for it.
    static bool IsMessageWaiting();
    // Waits until a message arrives and dispatches it.
    static void WaitMessage();
};

} // namespace Ostra
