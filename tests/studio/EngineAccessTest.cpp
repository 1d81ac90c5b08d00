/*
 * Checks how engine objects are created by registered name and cast between interfaces. The sample
 * creators return a new object, or null in one case, and the creation and cast helpers must hand
 * back the requested interface or throw. Names have to be registered before they are used.
 */
#include <gtest/gtest.h>

#include "Project/EngineAccess.h"

using namespace TObj;

namespace {

class ISampleA : public virtual IObject {
public:
    virtual int A() = 0;
};
class ISampleB : public virtual IObject {
public:
    virtual int B() = 0;
};
class CSampleA : public ISampleA {
public:
    int A() override { return 1; }
};
class CSampleAB : public ISampleA, public ISampleB {
public:
    int A() override { return 1; }
    int B() override { return 2; }
};

TEST(EngineAccessTest, CreationAndCastsAreChecked)
{
    RegisterObjectCreator("Test.SampleA", []() -> IObject* { return new CSampleA; });
    RegisterObjectCreator("Test.SampleAB", []() -> IObject* { return new CSampleAB; });
    RegisterObjectCreator("Test.Null", []() -> IObject* { return nullptr; });

    CPtr<ISampleA> ab = CreateEngineObject<ISampleA>("Test.SampleAB");
    EXPECT_EQ(EngineCast<ISampleB>(ab)->B(), 2);
    EXPECT_THROW(CreateEngineObject<ISampleB>("Test.SampleA"), CInternalException);
    EXPECT_THROW(EngineCast<ISampleB>(CreateEngineObject<ISampleA>("Test.SampleA")), CInternalException);
    // A null pointer casts to null without a throw, unlike an object that lacks the interface.
    EXPECT_TRUE(EngineCast<ISampleB>(CPtr<ISampleA>()).IsNull());
    EXPECT_THROW(CreateEngineObject<ISampleA>("Test.NotThere"), CCheckException);
    EXPECT_ANY_THROW(CreateEngineObject<ISampleA>("Test.Null"));
}

} // namespace
