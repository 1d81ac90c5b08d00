#pragma once
// An element of a layout: the settings every element has (purpose, qualities, relations,
// excludes, nearest condition, absolute search areas, code sections, header and footer roles)
// and the settings of its type, kept by setting id.
#include "CCodeSection.h"
#include "CModelObject.h"
#include "CParameters.h"
#include "CRecordList.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/LayoutRecords.h"

class CKeyValueManager;

class CElement : public CModelObject, public MorvathStudio::IElement {
public:
    explicit CElement(int elementType);
    ~CElement() override;

    // IElement
    int GetElementType() const override { return m_elementType; }
    MODEL_PARAM_REF(TObj::CUnicodeString, GetComment, SetComment, P_Comment)
    int GetPurpose() const override { return Param<int>(P_Purpose); }
    void SetPurpose(int purpose) override;
    MODEL_PARAM(double, GetNullHypothesisQuality, SetNullHypothesisQuality, P_NullHypothesisQuality)
    MODEL_PARAM(double, GetNullHypothesisCrQuality, SetNullHypothesisCrQuality, P_NullHypothesisCrQuality)
    int GetHeaderPurpose() const override;
    MorvathStudio::IAbsoluteSearchAreas* GetAbsoluteSearchAreas() override { return m_areas; }
    void SetAbsoluteSearchAreas(const TObj::CArray<CAbsoluteSearchArea>& areas) override;
    MODEL_PARAM(bool, GetUseAbsoluteSearchArea, SetUseAbsoluteSearchArea, P_UseAbsoluteSearchArea)
    MorvathStudio::IRelations* GetRelations() override { return m_relations; }
    MODEL_PARAM(int, GetMaxHypothesesCount, SetMaxHypothesesCount, P_MaxHypothesesCount)
    MorvathStudio::IElementReferences* GetExcludedElements() override { return m_excluded; }
    MODEL_PARAM(bool, IsHeaderElement, SetHeaderElement, P_IsHeader)
    MODEL_PARAM(bool, IsFooterElement, SetFooterElement, P_IsFooter)
    TObj::CUnicodeString GetAutoPreSearchText() const override;
    TObj::CUnicodeString GetAutoPostSearchText() const override;
    const MorvathStudio::ICodeSectionSupport* GetPreSearchCode() const override { return m_preSearch; }
    MorvathStudio::ICodeSectionSupport* GetPreSearchCode() override { return m_preSearch; }
    const MorvathStudio::ICodeSectionSupport* GetPostSearchCode() const override { return m_postSearch; }
    MorvathStudio::ICodeSectionSupport* GetPostSearchCode() override { return m_postSearch; }
    const MorvathStudio::ICodeSectionSupport* GetExternalVariablesCode() const override { return m_externalVariables; }
    MorvathStudio::ICodeSectionSupport* GetExternalVariablesCode() override { return m_externalVariables; }
    MorvathStudio::IElement* ConvertTo(int elementType) override;
    bool WillLoseReferences(MorvathStudio::ITemplateObject* newParent) const override;
    MorvathStudio::IPresetManager* GetConversionManager() const override;
    CNearestCondition* GetNearestCondition() override { return &m_nearest; }
    void SetNearestCondition(const CNearestCondition& condition) override;
    bool IsValidReference(const CElementReference& reference) const override;
    int GetBaseElementType() const override { return m_baseElementType; }
    MorvathStudio::IPresetManager* GetPresetManager() const override { return GetConversionManager(); }

    // ITemplateObject
    MorvathStudio::ITemplateObjects* GetChildren() const override;
    ITemplateObject* GetOwner() const override;

    // Model side.
    TObj::CPtr<CModelObject> Clone() const override;
    void CollectReferences(TObj::CArray<CElementReference*>& references) override;
    bool IsInFullName() const override;
    TObj::CUnicodeString GetDefaultName() const override;
    void CollectErrors(CErrorList& errors) const override;

    // The root element of the layout alternative this element belongs to (itself for an
    // alternative); null outside a template.
    CElement* Alternative() const;
    bool IsAlternative() const;
    // The repeatable groups among this element and its element ancestors, outermost first.
    TObj::CArray<CElement*> RepeatableAncestors() const;
    bool IsCompound() const;
    CKeyValueManager* KeyValueManager() const { return m_presetManager; }
    // Makes this AND element a key-value element with its key and value parts.
    void MakeKeyValuePreset();
    const CParameters& Parameters() const { return m_params; }
    // Sets a setting from the text form; false when this type has no such setting of that kind.
    bool AssignParam(int id, const CParamValue& value) { return m_params.Assign(id, value); }
    // Makes this AND element a key-value element whose parts are added afterwards (reading).
    void AttachKeyValuePreset();
    CRecordList<CRelation>& Relations() const { return *m_relations; }
    CRecordList<CElementReference>& ExcludedElements() const { return *m_excluded; }
    CRecordList<CAbsoluteSearchArea>& SearchAreas() const { return *m_areas; }
    const CNearestCondition& Nearest() const { return m_nearest; }

    template <class T>
    const T& Param(int id) const
    {
        return m_params.Get<T>(id);
    }
    template <class T>
    void SetParam(int id, const T& value)
    {
        if (m_params.Set<T>(id, value)) Changed();
    }

protected:
    CParameters m_params;
    // Copies what a copy or a conversion keeps: name, states, common settings, relations,
    // excludes, areas, nearest condition, code texts.
    void CopySettingsInto(CElement& target) const;
    // Extra state of a kind, for copies.
    virtual void CopyKindInto(CElement& copy) const;

private:
    int m_elementType;
    int m_baseElementType = 0;
    TObj::CPtr<CRecordList<CRelation>> m_relations;
    TObj::CPtr<CRecordList<CElementReference>> m_excluded;
    TObj::CPtr<CRecordList<CAbsoluteSearchArea>> m_areas;
    CNearestCondition m_nearest;
    TObj::CPtr<CCodeSection> m_preSearch;
    TObj::CPtr<CCodeSection> m_postSearch;
    TObj::CPtr<CCodeSection> m_externalVariables;
    TObj::CPtr<CKeyValueManager> m_presetManager;
    TObj::CPtr<CObjectList> m_noChildren;
};

// A new element of `elementType`; an unknown type is an internal error.
TObj::CPtr<CElement> CreateElement(int elementType);

// Sub-element operations shared by compound elements and the template; `first` is the index
// of the first sub-element among the owner's items.
TObj::CPtr<CElement> CreateSubElementOf(CModelObject* owner, int first, int elementType, bool labeled,
    const TObj::CUnicodeString& name, int index);
void MoveSubElementTo(CModelObject* owner, int first, MorvathStudio::IElement* element, int index);
TObj::CPtr<CElement> CopySubElementTo(CModelObject* owner, int first, MorvathStudio::IElement* element, int index);
