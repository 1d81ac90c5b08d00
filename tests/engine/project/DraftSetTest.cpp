// The drafts of a layout project: names stay unique, order is the user's, and the set comes
// back with the project.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <span>

#include "CDraftSet.h"
#include "CPageDraftLayout.h"
#include "ProjectErrors.h"
#include "RectArchive.h"
#include "teppaobj/CFile.h"

#include "MorvathStudio/IError.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "ProjectTestSupport.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using namespace TemplateGeneration;

namespace {

std::vector<std::string> Names(const IDraftElements* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list->GetCount(); i++)
        names.push_back(list->GetItem(i)->GetName().ToUtf8() + ":" + std::to_string(list->GetItem(i)->GetKind()));
    return names;
}

} // namespace

TEST(DraftSet, NamesOrderAndDeletionSurviveSaving)
{
    ProjectTest::CScratchFolder folder;
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("drafts.zqm"), PT_Layout);
    IDraftSet* drafts = project->GetDraftSet();
    ASSERT_NE(drafts, nullptr);
    EXPECT_FALSE(project->IsModified());

    IDraftElement* total = drafts->CreateFieldDraft();
    IDraftElement* date = drafts->CreateFieldDraft();
    IDraftElement* logo = drafts->CreateReferenceDraft(DK_BarcodeReference);
    EXPECT_EQ(Names(drafts->GetFieldDrafts()), (std::vector<std::string>{"Field1:0", "Field2:0"}));
    EXPECT_EQ(Names(drafts->GetReferenceDrafts()), (std::vector<std::string>{"Reference1:3"}));
    EXPECT_TRUE(project->IsModified());

    // A name is taken whatever its letter case; empty names and control characters are refused.
    const struct {
        const char16_t* name;
        bool accepted;
    } names[] = {{u"Total", true}, {u"field2", false}, {u"REFERENCE1", false}, {u"", false}, {u"  ", false},
        {u"a\tb", false}, {u"Field1", true}};
    for (const auto& n : names)
        EXPECT_EQ(total->CheckName(n.name), n.accepted) << TObj::CUnicodeString(n.name).ToUtf8();
    total->Rename(u"Total");
    date->SetInitialName(u"total");   // taken: made unique
    EXPECT_EQ(date->GetName(), TObj::CUnicodeString(u"total1"));
    drafts->MoveFieldDraft(date, 0);
    TObj::CPtr<IDraftElement> gone = drafts->CreateFieldDraft();
    gone->Delete();
    EXPECT_TRUE(gone->IsDeleted());
    EXPECT_EQ(Names(drafts->GetFieldDrafts()), (std::vector<std::string>{"total1:0", "Total:0"}));
    (void)logo;

    project->Save();
    EXPECT_FALSE(project->IsModified());
    project->Close(0);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(folder.File("drafts.zqm"), errors);
    drafts = project->GetDraftSet();
    EXPECT_EQ(Names(drafts->GetFieldDrafts()), (std::vector<std::string>{"total1:0", "Total:0"}));
    EXPECT_EQ(Names(drafts->GetReferenceDrafts()), (std::vector<std::string>{"Reference1:3"}));
    EXPECT_FALSE(drafts->IsModified());
    // Told of changed draft boxes, the project has something to save.
    drafts->OnDraftsChanged();
    EXPECT_TRUE(project->IsModified());

    // A classifier project has no drafts, but both kinds have an adjuster.
    EXPECT_NE(project->GetTemplateAdjuster(), nullptr);
    auto classifier = TObj::CreateObject<IProject>(ON_Project);
    classifier->Create(folder.File("classes.wvk"), PT_Classifier);
    EXPECT_EQ(classifier->GetDraftSet(), nullptr);
    ASSERT_NE(classifier->GetTemplateAdjuster(), nullptr);
    classifier->GetTemplateAdjuster()->SetParamsAdjustmentFlex(3.0);
    EXPECT_EQ(classifier->GetTemplateAdjuster()->GetParamsAdjustmentFlex(), 1.0);
}

namespace {

// Archive bytes written by `write`.
std::vector<uint8_t> Stored(const std::function<void(TObj::CArchive&)>& write)
{
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        write(archive);
        archive.Close();
    }
    return memory.Data();
}

// Reads `bytes` into `set`; false for the bad-archive error.
bool Loads(CDraftSet& set, const std::vector<uint8_t>& bytes)
{
    TObj::CMemoryFile memory(bytes.data(), static_cast<int64_t>(bytes.size()), u"drafts");
    TObj::CArchive archive(memory, TObj::CArchive::Load);
    try {
        set.Load(archive);
    } catch (const TObj::CBadArchiveException&) {
        return false;
    }
    return true;
}

