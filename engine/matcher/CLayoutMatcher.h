#pragma once
// Matches a layout (or one element) on the analysed pages of one document. Each element is
// searched in its search area (the page, its absolute areas on that page, the bounds of its
// relations to elements already found), its hypotheses are ranked by their qualities, and
// the elements of a group are chained: every hypothesis is continued by the hypotheses of the
// next element found in its light. A beam keeps the best chains alive; the best complete
// chain is the best path, from which the matched layout is read. Identical input gives
// identical output.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CHypothesisTree.h"
#include "CPageContent.h"

namespace MorvathStudio {

class IElement;
class ILayoutCompiler;
class ITemplate;
class ITemplateObject;

namespace Matching {

// Where a match reports to: messages for the user, and whether to go on.
class IMatchReport {
public:
    virtual ~IMatchReport() = default;
    virtual void Message(const std::u16string& text) = 0;
    // False stops the match (it then raises the silent user exception).
    virtual bool Continue() = 0;
};

// A box of the matched layout, in dots of its page.
struct CMatchedBox {
    TObj::CPtr<ITemplateObject> Object;
    int Page = 0;
    TObj::CRect Box;
    std::vector<CBoxProperty> Properties;
    std::vector<TObj::CRect> SearchArea;
    bool Block = false;
    std::shared_ptr<const CTableBoxLayout> Table; // a table's parts on the page, in image pixels
};

struct CMatchResult {
    TObj::CPtr<CHypothesisSet> Result;      // the hypotheses of the matched alternative (or element)
    TObj::CPtr<ITemplateObject> Alternative; // the alternative matched; null for one element
    double Quality = 0;                     // chain quality of the best path
    std::vector<CMatchedBox> Boxes;         // from the best path
};

// How many chains stay alive at each step, and how many hypotheses a group hands on.
struct CMatchLimits {
    int Beam = 10;
    int GroupHypotheses = 3;
    // The most instances of one repeatable group in a document, whatever its maximum says.
    int Instances = 1000;
};

class CLayoutMatcher {
public:
    // `pages`: the analysed pages of one document in page order (they must outlive the matcher).
    CLayoutMatcher(ITemplate* layout, std::vector<const CPageContent*> pages, IMatchReport* report);
    ~CLayoutMatcher();

    // Runs code sections through `compiler`; without one they are reported as not evaluated.
    void SetCompiler(ILayoutCompiler* compiler);
    void SetLimits(const CMatchLimits& limits) { m_limits = limits; }
    // Relative text-file names of static texts are read from `folder` (none: the working folder).
    void SetBaseFolder(const TObj::CUnicodeString& folder);

    // Matches alternative `index`, or every alternative switched on when -1, keeping the best.
    CMatchResult MatchAlternative(int index);
    // Matches one element alone; relations to other elements are left open.
    CMatchResult MatchElement(IElement* element);

private:
    struct TImpl;
    std::unique_ptr<TImpl> m;
    CMatchLimits m_limits;
};

} // namespace Matching
} // namespace MorvathStudio
