// Classifying pages through the batch of a classifier project. A stand-in analyser reads a
// page's class and variant from its image size and gives it that class's title, rule and
// barcode at slightly shifted places, as scans of one form differ.
#include "FormLayout/PageAnalysis.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/AutoClassifierModel.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CTime.h"
#include "teppaobj/ObjectFactory.h"

#include "ClassAnchors.h"
#include "LinearClassifier.h"
#include "PageFeatures.h"
#include "engine/project/ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string>

using namespace MorvathStudio;
using TObj::CPtr;

namespace {

// Image width 200 + class, height 300 + variant, at 30 dpi (pages of about 2000 x 3000 dots).
const char16_t* const Titles[] = {u"INVOICE", u"CREDIT", u"ORDER", u"MEMO"};
const int Resolution = 30;

class CStandInAnalyzer : public FormLayout::IPageAnalyzer {
public:
    FormLayout::CPageAnalysis Analyze(const Image::CBitmap& page, int xResolution, int yResolution,
        const FormLayout::CPageAnalysisRequest& request, FormLayout::IPageAnalysisProgress*) const override
    {
        const int cls = page.Width() - 200, variant = page.Height() - 300;
        FormLayout::CPageAnalysis a;
        a.Request = request;
        a.ImageSize = TObj::CSize(page.Width(), page.Height());
        a.XResolution = xResolution;
        a.YResolution = yResolution;
        a.PageSize = TObj::CSize(FormLayout::PixelsToDots(page.Width(), xResolution), FormLayout::PixelsToDots(page.Height(), yResolution));
        const int shift = (variant % 3) * 8;
        auto word = [&](const char16_t* text, int left, int top, int height) {
            FormLayout::CAnalysisWord w;
            w.Text = text;
            w.Box = TObj::CRect(left + shift, top + shift, left + shift + 40 * static_cast<int>(w.Text.Length()), top + shift + height);
            w.Confidence = 90;
            a.Words.push_back(w);
            FormLayout::CAnalysisComponent c;
            c.Box = w.Box;
            c.Ink = w.Box.Width() * w.Box.Height() / 400;
            a.Components.push_back(c);
        };
        word(Titles[cls], 200, 150, 90);
        for (const char16_t* common : {u"Number", u"Date", u"Total", u"Signature"})
            word(common, 200 + 300 * (static_cast<int>(a.Words.size()) % 4), 800 + 200 * static_cast<int>(a.Words.size()), 40);
        FormLayout::CAnalysisSeparator rule;
        rule.Box = TObj::CRect(100, 500 + cls * 500 + shift, 1900, 508 + cls * 500 + shift);
        a.Separators.push_back(rule);
        if (cls == 1) {
            FormLayout::CAnalysisBarcode code;
            code.Box = TObj::CRect(1500 + shift, 2600, 1900 + shift, 2750);
            code.Type = u"CODE-128";
            a.Barcodes.push_back(code);
        }
        return a;
    }
    std::vector<uint8_t> Save(const FormLayout::CPageAnalysis& a) const override
    {
        Kept().push_back(a);
        const size_t n = Kept().size() - 1;
        return {uint8_t(n & 0xFF), uint8_t(n >> 8)};
    }
    FormLayout::CPageAnalysis Load(const std::vector<uint8_t>& bytes) const override { return Kept().at(bytes.at(0) | bytes.at(1) << 8); }
    TObj::CPtr<Image::CBitmap> Straighten(const Image::CBitmap&, int, int, bool, bool, bool, int*, double*, FormLayout::IPageAnalysisProgress*) const override { return nullptr; }

private:
    static std::vector<FormLayout::CPageAnalysis>& Kept()
    {
        static std::vector<FormLayout::CPageAnalysis> kept;
        return kept;
    }
};

TOBJ_REGISTER_OBJECT(FormLayout::ON_PageAnalyzer, CStandInAnalyzer);

class CProgress : public IProgressCallback {
public:
    int ContinueCalls = 0;
    int StopAfter = INT_MAX;
    int StopAfterPage = 0;
    std::vector<std::string>* Events = nullptr;
    bool Continue() override { return ++ContinueCalls <= StopAfter; }
    bool SetPercent(int) override { return Continue(); }
    bool SetProgress(int, int) override { return Continue(); }
    void OnPageProcessed(IPageItem* page) override
    {
        if (Events)
            Events->push_back("page " + std::to_string(page->GetPageNumber()));
        if (page->GetPageNumber() == StopAfterPage)
            StopAfter = ContinueCalls;
    }
    void ReportPagesError(const CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(IPageItem*) override {}
    void OnPageDeleted(IPageItem*) override {}
};

// Records what the classification log would show.
class CLog : public IClassificationCallback {
public:
    std::vector<std::string> Events;
    std::vector<std::string> Texts;
    void NodeChecked(IClassificationNode* node, bool matched) override
    {
        ASSERT_NE(node, nullptr);
        Events.push_back("node " + dynamic_cast<ITemplateObject*>(node)->GetName().ToUtf8() + (matched ? " +" : " -"));
    }
    void AutoClassified(bool matched, const TObj::CArray<TObj::CPtr<ITemplateObject>>& names) override
    {
        std::string line = matched ? "auto +" : "auto -";
        for (const auto& name : names)
            line += " " + name->GetName().ToUtf8();
        Events.push_back(line);
    }
    void PageText(const CPageItems&, const TObj::CUnicodeString& text) override { Texts.push_back(text.ToUtf8()); }
};

class Classifier : public testing::Test {
protected:
    ProjectTest::CScratchFolder folder;
    TObj::CUnicodeString path = folder.File("classes.wvk");
    CPtr<IProject> project = TObj::CreateObject<IProject>(ON_Project);
    CProgress progress;
    CLog log;
    std::vector<IClassificationPraxelName*> names;

