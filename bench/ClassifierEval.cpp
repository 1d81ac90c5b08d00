// Evaluation of the classifier on generated pages: eight document classes of 20 pages each
// (near twins among them) and one class kept unseen. The automatic classifier is trained on the
// first 1, 3, 5 and 10 pages of each class, under each first profile and one pair of profiles,
// and classifies the other pages; the tree, initialised from the first 5 pages of each class,
// classifies them too. Printed per run: correct and unique, correct among several, wrong and not
// classified (of the pages of known classes), unseen pages left unclassified, and the time per
// page of classifying against the time per page of analysing it (the reference, same run).
//
//   bench/classifier_eval [--pages N] [--dpi N] [--folder PATH]
// Pages and their analyses are kept in the folder (default: a folder in the temporary
// directory) so that a second run only classifies.
#include "ClassPages.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace MorvathStudio;
using TObj::CPtr;
using Clock = std::chrono::steady_clock;

namespace {

// The last kind is held out: Run never puts its pages in the training set, so the right answer for
// them is no result at all.
const int UnseenKind = PageGen::ClassPageKinds - 1;

// Known is the sum of Unique, Several, Wrong and None, and Known plus Unseen equals Pages. Seconds
// covers the classifying call alone, without training.
struct CFigures {
    int Unique = 0, Several = 0, Wrong = 0, None = 0, Known = 0;
    int UnseenNone = 0, Unseen = 0;
    double Seconds = 0;
    int Pages = 0;
};

// A zero whole gives 0 instead of a division by zero, as when every known page went into training.
// The 100.0 in front keeps the division in floating point: 3 of 120 gives 2.5.
double percent(int part, int whole)
{
    return whole ? 100.0 * part / whole : 0.0;
}

// Holds one project through the whole evaluation. MakePages, OpenProject and Analyse go first, in
// that order; then Run may be called repeatedly, each call setting up the same classification tree
// afresh. PrintMisses and TimeRuns depend on what the latest Run left on the pages and the tree,
// so they need the same trainPerClass as that Run.
class CEvaluation {
public:
    CEvaluation(const std::string& folder, int pagesPerClass, int dpi) : m_folder(folder), m_perClass(pagesPerClass), m_dpi(dpi) {}

    void MakePages()
    {
        std::filesystem::create_directories(m_folder);
        CPtr<Image::IImageServices> images = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        for (int kind = 0; kind < PageGen::ClassPageKinds; kind++)
            for (int v = 0; v < m_perClass; v++) {
                const std::string file = pageFile(kind, v);
                // An existing file is taken as it is. Its name holds class, variant and
                // resolution, so another resolution makes new files beside the old ones.
                if (std::filesystem::exists(file))
                    continue;
                const PageGen::CSamplePage page = PageGen::MakeClassPage(kind, v, m_dpi);
                CPtr<Image::IImage> image = images->CreateImage(*page.Image, page.Resolution, page.Resolution);
                images->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(TObj::CUnicodeString(file))->WriteImage(image);
            }
    }

