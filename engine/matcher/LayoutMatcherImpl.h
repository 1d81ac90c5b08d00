#pragma once
// The matcher's working state and the steps of a match, shared by the files that hold them:
// CLayoutMatcher.cpp (the match of a layout and its results), MatchCandidates.cpp (the candidates
// of each kind of element), MatchSearch.cpp (search areas, searching and ranking one element and
// chaining the parts of a group) and MatchCodeSections.cpp (the user's code sections).
#include "CLayoutMatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Image/IRegion.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ILayoutProgram.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/FileSystem.h"
#include "LogoSearch.h"
#include "QueryTexts.h"
#include "InstanceReferences.h"
#include "RepeatableInstances.h"
#include "SearchGeometry.h"
#include "BoxIndex.h"
#include "ImageObjectSearch.h"
#include "KeyValueSearch.h"
#include "TableElementSearch.h"
#include "TableSearch.h"
#include "TextSearch.h"
#include "OuterPoints.h"
#include "ValueRecognisers.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

namespace MorvathStudio::Matching {

struct CLayoutMatcher::TImpl {
    // A relation or exclusion checked once its other element is found may miss by this much.
    static constexpr int RelationSlack = 15;

    // A text of the resource module with its parameters filled in.
    static std::u16string text(const char* key, const std::u16string& p1 = {}, const std::u16string& p2 = {}, const std::u16string& p3 = {})
    {
        return TObj::CMessage(key).SubstParam(p1, p2, p3).Str();
    }

    static std::u16string nameOf(const ITemplateObject* object)
    {
        TObj::CUnicodeString name;
        if (object)
            object->GetFullName(name);
        return name.Str();
    }

    // The words as printed, a space between two words of one line, a line break between lines.
    static std::u16string wordsText(const CPageContent& page, const std::vector<int>& words)
    {
        std::u16string text;
        for (size_t k = 0; k < words.size(); k++) {
            if (k) {
                const TObj::CRect& a = page.Words[words[k - 1]].Box;
                const TObj::CRect& b = page.Words[words[k]].Box;
                text += b.top >= a.CenterPoint().y && b.left < a.left ? u"\n" : u" ";
            }
            text += page.Words[words[k]].Text;
        }
        return text;
    }

    static ITemplateObject* asObject(IElement* e)
    {
        return dynamic_cast<ITemplateObject*>(e);
    }

    static bool isGroup(int type)
    {
        return type == ET_And || type == ET_Or || type == ET_FirstFound;
    }

    using TEntry = CPathEntry;

    struct TPath {
        std::shared_ptr<const TPath> Parent;
        TEntry Entry;
    };
    using PPath = std::shared_ptr<const TPath>;

    static PPath extend(const PPath& parent, const TEntry& entry)
    {
        auto p = std::make_shared<TPath>();
        p->Parent = parent;
        p->Entry = entry;
        return p;
    }

    // A found place before it becomes a hypothesis.
    struct TCandidate {
        int Page = 0;
        TObj::CRect Box;
        double Quality = 0;
        std::vector<CBoxProperty> Properties;
        std::vector<int> Words;
        std::shared_ptr<const CTableFind> Table = nullptr;  // a table, with every page it lies on
    };

    // How a chain of group parts is scored so far.
    struct TScore {
        double Sum = 0;          // of the qualities of the elements counted
        int Count = 0;
        double FoundSum = 0;
        int Found = 0;
    };

    enum TChainMode { CM_All = 0, CM_Any = 1, CM_First = 2 };

    static double chainValue(const TScore& s, int mode, int minCount)
    {
        if (mode == CM_All)
            return s.Count ? s.Sum / s.Count : 1;
        if (!s.Found)
            return 0;
        const double mean = s.FoundSum / s.Found;
        return minCount > s.Found ? mean * s.Found / minCount : mean;
    }

    struct TFound {
        TObj::CPtr<CHypothesis> Hyp;
        PPath Path;
        double Quality = 0;      // parameters x relations
    };

    struct TLive {
        CHypothesis* Hyp = nullptr;
        PPath Path;
        TScore Score;
        double Value = 1;
        std::vector<CHypothesis*> Trail;
    };

    // Whether a candidate overlaps a box it must keep clear of by more than a fifth of the smaller.
    static bool overlapsBlocked(const TObj::CRect& box, const TObj::CRect& b)
    {
        const long long smaller = std::min<long long>((long long)box.Width() * box.Height(), (long long)b.Width() * b.Height());
        return OverlapArea(box, b) * 5 > smaller && smaller > 0;
    }

    static bool clashes(const TObj::CRect& box, const std::vector<TObj::CRect>& blocked)
    {
        return std::any_of(blocked.begin(), blocked.end(), [&](const TObj::CRect& b) { return overlapsBlocked(box, b); });
    }

    // The value a code section reads of a find: its "Value", else its "Text".
    static std::u16string valueOf(const std::vector<CBoxProperty>& properties)
    {
        std::u16string value;
        for (const CBoxProperty& p : properties)
            if (p.Name == u"Value" || (value.empty() && p.Name == u"Text"))
                value = p.Value.Str();
        return value;
    }

