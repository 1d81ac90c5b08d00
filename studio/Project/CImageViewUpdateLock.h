#pragma once
// Held around every long batch operation: while any lock lives, the image view loads no pages,
// even when the operation's progress pumps messages. The count is global and the view reads it
// itself, so a lock begun or ended while the view is hidden cannot leave loading off for good.
class CImageViewUpdateLock {
public:
    CImageViewUpdateLock();
    ~CImageViewUpdateLock();
    CImageViewUpdateLock(const CImageViewUpdateLock&) = delete;
    CImageViewUpdateLock& operator=(const CImageViewUpdateLock&) = delete;

    static int GetLockCount();
    static bool IsLocked() { return GetLockCount() > 0; }
    // Called when the last lock ends, to wake the view's idle loading; null for none.
    using TWakeUp = void (*)(void* context);
    static void SetWakeUp(TWakeUp wakeUp, void* context);
};
