// The project's root object (template or classification tree): made when asked for, stored in
// its saved form only when changed, and the objects pages refer to found again after opening.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "CEngineBatch.h"
#include "CPageLayout.h"
#include "../model/LayoutTextFixture.h"
#include "CLayoutTextWriter.h"
#include "CTemplate.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IElement.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ObjectNames.h"
#include "ProjectTestSupport.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

// The model's template, counting how often a stored one is loaded.
class CStorableTemplate : public CTemplate {
public:
    // Static because the factory makes the templates and the test never sees which one loads. It
    // counts over the whole process and nothing sets it back to 0.
    static int Loads;
    void Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<IError>>& errors) override
    {
        // Counted before the base class reads anything, so a load that throws counts as well.
        Loads++;
        CTemplate::Load(archive, errors);
    }
};
int CStorableTemplate::Loads = 0;

// Puts the storable template in place of the model's for one test.
struct CStorableTemplates {
    // The creator registered under ON_Template is replaced for the whole process, so this object
    // has to exist before the project whose template should be counted is created or opened.
    CStorableTemplates()
    {
        TObj::RegisterObjectCreator(ON_Template, []() -> TObj::IObject* { return new CStorableTemplate; });
    }
    // Registers a creator of plain CTemplate objects again. As a destructor it also runs when a
    // failed ASSERT leaves the test early, so later tests do not get the counting class.
    ~CStorableTemplates()
    {
        TObj::RegisterObjectCreator(ON_Template, []() -> TObj::IObject* { return static_cast<CModelObject*>(new CTemplate); });
    }
};

} // namespace

TEST(ProjectRoot, ChangedTemplateIsStoredAndPagesFindTheirAlternative)
{
    // Declared first and so destroyed last: the projects and the scratch folder are gone before
    // the plain creator is registered again.
    CStorableTemplates storable;
    ProjectTest::CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("layout.zqm");
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(path, PT_Layout);
    ITemplate* layout = project->GetTemplate();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(project->GetClassificationTree(), nullptr);
    // Asking for the template creates it but does not count as a change, which is why the save
    // below has nothing to store for it.
    EXPECT_FALSE(project->IsModified());

    // An untouched template is not written: opening makes a fresh one.
    project->Save();
    project->Close(0);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(path, errors);
    // Still 0 after a full save, close and open: no stored template was found to load.
    EXPECT_EQ(CStorableTemplate::Loads, 0);

    // Fetched again because the pointer from before Close belongs to the closed state of the
    // project. The same is done after the second opening.
    layout = project->GetTemplate();
    layout->SetComment(u"invoices");
    layout->GetAlternative(0)->SetName(u"Main");
    EXPECT_TRUE(project->IsModified());
    // Pages refer to alternatives; the reference survives saving and opening.
    const TObj::CUnicodeString image = folder.File("page.png");
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        Image::CBitmap bits(40, 30, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(services->CreateImage(bits, 300, 300));
    }
    CPageItems added;
    project->GetBatch()->AddFiles({image}, added, nullptr, nullptr);
    project->GetBatch()->SetReferenceObject(added, layout->GetAlternative(0));
    // Compares pointers: the page refers to the template's own alternative and not to a copy of
    // it.
    EXPECT_EQ(added[0]->GetReferenceObject(), layout->GetAlternative(0));
    project->Save();
    EXPECT_FALSE(project->IsModified());
    project->Close(0);

    project->Open(path, errors);
    // The counter goes from 0 to 1: this time the changed template was stored, and opening loads
    // it exactly once.
    EXPECT_EQ(CStorableTemplate::Loads, 1);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_FALSE(project->IsModified());
    layout = project->GetTemplate();
    EXPECT_EQ(layout->GetComment(), TObj::CUnicodeString(u"invoices"));
    // The reloaded template has new objects, so equality here means the page's reference was
    // resolved against them. GetPageItem(1) gives the first page, while the lists of items start
    // at 0.
    EXPECT_EQ(project->GetBatch()->GetPageItem(1)->GetReferenceObject(), layout->GetAlternative(0));
    // Items of the project as it was before closing are gone and ignored.
    EXPECT_TRUE(added[0]->IsDeleted());
    // The list still holds items from before the close. The call has to pass over them without
    // failing and without clearing the reference of the page that now stands in their place, as
    // the next line checks.
    project->GetBatch()->SetReferenceObject(added, nullptr);
    EXPECT_EQ(project->GetBatch()->GetPageItem(1)->GetReferenceObject(), layout->GetAlternative(0));
    CPageItems current;
    current.Add(TObj::CPtr<IPageItem>(project->GetBatch()->GetPageItem(1)));
    // With a live item the same call does take effect: a null object clears the page's reference.
    project->GetBatch()->SetReferenceObject(current, nullptr);
    EXPECT_EQ(project->GetBatch()->GetPageItem(1)->GetReferenceObject(), nullptr);

    // Another project's template comes in as a new object; the project's own stays.
    auto other = TObj::CreateObject<IProject>(ON_Project);
    // The receiving project has been neither created nor opened at this point, and the first
    // project still has the file open; loading a template needs neither to be otherwise.
    TObj::CPtr<ITemplate> loaded = other->LoadTemplate(path, errors);
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.Ptr(), layout);
    EXPECT_EQ(loaded->GetComment(), TObj::CUnicodeString(u"invoices"));
    // A classifier project holds no template to load.
    other->Create(folder.File("classes.wvk"), PT_Classifier);
    other->Close(0);
    // A fresh list, so that the count of 1 below covers this load alone.
    TObj::CArray<TObj::CPtr<IError>> loadErrors;
    // Failure is reported by a null result together with one entry in the list, not by an
    // exception.
    EXPECT_EQ(other->LoadTemplate(folder.File("classes.wvk"), loadErrors), nullptr);
    ASSERT_EQ(loadErrors.Size(), 1);
    EXPECT_EQ(loadErrors[0]->GetSeverity(), ES_Error);
}