    static bool betterCandidate(const TCandidate& a, const TCandidate& b)
    {
        if (a.Quality != b.Quality)
            return a.Quality > b.Quality;
        if (a.Page != b.Page)
            return a.Page < b.Page;
        if (a.Box.top != b.Box.top)
            return a.Box.top < b.Box.top;
        return a.Box.left < b.Box.left;
    }

    TObj::CPtr<ITemplate> Layout;
    std::vector<const CPageContent*> Pages;
    IMatchReport* Report = nullptr;
    TObj::CPtr<ILayoutCompiler> Compiler;
    CMatchLimits Limits;
    std::set<std::u16string> Reported;
    // Found places of an element on a page that depend on nothing else (texts and values).
    std::map<std::pair<const IElement*, int>, std::vector<TCandidate>> Cache;
    std::map<const ICodeSectionSupport*, TObj::CPtr<ILayoutProgram>> Programs;
    int AlternativeIndex = 0;
    std::unique_ptr<CLogoSearch> Logos;
    // The repeatable groups whose instances are being searched.
    CInstanceContext Current;
    // The image objects of each page, as white gaps and image objects see them.
    std::map<int, std::vector<CImageObject>> PageObjects;
    // Pages on which the repeatable group being searched has all the instances it may have.
    std::set<int> FullPages;
    // Entries a reference resolved to (unions of instances), kept while the match runs.
    std::deque<TEntry> Resolved;
    // The texts each static text read with its query: one run per element and match.
    std::map<const IElement*, std::vector<std::u16string>> QueryTexts;
    // Where relative text-file names are read from.
    TObj::CUnicodeString BaseFolder;

    void report(const std::u16string& text)
    {
        if (Reported.insert(text).second && Report)
            Report->Message(text);
    }

    // Why a table element found no table, as each place it was looked for told it. The search
    // looks in many places the best path does not take (below another candidate of a label it
    // lies under, under another candidate of a heading element), so this is reported only for
    // tables the best path has not found.
    std::map<const ITemplateObject*, std::vector<std::u16string>> TablesNotFound;
    // What TablesNotFound says of the tables missing from `boxes`, the best path's; clears it.
    std::vector<std::u16string> tablesNotFound(const std::vector<CMatchedBox>& boxes)
    {
        std::vector<std::u16string> said;
        for (const auto& entry : TablesNotFound) {
            const ITemplateObject* table = entry.first;
            if (std::none_of(boxes.begin(), boxes.end(), [&](const CMatchedBox& b) { return b.Object.Ptr() == table; }))
                said.insert(said.end(), entry.second.begin(), entry.second.end());
        }
        TablesNotFound.clear();
        return said;
    }
    // Of the alternative matchRoot matched last.
    std::vector<std::u16string> AlternativeTablesNotFound;

    CLogoSearch& logoSearch()
    {
        if (!Logos)
            Logos = std::make_unique<CLogoSearch>(Layout, [this](const std::u16string& t) { report(t); });
        return *Logos;
    }

    void checkContinue()
    {
        if (Report && !Report->Continue())
            TObj::ThrowUserException();
    }

    const CPageContent* page(int number) const
    {
        for (const CPageContent* p : Pages)
            if (p->PageNumber == number)
                return p;
        return nullptr;
    }

    // The entry a reference points to on the path, its instance specifiers applied; null
    // when the path has none.
    const TEntry* findRef(const PPath& path, const CElementReference& ref)
    {
        TEntry entry;
        const TPathWalk walk = [&](const std::function<bool(const TEntry&)>& visit) {
            for (const TPath* p = path.get(); p; p = p->Parent.get())
                if (!visit(p->Entry))
                    return;
        };
        if (!ResolveReference(walk, ref, Current, entry))
            return nullptr;
        Resolved.push_back(std::move(entry));
        return &Resolved.back();
    }

    // The path continued by what `entry` found, in the instances being searched.
    PPath extendHere(const PPath& path, TEntry entry)
    {
        entry.Instances = Current.Numbers;
        return extend(path, entry);
    }

    int firstPage() const { return Pages.front()->PageNumber; }
    int lastPage() const { return Pages.back()->PageNumber; }

    // Elements that take part: not switched off, not deleted.
    static bool active(const ITemplateObject* o) { return o && !o->IsDisabled() && !o->IsDeleted() && !o->IsReadOnly(); }

    std::vector<IElement*> partsOf(IElement* group)
    {
        std::vector<IElement*> parts;
        ITemplateObjects* items = asObject(group)->GetItems();
        for (int i = 0; items && i < items->GetCount(); i++) {
            ITemplateObject* item = items->GetItem(i);
            auto* e = dynamic_cast<IElement*>(item);
            if (e && active(item) && item->GetType() == TOT_Element)
                parts.push_back(e);
        }
        return parts;
    }