    // Fills m_names and m_pages from a stored project or from a new one. In both cases m_names
    // must end up in the order of the kinds, because kindOf returns a position in it as the kind.
    void OpenProject()
    {
        const std::string path = m_folder + "/eval.wvk";
        m_project = TObj::CreateObject<IProject>(ON_Project);
        if (std::filesystem::exists(path)) {
            TObj::CArray<CPtr<IError>> errors;
            m_project->Open(TObj::CUnicodeString(path), errors);
            // The names were created in kind order when the project was made, so the item at
            // position kind is taken as that kind's name.
            for (int kind = 0; kind < PageGen::ClassPageKinds; kind++)
                m_names.push_back(dynamic_cast<IClassificationPraxelName*>(tree()->GetPraxelNames()->GetItems()->GetItem(kind)));
        } else {
            m_project->Create(TObj::CUnicodeString(path), PT_Classifier);
            auto* list = dynamic_cast<IClassificationPraxelNames*>(tree()->GetPraxelNames());
            for (int kind = 0; kind < PageGen::ClassPageKinds; kind++) {
                m_names.push_back(list->CreateName(-1));
                dynamic_cast<ITemplateObject*>(m_names.back())->SetName(TObj::CUnicodeString(PageGen::ClassPageName(kind)));
                CPageItems added;
                for (int v = 0; v < m_perClass; v++)
                    batch()->AddFiles({TObj::CUnicodeString(pageFile(kind, v))}, added, nullptr, nullptr);
                // This ties the pages to their class; kindOf reads it back through
                // GetReferenceObject, so it has to come before the grouping below.
                batch()->AssignToPraxelName(added, m_names.back());
            }
        }
        // Page numbers start at 1. The order in which pages enter each group matters: Run trains
        // on the first ones of a group and tests on the rest.
        for (int n = 1; n <= batch()->GetPageItems()->GetCount(); n++) {
            IPageItem* item = batch()->GetPageItem(n);
            m_pages[kindOf(item)].Add(CPtr<IPageItem>(item));
        }
    }

    // Analyses every page once (the classifier's request) and keeps the analyses in the project.
    double Analyse()
    {
        CPageItems all;
        for (auto& [kind, pages] : m_pages)
            all.Add(pages);
        // Only the extraction is timed, not the save after it. When a stored project already holds
        // the analyses, little time is left to measure, which main allows for when it picks its
        // reference.
        const auto start = Clock::now();
        batch()->ExtractImageObjects(all, tree()->GetPreRecognitionParams(), tree()->GetPreRecognitionParams()->GetPrerecognitionArea(),
            tree()->GetPreRecognitionParams()->GetExtract2DBarcodes());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        m_project->Save();
        return seconds;
    }

    // Splits the pages, trains or initialises the tree, classifies and counts. With nine kinds of
    // 20 pages and trainPerClass 5, 8 x 5 = 40 pages train and 8 x 15 + 20 = 140 are tested, the
    // last 20 being the unseen kind.
    CFigures Run(int trainPerClass, int first, int second, bool byTree)
    {
        CPageItems training, testing;
        for (auto& [kind, pages] : m_pages)
            for (int i = 0; i < pages.Size(); i++)
                (kind != UnseenKind && i < trainPerClass ? training : testing).Add(pages[i]);
        IAutoClassificationProfileList* list =
            TObj::CreateObject<IAutoClassificationParamsProfilesServices>(ON_AutoClassificationParamsProfilesServices)->GetProfileList();
        // The profiles are set before the training below, so that training and classifying work
        // under the same ones.
        tree()->GetProfile()->SetFirstProfile(list->GetProfile(list->FindProfile(first)));
        // Null is set on purpose when there is no second profile: the tree is shared by all runs
        // and would otherwise keep the one from an earlier pair.
        tree()->GetProfile()->SetSecondProfile(second > 0 ? list->GetProfile(list->FindProfile(second)) : nullptr);
        if (byTree) {
            batch()->InitializeTree(training, tree(), nullptr, tree()->GetPreRecognitionParams(), false, true, nullptr);
            // The mode is set in both branches because it belongs to the shared tree, and the
            // previous run may have used the other one.
            tree()->SetClassificationMode(CM_Tree);
        } else {
            batch()->TrainAutoClassifier(training, tree(), nullptr, tree()->GetPreRecognitionParams(), true, nullptr);
            tree()->SetClassificationMode(CM_Auto);
        }
        // The clock starts after training, so the figure is the cost of classifying only.
        const auto start = Clock::now();
        batch()->Classify(testing, tree(), nullptr, nullptr);
        CFigures figures;
        figures.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
        figures.Pages = testing.Size();
        for (const auto& page : testing) {
            TObj::CArray<CPtr<ITemplateObject>> found;
            page->GetResults(found);
            if (kindOf(page) == UnseenKind) {
                figures.Unseen++;
                // Adds 1 when the page got no result, 0 otherwise.
                figures.UnseenNone += found.IsEmpty();
                continue;
            }
            figures.Known++;
            bool among = false;
            // Compares object identity, not the text of the names: the result has to be the very
            // object the page was assigned to.
            for (const auto& name : found)
                among = among || name.Ptr() == page->GetReferenceObject();
            // The order of the tests sorts each known page into exactly one count. For a page of
            // class A, no result is None, {B, C} is Wrong, {A} is Unique and {A, B} is Several.
            if (found.IsEmpty())
                figures.None++;
            else if (!among)
                figures.Wrong++;
            else if (found.Size() == 1)
                figures.Unique++;
            else
                figures.Several++;
        }
        return figures;
    }

