#include "Project/CClassificationResultPres.h"

#include <string>

#include "MorvathStudio/IClassification.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"

using MorvathStudio::IClassificationPraxelName;
using MorvathStudio::ITemplateObject;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

CUnicodeString nameOf(const ITemplateObject* object)
{
    if (object == nullptr) return {};
    if (object->IsDeleted()) TOBJ_INTERNAL_ERROR();
    return object->GetName();
}

template <class T>
CUnicodeString joinNames(const CArray<CPtr<T>>& objects)
{
    CUnicodeString joined;
    for (int i = 0; i < objects.Size(); i++) {
        if (i > 0) joined += u", ";
        joined += nameOf(EngineObjectAs<ITemplateObject>(objects[i].Ptr()));
    }
    return joined;
}

} // namespace

CClassificationResultPres::CClassificationResultPres(
    ITemplateObject* referenceClass, const CArray<CPtr<ITemplateObject>>& resultClasses)
    : m_results(resultClasses), m_reference(referenceClass)
{
    if (resultClasses.IsEmpty() || referenceClass == nullptr) TOBJ_INTERNAL_ERROR();
}

bool CClassificationResultPres::IsSameResult(
    const ITemplateObject* referenceClass, const CArray<CPtr<ITemplateObject>>& resultClasses) const
{
    if (referenceClass != m_reference.Ptr() || resultClasses.Size() != m_results.Size()) return false;
    for (int i = 0; i < m_results.Size(); i++)
        if (resultClasses[i].Ptr() != m_results[i].Ptr()) return false;
    return true;
}

CUnicodeString CClassificationResultPres::GetName() const
{
    // A single layout name that adds its similar names shows them after it.
    if (m_results.Size() == 1) {
        const auto* name = EngineObjectAs<IClassificationPraxelName>(m_results[0].Ptr());
        if (name->GetAddSimilar()) {
            CArray<CPtr<IClassificationPraxelName>> similar;
            name->GetSimilarNames(similar);
            if (!similar.IsEmpty()) return nameOf(m_results[0]) + u" (" + joinNames(similar) + u")";
        }
    }
    return joinNames(m_results);
}

CUnicodeString CClassificationResultPres::GetColumnText(int column) const
{
    switch (column) {
    case 0: return nameOf(m_reference);
    case 1: return GetName();
    case 2: return CUnicodeString(std::to_string(m_pageCount));
    default: TOBJ_INTERNAL_ERROR();
    }
}