    void SetUp() override
    {
        project->Create(path, PT_Classifier);
        project->SetProgressCallback(&progress);
        progress.Events = &log.Events;
        auto* list = dynamic_cast<IClassificationPraxelNames*>(tree()->GetPraxelNames());
        for (const char16_t* name : {u"Invoice", u"CreditNote", u"Order", u"Memo"}) {
            names.push_back(list->CreateName(-1));
            dynamic_cast<ITemplateObject*>(names.back())->SetName(name);
        }
    }
    IBatch* batch() const { return project->GetBatch(); }
    IClassificationTree* tree() const { return project->GetClassificationTree(); }
    ITemplateObject* object(IClassificationPraxelName* name) const { return dynamic_cast<ITemplateObject*>(name); }
    // Adds `count` pages of class `cls` with their class as reference (none for -1 names).
    CPageItems addPages(int cls, int count, bool reference = true)
    {
        CPageItems pages;
        for (int v = 0; v < count; v++) {
            Image::CBitmap bitmap(200 + cls, 300 + v, 1);
            CPtr<Image::IImage> image =
                TObj::CreateObject<Image::IImageServices>(ON_ImageServices)->CreateImage(bitmap, Resolution, Resolution);
            const std::string file = "c" + std::to_string(cls) + "v" + std::to_string(v) + ".png";
            TObj::CreateObject<Image::IImageServices>(ON_ImageServices)->GetImageFormats()->FindByCode(Image::IFF_Png)
                ->CreateWriter(folder.File(file))->WriteImage(image);
            CPageItems added;
            batch()->AddFiles({folder.File(file)}, added, nullptr, nullptr);
            pages.Add(added);
        }
        if (reference)
            batch()->AssignToPraxelName(pages, names[static_cast<size_t>(cls)]);
        return pages;
    }
    CPageItems all() const
    {
        CPageItems pages;
        for (int n = 1; n <= batch()->GetPageItems()->GetCount(); n++)
            pages.Add(CPtr<IPageItem>(batch()->GetPageItem(n)));
        return pages;
    }
    void train(const CPageItems& pages) { batch()->TrainAutoClassifier(pages, tree(), nullptr, tree()->GetPreRecognitionParams(), true, &log); }
    void classify(const CPageItems& pages) { batch()->Classify(pages, tree(), nullptr, &log); }
    // The names found for a page, joined.
    static std::string results(IPageItem* page)
    {
        TObj::CArray<TObj::CPtr<ITemplateObject>> found;
        page->GetResults(found);
        std::string text;
        for (const auto& name : found)
            text += (text.empty() ? "" : ",") + name->GetName().ToUtf8();
        return text;
    }
    // A class node under `parent` for `name` whose layout looks for `title` near the top.
    IClassificationNode* node(IClassificationNode* parent, const char16_t* nodeName, const char16_t* title, IClassificationPraxelName* name,
        int uniqueness = CNU_NonUnique)
    {
        IClassificationNode* n = parent->CreateChildNode(-1);
        dynamic_cast<ITemplateObject*>(n)->SetName(nodeName);
        n->SetPraxelName(name);
        n->SetUniqueness(uniqueness);
        auto* root = dynamic_cast<ICompoundElement*>(dynamic_cast<ITemplate*>(n->GetTemplate())->GetAlternative(0));
        IElement* text = root->CreateSubElement(ET_StaticText, false, u"Title", -1);
        dynamic_cast<IStaticTextElement*>(text)->SetText(title);
        CAbsoluteSearchArea area;
        area.Rects.Add(TObj::CRect(0, 0, 2000, 400));
        text->SetAbsoluteSearchAreas({area});
        text->SetUseAbsoluteSearchArea(true);
        return n;
    }
};

} // namespace

TEST(AutoClassificationProfiles, FixedListWithStableIdsAndRoles)
{
    auto services = TObj::CreateObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices);
    IAutoClassificationProfileList* list = services->GetProfileList();
    ASSERT_TRUE(list->IsValid());
    ASSERT_EQ(list->GetCount(), 4);
    // id, may be first, may be second
    const int expected[][3] = {{1, 1, 0}, {2, 1, 1}, {3, 1, 1}, {4, 0, 1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(list->GetProfile(i)->GetId(), expected[i][0]);
        EXPECT_EQ(list->GetProfile(i)->CanBeFirst(), expected[i][1] != 0);
        EXPECT_EQ(list->GetProfile(i)->CanBeSecond(), expected[i][2] != 0);
        EXPECT_EQ(list->FindProfile(expected[i][0]), i);
    }
    EXPECT_EQ(list->FindProfile(99), -1);
    // Profiles keep their identity between two asks, so a tree's choice compares equal.
    EXPECT_EQ(TObj::CreateObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices)
                  ->GetProfileList()->GetProfile(1), list->GetProfile(1));
}

