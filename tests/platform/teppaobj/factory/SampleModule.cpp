// A loadable module that registers one object when it is loaded.
#include "ISampleObject.h"
#include "teppaobj/ObjectFactory.h"

namespace {

class CSampleObject : public ISampleObject {
public:
    int Answer() const override { return 42; }
};

} // namespace

TOBJ_REGISTER_OBJECT("Test.SampleObject", CSampleObject);
