// Elements and blocks made of a rectangle through the template adjuster: the engine's suggestions
// come first in the chooser, the user's choice is made in the layout and fitted by the engine,
// and a cancelled choice makes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Image/IRegion.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "ObjectsTreeSupport.h"
#include "Project/CBatchProcess.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateAdjusterPres.h"
#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "teppaobj/CSetup.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {

class CFakeAdjuster : public TemplateGeneration::ITemplateAdjuster {
public:
    CArray<int> Suggested;
    TObj::CUnicodeString Text;
    // Starts at -1, so a value the presentation sets can be told from none at all.
    double Flex = -1;
    IElement* Adjusted = nullptr;
    CRect AdjustedRect;
    IProgressCallback* Progress = nullptr;
    // What each request heard when it reported half of its work done.
    std::vector<std::string> Heard;
    void Report(const std::string& request)
    {
        // Reports step 1 of 2. The listener's answer decides between going on and stopping, and a
        // missing listener is recorded instead of called.
        Heard.push_back(request + (Progress == nullptr ? ": nobody" : Progress->SetProgress(1, 2) ? ": go on" : ": stop"));
    }
    void SetProgressCallback(IProgressCallback* callback) override { Progress = callback; }
    double GetParamsAdjustmentFlex() const override { return Flex; }
    void SetParamsAdjustmentFlex(double flex) override { Flex = flex; }
    // The empty overrides from here on only complete the interface; no test looks at them.
    void TrainElementParameters(CPtr<IElement>&, IElement*, const TemplateGeneration::CPageItems&) override {}
    void CreateElementRelations(IElement*, const CArray<CPtr<ITemplateObject>>&, const TemplateGeneration::CPageItems&, CArray<CRelation>&) override {}
    void CorrectElementRelations(IElement*, const TemplateGeneration::CPageItems&, CArray<CRelation>&) override {}
    void GenerateTemplate(const TemplateGeneration::CPageItems&, int) override {}
    void PredictTemplate(const TemplateGeneration::CPageItems&, const TemplateGeneration::CPageItems&, bool) override {}
    void AdjustElement(IElement* element, IPage*, const Image::IRegion* region) override
    {
        Adjusted = element;
        // Keeps the rectangle by value, so the test can compare it after the call without holding
        // on to the region.
        AdjustedRect = region->GetBoundingRect();
    }
    void SuggestElementTypes(const CRect&, IPage*, CArray<int>& types) override
    {
        Report("types");
        types = Suggested;
    }
    void GetTextInRectangle(TObj::CUnicodeString& text, const CRect&, IPage*) override { text = Text; }
    void SuggestFieldName(TObj::CUnicodeString&, const CRect&, IPage*) override {}
    void CalculateElementLocation(CRect&, int, IPage*, const CRect&) override { Report("location"); }
    void FitRectangle(CRect&, IPage*, const CRect&) override { Report("fit"); }
    int SuggestReferenceKind(IPage*, const CRect&) override { return 0; }
};

// Takes the place of the choosers: it notes what was offered, fills in the prepared answer and
// returns Accept as if the user had pressed OK or Cancel.
class CAnsweringShell : public ITemplateAdjusterShell {
public:
    bool Accept = true;
    // What an unchanged shell answers. The static text test relies on element type 3 without
    // setting it.
    int Type = 3, Orientation = 0, BlockType = 3;
    double Quality = 0.5;
    CArray<int> Offered;
    double OfferedQuality = -1;
    ITemplateObject* Shown = nullptr;
    bool ChooseElementType(const CArray<int>& types, double& quality, int& type, int& orientation) override
    {
        Offered = types;
        // The quality goes in as the offered value and comes out as the chosen one, so it must be
        // noted before the next line overwrites it.
        OfferedQuality = quality;
        quality = Quality, type = Type, orientation = Orientation;
        // The answers are filled in even when this is false, so a cancel test also shows that the
        // presentation goes by the result and not by the values.
        return Accept;
    }
    bool ChooseBlockType(const CArray<int>& types, int& type) override
    {
        // Shares the field with the element chooser, so it holds the latest offer of either kind.
        Offered = types;
        type = BlockType;
        return Accept;
    }
    void ShowProperties(ITemplateObject* object) override { Shown = object; }
};