TEST_F(Classifier, TrainsThenGivesEachPageItsClassInOrderOfTheLog)
{
    // A new tree has an untrained classifier, never none.
    ASSERT_NE(tree()->GetProfile()->GetClassifier(), nullptr);
    EXPECT_FALSE(tree()->GetAutoClassifier()->IsTrained());
    addPages(0, 4);
    addPages(1, 4);
    addPages(2, 4);
    tree()->GetProfile()->SetSecondProfile(
        TObj::CreateObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices)->GetProfileList()->GetProfile(3));
    train(all());
    const IAutoClassifier* classifier = tree()->GetAutoClassifier();
    ASSERT_TRUE(classifier->IsTrained());
    TObj::CTime time;
    classifier->GetTrainingTime(time);
    EXPECT_FALSE(time.IsZero());
    ASSERT_NE(classifier->GetTrainingProfile(), nullptr);
    EXPECT_EQ(classifier->GetTrainingProfile()->GetId(), 1);   // none chosen: the first that may be first
    EXPECT_EQ(classifier->GetTrainingParams()->GetPagesCount(), 12);
    EXPECT_TRUE(classifier->GetTrainingParams()->GetUseTitles());
    EXPECT_TRUE(tree()->IsModified());
    ASSERT_FALSE(log.Texts.empty());
    // The five-fold figure closes the training's lines.
    EXPECT_NE(log.Texts.back().find("FIVE_FOLD"), std::string::npos) << log.Texts.back();

    log.Events.clear();
    ITemplateObject* reference = batch()->GetPageItem(5)->GetReferenceObject();
    classify(all());
    for (int n = 1; n <= 12; n++) {
        IPageItem* page = batch()->GetPageItem(n);
        TObj::CArray<TObj::CPtr<ITemplateObject>> found;
        page->GetResults(found);
        ASSERT_EQ(found.Size(), 1) << n;
        // The same object as the reference: the studio compares by identity.
        EXPECT_EQ(found[0].Ptr(), page->GetReferenceObject()) << n;
    }
    EXPECT_EQ(batch()->GetPageItem(5)->GetReferenceObject(), reference);
    // Each page's lines come after its page was announced.
    ASSERT_EQ(log.Events.size(), 24u);
    EXPECT_EQ(log.Events[0], "page 1");
    EXPECT_EQ(log.Events[1], "auto + Invoice");
    EXPECT_EQ(log.Events[10], "page 6");
    EXPECT_EQ(log.Events[11], "auto + CreditNote");
}

