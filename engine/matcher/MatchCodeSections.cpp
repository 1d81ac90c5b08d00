/*
 * Lets the code sections of a layout's elements take part in the search. The searching methods
 * pack the page, its areas and the path found so far into an input, then have the section compiled
 * and run on it. When the run gives false they keep their own areas and qualities, but may still
 * show the result's print.
 */
#include "LayoutMatcherImpl.h"

namespace MorvathStudio::Matching {

// Runs a section's code when there is a compiler; reports it as not evaluated otherwise.
// Returns false when nothing ran.
bool CLayoutMatcher::TImpl::runCode(const ICodeSectionSupport* section, const ITemplateObject* owner, const char* what,
    const CCodeEvaluationInput& input, CCodeEvaluationResult& result)
{
    const TObj::CUnicodeString code = userCode(section);
    if (code.IsEmpty())
        return false;
    if (!Compiler) {
        report(text("MSG_MTC_CODE_NOT_EVALUATED", text(what), nameOf(owner)));
        result.Print = text("MSG_MTC_CODE_NOT_EVALUATED_PRINT");
        return false;
    }
    // A section is compiled once per match.
    auto cached = Programs.find(section);
    if (cached == Programs.end()) {
        TObj::CArray<TObj::CPtr<ICompilationError>> errors;
        // A failed compilation is stored too, as a null program, so later calls report the errors
        // without compiling again.
        cached = Programs.emplace(section, TObj::CPtr<ILayoutProgram>(Compiler->Prepare(section, code, errors))).first;
    }
    const TObj::CPtr<ILayoutProgram>& program = cached->second;
    if (!program) {
        report(text("MSG_MTC_CODE_ERRORS", text(what), nameOf(owner)));
        result.Print = text("MSG_MTC_CODE_ERRORS_PRINT");
        return false;
    }
    if (!program->Run(input, result)) {
        report(text("MSG_MTC_CODE_STOPPED", text(what), nameOf(owner), result.Error.Str()));
        return false;
    }
    return true;
}

void CLayoutMatcher::TImpl::fillCodeInput(CCodeEvaluationInput& in, const CPageContent& pc, const PPath& ctx, const std::vector<TObj::CRect>& areas)
{
    in.Page = pc.Page;
    // Counted from the first matched page: with pages 3 to 5, page 4 becomes 2.
    in.PageNumber = pc.PageNumber - firstPage() + 1;
    in.PageCount = int(Pages.size());
    for (int n : Current.Numbers)
        in.CurrentInstance.Add(n);
    for (const TObj::CRect& r : areas)
        in.SearchArea.Add(r);
    // The path links from newest entry to oldest; walking it backwards lists the hypotheses in the
    // order they were found.
    std::vector<const TEntry*> entries;
    for (const TPath* p = ctx.get(); p; p = p->Parent.get())
        entries.push_back(&p->Entry);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        CCodeHypothesis h;
        h.Element = (*it)->Object;
        h.IsNull = (*it)->Null;
        for (int n : (*it)->Instances)
            h.Instance.Add(n);
        // An element found on another page keeps its value and quality but has an empty region
        // here.
        if (!h.IsNull && (*it)->Page == pc.PageNumber)
            h.Region.Add((*it)->Box);
        h.Value = (*it)->Value;
        h.Quality = (*it)->Null ? 0 : (*it)->Quality;
        in.Hypotheses.Add(h);
    }
}

} // namespace MorvathStudio::Matching