    static bool isDefaultRegion(const IBlock* block, const TObj::CUnicodeString& code)
    {
        return code == block->GetDefaultRegionExpression(false) || code == block->GetDefaultRegionExpression(true);
    }

    // Code the user wrote for a section; empty when none.
    static TObj::CUnicodeString userCode(const ICodeSectionSupport* section)
    {
        return section ? section->GetText().Trimmed() : TObj::CUnicodeString();
    }

    //////////////////////////////////////////////////////////////////////////////////////////
    // Candidates by kind

    std::vector<TCandidate> textCandidates(IElement* e, const CPageContent& pc);
    const std::vector<std::u16string>& queryTexts(IElement* e, IStaticTextElement* t);
    std::vector<TCandidate> valueCandidates(const CPageContent& pc, int maxWords, int maxGap,
        const std::function<CValue(const CWordRun&)>& read, const std::function<std::vector<CBoxProperty>(const CWordRun&, const CValue&)>& props,
        const std::function<CValue(const CWordRun&)>& readWhole = nullptr);
    static std::vector<CBoxProperty> valueProperties(const CWordRun& run, const CValue& v);
    const std::vector<TCandidate>& cachedCandidates(IElement* e, const CPageContent& pc);
    std::vector<TCandidate> separatorCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas);
    std::vector<TCandidate> textChainCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas);
    const std::vector<CImageObject>& pageObjects(const CPageContent& pc);

    // The value part of a collapsed key-value element: its key and the manager's settings.
    struct TKeyValue {
        const IKeyValueManager* Manager = nullptr;
        ITemplateObject* Key = nullptr;
        CKeyValuePlacement Placement;
        int ContentType = VCT_Any;
        int MaxGap = 90;
    };
    static TKeyValue keyValueOf(IElement* e);
    std::vector<TCandidate> anyValueCandidates(const CPageContent& pc, const std::vector<TObj::CRect>& areas, int maxGap);
    static void fitKeyValue(const TKeyValue& kv, const TObj::CRect& key, std::vector<TCandidate>& candidates);
    std::vector<TCandidate> imageObjectCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas);
    std::vector<TCandidate> tableCandidates(IElement* e, const std::map<int, std::vector<TObj::CRect>>& areas, const PPath& ctx);

    //////////////////////////////////////////////////////////////////////////////////////////
    // Search areas

    std::vector<int> pagesOf(IElement* e);
    std::vector<TObj::CRect> staticAreas(IElement* e, const CPageContent& pc);
    bool usable(const ITemplateObject* owner, const CElementReference& ref, const char* what);
    std::vector<CRelation> relationsOf(IElement* e);
    std::vector<CElementReference> excludesOf(IElement* e);

    //////////////////////////////////////////////////////////////////////////////////////////
    // Code sections

    bool runCode(const ICodeSectionSupport* section, const ITemplateObject* owner, const char* what,
        const CCodeEvaluationInput& input, CCodeEvaluationResult& result);
    void fillCodeInput(CCodeEvaluationInput& in, const CPageContent& pc, const PPath& ctx, const std::vector<TObj::CRect>& areas);

    //////////////////////////////////////////////////////////////////////////////////////////
    // Searching one element

    TObj::CPtr<CHypothesis> nullHypothesis(IElement* e, bool optional);
    TObj::CPtr<CMatchBox> boxOf(IElement* e, const CPageContent& pc, const TObj::CRect& dots, std::vector<CBoxProperty> properties,
        const std::vector<TObj::CRect>& area);
    std::vector<TFound> search(IElement* e, const PPath& ctx, bool optional, bool onlyNull);
    std::vector<TFound> searchSimple(IElement* e, const PPath& ctx);
    std::vector<double> nearestFactors(const CNearestCondition* nearest, const PPath& ctx, const std::vector<std::pair<int, TObj::CRect>>& places);
    std::vector<double> levelFactors(const std::vector<CRelation>& relations, const PPath& ctx, const std::vector<TCandidate>& all);
    std::vector<TFound> searchGroup(IElement* e, const PPath& ctx);
    std::vector<TFound> searchRepeatable(IElement* e, const PPath& ctx);
    TObj::CPtr<CHypothesis> chainHypothesis(IElement* e, const TLive& l, const TObj::CPtr<CHypothesisSet>& inner);
    int firstPageOf(const std::vector<CHypothesis*>& trail) const;
    TObj::CRect unionDots(const std::vector<CHypothesis*>& trail, int pageNumber);
    void addUnionBoxes(IElement* e, CHypothesis* h, const std::vector<CHypothesis*>& trail);
    std::vector<TLive> chain(const std::vector<IElement*>& parts, const PPath& ctx, int mode, int minCount, TObj::CPtr<CHypothesisSet>& first);

    //////////////////////////////////////////////////////////////////////////////////////////
    // Results

    void collectBoxes(const CHypothesis* h, std::vector<CMatchedBox>& out);
    void collectBlocks(ITemplateObject* container, std::vector<CMatchedBox>& boxes);
    CMatchResult matchRoot(IElement* root, int index);
};

} // namespace MorvathStudio::Matching