namespace {

// A profile list of the caller's, as the studio hands one to the tree.
class CGivenProfile : public IAutoClassificationProfile {
public:
    CGivenProfile(int id, bool first) : m_id(id), m_first(first) {}
    int GetId() const override { return m_id; }
    TObj::CUnicodeString GetName() const override { return TObj::CUnicodeString::FromInt(m_id); }
    bool CanBeFirst() const override { return m_first; }
    bool CanBeSecond() const override { return true; }

private:
    int m_id;
    bool m_first;
};

class CGivenProfileList : public IAutoClassificationProfileList {
public:
    std::vector<CPtr<CGivenProfile>> Profiles{new CGivenProfile(4, false), new CGivenProfile(3, true), new CGivenProfile(2, true)};
    int GetCount() const override { return static_cast<int>(Profiles.size()); }
    IAutoClassificationProfile* GetProfile(int index) const override { return Profiles.at(static_cast<size_t>(index)).Ptr(); }
    bool IsValid() const override { return true; }
    int FindProfile(int id) const override
    {
        for (size_t i = 0; i < Profiles.size(); i++)
            if (Profiles[i]->GetId() == id) return static_cast<int>(i);
        return -1;
    }
};

} // namespace

TEST_F(Classifier, TheTreeChoosesItsProfilesFromTheListItIsGiven)
{
    IAutoClassificationProfileList* own =
        TObj::CreateObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices)->GetProfileList();
    EXPECT_EQ(tree()->GetProfileList(), own);
    tree()->GetProfile()->SetFirstProfile(own->GetProfile(1));  // id 2
    tree()->GetProfile()->SetSecondProfile(own->GetProfile(0)); // id 1, which the given list lacks
    project->Save();
    ASSERT_FALSE(tree()->IsModified());

    // The choices become the given list's profiles of the same ids; the unknown one goes. The
    // choice by id is what it was: the tree is not edited.
    CPtr<CGivenProfileList> given(new CGivenProfileList);
    tree()->SetProfileList(given);
    EXPECT_EQ(tree()->GetProfileList(), given.Ptr());
    EXPECT_EQ(tree()->GetProfile()->GetFirstProfile(), given->GetProfile(2));
    EXPECT_EQ(tree()->GetProfile()->GetSecondProfile(), nullptr);
    EXPECT_FALSE(tree()->IsModified());

    // Without a chosen first profile, training takes the first of the given list that may be first.
    tree()->GetProfile()->SetFirstProfile(nullptr);
    addPages(0, 2);
    addPages(1, 2);
    train(all());
    ASSERT_TRUE(tree()->GetAutoClassifier()->IsTrained());
    EXPECT_EQ(tree()->GetAutoClassifier()->GetTrainingProfile()->GetId(), 3);

    // Back to the engine's own list.
    tree()->GetProfile()->SetFirstProfile(given->GetProfile(2));
    tree()->SetProfileList(nullptr);
    EXPECT_EQ(tree()->GetProfileList(), own);
    EXPECT_EQ(tree()->GetProfile()->GetFirstProfile(), own->GetProfile(1));
}

TEST_F(Classifier, TrainingNeedsTwoClassesAndLeavesTheClassifierAlone)
{
    addPages(0, 3);
    addPages(3, 2, false);
    try {
        train(all());
        FAIL() << "trained on one class";
    } catch (const TObj::CCheckException& error) {
        EXPECT_NE(error.GetText().ToUtf8().find("TOO_FEW_CLASSES"), std::string::npos) << error.GetText().ToUtf8();
    }
    EXPECT_FALSE(tree()->GetAutoClassifier()->IsTrained());
    // Tree initialisation from pages that name no class refuses before it deletes anything.
    CPageItems unnamed;
    unnamed.Add(CPtr<IPageItem>(batch()->GetPageItem(4)));
    node(tree()->GetRootNode(), u"Kept", u"INVOICE", names[0]);
    EXPECT_THROW(batch()->InitializeTree(unnamed, tree(), nullptr, nullptr, true, true, &log), TObj::CCheckException);
    EXPECT_EQ(tree()->GetPraxelNames()->GetItems()->GetCount(), 4);
    EXPECT_EQ(dynamic_cast<ITemplateObject*>(tree()->GetRootNode())->GetItems()->GetCount(), 1);
}

