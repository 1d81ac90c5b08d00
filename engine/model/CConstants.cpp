/*
 * Keeps a template's named constants as a list that is edited as a copy and then put back whole.
 * CopyConstants hands out a clone, and SetConstants clones what it receives before storing it, so
 * the list being edited and the list in use stay separate. The value of a constant is a code
 * section pointing back to it, which is why the destructor detaches that section.
 */
#include "CConstants.h"

#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/Types.h"

using namespace MorvathStudio;

namespace {
const int ConstantValueSection = CodeSectionConstantValue;
}

CNamedConstant::CNamedConstant() : CModelObject(TOT_Hidden), m_value(new CCodeSection(this, ConstantValueSection)) {}

CNamedConstant::~CNamedConstant()
{
    m_value->SetOwner(nullptr);
}

TObj::CPtr<CModelObject> CNamedConstant::Clone() const
{
    TObj::CPtr<CNamedConstant> copy(new CNamedConstant);
    copy->m_value->AssignText(m_value->GetText());
    CloneBaseInto(*copy);
    return copy;
}

CConstantsList::CConstantsList() : CModelObject(TOT_Hidden)
{
    SetName(GetDefaultName());
}

INamedConstant* CConstantsList::AddConstant(int position)
{
    CChangeScope scope(this);
    TObj::CPtr<CNamedConstant> constant(new CNamedConstant);
    InsertItem(position, constant);
    // Named after the insertion, because the name has to be unique among the constants it now
    // stands with.
    constant->SetName(constant->GetUniqueName(constant->GetDefaultName()));
    return constant;
}

void CConstantsList::MoveConstant(INamedConstant* constant, int position)
{
    auto* moved = dynamic_cast<CNamedConstant*>(constant);
    // Only moves within this list are accepted; a constant of another list fails here.
    TOBJ_PRESUME(moved != nullptr && ItemList().Find(moved) >= 0);
    MoveItem(position, moved);
}

bool CConstantsList::Compile(TObj::CArray<TObj::CPtr<ICompilationError>>& errors) const
{
    errors.DeleteAll();
    bool compiled = true;
    for (int i = 0; i < ItemList().Size(); i++) {
        const auto* constant = dynamic_cast<const CNamedConstant*>(ItemList().At(i));
        TObj::CArray<TObj::CPtr<ICompilationError>> valueErrors;
        // Compile clears the array it is given, so each value gets its own; passing `errors`
        // itself would lose what earlier constants reported. A failure does not end the loop: if
        // the first of three fails, the other two are still compiled and the result is false.
        if (!constant->GetValue()->Compile(constant->GetValue()->GetText(), valueErrors)) compiled = false;
        errors.Add(valueErrors);
    }
    return compiled;
}

TObj::CPtr<CModelObject> CConstantsList::Clone() const
{
    TObj::CPtr<CConstantsList> copy(new CConstantsList);
    CloneBaseInto(*copy);
    return copy;
}

CTemplateConstants::CTemplateConstants(CModelObject* owner) : m_owner(owner), m_list(new CConstantsList) {}

void CTemplateConstants::CopyConstants(TObj::CPtr<IConstantsList>& copy) const
{
    TObj::CPtr<CConstantsList> list = TObj::CheckedCast<CConstantsList>(m_list->Clone());
    copy = static_cast<IConstantsList*>(list.Ptr());
}

void CTemplateConstants::SetConstants(const IConstantsList* list)
{
    const auto* source = dynamic_cast<const CConstantsList*>(list);
    TOBJ_PRESUME(source != nullptr);
    // Replaces the list object, so a reference taken from List() earlier no longer names the
    // template's list.
    m_list = TObj::CheckedCast<CConstantsList>(source->Clone());
    if (m_owner) m_owner->Changed();
}
