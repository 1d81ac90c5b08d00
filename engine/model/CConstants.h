/*
 * Declares the constant, the list that holds constants as its items, and the holder through which
 * a template hands out and takes back that list. A constant's value is a code section, read and
 * compiled like other section text. The holder has a plain pointer to its owner, used to report a
 * replaced list.
 */
#pragma once
// Named constants of a template: a list the constants page edits as a working copy.
#include "CCodeSection.h"
#include "CModelObject.h"
#include "MorvathStudio/ITemplate.h"

class CNamedConstant : public CModelObject, public MorvathStudio::INamedConstant {
public:
    CNamedConstant();
    ~CNamedConstant() override;
    const MorvathStudio::ICodeSectionSupport* GetValue() const override { return m_value; }
    MorvathStudio::ICodeSectionSupport* GetValue() override { return m_value; }
    TObj::CPtr<CModelObject> Clone() const override;
    TObj::CUnicodeString GetDefaultName() const override { return u"Constant"; }

private:
    TObj::CPtr<CCodeSection> m_value;
};

class CConstantsList : public CModelObject, public MorvathStudio::IConstantsList {
public:
    CConstantsList();
    MorvathStudio::INamedConstant* AddConstant(int position) override;
    void MoveConstant(MorvathStudio::INamedConstant* constant, int position) override;
    // An empty list gives true and no errors.
    bool Compile(TObj::CArray<TObj::CPtr<MorvathStudio::ICompilationError>>& errors) const override;
    TObj::CPtr<CModelObject> Clone() const override;
    TObj::CUnicodeString GetDefaultName() const override { return u"Constants"; }
};

class CTemplateConstants : public MorvathStudio::ITemplateConstants {
public:
    explicit CTemplateConstants(CModelObject* owner);
    void CopyConstants(TObj::CPtr<MorvathStudio::IConstantsList>& copy) const override;
    void SetConstants(const MorvathStudio::IConstantsList* list) override;

    // The list in use, not a copy.
    CConstantsList& List() { return *m_list; }
    // Called before the owner goes away; afterwards SetConstants still replaces the list but
    // reports to nobody.
    void Detach() { m_owner = nullptr; }

private:
    CModelObject* m_owner; // the template holds this object
    TObj::CPtr<CConstantsList> m_list;
};