TEST(ProjectRoot, ClassifierPagesReferToLayoutNamesById)
{
    ProjectTest::CScratchFolder folder;
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("classes.wvk"), PT_Classifier);
    IClassificationTree* tree = project->GetClassificationTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(project->GetTemplate(), nullptr);
    auto* names = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames());
    ASSERT_NE(names, nullptr);
    IClassificationPraxelName* invoice = names->CreateName(-1);
    IClassificationPraxelName* letter = names->CreateName(-1);
    auto* letterObject = dynamic_cast<ITemplateObject*>(letter);
    // Built from the other name plus a letter, so the two names differ whatever name a new entry
    // is given.
    letterObject->SetName(dynamic_cast<ITemplateObject*>(invoice)->GetName() + u"x");

    const TObj::CUnicodeString image = folder.File("page.png");
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        Image::CBitmap bits(40, 30, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(services->CreateImage(bits, 300, 300));
    }
    CPageItems added;
    // The same file given twice makes two separate pages; duplicates are not merged.
    project->GetBatch()->AddFiles({image, image}, added, nullptr, nullptr);
    ASSERT_EQ(added.Size(), 2);
    CPageItems second;
    // Only the second page goes into the list, so the null reference of the first shows that the
    // assignment stays within the pages passed in.
    second.Add(added[1]);
    project->GetBatch()->AssignToPraxelName(second, letter);
    // The name was assigned through one interface and is compared through another,
    // ITemplateObject, which is the type a page returns its reference as.
    EXPECT_EQ(added[1]->GetReferenceObject(), letterObject);
    EXPECT_EQ(added[0]->GetReferenceObject(), nullptr);
    // Renaming the layout name keeps the page's reference.
    letterObject->SetName(u"Letters");
    EXPECT_EQ(added[1]->GetReferenceObject(), letterObject);
}

namespace {

// Each rectangle is given as left, top, right, bottom. The caller gets a counted pointer to a new
// region.
TObj::CPtr<Image::IRegion> Region(std::initializer_list<TObj::CRect> rects)
{
    auto region = TObj::CreateObject<Image::IRegion>(ON_Region);
    region->SetRects(TObj::CArray<TObj::CRect>(rects));
    return region;
}

// Turns boxes into one line of text for comparing: name, bounding rectangle, "#" and number for
// each instance, "!" when the box is marked not present, then a space. A box of Date with
// instances 2 and 3, marked not present, gives "Date(60,10,90,30)#2#3! ". No boxes give an empty
// string.
std::string Describe(const IBoxes* boxes)
{
    std::string text;
    for (int i = 0; i < boxes->GetSize(); i++) {
        IBox* box = boxes->GetAt(i);
        TObj::CArray<int> instances;
        dynamic_cast<IInstantiatedBox*>(box)->GetInstanceNumbers(instances);
        // Only the outer bounds are written, so regions of different shape can read the same:
        // (60,10,90,20) and (60,20,80,30) together become (60,10,90,30).
        const TObj::CRect bounds = box->GetRegion()->GetBoundingRect();
        text += box->GetTemplateObject()->GetName().ToUtf8();
        // Starts as the opening bracket and turns into a comma after the first edge, which gives
        // "(l,t,r,b" without a special case for the first number.
        const char* separator = "(";
        for (int edge : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
            text += separator;
            text += std::to_string(edge);
            separator = ",";
        }
        text += ")";
        for (int n : instances) {
            text += "#";
            text += std::to_string(n);
        }
        // The space follows the last box too, so expected strings must end with one.
        text += box->IsNotPresent() ? "! " : " ";
    }
    return text;
}

} // namespace

