// The project's root object (template or classification tree): made when asked for, stored in
// its saved form only when changed, and the objects pages refer to found again after opening.
#include <gtest/gtest.h>

#include "CTemplate.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ObjectNames.h"
#include "ProjectTestSupport.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

// A template that saves its comment and its alternatives' names, standing for the model's own
// saved form.
class CStorableTemplate : public CTemplate, public IPersistentObject {
public:
    static int Loads;
    void Save(TObj::CArchive& archive) const override
    {
        archive.WriteString(GetComment());
        archive.WriteSmallValue(GetAlternativeCount());
        for (int i = 0; i < GetAlternativeCount(); i++)
            archive.WriteString(GetAlternative(i)->GetName());
    }
    void Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<IError>>&) override
    {
        Loads++;
        SetComment(archive.ReadString());
        const int count = archive.ReadSmallValue();
        for (int i = 0; i < count; i++) {
            if (i >= GetAlternativeCount())
                dynamic_cast<ICompoundElement*>(this)->CreateSubElement(ET_And, false, u"", -1);
            GetAlternative(i)->SetName(archive.ReadString());
        }
        SetModifiedFlag(false);
    }
    void SetSaved() override { SetModifiedFlag(false); }
};
int CStorableTemplate::Loads = 0;

// Puts the storable template in place of the model's for one test.
struct CStorableTemplates {
    CStorableTemplates()
    {
        TObj::RegisterObjectCreator(ON_Template, []() -> TObj::IObject* { return new CStorableTemplate; });
    }
    ~CStorableTemplates()
    {
        TObj::RegisterObjectCreator(ON_Template, []() -> TObj::IObject* { return static_cast<CModelObject*>(new CTemplate); });
    }
};

} // namespace

TEST(ProjectRoot, ChangedTemplateIsStoredAndPagesFindTheirAlternative)
{
    CStorableTemplates storable;
    ProjectTest::CScratchFolder folder;
    const TObj::CUnicodeString path = folder.File("layout.zqm");
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(path, PT_Layout);
    ITemplate* layout = project->GetTemplate();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(project->GetClassificationTree(), nullptr);
    EXPECT_FALSE(project->IsModified());

    // An untouched template is not written: opening makes a fresh one.
    project->Save();
    project->Close(0);
    TObj::CArray<TObj::CPtr<IError>> errors;
    project->Open(path, errors);
    EXPECT_EQ(CStorableTemplate::Loads, 0);

    layout = project->GetTemplate();
    layout->SetComment(u"invoices");
    layout->GetAlternative(0)->SetName(u"Main");
    EXPECT_TRUE(project->IsModified());
    // Pages refer to alternatives; the reference survives saving and opening.
    const TObj::CUnicodeString image = folder.File("page.png");
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        Image::CBitmap bits(40, 30, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(services->CreateImage(bits, 300, 300));
    }
    CPageItems added;
    project->GetBatch()->AddFiles({image}, added, nullptr, nullptr);
    project->GetBatch()->SetReferenceObject(added, layout->GetAlternative(0));
    EXPECT_EQ(added[0]->GetReferenceObject(), layout->GetAlternative(0));
    project->Save();
    EXPECT_FALSE(project->IsModified());
    project->Close(0);

    project->Open(path, errors);
    EXPECT_EQ(CStorableTemplate::Loads, 1);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_FALSE(project->IsModified());
    layout = project->GetTemplate();
    EXPECT_EQ(layout->GetComment(), TObj::CUnicodeString(u"invoices"));
    EXPECT_EQ(project->GetBatch()->GetPageItem(1)->GetReferenceObject(), layout->GetAlternative(0));
    // Items of the project as it was before closing are gone and ignored.
    EXPECT_TRUE(added[0]->IsDeleted());
    project->GetBatch()->SetReferenceObject(added, nullptr);
    EXPECT_EQ(project->GetBatch()->GetPageItem(1)->GetReferenceObject(), layout->GetAlternative(0));
    CPageItems current;
    current.Add(TObj::CPtr<IPageItem>(project->GetBatch()->GetPageItem(1)));
    project->GetBatch()->SetReferenceObject(current, nullptr);
    EXPECT_EQ(project->GetBatch()->GetPageItem(1)->GetReferenceObject(), nullptr);

    // Another project's template comes in as a new object; the project's own stays.
    auto other = TObj::CreateObject<IProject>(ON_Project);
    TObj::CPtr<ITemplate> loaded = other->LoadTemplate(path, errors);
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.Ptr(), layout);
    EXPECT_EQ(loaded->GetComment(), TObj::CUnicodeString(u"invoices"));
    // A classifier project holds no template to load.
    other->Create(folder.File("classes.wvk"), PT_Classifier);
    other->Close(0);
    TObj::CArray<TObj::CPtr<IError>> loadErrors;
    EXPECT_EQ(other->LoadTemplate(folder.File("classes.wvk"), loadErrors), nullptr);
    ASSERT_EQ(loadErrors.Size(), 1);
    EXPECT_EQ(loadErrors[0]->GetSeverity(), ES_Error);
}

TEST(ProjectRoot, ClassifierPagesReferToLayoutNamesById)
{
    ProjectTest::CScratchFolder folder;
    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("classes.wvk"), PT_Classifier);
    IClassificationTree* tree = project->GetClassificationTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(project->GetTemplate(), nullptr);
    auto* names = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames());
    ASSERT_NE(names, nullptr);
    IClassificationPraxelName* invoice = names->CreateName(-1);
    IClassificationPraxelName* letter = names->CreateName(-1);
    auto* letterObject = dynamic_cast<ITemplateObject*>(letter);
    letterObject->SetName(dynamic_cast<ITemplateObject*>(invoice)->GetName() + u"x");

    const TObj::CUnicodeString image = folder.File("page.png");
    {
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        Image::CBitmap bits(40, 30, 1);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(image)->WriteImage(services->CreateImage(bits, 300, 300));
    }
    CPageItems added;
    project->GetBatch()->AddFiles({image, image}, added, nullptr, nullptr);
    ASSERT_EQ(added.Size(), 2);
    CPageItems second;
    second.Add(added[1]);
    project->GetBatch()->AssignToPraxelName(second, letter);
    EXPECT_EQ(added[1]->GetReferenceObject(), letterObject);
    EXPECT_EQ(added[0]->GetReferenceObject(), nullptr);
    // Renaming the layout name keeps the page's reference.
    letterObject->SetName(u"Letters");
    EXPECT_EQ(added[1]->GetReferenceObject(), letterObject);
}
