#pragma once
// Classifying pages, training the automatic classifier and initialising the classification tree
// over pages of a batch.
#include "CEngineBatch.h"
#include "MorvathStudio/AutoClassifierModel.h"
#include "MorvathStudio/IClassification.h"

#include <map>
#include <vector>

namespace MorvathStudio {

class IAutoClassificationProfile;
class ILayoutMatcher;

class CBatchClassification {
public:
    CBatchClassification(CEngineBatch& batch, IClassificationTree* tree, IClassificationCallback* callback);
    ~CBatchClassification();

    void Classify(const CPageItems& pages);
    void Train(const CPageItems& pages, const TObj::IObject* recognition);
    void InitializeTree(const CPageItems& pages, const TObj::IObject* recognition, bool replaceNames, bool replaceClasses);

private:
    // The analyses of one page asked for during one request, by request.
    class CPageAnalyses;
    struct CNamedPage {
        CEnginePageItem* Item;
        IClassificationPraxelName* Name;
    };

    CEngineBatch& m_batch;
    IClassificationTree* m_tree;
    IClassificationCallback* m_callback;
    TObj::CPtr<ILayoutMatcher> m_matcher;
    const IPreRecognitionParams* m_recognition = nullptr;

    // The pages of `pages` in batch order that have a layout name as their reference; the others
    // are reported to the log.
    std::vector<CNamedPage> namedPages(const CPageItems& pages);
    FormLayout::CPageAnalysisRequest autoRequest(const CEnginePageItem* item) const;
    // The layout names the automatic classifier gives the page (best first, then its similar
    // names); empty when no class fits.
    std::vector<IClassificationPraxelName*> autoClassify(const CAutoClassifierModel& model, const FormLayout::CPageAnalysis& analysis);
    // Walks the children of `node`; true when a class of uniqueness 2 ended the walk.
    bool walk(IClassificationNode* node, CPageAnalyses& analyses, std::vector<IClassificationPraxelName*>& results);
    bool matchNode(IClassificationNode* node, CPageAnalyses& analyses);
    void nodeChecked(IClassificationNode* node, bool matched);
    void pageText(const std::vector<CEnginePageItem*>& pages, const TObj::CUnicodeString& text);
    // Trains a model of the chosen profiles on the samples (by part) and fills in its parts.
    CAutoClassifierModel train(const std::vector<std::vector<struct CTrainingSample>>& samples,
        const std::vector<unsigned>& features) const;
    void reportFiveFold(const std::vector<std::vector<CTrainingSample>>& samples, const std::vector<unsigned>& features);
    // Builds the layout of a class from what the pages of the class share and the other pages lack.
    void generateLayout(IClassificationNode* node, const std::vector<const FormLayout::CPageAnalysis*>& own,
        const std::vector<const FormLayout::CPageAnalysis*>& others);
};

} // namespace MorvathStudio
