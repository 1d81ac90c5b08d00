// Clipboard and drag-and-drop data: private formats beside text, delayed rendering, file lists
// and drop targets.
#include <gtest/gtest.h>

#include "ostra/CFrameWindow.h"
#include "ostra/DataTransfer.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"

using namespace Ostra;

namespace {

// Binary bytes with zeros inside, as an archive would write them.
const std::string kArchive("\x01\x00\x00\x00relation\x00\xff\x7f", 15);

// Supplies its bytes only when asked and counts the requests, so a test can tell when rendering
// took place.
class CRelationsSource : public COleDataSource {
public:
    int rendered = 0;

protected:
    bool OnRenderData(UINT format, std::string& bytes) override
    {
        // Counted before the format is checked, so a request for a foreign format would also show
        // up in the count.
        rendered++;
        // Registering the same name again yields the same number, so this matches the id the test
        // registers for itself.
        if (format != RegisterClipboardFormat(u"RelationsListCopyFormat")) return false;
        bytes = kArchive;
        return true;
    }
};

// Offers a copy only while the wanted format is present, and on a drop records the point, the file
// names and the raw bytes for the test to compare.
class CRecordingTarget : public COleDropTarget {
public:
    UINT wanted = 0;
    std::string received;
    std::vector<TObj::CUnicodeString> files;
    CPoint droppedAt;
    uint32_t OnDragEnter(CWindow* w, COleDataObject* data, DWORD keys, CPoint p) override { return OnDragOver(w, data, keys, p); }
    uint32_t OnDragOver(CWindow*, COleDataObject* data, DWORD, CPoint) override
    {
        return data->IsDataAvailable(wanted) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    bool OnDrop(CWindow*, COleDataObject* data, uint32_t effect, CPoint point) override
    {
        // The effect is a set of bits, so copy is tested with a mask. A refused drop leaves the
        // recorded values as they were.
        if (!(effect & DROPEFFECT_COPY)) return false;
        droppedAt = point;
        files = data->GetFileNames();
        return data->GetData(wanted, received);
    }
};

} // namespace

TEST(DataTransfer, PrivateFormatRoundTripsBesideItsPlainText)
{
    const UINT format = RegisterClipboardFormat(u"RelationsListCopyFormat");
    CRelationsSource source;
    source.CacheText(u"Total \u2192 Amount");
    source.DelayRenderData(format);
    ASSERT_TRUE(source.SetClipboard());
    // The delayed format has already been rendered once here, before any reader has asked for it.
    EXPECT_EQ(source.rendered, 1);

    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_TRUE(data.IsDataAvailable(format));
    EXPECT_TRUE(data.IsDataAvailable(CF_UNICODETEXT));
    std::string bytes;
    ASSERT_TRUE(data.GetData(format, bytes));
    // The comparison covers all 15 bytes. A transfer that stopped at the first zero would deliver
    // a single byte and fail here.
    EXPECT_EQ(bytes, kArchive);
    TObj::CUnicodeString text;
    ASSERT_TRUE(data.GetText(text));
    EXPECT_EQ(text, TObj::CUnicodeString(u"Total \u2192 Amount"));

    // Text alone replaces everything the clipboard held.
    COleDataSource plain;
    plain.CacheText(u"only text");
    ASSERT_TRUE(plain.SetClipboard());
    // The same data object is attached again, and from here on it must answer for the new
    // contents.
    ASSERT_TRUE(data.AttachClipboard());
    EXPECT_FALSE(data.IsDataAvailable(format));
    EXPECT_FALSE(data.GetData(format, bytes));
    ASSERT_TRUE(data.GetText(text));
    EXPECT_EQ(text, TObj::CUnicodeString(u"only text"));
}

TEST(DataTransfer, DropTargetsTakeTheFormatsTheyWant)
{
    CFrameWindow frame;
    ASSERT_TRUE(frame.CreateFrame(u"Drop", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CWindow pane;
    ASSERT_TRUE(pane.Create(u"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &frame, 5));
    CRecordingTarget target;
    ASSERT_TRUE(target.Register(&pane));
    // Read afresh on each drag and drop, so the test can change it later without registering the
    // target again.
    target.wanted = RegisterClipboardFormat(u"ExcludesListCopyFormat");

    COleDataSource rows;
    rows.CacheData(target.wanted, kArchive);
    rows.CacheText(u"excluded: Date");
    EXPECT_TRUE(OstraTest::DropData(&pane, rows, CPoint(30, 40), DROPEFFECT_COPY));
    EXPECT_EQ(target.received, kArchive);
    EXPECT_EQ(target.droppedAt, CPoint(30, 40));

    // Text alone is refused by this target.
    COleDataSource text;
    text.CacheText(u"excluded: Date");
    // Emptied so that bytes left from the first drop cannot be taken for a result of this one.
    target.received.clear();
    EXPECT_FALSE(OstraTest::DropData(&pane, text, CPoint(30, 40), DROPEFFECT_COPY));
    EXPECT_TRUE(target.received.empty());

    // Files from a file manager.
    target.wanted = CF_HDROP;
    COleDataSource files;
    // The blank in the first path checks that a name is not split at spaces.
    files.CacheData(CF_HDROP, MakeDropFiles({u"/tmp/a page.tif", u"/tmp/b.pdf"}));
    EXPECT_TRUE(OstraTest::DropData(&pane, files, CPoint(5, 5), DROPEFFECT_COPY));
    EXPECT_EQ(DragQueryFileCount(target.received), 2);
    EXPECT_EQ(target.files, (std::vector<TObj::CUnicodeString>{u"/tmp/a page.tif", u"/tmp/b.pdf"}));

    // A revoked target takes nothing.
    target.Revoke();
    // The same files were accepted a moment ago, so only the revoking can explain the refusal.
    EXPECT_FALSE(OstraTest::DropData(&pane, files, CPoint(5, 5), DROPEFFECT_COPY));
}
