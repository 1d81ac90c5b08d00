#pragma once
// Change notification: a source calls every advised sink synchronously after each change.
#include "teppaobj/IObject.h"

class IGenericNotifySink {
public:
    virtual ~IGenericNotifySink() = default;
    // Before a change that may be undone by a failure (nothing to do for most sinks).
    virtual void OnChanging(int cookie) = 0;
    // Once per change; `cookie` is the value given to Advise.
    virtual void OnChanged(int cookie) = 0;
    // The source goes away; the sink is unadvised already.
    virtual void OnSourceClosed(int cookie) = 0;
};

class IGenericNotifySource : public virtual TObj::IObject {
public:
    // Adds a sink; the source does not count it, so the sink must unadvise before it dies.
    virtual void Advise(IGenericNotifySink* sink, int cookie) = 0;
    virtual void Unadvise(IGenericNotifySink* sink) = 0;
};
