// A project file of arbitrary bytes opened, changed and saved as the studio does, then opened
// again: whatever the project and its batch hold after the changes, a save that succeeds must
// open again. The changes take what the counters and limits leave: a page added from a small
// file, the pages joined, assembled, moved and one deleted, a new draft, and a group (or class)
// below the deepest one; each may be refused with a check error, never crash.
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "TemplateGeneration/IDraft.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

// A one-page PNG to add, written once.
const TObj::CUnicodeString& pageFile()
{
    static const TObj::CUnicodeString path = [] {
        const TObj::CUnicodeString file = TObj::CUnicodeString::FromUtf8(Fuzz::ScratchFolder() + "/page.png");
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        Image::CBitmap bitmap(40, 30, 1);
        bitmap.Row(5)[1] = 0xFF;
        TObj::CPtr<Image::IImage> image = services->CreateImage(bitmap, 150, 150);
        services->GetImageFormats()->FindByCode(Image::IFF_Png)->CreateWriter(file)->WriteImage(image);
        return file;
    }();
    return path;
}

template <class Action>
void tryTo(Action action)
{
    try {
        action();
    } catch (const TObj::CException&) {
    }
}

// The deepest group and the deepest class below `object`.
void findDeepest(ITemplateObject* object, int depth, int& groupDepth, ICompoundElement*& group, int& classDepth,
    IClassificationNode*& node)
{
    if (auto* compound = dynamic_cast<ICompoundElement*>(object); compound && depth > groupDepth) {
        groupDepth = depth;
        group = compound;
    }
    if (auto* classNode = dynamic_cast<IClassificationNode*>(object); classNode && depth > classDepth) {
        classDepth = depth;
        node = classNode;
    }
    TObj::CPtr<ITemplateObjects> items(object->GetItems());
    for (int i = 0; items && i < items->GetCount(); i++)
        findDeepest(items->GetItem(i), depth + 1, groupDepth, group, classDepth, node);
}

void change(IProject& project)
{
    IBatch* batch = project.GetBatch();
    CPageItems added;
    tryTo([&] { batch->AddFiles({pageFile()}, added, nullptr, nullptr); });
    CPageItems all;
    for (int i = 0; i < batch->GetPageItems()->GetCount(); i++)
        all.Add(TObj::CPtr<IPageItem>(batch->GetPageItems()->GetItem(i)));
    if (!all.IsEmpty()) {
        tryTo([&] { batch->JoinIntoDocument(all, 0, 0); });
        tryTo([&] { batch->AssembleDocuments(all, false, 2); });
        tryTo([&] { batch->MovePages({all[0]}, all.Size()); });
        if (all.Size() > 2)
            tryTo([&] { batch->DeletePages({all[1]}); });
    }
    if (TemplateGeneration::IDraftSet* drafts = project.GetDraftSet())
        tryTo([&] { drafts->CreateFieldDraft(); });
    ITemplateObject* root = nullptr;
    if (ITemplate* layout = project.GetTemplate())
        root = dynamic_cast<ITemplateObject*>(layout);
    else if (IClassificationTree* tree = project.GetClassificationTree())
        root = dynamic_cast<ITemplateObject*>(tree);
    if (!root)
        return;
    int groupDepth = 0, classDepth = 0;
    ICompoundElement* group = nullptr;
    IClassificationNode* node = nullptr;
    findDeepest(root, 1, groupDepth, group, classDepth, node);
    if (group)
        tryTo([&] { group->CreateSubElement(ET_And, false, u"Deeper", -1); });
    if (node)
        tryTo([&] { node->CreateChildNode(-1); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceMessages();
    const std::string folder = Fuzz::ScratchFolder();
    pageFile();
    std::filesystem::remove_all(folder + "/fuzz_Images");
    std::filesystem::remove(folder + "/fuzz.zqm-journal");
    const TObj::CUnicodeString path = TObj::CUnicodeString::FromUtf8(Fuzz::WriteInput("fuzz.zqm", data, size));
    TObj::CArray<TObj::CPtr<IError>> errors;
    {
        auto project = TObj::CreateObject<IProject>(ON_Project);
        try {
            project->Open(path, errors);
        } catch (const TObj::CException&) {
            return 0;
        }
        change(*project);
        try {
            project->Save();
        } catch (const TObj::CException&) {
            return 0;
        }
        project->Close(0);
    }
    auto reopened = TObj::CreateObject<IProject>(ON_Project);
    try {
        reopened->Open(path, errors);
    } catch (const TObj::CException&) {
        std::abort(); // the save wrote what no open reads
    }
    reopened->Close(0);
    return 0;
}
