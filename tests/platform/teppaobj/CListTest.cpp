/*
 * Checks the linked list whose nodes carry their own links and belong to one list at a time. A
 * global counter of living shapes shows when nodes are deleted, and a helper walks a list in both
 * directions to compare the links with the count. The list deletes what it still holds when it
 * ends, while a detached node can move to another list.
 */
#include <gtest/gtest.h>

#include <string>

#include "teppaobj/TObj.h"

using namespace TObj;

namespace {

// Raised by CShape's constructor and lowered by its destructor, so 0 at the end means that nothing
// leaked.
int g_alive = 0;

class CShape : public CListNode<CShape, CList<CShape>> {
public:
    explicit CShape(char name) : m_name(name) { g_alive++; }
    virtual ~CShape() { g_alive--; }
    char m_name;
};

// Inherits its links from CShape, so walking a list of splitters yields CShape pointers; that is
// why names() uses that type for any T.
class CSplitter : public CShape {
public:
    explicit CSplitter(char name) : CShape(name) {}
};

template <class T>
std::string names(const CList<T>& list)
{
    std::string text;
    for (CShape* p = list.First(); p; p = p->Next()) text += p->m_name;
    std::string back;
    // Walking from the end, each name is put in front, so intact links give the same text as the
    // forward walk.
    for (CShape* p = list.Last(); p; p = p->Prev()) back.insert(back.begin(), p->m_name);
    EXPECT_EQ(text, back) << "links disagree";
    EXPECT_EQ(static_cast<int>(text.size()), list.Count());
    return text;
}

} // namespace

TEST(CList, LinksOwnershipAndMoves)
{
    {
        CList<CShape> list;
        // b is kept as the anchor. The order grows from b to ab, abd, abcd and 0abcd, which puts b
        // at index 2 and c at index 3, counted from 0.
        CShape* b = new CShape('b');
        list.AddLast(b);
        list.AddFirst(new CShape('a'));
        list.AddLast(new CShape('d'));
        list.InsertAfter(b, new CShape('c'));
        list.InsertBefore(list.First(), new CShape('0'));
        EXPECT_EQ(names(list), "0abcd");
        EXPECT_EQ(list.IndexOf(b), 2);
        EXPECT_EQ(list.GetAt(3)->m_name, 'c');
        EXPECT_EQ(b->GetList(), &list);

        // A node belongs to one list at a time.
        CList<CShape> other;
        EXPECT_THROW(other.AddLast(b), CInternalException);
        other.AddLast(list.Detach(b));
        EXPECT_EQ(names(list), "0acd");
        EXPECT_EQ(names(other), "b");
        EXPECT_TRUE(other.Contains(b));
        EXPECT_FALSE(list.Contains(b));
        // b now belongs to the other list, so this one must refuse to delete it.
        EXPECT_THROW(list.Delete(b), CInternalException);

        list.Delete(list.Last());
        list.Delete(list.First());
        EXPECT_EQ(names(list), "ac");
        // The three alive are a and c here and b in the other list; d and 0 were deleted.
        EXPECT_EQ(g_alive, 3);
    }
    EXPECT_EQ(g_alive, 0); // the lists delete what they hold

    // A list of a derived kind deletes through the node's virtual destructor.
    {
        CList<CSplitter> splitters;
        splitters.AddLast(new CSplitter('x'));
        splitters.AddLast(new CSplitter('y'));
        EXPECT_EQ(names(splitters), "xy");
        splitters.DeleteAll();
        EXPECT_TRUE(splitters.IsEmpty());
    }
    EXPECT_EQ(g_alive, 0);
}