// The progress dialog of a long operation whose Cancel was pressed, or not.
class CProcessWindows : public IBatchProcessWindows {
public:
    bool Cancelled = false;
    std::unique_ptr<IProcessDisplay> CreateProcessDisplay(const TObj::CUnicodeString&, const TObj::CUnicodeString&, bool) override
    {
        class CDisplay : public IProcessDisplay {
        public:
            // Holds a reference to the flag, not a copy, so a later change of Cancelled reaches a
            // display that is already open. The windows object must therefore outlive its
            // displays.
            explicit CDisplay(const bool& cancelled) : m_cancelled(cancelled) {}
            bool IsWindowAlive() const override { return true; }
            bool IsInModalState() const override { return true; }
            void SetProgressPercent(int) override {}
            void SetItemPercent(int) override {}
            void SetStepText(const TObj::CUnicodeString&) override {}
            void SetItemText(const TObj::CUnicodeString&) override {}
            void AddLogLine(const TObj::CUnicodeString&, bool) override {}
            bool Continue() override { return !m_cancelled; }
            void Finish() override {}

        private:
            const bool& m_cancelled;
        };
        return std::make_unique<CDisplay>(Cancelled);
    }
    std::unique_ptr<IWaitIndicator> CreateWaitCursor(const TObj::CUnicodeString&) override { return std::make_unique<IWaitIndicator>(); }
    bool PumpMessages() override { return true; }
};

class TemplateAdjusterPresTest : public ::testing::Test {
protected:
    // Runs once before the first test, so the modules are registered by the time SetUp creates a
    // template by name.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        layout = TObj::CreateObject<ITemplate>(ON_Template);
        if (layout->GetAlternativeCount() == 0) dynamic_cast<ICompoundElement*>(layout.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        tree = new CTemplateTreePres(layout);
        tree->AttachView(&view);
        pres = new CTemplateAdjusterPres(adjuster);
        pres->SetObjectTree(tree);
        // The shell is a member of the fixture but is reached through a global pointer, which
        // TearDown clears before the fixture is destroyed.
        SetTemplateAdjusterShell(&shell);
        // Stores a value above the range on purpose; the first test expects it to be offered as 1.
        TObj::CSetup<double>(u"", u"ParamsAdjustmentFlex", 0.2).SetString(u"5");
    }
    void TearDown() override { SetTemplateAdjusterShell(nullptr); }
    // Counts what has been made in the first alternative, which starts out empty.
    int AlternativeItems() { return dynamic_cast<ITemplateObject*>(layout->GetAlternative(0))->GetChildren()->GetCount(); }

    // Declared first, so it is made before the other members and destroyed after them, and the
    // settings written by the tests land in a scratch folder.
    CScratchSettings scratch;
    CPtr<ITemplate> layout;
    CPtr<CTemplateTreePres> tree;
    CRecordingTreeView view;
    // The fixture keeps its own CPtr to the adjuster, so a test can still read it after the
    // presentation has been released.
    CPtr<CFakeAdjuster> adjuster{new CFakeAdjuster};
    CPtr<CTemplateAdjusterPres> pres;
    CAnsweringShell shell;
    // The adjuster under test never looks at the page: any address stands for one.
    IPage* page = reinterpret_cast<IPage*>(&shell);
};

TEST_F(TemplateAdjusterPresTest, SuggestionsComeFirstAndTheChosenElementIsMadeAndFitted)
{
    adjuster->Suggested = {8, 7};
    shell.Type = ET_WhiteGap;
    shell.Orientation = 1;
    shell.Quality = 0.3;
    pres->SuggestElementType(page, CRect(10, 20, 300, 80), nullptr);

    ASSERT_GE(shell.Offered.Size(), 3);
    // The suggestions keep the adjuster's order, 8 before 7, although the numbers run the other
    // way.
    EXPECT_EQ(shell.Offered[0], 8);
    EXPECT_EQ(shell.Offered[1], 7);
    EXPECT_EQ(shell.Offered.Find(3), 2);  // the other kinds follow, each once
    EXPECT_EQ(shell.OfferedQuality, 1.0); // the stored 5 is offered as 1
    // The chosen quality goes two ways: to the adjuster for this fitting and into the settings,
    // where it replaces the stored 5 for the next time.
    EXPECT_EQ(adjuster->Flex, 0.3);
    EXPECT_EQ(TObj::CSetup<double>(u"", u"ParamsAdjustmentFlex", 0.2).Get(), 0.3);

    ASSERT_EQ(AlternativeItems(), 1);
    ITemplateObject* made = dynamic_cast<ITemplateObject*>(layout->GetAlternative(0))->GetChildren()->GetItem(0);
    EXPECT_EQ(dynamic_cast<IElement*>(made)->GetElementType(), ET_WhiteGap);
    // The shell's orientation 1 becomes direction 0, so the two numberings differ and can't be
    // passed through unchanged.
    EXPECT_EQ(dynamic_cast<IWhiteGapElement*>(made)->GetDirection(), 0);  // vertical
    EXPECT_EQ(adjuster->Adjusted, dynamic_cast<IElement*>(made));
    EXPECT_EQ(adjuster->AdjustedRect, CRect(10, 20, 300, 80));
    EXPECT_EQ(shell.Shown, made);
    // The new element is also selected in the tree, by its presentation and not by the engine
    // object.
    EXPECT_EQ(view.Selected, tree->FindPresentation(made));
}