TEST_F(Classifier, ClassifyingNeedsAUsableClassifier)
{
    addPages(0, 2);
    addPages(1, 2);
    const std::string before = results(batch()->GetPageItem(1));
    // The automatic modes need a trained classifier, the tree modes classes, every mode names.
    for (int mode : {CM_Auto, CM_AutoAndTree, CM_Tree}) {
        tree()->SetClassificationMode(mode);
        EXPECT_THROW(classify(all()), TObj::CCheckException) << mode;
    }
    train(all());
    tree()->SetClassificationMode(CM_AutoAndTree);
    EXPECT_THROW(classify(all()), TObj::CCheckException);
    tree()->SetClassificationMode(CM_Auto);
    for (IClassificationPraxelName* name : names)
        object(name)->Delete();
    EXPECT_THROW(classify(all()), TObj::CCheckException);
    EXPECT_EQ(results(batch()->GetPageItem(1)), before);
}

TEST_F(Classifier, CancelKeepsWhatWasDoneAndADeletedNameIsNeverGiven)
{
    addPages(0, 3);
    addPages(1, 3);
    addPages(2, 3);
    train(all());
    classify(all());
    // Delete the first two classes' results by deleting a name; cancel after page 4.
    object(names[1])->Delete();
    progress.StopAfterPage = 4;
    log.Events.clear();
    classify(all());
    EXPECT_EQ(results(batch()->GetPageItem(1)), "Invoice");
    // Page 4 is a credit note, whose name is gone: no other class stands in for it.
    EXPECT_EQ(results(batch()->GetPageItem(4)), "");
    EXPECT_NE(std::find(log.Events.begin(), log.Events.end(), "auto -"), log.Events.end());
    // The pages after the cancel keep the results of the run before.
    EXPECT_EQ(results(batch()->GetPageItem(7)), "Order");
    EXPECT_EQ(results(batch()->GetPageItem(9)), "Order");
    EXPECT_EQ(std::count(log.Events.begin(), log.Events.end(), "page 5"), 0);
}

TEST_F(Classifier, ModelSurvivesSaveAndReopenAndTravelsInTheExport)
{
    addPages(0, 2);
    addPages(2, 2);
    train(all());
    project->Save();
    project->Close(0);
    project = TObj::CreateObject<IProject>(ON_Project);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(path, errors);
    ASSERT_TRUE(errors.IsEmpty());
    ASSERT_TRUE(tree()->GetAutoClassifier()->IsTrained());
    EXPECT_EQ(tree()->GetAutoClassifier()->GetTrainingParams()->GetPagesCount(), 4);
    classify(all());
    EXPECT_EQ(results(batch()->GetPageItem(1)), "Invoice");
    EXPECT_EQ(results(batch()->GetPageItem(3)), "Order");

    tree()->Build();
    CPtr<IExportObject> exported(tree()->GetExportObject());
    ASSERT_TRUE(exported);
    exported->SaveToPath(folder.File("classes.jdr"));
    EXPECT_NE(ProjectTest::ReadBytes(folder.Path("classes.jdr")).find("AutoClassifier \""), std::string::npos);
}

