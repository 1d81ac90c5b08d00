/*
 * Sorts the pages of a batch into classes, trains the automatic classifier, and builds a class
 * tree from pages whose class is already known. The batch's request methods at the end each make a
 * short-lived CBatchClassification and run one of these jobs on it. Pages are analysed by the
 * batch; the analysis then becomes either feature vectors for the linear classifier or input for
 * the layout matcher. The recognition parameters and a matcher made on first use are shared by the
 * steps of a request. The automatic modes need a model that Train has stored in the tree's
 * classifier.
 */
#include "CBatchClassification.h"

#include <algorithm>
#include <set>

#include "CEngineProject.h"
#include "ClassAnchors.h"
#include "LinearClassifier.h"
#include "PageFeatures.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ILayoutMatcher.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CTime.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// Raised through GenerateCheck when a request cannot go on. The code after such a call relies on
// it not returning: Classify, for one, uses the model pointer later without another test.
const TObj::CError ERR_CLS_TOO_FEW_CLASSES("ERR_CLS_TOO_FEW_CLASSES");
const TObj::CError ERR_CLS_NOT_TRAINED("ERR_CLS_NOT_TRAINED");
const TObj::CError ERR_CLS_NO_CLASSES("ERR_CLS_NO_CLASSES");
const TObj::CError ERR_CLS_DAMAGED_MODEL("ERR_CLS_DAMAGED_MODEL");
const TObj::CError ERR_CLS_NO_NAMES("ERR_CLS_NO_NAMES");
const TObj::CError ERR_CLS_NO_REFERENCES("ERR_CLS_NO_REFERENCES");

TObj::CUnicodeString text(const char* key, const TObj::CUnicodeString& p1 = {}, const TObj::CUnicodeString& p2 = {},
    const TObj::CUnicodeString& p3 = {})
{
    return TObj::CMessage(key).SubstParam(p1, p2, p3);
}

TObj::CUnicodeString number(int64_t value)
{
    return TObj::CUnicodeString::FromInt(value);
}

// Gives the living children as a separate vector, so callers may delete items while going through
// it. Null, or an object without an item list, gives an empty vector. Disabled items are kept;
// callers that care test for them.
std::vector<ITemplateObject*> itemsOf(const ITemplateObject* object)
{
    std::vector<ITemplateObject*> items;
    const ITemplateObjects* list = object ? object->GetItems() : nullptr;
    for (int i = 0; list && i < list->GetCount(); i++)
        if (ITemplateObject* item = list->GetItem(i); item && !item->IsDeleted())
            items.push_back(item);
    return items;
}

// A null node gives an empty vector, because the cast passes the null on to itemsOf. Items of
// other types are skipped.
std::vector<IClassificationNode*> childNodes(IClassificationNode* node)
{
    std::vector<IClassificationNode*> children;
    for (ITemplateObject* item : itemsOf(dynamic_cast<ITemplateObject*>(node)))
        if (item->GetType() == TOT_ClassificationNode)
            children.push_back(dynamic_cast<IClassificationNode*>(item));
    return children;
}

// Every node below `node`, depth first in item order.
void allNodes(IClassificationNode* node, std::vector<IClassificationNode*>& nodes)
{
    // Appends to the caller's vector, so one vector collects the whole recursion. A parent comes
    // before its children, the start node itself is left out, and disabled nodes are included.
    for (IClassificationNode* child : childNodes(node)) {
        nodes.push_back(child);
        allNodes(child, nodes);
    }
}

// The layout names of the tree that are alive (not deleted), by id.
std::map<int, IClassificationPraxelName*> namesById(IClassificationTree* tree)
{
    // The id is also what training stores as the class id, which is how a score finds its way back
    // to a name.
    std::map<int, IClassificationPraxelName*> names;
    for (ITemplateObject* item : itemsOf(tree->GetPraxelNames()))
        if (auto* name = dynamic_cast<IClassificationPraxelName*>(item))
            names[name->GetId()] = name;
    return names;
}

