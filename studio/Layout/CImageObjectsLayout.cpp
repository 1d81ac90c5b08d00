#include "Layout/CImageObjectsLayout.h"

#include "Project/CPropertyRowList.h"
#include "Shared/CShellSettings.h"

namespace {
const CImageObjectKind Kinds[] = {
    {0, [] { return GetShellSettings().TextObjectColor; }, "MSG_SH_TEXT_IMAGE_OBJECT", 2},
    {1, [] { return GetShellSettings().RecognitionLineColor; }, "MSG_SH_RECOGNITION_LINE_IMAGE_OBJECT", 4},
    {2, [] { return GetShellSettings().SeparatorColor; }, "MSG_SH_SEPARATOR_IMAGE_OBJECT", 8},
    {3, [] { return GetShellSettings().ELImageObjectColor; }, "MSG_SH_EL_IMAGE_OBJECT", 16},
    {4, [] { return GetShellSettings().BarcodeColor; }, "MSG_SH_BARCODE_IMAGE_OBJECT", 32},
};

int KindOf(MorvathStudio::IBox* box)
{
    auto* object = dynamic_cast<MorvathStudio::IExtractedImageObject*>(box);
    TOBJ_PRESUME(object);
    return object->GetKind();
}
} // namespace

const CImageObjectKind& GetImageObjectKind(int kind)
{
    TOBJ_PRESUME(kind >= 0 && kind < static_cast<int>(std::size(Kinds)));
    return Kinds[kind];
}

CImageObjectBox::CImageObjectBox(MorvathStudio::IBox* box, CLayoutPresentation* layer)
    : CBoxPresentation(box, layer), m_kind(KindOf(box))
{
    SetColor(GetImageObjectKind(m_kind).Color());
}

void CImageObjectBox::FillPropertyList(CPropertyRowList& rows)
{
    rows.Title = TObj::CMessage("MSG_SH_PROPERTY_IMAGEOBJECT_TYPE").UnicodeStr();
    rows.AddStringProperty(TObj::CMessage("MSG_SH_IMAGE_OBJECT_TYPE"), TObj::CMessage(GetImageObjectKind(m_kind).NameKey).UnicodeStr(),
        TObj::CMessage("MSG_SH_PROPERTY_IMAGEOBJECTTYPE_HINT"));
    CBoxPresentation::FillPropertyList(rows);
}

CPrerecognitionAreaBox::CPrerecognitionAreaBox(MorvathStudio::IPrerecognitionAreaBox* area, CLayoutPresentation* layer)
    : CBoxPresentation(dynamic_cast<MorvathStudio::IBox*>(area), layer)
{
    SetColor(GetShellSettings().PrerecognitionAreaColor);
}

void CPrerecognitionAreaBox::FillPropertyList(CPropertyRowList& rows)
{
    rows.Title = TObj::CMessage("MSG_SH_PROPERTY_PRERECOGNITIONAREA_TYPE").UnicodeStr();
    CBoxPresentation::FillPropertyList(rows);
}

void CImageObjectsLayout::Build(MorvathStudio::IBoxes* objects, MorvathStudio::IPrerecognitionAreaBox* area)
{
    if (objects)
        for (int i = 0; i < objects->GetSize(); i++) AddBox(new CImageObjectBox(objects->GetAt(i), this));
    if (area) AddBox(new CPrerecognitionAreaBox(area, this));
}

void CImageObjectsLayout::ApplyObjectKindMask(unsigned mask)
{
    for (int i = 0; i < GetCount(); i++) {
        if (GetAt(i)->GetKind() == BK_PrerecognitionArea) {
            GetAt(i)->SetVisible(GetShellSettings().ShouldShowPrerecognitionArea);
            continue;
        }
        auto* box = dynamic_cast<CImageObjectBox*>(GetAt(i));
        TOBJ_PRESUME(box);
        box->SetVisible((mask & GetImageObjectKind(box->GetObjectKind()).MaskBit) != 0);
    }
}

void CImageObjectsLayout::ShowPrerecognitionArea(bool show)
{
    for (int i = 0; i < GetCount(); i++)
        if (GetAt(i)->GetKind() == BK_PrerecognitionArea) GetAt(i)->SetVisible(show);
}