TEST(ProjectRoot, EditedReferenceLayoutIsKeptWithThePage)
{
    CStorableTemplates storable;
    ProjectTest::CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("marked.zqm");
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(path, PT_Layout);
    // The elements have to exist before boxes are drawn, as each box is added for a given element.
    auto* alternative = dynamic_cast<ICompoundElement*>(project->GetTemplate()->GetAlternative(0));
    auto* title = dynamic_cast<ITemplateObject*>(alternative->CreateSubElement(ET_StaticText, false, u"Title", -1));
    auto* date = dynamic_cast<ITemplateObject*>(alternative->CreateSubElement(ET_Date, false, u"Date", -1));
    auto* total = dynamic_cast<ITemplateObject*>(alternative->CreateSubElement(ET_Currency, false, u"Total", -1));
    const TObj::CUnicodeString image = folder.File("page.png");
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        Image::CBitmap bits(200, 100, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(services->CreateImage(bits, 300, 300));
    }
    CPageItems added;
    project->GetBatch()->AddFiles({image, image}, added, nullptr, nullptr);
    IPage* page = added[0]->GetPage();
    EXPECT_FALSE(page->HasReferenceLayout());
    // A page without a match returns null here, whereas the reference layout below is handed out
    // even though the page has none yet, so that boxes can be added to it.
    EXPECT_EQ(page->GetMatchedLayout(), nullptr);
    auto* boxes = dynamic_cast<ITemplateObjectBoxes*>(page->GetReferenceLayout()->GetElementBoxes());
    ASSERT_NE(boxes, nullptr);
    boxes->AddBox(title, Region({TObj::CRect(10, 10, 50, 20)}), {}, 0);
    // The third argument holds the instance numbers and the last one marks the box as not present;
    // they show up as "#2#3" and "!" in the expected text.
    boxes->AddBox(date, Region({TObj::CRect(60, 10, 90, 20), TObj::CRect(60, 20, 80, 30)}), {2, 3}, 1);
    IBox* spare = boxes->AddBox(total, Region({TObj::CRect(0, 0, 5, 5)}), {}, 0);
    // The box returned by AddBox is live: its first region (0,0,5,5) is replaced, not extended,
    // and only (100,50,150,60) appears in the text.
    spare->SetRegion(Region({TObj::CRect(100, 50, 150, 60)}));
    EXPECT_TRUE(page->HasReferenceLayoutChanges());
    EXPECT_TRUE(project->GetBatch()->HasPendingSave());
    EXPECT_TRUE(boxes->ContainsObject(total));
    const std::string drawn = "Title(10,10,50,20) Date(60,10,90,30)#2#3! Total(100,50,150,60) ";
    // The layout is fetched from the page again, which shows that unsaved edits stay with the page
    // and are not lost between calls.
    EXPECT_EQ(Describe(page->GetReferenceLayout()->GetElementBoxes()), drawn);

    // Saving the page alone clears both its own change flag and the batch's pending state; the
    // project need not be saved for that.
    page->Save();
    EXPECT_FALSE(page->HasReferenceLayoutChanges());
    EXPECT_FALSE(project->GetBatch()->HasPendingSave());
    EXPECT_TRUE(added[0]->HasPageData(PDK_ReferenceLayout));
    CPageItems marked, all, some;
    // The date box of page 1 is marked not present, yet the page still counts as marked with the
    // element.
    project->GetBatch()->GetPagesMarkedWithElement(date, marked);
    ASSERT_EQ(marked.Size(), 1);
    EXPECT_EQ(marked[0].Ptr(), added[0].Ptr());
    // Page 2 holds the title only.
    auto* second = dynamic_cast<ITemplateObjectBoxes*>(added[1]->GetPage()->GetReferenceLayout()->GetElementBoxes());
    second->AddBox(title, Region({TObj::CRect(1, 1, 9, 9)}), {}, 0);
    added[1]->GetPage()->Save();
    // Pages with every element asked for go to the first list, pages with just part of them to the
    // second, and no page to both. Page 1 has title and date; page 2 has the title alone.
    project->GetBatch()->GetPagesMarkedWithElements({TObj::CPtr<ITemplateObject>(title), TObj::CPtr<ITemplateObject>(date)}, all, some);
    ASSERT_EQ(all.Size(), 1);
    ASSERT_EQ(some.Size(), 1);
    EXPECT_EQ(all[0].Ptr(), added[0].Ptr());
    EXPECT_EQ(some[0].Ptr(), added[1].Ptr());

    // The matched layout of page 2 becomes its reference.
    {
        // A match result is made by hand and stored as page data, so no recognition has to run.
        // The object ends with this block; what the page shows afterwards comes from the stored
        // form.
        CPageLayout matched(true);
        dynamic_cast<ITemplateObjectBoxes*>(matched.GetElementBoxes())->AddBox(total, Region({TObj::CRect(5, 5, 25, 15)}), {}, 0);
        dynamic_cast<CEngineBatch*>(project->GetBatch())->SetPageData(dynamic_cast<CEnginePageItem*>(added[1].Ptr()), PDK_MatchingResult, matched.Save());
    }
    CPageItems pageTwo;
    pageTwo.Add(added[1]);
    EXPECT_EQ(Describe(added[1]->GetPage()->GetMatchedLayout()->GetElementBoxes()), "Total(5,5,25,15) ");
    // The match found the total the reference lacks and missed the title it has.
    EXPECT_EQ(added[1]->GetAddedAreaCount(), 1);
    EXPECT_EQ(added[1]->GetRemovedAreaCount(), 1);
    EXPECT_EQ(added[0]->GetAddedAreaCount(), 0);
    // The reference is replaced as a whole, not merged: the title box disappears, and with both
    // layouts equal the two counts drop to 0.
    project->GetBatch()->SaveMatchedLayoutToReferenceLayout(pageTwo);
    EXPECT_EQ(Describe(added[1]->GetPage()->GetReferenceLayout()->GetElementBoxes()), "Total(5,5,25,15) ");
    EXPECT_EQ(added[1]->GetAddedAreaCount(), 0);
    EXPECT_EQ(added[1]->GetRemovedAreaCount(), 0);

    project->Save();
    project->Close(0);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(path, errors);
    IPage* reopened = project->GetBatch()->GetPageItem(1)->GetPage();
    EXPECT_TRUE(reopened->HasReferenceLayout());
    EXPECT_EQ(Describe(reopened->GetReferenceLayout()->GetElementBoxes()), drawn);
    // The box points at the element of the reloaded template itself, not at a separate object of
    // the same name.
    EXPECT_EQ(reopened->GetReferenceLayout()->GetElementBoxes()->GetAt(0)->GetTemplateObject(),
        project->GetTemplate()->FindElement(u"Title"));

    // A box whose element is gone is not shown, and comes back with the element's name.
    TObj::CPtr<ITemplateObject> gone = project->GetTemplate()->FindElement(u"Date");
    ASSERT_TRUE(gone);
    gone->Delete();
    // Drops the layout held in memory, so the next request reads the stored data again and looks
    // up its elements in the template as it is now.
    reopened->ReleasePageData();
    EXPECT_EQ(Describe(reopened->GetReferenceLayout()->GetElementBoxes()), "Title(10,10,50,20) Total(100,50,150,60) ");
    // Removing a box and saving keeps the box of the missing element in the data.
    dynamic_cast<ITemplateObjectBoxes*>(reopened->GetReferenceLayout()->GetElementBoxes())->RemoveBox(0);
    // The layout in memory shows only the total box at this point, so the date box can survive
    // this save only by being carried along unseen.
    reopened->Save();
    // A new object that shares just the name with the deleted one; the stored box is joined to it
    // by that name.
    dynamic_cast<ICompoundElement*>(project->GetTemplate()->GetAlternative(0))->CreateSubElement(ET_Date, false, u"Date", -1);
    reopened->ReleasePageData();
    // The date box returns with its instance numbers and its not-present mark intact, but now
    // behind the total, where it was ahead of it before.
    EXPECT_EQ(Describe(reopened->GetReferenceLayout()->GetElementBoxes()), "Total(100,50,150,60) Date(60,10,90,30)#2#3! ");
}