// Keeps the order of first arrival. Null is ignored, so callers can pass a node's missing name
// without a test.
void addOnce(std::vector<IClassificationPraxelName*>& names, IClassificationPraxelName* name)
{
    if (name && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

TObj::CArray<TObj::CPtr<ITemplateObject>> asObjects(const std::vector<IClassificationPraxelName*>& names)
{
    TObj::CArray<TObj::CPtr<ITemplateObject>> objects;
    for (IClassificationPraxelName* name : names)
        objects.Add(TObj::CPtr<ITemplateObject>(dynamic_cast<ITemplateObject*>(name)));
    return objects;
}

// The feature kinds of a profile; a profile the engine does not describe looks at everything.
unsigned featuresOf(const IAutoClassificationProfile* profile)
{
    const auto* described = dynamic_cast<const IAutoClassificationProfileFeatures*>(profile);
    return described ? described->GetFeatures() : ACF_Titles | ACF_Barcodes | ACF_Separators | ACF_TextAreas | ACF_Image;
}

// Whether the matcher found the layout: the alternative it chose, with every part that is
// switched on and not optional found on the page. A layout without parts matches nothing.
bool foundAll(const std::vector<CMatchedPage>& results)
{
    // Only the first result is judged; any further ones are not looked at.
    if (results.empty() || !results.front().Alternative)
        return false;
    const CMatchedPage& page = results.front();
    std::set<const ITemplateObject*> found;
    for (const CMatchedLayoutBox& box : page.Boxes)
        found.insert(box.Object.Ptr());
    bool anyPart = false;
    for (ITemplateObject* part : itemsOf(page.Alternative)) {
        // Items that are not elements, and parts that are switched off, neither fail the layout
        // nor count towards it.
        const auto* element = dynamic_cast<const IElement*>(part);
        if (!element || part->IsDisabled())
            continue;
        anyPart = true;
        if (element->GetPurpose() != EP_Optional && !found.count(part))
            return false;
    }
    // Something must really have been found: a layout whose parts are all optional and all missing
    // passes the loop but still gives false.
    return anyPart && !found.empty();
}

} // namespace

// The analyses of one page asked for during a request: the tree's layouts may ask for other
// words than the automatic classifier, and each is made once per page.
class CBatchClassification::CPageAnalyses {
public:
    // Made anew for each page, so the cached analyses go away before the next page is read.
    CPageAnalyses(CEngineBatch& batch, CEnginePageItem* item) : m_batch(batch), m_item(item) {}
    CEnginePageItem* Item() const { return m_item; }
    // Returns a reference into the vector. It holds until a call with a new request adds an entry,
    // since growing may move the elements.
    const FormLayout::CPageAnalysis& Get(const FormLayout::CPageAnalysisRequest& request)
    {
        for (const auto& [asked, analysis] : m_analyses)
            if (asked == request)
                return analysis;
        // The analysis is made before the entry is added, so a failure leaves nothing in the cache
        // and the same request would be tried again.
        m_analyses.emplace_back(request, m_batch.AnalysePage(m_item, request));
        return m_analyses.back().second;
    }

private:
    CEngineBatch& m_batch;
    CEnginePageItem* m_item;
    std::vector<std::pair<FormLayout::CPageAnalysisRequest, FormLayout::CPageAnalysis>> m_analyses;
};

CBatchClassification::CBatchClassification(CEngineBatch& batch, IClassificationTree* tree, IClassificationCallback* callback)
    : m_batch(batch), m_tree(tree), m_callback(callback)
{
    TOBJ_PRESUME(tree != nullptr);
    // The tree's own parameters are the starting point; Train and InitializeTree replace them when
    // they are given others.
    m_recognition = tree->GetPreRecognitionParams();
}

CBatchClassification::~CBatchClassification() = default;

// Classify and Train both build their request here, so with the same recognition parameters the
// feature vectors of both come from the same kind of analysis. Without parameters there is no area
// and no search for 2D barcodes.
FormLayout::CPageAnalysisRequest CBatchClassification::autoRequest(const CEnginePageItem* item) const
{
    return requestFor(m_recognition, m_recognition ? m_recognition->GetPrerecognitionArea() : nullptr,
        m_recognition && m_recognition->GetExtract2DBarcodes(), item);
}

void CBatchClassification::nodeChecked(IClassificationNode* node, bool matched)
{
    TOBJ_PRESUME(node != nullptr);
    if (m_callback)
        m_callback->NodeChecked(node, matched);
}

void CBatchClassification::pageText(const std::vector<CEnginePageItem*>& pages, const TObj::CUnicodeString& line)
{
    // Messages are optional: without a callback the request runs the same and the text is dropped.
    // An empty page list is used for messages about the request as a whole.
    if (!m_callback)
        return;
    CPageItems items;
    for (CEnginePageItem* page : pages)
        items.Add(TObj::CPtr<IPageItem>(page));
    m_callback->PageText(items, line);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Classifying

std::vector<IClassificationPraxelName*> CBatchClassification::autoClassify(const CAutoClassifierModel& model,
    const FormLayout::CPageAnalysis& analysis)
{
    const std::map<int, IClassificationPraxelName*> names = namesById(m_tree);
    // Scores summed over the parts that know a class, then averaged.
    std::map<int, std::pair<double, int>> scores;
    // Keyed by the feature set, so parts that look at the same features share one computed vector.
    std::map<unsigned, std::vector<float>> vectors;
    for (const CLinearClassifierPart& part : model.Parts) {
        auto found = vectors.find(part.Features);
        if (found == vectors.end())
            found = vectors.emplace(part.Features, PageFeatures(analysis, part.Features)).first;
        // The part's weights belong to fixed positions in the vector. With another length they
        // would no longer line up, so the model is refused rather than scored.
        if (static_cast<int>(found->second.size()) != part.FeatureCount)
            TObj::GenerateCheck(ERR_CLS_DAMAGED_MODEL);
        const std::vector<double> partScores = ScoreLinearPart(part, found->second);
        for (size_t c = 0; c < part.ClassIds.size(); c++) {
            // A new entry starts at sum 0 and count 0. If two parts give a class 0.8 and 0.4, the
            // mean is 1.2 / 2 = 0.6; a class that only one part knows, at 0.7, keeps 0.7 and is
            // not halved.
            auto& [sum, count] = scores[part.ClassIds[c]];
            sum += partScores[c];
            count++;
        }
    }
    std::map<int, double> means;
    for (const auto& [id, score] : scores)
        means[id] = score.first / score.second;
    // The best class decides. When its layout name was deleted (or switched off) since training
    // the page gets none: the next best would most likely be wrong.
    const int bestId = DecideClass(means, model.Threshold);
    // Stays null when DecideClass settles on no class, because its negative answer is then not
    // among the names. The result holds at most one name.
    IClassificationPraxelName* best = nullptr;
    if (const auto name = names.find(bestId); name != names.end() && !dynamic_cast<ITemplateObject*>(name->second)->IsDisabled())
        best = name->second;
    std::vector<IClassificationPraxelName*> given;
    addOnce(given, best);
    return given;
}

namespace {

// Names whose "add similar" is set bring their similar names along.
void addSimilar(std::vector<IClassificationPraxelName*>& names)
{
    // Loops over a copy because names grows inside. It also limits the effect to one step: if A
    // brings B and B would bring C, starting from A gives A and B but not C.
    const std::vector<IClassificationPraxelName*> first = names;
    for (IClassificationPraxelName* name : first) {
        if (!name->GetAddSimilar())
            continue;
        TObj::CArray<TObj::CPtr<IClassificationPraxelName>> similar;
        name->GetSimilarNames(similar);
        for (const auto& other : similar)
            addOnce(names, other.Ptr());
    }
}

} // namespace

bool CBatchClassification::matchNode(IClassificationNode* node, CPageAnalyses& analyses)
{
    auto* layout = dynamic_cast<ITemplate*>(node->GetTemplate());
    // A class without a layout simply does not match, which also keeps its subclasses from being
    // tried.
    if (!layout)
        return false;
    // Made when the first layout is matched and then reused for all nodes and pages of the
    // request.
    if (!m_matcher) {
        m_matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
        if (m_batch.Project())
            m_matcher->SetBaseFolder(m_batch.Project()->GetProjectFolder());
    }
    CMatchPage page;
    page.Item = analyses.Item();
    page.PageNumber = analyses.Item()->Number;
    // The matcher says what this layout needs to know about the page. Layouts with equal needs
    // share one analysis through the cache.
    page.Analysis = analyses.Get(m_matcher->AnalysisRequest(layout));
    std::vector<CMatchedPage> results;
    try {
        m_matcher->Match({page}, layout, -1, nullptr, nullptr, m_batch.ProgressCallback(), results);
    } catch (const TObj::CUserException&) {
        // Passed on to Classify, which ends the request. A cancel must not be counted as a layout
        // that did not match.
        throw;
    } catch (const TObj::CException& error) {
        // A class whose layout cannot be matched does not match; the log says why.
        pageText({analyses.Item()}, error.GetText());
        return false;
    }
    return foundAll(results);
}

// Tries the children of a node and gathers the names they give. The return value true means that a
// class unique in the project was found: results then holds the final answer, and every level
// above stops and hands it on. False means that the levels above go on with their other children.
bool CBatchClassification::walk(IClassificationNode* node, CPageAnalyses& analyses, std::vector<IClassificationPraxelName*>& results)
{
    for (IClassificationNode* child : childNodes(node)) {
        // Switching a class off also takes out everything below it.
        if (dynamic_cast<ITemplateObject*>(child)->IsDisabled())
            continue;
        const bool matched = matchNode(child, analyses);
        // Reported for hits and misses alike, and before the subclasses, so the callback sees the
        // nodes in the order they are tried.
        nodeChecked(child, matched);
        // Subclasses are tried only under a match, so a subclass's layout can rely on its parent's
        // having been found.
        if (!matched)
            continue;
        std::vector<IClassificationPraxelName*> below;
        const bool stop = walk(child, analyses, below);
        IClassificationPraxelName* own = child->GetPraxelName();
        // Tested before the answer from below, so when this class and one beneath it are both
        // unique in the project, this one's name wins. Only a class without a name lets the names
        // from below through.
        if (child->GetUniqueness() == CNU_UniqueInProject) {
            // The class is the page's only result, whatever was found before or would be after.
            results.clear();
            if (own)
                results.push_back(own);
            else
                results = below;
            return true;
        }
        if (stop) {
            // Replaces rather than adds: names that siblings gave earlier are dropped in favour of
            // the unique class found deeper down.
            results = below;
            return true;
        }
        // A more particular class found below stands for this one.
        if (below.empty())
            addOnce(results, own);
        for (IClassificationPraxelName* name : below)
            addOnce(results, name);
        // Ends the search among the siblings only. If A, B and C are siblings, A and B match and B
        // is unique in the tree, the result is A and B and C is never tried; the parent's own
        // siblings are still checked.
        if (child->GetUniqueness() == CNU_UniqueInTree)
            break;
    }
    return false;
}

// Checks first that the chosen mode has what it needs, then handles the pages one by one. The
// automatic modes classify by model, optionally confirm by tree and add similar names, in that
// order; the tree mode walks the classes. An error inside one page costs only that page its
// result, while a cancel ends the loop.
void CBatchClassification::Classify(const CPageItems& pages)
{
    const int mode = m_tree->GetClassificationMode();
    const auto* holder = dynamic_cast<const IAutoClassifierModelHolder*>(m_tree->GetAutoClassifier());
    const CAutoClassifierModel* model = holder ? holder->GetModel() : nullptr;
    // In the combined mode the model still makes the choice; the tree can only confirm or reject
    // it.
    const bool automatic = mode == CM_Auto || mode == CM_AutoAndTree;
    if (automatic && !model)
        TObj::GenerateCheck(ERR_CLS_NOT_TRAINED);
    if ((mode == CM_Tree || mode == CM_AutoAndTree) && childNodes(m_tree->GetRootNode()).empty())
        TObj::GenerateCheck(ERR_CLS_NO_CLASSES);
    if (namesById(m_tree).empty())
        TObj::GenerateCheck(ERR_CLS_NO_NAMES);

    const CBatchPages::TPageList list = m_batch.records(pages);
    for (int i = 0; i < list.Size(); i++) {
        // A false answer means stop. Pages already done keep their new results, since each is
        // stored at the end of its own round.
        if (!m_batch.step(i, list.Size()))
            return;
        auto* item = static_cast<CEnginePageItem*>(list[i].Ptr());
        IProgressCallback* progress = m_batch.ProgressCallback();
        if (progress)
            progress->OnPageProcessed(item);
        std::vector<IClassificationPraxelName*> results;
        try {
            CPageAnalyses analyses(m_batch, item);
            if (automatic) {
                results = autoClassify(*model, analyses.Get(autoRequest(item)));
                // Tells what the model decided, before the tree may reject it and before similar
                // names are added.
                if (m_callback)
                    m_callback->AutoClassified(!results.empty(), asObjects(results));
            }
            // Only the decided name's own setting asks for the check; a name without it is
            // accepted on the model's word.
            if (mode == CM_AutoAndTree && !results.empty() && results.front()->GetCheckByTree()) {
                // The tree confirms the class: one of the classes that give this name must match.
                bool confirmed = false;
                std::vector<IClassificationNode*> nodes;
                allNodes(m_tree->GetRootNode(), nodes);
                for (IClassificationNode* node : nodes) {
                    // Nodes are compared by name object and matched on their own, wherever they
                    // stand in the tree; the layouts of their parents are not tried first.
                    if (node->GetPraxelName() != results.front() || dynamic_cast<ITemplateObject*>(node)->IsDisabled())
                        continue;
                    const bool matched = matchNode(node, analyses);
                    nodeChecked(node, matched);
                    if (matched) {
                        confirmed = true;
                        break;
                    }
                }
                // A rejected class leaves the page without a result; the next best class is not
                // tried.
                if (!confirmed)
                    results.clear();
            }
            // Comes after the check, which looks at the first name only. Similar names are
            // therefore added without being matched, and a rejected page has none to add.
            if (automatic)
                addSimilar(results);
            if (mode == CM_Tree)
                walk(m_tree->GetRootNode(), analyses, results);
        } catch (const TObj::CUserException&) {
            // Cancelled within the page: it keeps what it had; the pages before keep theirs.
            return;
        } catch (const TObj::CException& error) {
            // A page that cannot be analysed is not classified; the others go on.
            if (progress)
                progress->ReportPagesError(CPageItems{TObj::CPtr<IPageItem>(item)}, error.GetText(), false);
            pageText({item}, error.GetText());
            // Names gathered before the error are dropped, and the empty result is stored below,
            // replacing any earlier one.
            results.clear();
        }
        TObj::CArray<TObj::CUnicodeString> keys;
        for (IClassificationPraxelName* name : results)
            keys.Add(CEngineProject::ReferenceKey(dynamic_cast<ITemplateObject*>(name)));
        // Only a real change marks the page as dirty, so classifying again with the same outcome
        // leaves nothing new to save. The batch is told about the page either way.
        if (!(keys == item->ResultObjects)) {
            item->ResultObjects = keys;
            item->Dirty = true;
        }
        m_batch.changed(item);
    }
    m_batch.step(list.Size(), list.Size());
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Training

std::vector<CBatchClassification::CNamedPage> CBatchClassification::namedPages(const CPageItems& pages)
{
    std::vector<CNamedPage> named;
    std::vector<CEnginePageItem*> without;
    for (const auto& page : m_batch.records(pages)) {
        auto* item = static_cast<CEnginePageItem*>(page.Ptr());
        // The cast fails for a missing reference and for one that is not a layout name. Such pages
        // are collected and reported in a single message after the loop.
        if (auto* name = dynamic_cast<IClassificationPraxelName*>(item->GetReferenceObject()))
            named.push_back({item, name});
        else
            without.push_back(item);
    }
    if (!without.empty())
        pageText(without, text("MSG_CLS_PAGES_WITHOUT_TYPE"));
    return named;
}

// The two arguments run in parallel: samples[p] holds the pages as seen through features[p], and
// each pair becomes one part of the model. Profile ids are not set here; Train adds them
// afterwards.
CAutoClassifierModel CBatchClassification::train(const std::vector<std::vector<CTrainingSample>>& samples,
    const std::vector<unsigned>& features) const
{
    CAutoClassifierModel model;
    model.Threshold = DefaultDecisionThreshold;
    for (size_t p = 0; p < features.size(); p++) {
        CLinearClassifierPart part;
        part.Features = features[p];
        // Stored with the part so that autoClassify can compare it with the length of a page's
        // vector.
        part.FeatureCount = FeatureCount(features[p]);
        std::vector<const CTrainingSample*> pointers;
        // Only pointers are collected, so the samples must not move or go away before the part is
        // trained.
        for (const CTrainingSample& sample : samples[p])
            pointers.push_back(&sample);
        TrainLinearPart(pointers, part);
        model.Parts.push_back(std::move(part));
    }
    // One list is enough to count the pages, because every page adds one sample to each list.
    model.PagesCount = samples.empty() ? 0 : static_cast<int>(samples.front().size());
    return model;
}

void CBatchClassification::reportFiveFold(const std::vector<std::vector<CTrainingSample>>& samples,
    const std::vector<unsigned>& features)
{
    // Each page is classified by a model trained without its fold: every fifth page of a class.
    const std::vector<CTrainingSample>& first = samples.front();
    std::vector<int> fold(first.size());
    std::map<int, int> seen;
    // Counts within each class, so the folds divide every class evenly. The pages of a class with
    // seven get folds 0, 1, 2, 3, 4, 0 and 1.
    for (size_t i = 0; i < first.size(); i++)
        fold[i] = seen[first[i].ClassId]++ % 5;
    int right = 0, wrong = 0, none = 0, tested = 0;
    for (int f = 0; f < 5; f++) {
        std::vector<std::vector<CTrainingSample>> training(samples.size());
        std::vector<size_t> testing;
        std::set<int> classes;
        for (size_t i = 0; i < first.size(); i++) {
            if (fold[i] == f) {
                testing.push_back(i);
                continue;
            }
            // Collects the classes that still have pages after this fold is taken out.
            classes.insert(first[i].ClassId);
            for (size_t p = 0; p < samples.size(); p++)
                training[p].push_back(samples[p][i]);
        }
        // A fold without pages has nothing to test, and a rest with fewer than two classes leaves
        // nothing to tell apart. Pages of a skipped fold do not enter the totals.
        if (testing.empty() || classes.size() < 2)
            continue;
        const CAutoClassifierModel model = train(training, features);
        for (size_t i : testing) {
            std::map<int, double> sum;
            for (size_t p = 0; p < model.Parts.size(); p++) {
                const std::vector<double> s = ScoreLinearPart(model.Parts[p], samples[p][i].Features);
                // The parts are trained on the same pages, so dividing by their number gives the
                // mean that autoClassify works out: 0.8 and 0.4 add 0.4 and 0.2, which makes 0.6.
                for (size_t c = 0; c < s.size(); c++)
                    sum[model.Parts[p].ClassIds[c]] += s[c] / static_cast<double>(model.Parts.size());
            }
            const int best = DecideClass(sum, model.Threshold);
            tested++;
            // A negative id means that no class was decided. That is counted apart from a wrong
            // class.
            if (best < 0)
                none++;
            else if (best == first[i].ClassId)
                right++;
            else
                wrong++;
        }
    }
    // Also keeps the percentage below from dividing by zero.
    if (tested == 0)
        return;
    // Whole-number division rounds down: 17 right out of 18 is 1700 / 18, shown as 94.
    pageText({}, text("MSG_CLS_FIVE_FOLD", number(tested), number(right), number(right * 100 / tested)));
    pageText({}, text("MSG_CLS_FIVE_FOLD_MISSES", number(wrong), number(none)));
}

void CBatchClassification::Train(const CPageItems& pages, const TObj::IObject* recognition)
{
    // Null or an object of another kind leaves the tree's own parameters in use.
    if (const auto* params = dynamic_cast<const IPreRecognitionParams*>(recognition))
        m_recognition = params;
    auto* holder = dynamic_cast<IAutoClassifierModelHolder*>(m_tree->GetAutoClassifier());
    TOBJ_PRESUME(holder != nullptr);
    // The profiles chosen; without a first one, the first the list allows first.
    IAutoClassifierProfileSettings* settings = m_tree->GetProfile();
    IAutoClassificationProfile* firstProfile = settings ? settings->GetFirstProfile() : nullptr;
    IAutoClassificationProfile* secondProfile = settings ? settings->GetSecondProfile() : nullptr;
    IAutoClassificationProfileList* list = m_tree->GetProfileList();
    for (int i = 0; !firstProfile && i < list->GetCount(); i++)
        if (list->GetProfile(i)->CanBeFirst())
            firstProfile = list->GetProfile(i);
    TOBJ_PRESUME(firstProfile != nullptr);
    // features and profileIds are filled side by side; the shared index later gives each model
    // part its profile.
    std::vector<unsigned> features{WithSummary(featuresOf(firstProfile))};
    std::vector<int> profileIds{firstProfile->GetId()};
    // The same profile chosen twice is used once, as a second equal part would add nothing to the
    // mean.
    if (secondProfile && secondProfile != firstProfile) {
        features.push_back(WithSummary(featuresOf(secondProfile)));
        profileIds.push_back(secondProfile->GetId());
    }

    const std::vector<CNamedPage> named = namedPages(pages);
    std::set<IClassificationPraxelName*> classes;
    for (const CNamedPage& page : named)
        classes.insert(page.Name);
    // Checked here as well as after the analysis, so a hopeless request fails before any page is
    // analysed.
    if (classes.size() < 2)
        TObj::GenerateCheck(ERR_CLS_TOO_FEW_CLASSES, number(static_cast<int>(classes.size())));

    std::vector<std::vector<CTrainingSample>> samples(features.size());
    for (size_t i = 0; i < named.size(); i++) {
        if (!m_batch.step(static_cast<int>(i), static_cast<int>(named.size())))
            return;
        FormLayout::CPageAnalysis analysis;
        try {
            analysis = m_batch.AnalysePage(named[i].Item, autoRequest(named[i].Item));
        } catch (const TObj::CUserException&) {
            // Cancelled: the classifier stays as it was.
            return;
        } catch (const TObj::CException& error) {
            pageText({named[i].Item}, error.GetText());
            // The page is left out of every list alike, so samples[p][i] is still the same page
            // for each p.
            continue;
        }
        for (size_t p = 0; p < features.size(); p++)
            samples[p].push_back({PageFeatures(analysis, features[p]), named[i].Name->GetId()});
    }
    // Counted again from the samples, because pages that failed to analyse may have taken a whole
    // class with them.
    std::set<int> trainedClasses;
    for (const CTrainingSample& sample : samples.front())
        trainedClasses.insert(sample.ClassId);
    if (trainedClasses.size() < 2)
        TObj::GenerateCheck(ERR_CLS_TOO_FEW_CLASSES, number(static_cast<int>(trainedClasses.size())));

    CAutoClassifierModel model = train(samples, features);
    for (size_t p = 0; p < model.Parts.size(); p++)
        model.Parts[p].ProfileId = profileIds[p];
    // The old model is replaced only at this point; every earlier return or error leaves it in
    // place.
    holder->SetModel(model, TObj::CTime::GetCurrentTime());
    m_batch.step(static_cast<int>(named.size()), static_cast<int>(named.size()));
    pageText({}, text("MSG_CLS_TRAINED", number(model.PagesCount), number(static_cast<int>(trainedClasses.size()))));
    // Runs on the samples already gathered and only reports. The stored model is trained on all of
    // them, including those each fold holds back.
    reportFiveFold(samples, features);
}

//////////////////////////////////////////////////////////////////////////////////////////////
// Initialising the tree

void CBatchClassification::generateLayout(IClassificationNode* node, const std::vector<const FormLayout::CPageAnalysis*>& own,
    const std::vector<const FormLayout::CPageAnalysis*>& others)
{
    auto* layout = dynamic_cast<ITemplate*>(node->GetTemplate());
    TOBJ_PRESUME(layout != nullptr);
    if (m_recognition)
        layout->SetPreRecognitionParams(m_recognition);
    // The new layout must already have a first alternative that can hold elements; the anchors are
    // added to it.
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    TOBJ_PRESUME(root != nullptr);
    int index = 0;
    for (const CClassAnchor& anchor : FindClassAnchors(own, others)) {
        index++;
        IElement* element = nullptr;
        // One counter serves all kinds, so a word, a barcode and another word become Text1,
        // Barcode2 and Text3.
        const TObj::CUnicodeString suffix = number(index);
        switch (anchor.Kind) {
        case TAnchorKind::Word:
            element = root->CreateSubElement(ET_StaticText, false, TObj::CUnicodeString(u"Text") + suffix, -1);
            dynamic_cast<IStaticTextElement*>(element)->SetText(anchor.Text);
            break;
        case TAnchorKind::Barcode:
            element = root->CreateSubElement(ET_Barcode, false, TObj::CUnicodeString(u"Barcode") + suffix, -1);
            break;
        case TAnchorKind::Separator: {
            element = root->CreateSubElement(ET_Separator, false, TObj::CUnicodeString(u"Separator") + suffix, -1);
            auto* separator = dynamic_cast<ISeparatorElement*>(element);
            separator->SetDirection(anchor.Vertical ? D_Vertical : D_Horizontal);
            const int extent = anchor.Vertical ? anchor.Area.Height() : anchor.Area.Width();
            // Asks for four fifths of the length seen, as a share of the search area. A length of
            // 900 in an extent of 1000 gives 0.72; 1500 would give 1.2 and is capped at 1. An area
            // without extent gets 0.5, which also avoids a division by zero.
            separator->SetMinRelativeLength(extent > 0 ? std::min(1.0, 0.8 * anchor.Length / extent) : 0.5);
            break;
        }
        }
        // Limits the element to the place where the anchor was found. Storing the area and turning
        // its use on are two settings, so both calls are needed.
        CAbsoluteSearchArea area;
        area.Rects.Add(anchor.Area);
        element->SetAbsoluteSearchAreas({area});
        element->SetUseAbsoluteSearchArea(true);
    }
}

void CBatchClassification::InitializeTree(const CPageItems& pages, const TObj::IObject* recognition, bool replaceNames,
    bool replaceClasses)
{
    if (const auto* params = dynamic_cast<const IPreRecognitionParams*>(recognition))
        m_recognition = params;
    const std::vector<CNamedPage> named = namedPages(pages);
    // Replacing from pages that name no class would empty the tree: refused before any change.
    if (named.empty())
        TObj::GenerateCheck(ERR_CLS_NO_REFERENCES);
    // The names the pages refer to, in the order of the name list.
    std::vector<IClassificationPraxelName*> referenced;
    // Going by the name list gives each name once, however many pages refer to it, and leaves out
    // deleted names.
    for (ITemplateObject* item : itemsOf(m_tree->GetPraxelNames())) {
        auto* name = dynamic_cast<IClassificationPraxelName*>(item);
        for (const CNamedPage& page : named)
            if (page.Name == name) {
                referenced.push_back(name);
                break;
            }
    }
    // The classes to make: every referenced name when the classes are replaced, else those no
    // class gives yet.
    std::vector<IClassificationNode*> existing;
    // Includes switched-off classes, so a name that only such a class gives counts as present and
    // gets no second class.
    allNodes(m_tree->GetRootNode(), existing);
    std::vector<IClassificationPraxelName*> toMake;
    for (IClassificationPraxelName* name : referenced) {
        const bool given = std::any_of(existing.begin(), existing.end(), [name](IClassificationNode* n) { return n->GetPraxelName() == name; });
        if (replaceClasses || !given)
            toMake.push_back(name);
    }

    // The pages of the classes to make are analysed as a new class's layout asks.
    std::vector<FormLayout::CPageAnalysis> analyses;
    // Runs parallel to analyses. A name is added only after its page's analysis succeeded, which
    // keeps the indexes together.
    std::vector<IClassificationPraxelName*> analysedNames;
    if (!toMake.empty()) {
        // Stands in for the layouts to come: with the same recognition parameters it tells the
        // matcher which analysis they will need. It is not put into the tree.
        TObj::CPtr<ITemplate> probe = TObj::CreateObject<ITemplate>(ON_Template);
        if (m_recognition)
            probe->SetPreRecognitionParams(m_recognition);
        if (!m_matcher)
            m_matcher = TObj::CreateObject<ILayoutMatcher>(ON_LayoutMatcher);
        const FormLayout::CPageAnalysisRequest request = m_matcher->AnalysisRequest(probe);
        // Goes over all named pages, not just those of the classes to make, because the rest serve
        // as counterexamples when anchors are chosen.
        for (size_t i = 0; i < named.size(); i++) {
            if (!m_batch.step(static_cast<int>(i), static_cast<int>(named.size())))
                return;
            try {
                analyses.push_back(m_batch.AnalysePage(named[i].Item, request));
                analysedNames.push_back(named[i].Name);
            } catch (const TObj::CUserException&) {
                // Nothing in the tree has been touched yet, so a cancel leaves it as it was.
                return;
            } catch (const TObj::CException& error) {
                pageText({named[i].Item}, error.GetText());
            }
        }
    }

    // Only now, with nothing left to cancel, the tree changes.
    if (replaceNames)
        for (ITemplateObject* item : itemsOf(m_tree->GetPraxelNames()))
            if (std::find(referenced.begin(), referenced.end(), dynamic_cast<IClassificationPraxelName*>(item)) == referenced.end())
                item->Delete();
    if (replaceClasses)
        for (IClassificationNode* node : childNodes(m_tree->GetRootNode()))
            dynamic_cast<ITemplateObject*>(node)->Delete();
    // The names in toMake are all referenced ones, so the removal above has not deleted any of
    // them.
    for (IClassificationPraxelName* name : toMake) {
        // Splits the pages into this class and all others. The pointers stay good because analyses
        // no longer grows. A class whose pages all failed has an empty own list but still gets its
        // node.
        std::vector<const FormLayout::CPageAnalysis*> own, others;
        for (size_t i = 0; i < analyses.size(); i++)
            (analysedNames[i] == name ? own : others).push_back(&analyses[i]);
        IClassificationNode* node = m_tree->GetRootNode()->CreateChildNode(-1);
        auto* object = dynamic_cast<ITemplateObject*>(node);
        const TObj::CUnicodeString className = dynamic_cast<ITemplateObject*>(name)->GetName();
        // The class takes the layout name's text, altered if needed to be unique, and its layout
        // then takes the final form.
        object->SetName(object->GetUniqueName(className));
        dynamic_cast<ITemplateObject*>(node->GetTemplate())->SetName(object->GetName());
        node->SetPraxelName(name);
        generateLayout(node, own, others);
    }
    m_tree->SetModified();
    m_batch.step(static_cast<int>(named.size()), static_cast<int>(named.size()));
}

//////////////////////////////////////////////////////////////////////////////////////////////
// The batch's requests

void CEngineBatch::Classify(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams*,
    IClassificationCallback* callback)
{
    TOBJ_PRESUME(classifier != nullptr);
    // The helper lives for this one call, so neither its matcher nor its parameters carry over to
    // the next request.
    CBatchClassification(*this, classifier, callback).Classify(pages);
}

void CEngineBatch::TrainAutoClassifier(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams*,
    const TObj::IObject* recognition, bool, IClassificationCallback* callback)
{
    // Training always starts from scratch: the classifier keeps no pages to add to.
    TOBJ_PRESUME(classifier != nullptr);
    CBatchClassification(*this, classifier, callback).Train(pages, recognition);
}

void CEngineBatch::InitializeTree(const CPageItems& pages, IClassificationTree* classifier, const FormLayout::IPageAnalysisParams*,
    const TObj::IObject* recognition, bool replaceNames, bool replaceClasses, IClassificationCallback* callback)
{
    TOBJ_PRESUME(classifier != nullptr);
    CBatchClassification(*this, classifier, callback).InitializeTree(pages, recognition, replaceNames, replaceClasses);
}

} // namespace MorvathStudio
