#pragma once
// The interface the test module's object implements.
#include "teppaobj/IObject.h"

class ISampleObject : public virtual TObj::IObject {
public:
    virtual int Answer() const = 0;
};