TEST_F(TemplateAdjusterPresTest, StaticTextIsNamedAfterItsTextAndACancelMakesNothing)
{
    adjuster->Text = u"Invoice";
    pres->SuggestElementType(page, CRect(0, 0, 10, 10), nullptr);
    ASSERT_EQ(AlternativeItems(), 1);
    EXPECT_EQ(dynamic_cast<ITemplateObject*>(layout->GetAlternative(0))->GetChildren()->GetItem(0)->GetName(), u"Invoice");

    shell.Accept = false;
    pres->SuggestElementType(page, CRect(0, 0, 10, 10), nullptr);
    // Still the one element from before the cancel. A cancelled block shows itself by a null
    // result instead.
    EXPECT_EQ(AlternativeItems(), 1);
    EXPECT_EQ(pres->CreateBlockFromRectangle(page, CRect(0, 0, 10, 10)), nullptr);
    // An empty rectangle and a null adjuster are errors of the caller and throw, unlike a cancel,
    // which ends quietly.
    EXPECT_THROW(pres->SuggestElementType(page, CRect(), nullptr), TObj::CInternalException);
    EXPECT_THROW(CTemplateAdjusterPres(nullptr), TObj::CInternalException);
}

TEST_F(TemplateAdjusterPresTest, BlocksAreOfferedTheirKindsAndNamedReadably)
{
    adjuster->Text = u"Items";
    shell.BlockType = BT_Table;
    ITemplateObject* block = pres->CreateBlockFromRectangle(page, CRect(0, 0, 10, 10));
    ASSERT_NE(block, nullptr);
    // Compared as a whole list, so the order in which the kinds are offered is fixed too.
    EXPECT_EQ(shell.Offered, (CArray<int>{3, 8, 4, 5, 7, 10}));
    EXPECT_EQ(dynamic_cast<IBlock*>(block)->GetBlockType(), BT_Table);
    EXPECT_EQ(block->GetName(), u"Items");
    // The new block hangs directly in the layout's own block list, not in a group.
    EXPECT_EQ(block->GetParent(), layout->GetBlocks());

    // The text under a rectangle can be of any length, so a name made from it has to be cut: 300
    // characters must come out as 256 at most.
    adjuster->Text = TObj::CUnicodeString(std::string(300, 'x'));
    ITemplateObject* second = pres->CreateBlockFromRectangle(page, CRect(0, 0, 10, 10));
    EXPECT_LE(second->GetName().Length(), 256);
}

TEST_F(TemplateAdjusterPresTest, EveryRequestReportsToTheRunningOperationAndStopsOnItsCancel)
{
    CProcessWindows windows;
    SetBatchProcessWindows(&windows);
    // With the choice refused, SuggestElementType ends after asking for the types, so nothing is
    // made in the layout and only the three reports are heard.
    shell.Accept = false;
    for (const bool cancelled : {false, true}) {
        windows.Cancelled = cancelled;
        // Both passes use the same adjuster, so the reports of the first would otherwise stand
        // before those of the second.
        adjuster->Heard.clear();
        CRect fitted;
        pres->AdjustRectangle(fitted, page, CRect(0, 0, 10, 10));
        pres->CalculateElementLocation(0, page, CRect(0, 0, 10, 10));
        pres->SuggestElementType(page, CRect(0, 0, 10, 10), nullptr);
        const std::string answer = cancelled ? ": stop" : ": go on";
        // All three requests are expected in the cancelled pass as well: a cancel stops the work
        // inside a request but does not throw out of the call.
        EXPECT_EQ(adjuster->Heard, (std::vector<std::string>{"fit" + answer, "location" + answer, "types" + answer}));
    }
    // The windows object is local to this test, so the global pointer has to be cleared before it
    // goes out of scope.
    SetBatchProcessWindows(nullptr);
    // The engine's adjuster outlives the presentation: it is left without a listener.
    pres.Release();
    EXPECT_EQ(adjuster->Progress, nullptr);
}

} // namespace