TEST(AutoClassifierModel, ReadingChecksEveryCountAgainstTheBytesLeft)
{
    CAutoClassifierModel model;
    model.PagesCount = 6;
    CLinearClassifierPart part;
    part.ProfileId = 2;
    part.Features = ACF_Titles;
    part.FeatureCount = 3;
    part.ClassIds = {4, 7};
    part.Weights = {1, 2, 3, 4, 5, 6, 7, 8};
    model.Parts.push_back(part);
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        model.Save(archive);
        archive.Close();
    }
    const std::vector<uint8_t> good = memory.Data();
    auto load = [](std::vector<uint8_t> bytes) {
        TObj::CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()));
        TObj::CArchive archive(file, TObj::CArchive::Load);
        CAutoClassifierModel read;
        read.Load(archive);
        return read;
    };
    EXPECT_EQ(load(good), model);
    // Every cut short, and counts that promise more than the bytes hold.
    for (size_t cut = 0; cut < good.size(); cut++)
        EXPECT_THROW(load(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))), TObj::CBadArchiveException) << cut;
    // Byte offsets: version 1, threshold 8, pages 4, parts 1, profile 4, kinds 4, features 4, classes 1.
    struct { size_t At; std::vector<uint8_t> Bytes; } damaged[] = {
        {13, {0x3F}},                       // 63 parts
        {22, {0xFF, 0xFF, 0xFF, 0x7F}},     // 2^31 - 1 features a row
        {22, {0xFF, 0xFF, 0xFF, 0xFF}},     // a negative feature count
        {26, {0x3F}},                       // 63 classes
        // 2^31 - 1 features and no classes: no weights bound the count, and saving it wrapped.
        {22, {0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
        {26, {0x02}},                       // one class: nothing a part was ever learnt from
        {18, {0x00, 0x01, 0x00, 0x00}},     // a feature kind that does not exist
        {9, {0xFF, 0xFF, 0xFF, 0xFF}},      // a negative page count
    };
    for (const auto& d : damaged) {
        std::vector<uint8_t> bytes = good;
        std::copy(d.Bytes.begin(), d.Bytes.end(), bytes.begin() + static_cast<long>(d.At));
        EXPECT_THROW(load(bytes), TObj::CBadArchiveException) << d.At;
    }
}

TEST(AutoClassifierFeatures, AProfileStillSeesWhatItLeavesOutThroughTheSummary)
{
    // Two pages alike but for where their rule lies: a profile of titles and barcodes sees them
    // alike in its own blocks and apart in its summary; the whole page needs no summary.
    auto page = [](int ruleTop) {
        FormLayout::CPageAnalysis a;
        a.PageSize = TObj::CSize(2480, 3508);
        FormLayout::CAnalysisWord title;
        title.Text = u"LETTER";
        title.Box = TObj::CRect(200, 150, 500, 240);
        title.Confidence = 90;
        a.Words.push_back(title);
        FormLayout::CAnalysisSeparator rule;
        rule.Box = TObj::CRect(150, ruleTop, 2300, ruleTop + 6);
        a.Separators.push_back(rule);
        return a;
    };
    const unsigned own = ACF_Titles | ACF_Barcodes;
    const unsigned all = ACF_Titles | ACF_Barcodes | ACF_Separators | ACF_TextAreas | ACF_Image;
    EXPECT_EQ(WithSummary(own), own | ACF_Summary);
    EXPECT_EQ(WithSummary(all), all);
    const std::vector<float> top = PageFeatures(page(440), WithSummary(own));
    const std::vector<float> bottom = PageFeatures(page(3200), WithSummary(own));
    ASSERT_EQ(static_cast<int>(top.size()), FeatureCount(WithSummary(own)));
    const auto ownEnd = static_cast<long>(FeatureCount(own));
    EXPECT_TRUE(std::equal(top.begin(), top.begin() + ownEnd, bottom.begin()));
    EXPECT_FALSE(std::equal(top.begin() + ownEnd, top.end(), bottom.begin() + ownEnd));
    // The summary weighs less than a kind of the profile's own (each of unit length).
    double summary = 0;
    for (auto v = top.begin() + ownEnd; v != top.end(); ++v)
        summary += double(*v) * *v;
    EXPECT_GT(summary, 0.0);
    EXPECT_LT(summary, 1.0);
}

TEST(ClassAnchors, ATitleThatDoesNotAlwaysReadStillTellsANearTwin)
{
    // Invoices and credit notes: one layout, another title; the credit note's title reads on
    // three of five pages only. Letters share nothing with them.
    auto page = [](std::vector<std::pair<const char16_t*, TObj::CRect>> words) {
        FormLayout::CPageAnalysis a;
        a.PageSize = TObj::CSize(2480, 3508);
        for (const auto& [text, box] : words) {
            FormLayout::CAnalysisWord w;
            w.Text = text;
            w.Box = box;
            w.Confidence = 90;
            a.Words.push_back(w);
        }
        return a;
    };
    const TObj::CRect title(1800, 180, 2200, 260), label(1500, 640, 1700, 680), greeting(200, 1050, 500, 1090);
    std::vector<FormLayout::CPageAnalysis> invoices, credits, letters;
    for (int i = 0; i < 5; i++) {
        invoices.push_back(page({{u"INVOICE", title}, {u"Invoice", label}}));
        credits.push_back(page({{i < 3 ? u"CREDIT" : u"CRFDlT", title}, {u"Invoice", label}}));
        // A word seen on some letters only is never needed: the greeting tells them already.
        letters.push_back(page({{u"Dear", greeting}, {i < 3 ? u"Regards" : u"Yours", label}}));
    }
    auto pointers = [](const std::vector<FormLayout::CPageAnalysis>& pages) {
        std::vector<const FormLayout::CPageAnalysis*> p;
        for (const auto& a : pages)
            p.push_back(&a);
        return p;
    };
    auto others = [&](const std::vector<FormLayout::CPageAnalysis>& a, const std::vector<FormLayout::CPageAnalysis>& b) {
        std::vector<const FormLayout::CPageAnalysis*> p = pointers(a), q = pointers(b);
        p.insert(p.end(), q.begin(), q.end());
        return p;
    };
    auto texts = [](const std::vector<CClassAnchor>& anchors) {
        std::set<std::u16string> t;
        for (const CClassAnchor& a : anchors)
            t.insert(a.Text.Str());
        return t;
    };
    const std::set<std::u16string> credit = texts(FindClassAnchors(pointers(credits), others(invoices, letters)));
    EXPECT_TRUE(credit.count(u"CREDIT")) << "the credit note would claim every invoice";
    EXPECT_TRUE(texts(FindClassAnchors(pointers(invoices), others(credits, letters))).count(u"INVOICE"));
    EXPECT_EQ(texts(FindClassAnchors(pointers(letters), others(invoices, credits))), std::set<std::u16string>{u"Dear"});
}

TEST(AutoClassifierDecision, TheBestClassMustLeadTheThresholdAndTheNext)
{
    struct {
        std::map<int, double> Scores;
        int Given;
    } cases[] = {
        {{}, -1},
        {{{3, 1.2}}, 3},                                    // one class above the threshold
        {{{3, -0.2}}, -1},                                  // fits no class
        {{{3, -0.5}, {5, 1.0}, {7, 0.2}}, 5},               // leads the next by far
        {{{3, 1.0}, {5, 1.0 - DecisionMargin / 2}}, -1},    // two classes fit almost equally
        {{{3, 1.0}, {5, 1.0}}, -1},                         // a tie
        {{{3, 0.5}, {5, -0.4}}, 3},                         // leads by more than the margin
        {{{3, DecisionMargin / 2}, {5, -0.4}}, -1},         // barely more likely than not: a kind never trained on
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideClass(c.Scores, DefaultDecisionThreshold), c.Given) << c.Scores.size();
}

TEST_F(Classifier, TreeWalkFollowsItemOrderDescendsAndHonoursUniqueness)
{
    addPages(0, 1);
    addPages(1, 1);
    tree()->SetClassificationMode(CM_Tree);
    IClassificationNode* root = tree()->GetRootNode();
    IClassificationNode* invoices = node(root, u"Invoices", u"INVOICE", names[0]);
    node(invoices, u"InvoiceInner", u"INVOICE", names[2]);
    node(root, u"Credits", u"CREDIT", names[1], CNU_UniqueInTree);
    node(root, u"AfterCredits", u"CREDIT", names[3]);
    classify(all());
    // A matched node descends and its more particular class stands for it; a non-matching
    // sibling is still checked; uniqueness 1 ends its siblings' checks.
    const std::vector<std::string> expected = {"page 1", "node Invoices +", "node InvoiceInner +", "node Credits -",
        "node AfterCredits -", "page 2", "node Invoices -", "node Credits +"};
    EXPECT_EQ(log.Events, expected);
    EXPECT_EQ(results(batch()->GetPageItem(1)), "Order");
    EXPECT_EQ(results(batch()->GetPageItem(2)), "CreditNote");

    // Uniqueness 2 makes its class the only one, whatever matched before.
    node(root, u"Everything", u"INVOICE", names[3], CNU_UniqueInProject);
    log.Events.clear();
    classify(all());
    EXPECT_EQ(results(batch()->GetPageItem(1)), "Memo");
    EXPECT_EQ(results(batch()->GetPageItem(2)), "CreditNote");   // uniqueness 1 ended the walk before it
}

TEST_F(Classifier, BothModesConfirmACheckByTreeNameByItsNodes)
{
    addPages(0, 3);
    addPages(1, 3);
    train(all());
    tree()->SetClassificationMode(CM_AutoAndTree);
    names[0]->SetCheckByTree(true);
    names[1]->SetAddSimilar(true);
    names[1]->SetSimilarNames({TObj::CPtr<IClassificationPraxelName>(names[3])});
    // The invoice class's node looks for a word no page has: the tree refuses the invoices.
    node(tree()->GetRootNode(), u"Invoices", u"RECEIPT", names[0]);
    classify(all());
    EXPECT_EQ(results(batch()->GetPageItem(1)), "");
    EXPECT_EQ(log.Events[1], "auto + Invoice");
    EXPECT_EQ(log.Events[2], "node Invoices -");
    // A name without the check is given as the classifier says, with its similar names.
    EXPECT_EQ(results(batch()->GetPageItem(4)), "CreditNote,Memo");
}

TEST_F(Classifier, InitializeTreeMakesClassesAndNamesFromTheReferences)
{
    addPages(0, 3);
    addPages(1, 3);
    addPages(2, 3);
    addPages(3, 1, false);
    ITemplateObject* namesList = tree()->GetPraxelNames();
    // Without the replace flags nothing goes: the memo name stays, an existing class too.
    IClassificationNode* kept = node(tree()->GetRootNode(), u"Kept", u"ORDER", names[2]);
    batch()->InitializeTree(all(), tree(), nullptr, tree()->GetPreRecognitionParams(), false, false, &log);
    EXPECT_EQ(namesList->GetItems()->GetCount(), 4);
    ITemplateObjects* classes = dynamic_cast<ITemplateObject*>(tree()->GetRootNode())->GetItems();
    ASSERT_EQ(classes->GetCount(), 3);
    EXPECT_EQ(classes->GetItem(0), dynamic_cast<ITemplateObject*>(kept));
    EXPECT_EQ(classes->GetItem(1)->GetName().ToUtf8(), "Invoice");
    EXPECT_EQ(classes->GetItem(2)->GetName().ToUtf8(), "CreditNote");
    // Pages without a document type are named in the log.
    EXPECT_FALSE(log.Texts.empty());

    // Replacing both: exactly the referenced names, the same objects; one class per name.
    batch()->InitializeTree(all(), tree(), nullptr, tree()->GetPreRecognitionParams(), true, true, &log);
    ASSERT_EQ(namesList->GetItems()->GetCount(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(namesList->GetItems()->GetItem(i), object(names[static_cast<size_t>(i)]));
    EXPECT_TRUE(dynamic_cast<ITemplateObject*>(kept)->IsDeleted());
    ASSERT_EQ(classes->GetCount(), 3);
    for (int i = 0; i < 3; i++) {
        auto* made = dynamic_cast<IClassificationNode*>(classes->GetItem(i));
        EXPECT_EQ(made->GetPraxelName(), names[static_cast<size_t>(i)]);
        auto* layout = dynamic_cast<ITemplate*>(made->GetTemplate());
        EXPECT_GT(layout->GetAlternative(0)->GetItems()->GetCount(), 0);
    }
    // The generated layouts tell the classes apart on their own pages.
    tree()->SetClassificationMode(CM_Tree);
    classify(all());
    for (int n = 1; n <= 9; n++)
        EXPECT_EQ(batch()->GetPageItem(n)->GetReferenceObject(), [&] {
            TObj::CArray<TObj::CPtr<ITemplateObject>> found;
            batch()->GetPageItem(n)->GetResults(found);
            return found.Size() == 1 ? found[0].Ptr() : nullptr;
        }()) << n;
}
