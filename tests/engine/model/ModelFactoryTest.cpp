// In a fresh process, the model's objects are created by name: the module is found through the
// module profile beside the program and loaded on first use.
#include "CModuleProfile.h"

#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace MorvathStudio;
using TObj::CUnicodeString;

// Reads the profile from the folder named by PRAXEL_BIN_DIR and ties each object name in it to the
// path of its module, then creates model objects by those names and checks the state they start
// in. Registration has to come before the first CreateObject, because nothing else here tells the
// factory where the names live. The last part builds two elements and compiles one statement in
// two kinds of code section.
TEST(ModelFactory, ObjectsAreCreatedFromTheProfiledModule)
{
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    // Stops the test before a null pointer is turned into a string.
    ASSERT_NE(bin, nullptr);
    const CUnicodeString folder(bin);
    // Nothing of the model is linked into this program.
    ASSERT_FALSE(TObj::IsObjectRegistered(ON_Template));

    CModuleProfile profile;
    profile.Load(TObj::FileSystem::MergePath(folder, u"PraxelStudio.dlp"));
    bool found = false;
    for (const auto& module : profile.Modules) {
        const CUnicodeString path = TObj::FileSystem::MergePath(folder, module->FileName);
        // Modules other than the model's are registered too, since the model looks one up by name
        // when code sections compile.
        for (const CUnicodeString& name : module->ObjectNames) TObj::RegisterDelayLoadedObjectModule(name, path);
        found = found || module->FileName == u"EngineModel.so";
    }
    // A profile without the model ends the test here, not at a less telling failure in
    // CreateObject.
    ASSERT_TRUE(found);

    auto layout = TObj::CreateObject<ITemplate>(ON_Template);
    EXPECT_EQ(layout->GetAlternativeCount(), 1);
    EXPECT_EQ(TObj::CheckedCast<ITemplateObject>(layout)->GetType(), TOT_Template);
    auto params = TObj::CreateObject<IPreRecognitionParams>(ON_PreRecognitionParams);
    EXPECT_EQ(params->GetRecognitionMode(), RM_Balanced);
    auto languages = TObj::CreateObject<IPredefinedLanguages>(ON_PredefinedLanguages);
    EXPECT_NE(languages->GetLanguage(u"Digits"), nullptr);
    auto dateLanguages = TObj::CreateObject<ISupportedDateLanguages>(ON_SupportedDateLanguages);
    EXPECT_GT(dateLanguages->GetCount(), 0);
    auto tree = TObj::CreateObject<IClassificationTree>(ON_ClassificationTree);
    EXPECT_NE(tree->GetRootNode(), nullptr);

    // Code sections compile in the layout-language module, which the model loads by name too.
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    // The statement compiled below refers to Title, so an element of that name is created first.
    IElement* title = root->CreateSubElement(ET_StaticText, false, u"Title", -1);
    IElement* total = root->CreateSubElement(ET_Currency, false, u"Total", -1);
    TObj::CArray<TObj::CPtr<ICompilationError>> errors;
    EXPECT_TRUE(total->GetPreSearchCode()->Compile(u"SearchArea.Below(Title, 2mm);", errors));
    // The same text is accepted before the search and refused after it.
    EXPECT_FALSE(total->GetPostSearchCode()->Compile(u"SearchArea.Below(Title, 2mm);", errors));
    // Fatal, because errors[0] is read next.
    ASSERT_EQ(errors.Size(), 1);
    EXPECT_EQ(errors[0]->GetPosition(), 0);
    (void)title;
}