    // The pages of the last run whose results were not their class alone: reference -> results.
    void PrintMisses(int trainPerClass)
    {
        // Repeats the split of Run: testing starts after the training pages, but at 0 for the
        // unseen kind, which had none.
        for (auto& [kind, pages] : m_pages)
            for (int i = kind == UnseenKind ? 0 : trainPerClass; i < pages.Size(); i++) {
                TObj::CArray<CPtr<ITemplateObject>> found;
                pages[i]->GetResults(found);
                const bool right = found.Size() == 1 && found[0].Ptr() == pages[i]->GetReferenceObject();
                // For an unseen page an empty result is the right one, so it is not listed.
                if (right || (kind == UnseenKind && found.IsEmpty()))
                    continue;
                std::string names;
                for (const auto& name : found)
                    names += (names.empty() ? "" : ",") + name->GetName().ToUtf8();
                std::printf("    page %d %s -> %s\n", pages[i]->GetPageNumber(), PageGen::ClassPageName(kind),
                    names.empty() ? "none" : names.c_str());
            }
    }

    // Classifying the pages of the last run again, `times` times: seconds per page of each.
    std::vector<double> TimeRuns(int trainPerClass, int times)
    {
        // Gathers the same pages in the same order as Run did, and uses the tree as Run left it,
        // with no new training.
        CPageItems testing;
        for (auto& [kind, pages] : m_pages)
            for (int i = kind == UnseenKind ? 0 : trainPerClass; i < pages.Size(); i++)
                testing.Add(pages[i]);
        std::vector<double> perPage;
        for (int t = 0; t < times; t++) {
            const auto start = Clock::now();
            batch()->Classify(testing, tree(), nullptr, nullptr);
            perPage.push_back(std::chrono::duration<double>(Clock::now() - start).count() / testing.Size());
        }
        // Sorted so that the caller can read minimum, median and maximum by position: of 7 runs,
        // index 0, 3 and 6.
        std::sort(perPage.begin(), perPage.end());
        return perPage;
    }

private:
    std::string m_folder;
    int m_perClass;
    int m_dpi;
    // Empty until OpenProject; batch() and tree() go through it, so neither can be used before
    // that.
    CPtr<IProject> m_project;
    // Plain pointers that hold no reference of their own, so they are good only while the project
    // keeps its names. The index is the kind.
    std::vector<IClassificationPraxelName*> m_names;
    // Keyed by kind. The map iterates in key order, so pages reach training and testing class by
    // class, the same way in each run.
    std::map<int, CPageItems> m_pages;

