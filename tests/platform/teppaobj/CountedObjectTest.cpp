#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "teppaobj/TObj.h"

using namespace TObj;

namespace {

struct IShape : public virtual IObject {
    virtual int Corners() const = 0;
};
struct INamed : public virtual IObject {
    virtual const char* Name() const = 0;
};

// One object behind two interfaces; it counts the live instances.
class CSquare : public IShape, public INamed {
public:
    static inline int Alive = 0;
    CSquare() { Alive++; }
    ~CSquare() override { Alive--; }
    int Corners() const override { return 4; }
    const char* Name() const override { return "square"; }
};

class CCircle : public IShape {
public:
    int Corners() const override { return 0; }
};

} // namespace

TEST(CPtr, OneCountAcrossInterfacesAndThreads)
{
    {
        CPtr<IShape> shape(new CSquare);
        CPtr<INamed> named = CheckedCast<INamed>(shape);
        EXPECT_EQ(shape->RefCount(), 2);
        // Copies made and dropped on several threads at once leave the count as it was.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; t++)
            threads.emplace_back([&] {
                for (int i = 0; i < 20000; i++) {
                    CPtr<IShape> copy = shape;
                    CPtr<INamed> other(named);
                }
            });
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(shape->RefCount(), 2);
        shape = nullptr;
        EXPECT_EQ(CSquare::Alive, 1);
        EXPECT_STREQ(named->Name(), "square");
    }
    EXPECT_EQ(CSquare::Alive, 0);
}

TEST(CPtr, CheckedCastsAndNullAccess)
{
    CPtr<IShape> circle(new CCircle);
    EXPECT_THROW(CheckedCast<INamed>(circle), CInternalException);
    EXPECT_TRUE(CheckedCast<INamed>(CPtr<IShape>()).IsNull());
    EXPECT_THROW(CheckedNonNullCast<IShape>(CPtr<IShape>()), CInternalException);
    CPtr<IShape> empty;
    EXPECT_THROW(empty->Corners(), CInternalException);

    CPtrOwner<CSquare> owner(new CSquare);
    EXPECT_EQ(CSquare::Alive, 1);
    CPtrOwner<CSquare> moved(std::move(owner));
    EXPECT_TRUE(owner.IsNull());
    CSquare* detached = moved.Detach();
    EXPECT_EQ(CSquare::Alive, 1);
    moved.Reset(detached);
    moved = nullptr;
    EXPECT_EQ(CSquare::Alive, 0);
}

TEST(CArray, GrowsByNeedHalfOrEight)
{
    CArray<int> array;
    array.Add(1);
    EXPECT_EQ(array.Capacity(), 8); // never fewer than 8
    for (int i = 1; i < 8; i++) array.Add(i);
    EXPECT_EQ(array.Capacity(), 8);
    array.Add(8);
    EXPECT_EQ(array.Capacity(), 12); // half again
    array.SetSize(100);
    EXPECT_EQ(array.Capacity(), 100); // the need when it is larger
    EXPECT_THROW(array[100], CInternalException);
    EXPECT_THROW(array.DeleteAt(99, 2), CInternalException);
    EXPECT_THROW(array.DeleteAt(1, INT_MAX), CInternalException);

    CPointerArray<CSquare> owned;
    for (int i = 0; i < 3; i++) owned.Add(new CSquare);
    EXPECT_EQ(CSquare::Alive, 3);
    std::unique_ptr<CSquare> kept(owned.DetachAt(1));
    owned.DeleteAt(0);
    EXPECT_EQ(owned.Size(), 1);
    EXPECT_EQ(CSquare::Alive, 2);
    owned.DeleteAll();
    EXPECT_EQ(CSquare::Alive, 1);
}

// Adding or inserting an item of the same array, or the array to itself, while the array is
// full: growing frees the storage the argument lives in, so it must be copied first.
TEST(CArray, AddsItsOwnItemsWhileGrowing)
{
    // Long texts live outside the string object: a read of a freed or moved-from one comes back
    // empty or garbled.
    const std::string a(100, 'a'), b(100, 'b');
    struct CCase {
        const char* name;
        std::function<void(CArray<std::string>&)> act;
        std::vector<std::string> expected;
    };
    const CCase cases[] = {
        {"Add(a[0])", [](CArray<std::string>& x) { x.Add(x[0]); }, {a, b, b, b, b, b, b, b, a}},
        {"Add(a.Last())", [](CArray<std::string>& x) { x.Add(x.Last()); }, {a, b, b, b, b, b, b, b, b}},
        {"Add(move(a[0]))", [](CArray<std::string>& x) { x.Add(std::move(x[0])); }, {"", b, b, b, b, b, b, b, a}},
        {"InsertAt(0, a[7])", [](CArray<std::string>& x) { x.InsertAt(0, x[7]); }, {b, a, b, b, b, b, b, b, b}},
        {"InsertAt(8, a[0])", [](CArray<std::string>& x) { x.InsertAt(8, x[0]); }, {a, b, b, b, b, b, b, b, a}},
        {"Add(a)", [](CArray<std::string>& x) { x.Add(x); },
            {a, b, b, b, b, b, b, b, a, b, b, b, b, b, b, b}},
    };
    for (const CCase& c : cases) {
        CArray<std::string> array;
        array.Add(a);
        for (int i = 1; i < 8; i++) array.Add(b);
        ASSERT_EQ(array.Size(), array.Capacity());
        c.act(array);
        EXPECT_EQ(array.Vector(), c.expected) << c.name;
    }

    // Inserting an own item moves the items after the place even without growing.
    CArray<std::string> roomy;
    roomy.SetBufferSize(16);
    roomy.Add(a);
    roomy.Add(b);
    roomy.InsertAt(0, roomy[0]);
    EXPECT_EQ(roomy.Vector(), (std::vector<std::string>{a, a, b}));
}

TEST(CMap, LookupsAnswerNullWhenAbsent)
{
    CMap<CUnicodeString, int> map;
    map.Set(u"a", 1);
    map.GetOrCreate(u"b") += 2;
    EXPECT_EQ(*map.Lookup(u"a"), 1);
    EXPECT_EQ(map.Get(u"b"), 2);
    EXPECT_EQ(map.Lookup(u"c"), nullptr);
    EXPECT_EQ(map.Get(u"c", -1), -1);
    EXPECT_TRUE(map.Delete(u"a"));
    EXPECT_FALSE(map.Has(u"a"));

    CHashTable<CUnicodeString> set;
    EXPECT_TRUE(set.Add(u"x"));
    EXPECT_FALSE(set.Add(u"x"));
    EXPECT_EQ(set.Size(), 1);
}