// Every kind of object of a layout and of a classifier, with every setting, comes back the same
// after saving and opening the project again.
TEST(ProjectRoot, ChangedLayoutAndClassifierComeBackAfterReopening)
{
    ProjectTest::CScratchFolder folder;
    const struct {
        const char* File;
        int Type;
    } kinds[] = {{"layout.zqm", PT_Layout}, {"classes.wvk", PT_Classifier}};
    for (const auto& kind : kinds) {
        const TObj::CUnicodeString path = folder.File(kind.File);
        auto project = TObj::CreateObject<IProject>(ON_Project);
        project->Create(path, kind.Type);
        // Captures by reference and asks the project for its root on each call, so the same
        // function works on the objects made by the reopening. Both branches must return the same
        // string type.
        auto textOf = [&] {
            if (kind.Type == PT_Layout) return project->GetTemplate()->GetTextForm();
            return CLayoutTextWriter::WriteClassifier(*dynamic_cast<CClassificationTree*>(project->GetClassificationTree()));
        };
        // The baseline before filling. Without the comparison against it below, a fill that
        // changed nothing would let the final check pass with two empty layouts.
        const TObj::CUnicodeString empty = textOf();
        if (kind.Type == PT_Layout)
            LayoutText::FillTemplate(*dynamic_cast<CTemplate*>(project->GetTemplate()));
        else
            LayoutText::FillClassifier(dynamic_cast<CClassificationTree*>(project->GetClassificationTree()));
        const TObj::CUnicodeString changed = textOf();
        EXPECT_NE(changed, empty);
        EXPECT_TRUE(project->IsModified());
        project->Save();
        // The file name is added to the failure message because both kinds run through the same
        // lines.
        EXPECT_FALSE(project->IsModified()) << kind.File;
        project->Close(0);

        TObj::CArray<TObj::CPtr<IError>> errors;
        project->Open(path, errors);
        EXPECT_TRUE(errors.IsEmpty());
        // The whole text form is compared, so any setting it writes that is lost or altered on the
        // way makes the test fail.
        EXPECT_EQ(textOf().ToUtf8(), changed.ToUtf8());
        EXPECT_FALSE(project->IsModified()) << kind.File;
        EXPECT_EQ(project->GetProjectType(), kind.Type);
    }
}