// A stored set: the next id, then field drafts by their ids.
std::vector<uint8_t> StoredSet(int nextId, std::initializer_list<int> ids)
{
    return Stored([&](TObj::CArchive& archive) {
        archive.SerializeVersion(2);
        archive.WriteSmallValue(nextId);
        archive.WriteSmallValue(static_cast<int>(ids.size()));
        for (int id : ids) {
            archive.WriteSmallValue(DK_Field);
            archive.WriteString(TObj::CUnicodeString("Field" + std::to_string(id)));
            archive.WriteSmallValue(id);
            archive.WriteSmallValue(0);
        }
        archive.WriteSmallValue(0);
    });
}

} // namespace

// Whatever the set holds saves as a set that reads again: the last id is handed out, a draft
// after it is refused, and stored ids no save writes are damaged data.
TEST(DraftSet, IdsStayWithinWhatReadsBack)
{
    const struct {
        int nextId;
        std::initializer_list<int> ids;
        bool reads;
    } cases[] = {
        {INT_MAX - 1, {}, true}, {INT_MAX, {INT_MAX - 1}, true}, {0, {}, false}, {-5, {}, false},
        {4, {2, 2}, false}, {4, {4}, false}, {4, {0}, false}, {4, {3, 1}, true},
    };
    for (const auto& c : cases) {
        TObj::CPtr<CDraftSet> set(new CDraftSet);
        EXPECT_EQ(Loads(*set, StoredSet(c.nextId, c.ids)), c.reads) << "next id " << c.nextId;
    }

    TObj::CPtr<CDraftSet> set(new CDraftSet);
    ASSERT_TRUE(Loads(*set, StoredSet(INT_MAX - 1, {7})));
    IDraftElement* last = set->CreateReferenceDraft(DK_SeparatorReference);
    EXPECT_EQ(set->FindById(INT_MAX - 1), last);
    EXPECT_EQ(ProjectTest::CheckErrorOf([&] { set->CreateFieldDraft(); }), ERR_PRJ_NO_DRAFT_IDS.Key());
    EXPECT_EQ(ProjectTest::CheckErrorOf([&] { set->CreateReferenceDraft(DK_BarcodeReference); }), ERR_PRJ_NO_DRAFT_IDS.Key());
    EXPECT_EQ(set->AllDrafts().Size(), 2);
    // A last draft whose generated element has an empty key ends the bytes with its length.
    dynamic_cast<CDraftElement*>(last)->GeneratedElements().Add(TObj::CUnicodeString());
    TObj::CPtr<CDraftSet> again(new CDraftSet);
    ASSERT_TRUE(Loads(*again, Stored([&](TObj::CArchive& archive) { set->Save(archive); })));
    EXPECT_EQ(again->AllDrafts().Size(), 2);
    ASSERT_NE(again->FindById(INT_MAX - 1), nullptr);
    EXPECT_EQ(again->FindById(INT_MAX - 1)->GeneratedElements().Size(), 1);
}

// A page marks each draft once: stored boxes that mark one draft twice are damaged data.
TEST(DraftSet, PageBoxesOfOneDraftTwiceAreRefused)
{
    TObj::CPtr<CDraftSet> set(new CDraftSet);
    ASSERT_TRUE(Loads(*set, StoredSet(9, {3, 5})));
    auto boxes = [](std::initializer_list<int> ids) {
        return Stored([&](TObj::CArchive& archive) {
            archive.SerializeVersion(1);
            archive.WriteSmallValue(static_cast<int>(ids.size()));
            for (int id : ids) {
                archive.WriteSmallValue(id);
                archive.WriteSmallValue(0);
                const TObj::CRect rect(10, 20, 30, 40);
                WriteRects(archive, std::span<const TObj::CRect>(&rect, 1));
            }
        });
    };
    const struct {
        std::initializer_list<int> ids;
        int read;   // boxes read, -1 for the bad-archive error
    } cases[] = {{{3, 5}, 2}, {{3, 8}, 1}, {{3, 3}, -1}, {{5, 3, 5}, -1}, {{8, 8}, -1}};
    for (const auto& c : cases) {
        CPageDraftLayout layout(set, nullptr);
        try {
            layout.Load(boxes(c.ids));
            EXPECT_EQ(layout.GetFieldBoxes()->GetSize(), c.read);
        } catch (const TObj::CBadArchiveException&) {
            EXPECT_EQ(c.read, -1);
        }
    }
}
