// A loadable module that registers one object, named by the build, when it is loaded.
#include "ISampleObject.h"
#include "teppaobj/ObjectFactory.h"

namespace {

class CSampleObject : public ISampleObject {
public:
    int Answer() const override { return 42; }
};

} // namespace

TOBJ_REGISTER_OBJECT(SAMPLE_OBJECT_NAME, CSampleObject);