// A stored layout whose text does not read is damaged: opening is refused rather than going on
// with an empty layout that the next save would store over it.
TEST(ProjectRoot, StoredLayoutThatDoesNotReadRefusesTheOpen)
{
    ProjectTest::CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("damaged.zqm");
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(path, PT_Layout);
    // The change is needed for the template to be stored at all; an untouched one is not written,
    // and the UPDATE below would find no row.
    project->GetTemplate()->SetComment(u"stored");
    project->Save();
    // Closed before the database file is opened directly through SQLite.
    project->Close(0);

    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive.SerializeVersion(1);
        archive.WriteString(u"PraxelLayout 1\nTemplate \"T\" {\n  Pages 0 0\n}\n");
        // The archive is closed before the memory file's bytes are taken, so that everything
        // written has reached it.
        archive.Close();
    }
    std::vector<uint8_t> content{'A'};
    content.insert(content.end(), memory.Data().begin(), memory.Data().end());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(folder.Path("damaged.zqm").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE objects SET content = ? WHERE name = 'template'", -1, &update, nullptr);
    // SQLite numbers parameters from 1. SQLITE_TRANSIENT makes it take its own copy of the bytes
    // during this call.
    sqlite3_bind_blob(update, 1, content.data(), static_cast<int>(content.size()), SQLITE_TRANSIENT);
    // An UPDATE ends with SQLITE_DONE even when no row matches, so the number of changed rows is
    // checked as well.
    EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
    // The statement has to be finalized before the close, since sqlite3_close refuses to close a
    // connection that still has one.
    sqlite3_finalize(update);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    TObj::CArray<TObj::CPtr<IError>> errors;
    // This damage comes as an exception, not as an entry in the error list, and the project must
    // not be left half open after it.
    EXPECT_THROW(project->Open(path, errors), TObj::CBadArchiveException);
    EXPECT_FALSE(project->IsOpen());
}