    IBatch* batch() const { return m_project->GetBatch(); }
    IClassificationTree* tree() const { return m_project->GetClassificationTree(); }
    // The variant and resolution are part of the name: variant 0 at 200 dpi ends in "-0-200.png".
    std::string pageFile(int kind, int variant) const
    {
        return m_folder + "/" + PageGen::ClassPageName(kind) + "-" + std::to_string(variant) + "-" + std::to_string(m_dpi) + ".png";
    }
    // Finds the kind by comparing the page's reference object with each class name as the same
    // interface type. Gives -1 when none matches.
    int kindOf(IPageItem* item) const
    {
        for (int kind = 0; kind < static_cast<int>(m_names.size()); kind++)
            if (item->GetReferenceObject() == dynamic_cast<ITemplateObject*>(m_names[static_cast<size_t>(kind)]))
                return kind;
        return -1;
    }
};

// The first four shares are of the known pages, the last of the unseen ones. The closing figure is
// classifying time over analysis time: 5 ms a page against a reference of 1 s prints 0.0050.
void print(const char* label, const CFigures& f, double analysisPerPage)
{
    const double perPage = f.Pages ? f.Seconds / f.Pages : 0;
    std::printf("%-34s unique %5.1f%%  several %4.1f%%  wrong %4.1f%%  none %4.1f%%  unseen-none %5.1f%%  "
                "%.1f ms/page (%.4f of analysis)\n",
        label, percent(f.Unique, f.Known), percent(f.Several, f.Known), percent(f.Wrong, f.Known), percent(f.None, f.Known),
        percent(f.UnseenNone, f.Unseen), perPage * 1000, analysisPerPage > 0 ? perPage / analysisPerPage : 0);
    // Flushed so that each line shows as soon as its run ends, even when the output goes to a file
    // or pipe.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int pages = 20, dpi = 200;
    std::string folder = (std::filesystem::temp_directory_path() / "praxel-classifier-eval").string();
    // Options are read as pairs of name and value. A last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--pages")
            pages = std::atoi(argv[i + 1]);
        else if (arg == "--dpi")
            dpi = std::atoi(argv[i + 1]);
        else if (arg == "--folder")
            folder = argv[i + 1];
    }
    try {
        CEvaluation evaluation(folder, pages, dpi);
        evaluation.MakePages();
        evaluation.OpenProject();
        const double analysis = evaluation.Analyse();
        const double analysisPerPage = analysis / (pages * PageGen::ClassPageKinds);
        std::printf("%d classes of %d pages at %d dpi (one unseen), %u cores; analysis %.0f ms/page (pages analysed before count 0)\n",
            PageGen::ClassPageKinds, pages, dpi, std::thread::hardware_concurrency(), analysisPerPage * 1000);
        // Against analysis as it costs when pages are new: the figure the user waits for.
        const double reference = analysisPerPage > 0.2 ? analysisPerPage : 1.0;
        struct CProfiles { int First, Second; const char* Name; };
        // First and Second are the numbers Run looks up in the profile list; a Second of 0 means
        // no second profile.
        const CProfiles runs[] = {{1, 0, "whole page"}, {2, 0, "titles and barcodes"}, {3, 0, "page structure"},
            {2, 4, "titles and barcodes + picture"}};
        for (const CProfiles& profiles : runs)
            for (int train : {1, 3, 5, 10}) {
                const CFigures f = evaluation.Run(train, profiles.First, profiles.Second, false);
                const std::string label = std::string(profiles.Name) + ", " + std::to_string(train) + "/class";
                print(label.c_str(), f, reference);
                // The misses are printed before TimeRuns classifies the pages again and before the
                // next Run trains anew.
                if (train == 5)
                    evaluation.PrintMisses(train);
                if (train == 5 && profiles.First == 1) {
                    const std::vector<double> times = evaluation.TimeRuns(train, 7);
                    std::printf("    classifying, ms/page over 7 runs: min %.2f median %.2f max %.2f\n", times.front() * 1000,
                        times[times.size() / 2] * 1000, times.back() * 1000);
                }
            }
        for (int train : {3, 5, 10}) {
            const CFigures f = evaluation.Run(train, 1, 0, true);
            const std::string label = "tree, " + std::to_string(train) + "/class";
            print(label.c_str(), f, reference);
            if (train == 5) {
                evaluation.PrintMisses(train);
                // Three runs, so the median printed below is the sorted element at index 1.
                const std::vector<double> times = evaluation.TimeRuns(train, 3);
                std::printf("    classifying by the tree, ms/page over 3 runs: min %.1f median %.1f max %.1f\n", times.front() * 1000,
                    times[1] * 1000, times.back() * 1000);
            }
        }
    } catch (const TObj::CException& error) {
        std::fprintf(stderr, "classifier_eval: %s\n", error.GetText().ToUtf8().c_str());
        return 1;
    }
    return 0;
}
