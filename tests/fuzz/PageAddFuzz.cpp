// A page file of arbitrary bytes added to a project's batch, as the studio adds a scanned or
// chosen file: the add gives pages or a check error (not an image, too large, damaged), never a
// crash, a hang or a sanitizer report; what was added is deleted again.
#include "FuzzSupport.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

namespace {

MorvathStudio::IProject* project()
{
    static const TObj::CPtr<MorvathStudio::IProject> p = [] {
        Fuzz::SilenceMessages();
        auto created = TObj::CreateObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        created->Create(TObj::CUnicodeString::FromUtf8(Fuzz::ScratchFolder() + "/pages.zqm"), MorvathStudio::PT_Layout);
        return created;
    }();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::WriteInput("page", data, size);
    MorvathStudio::IBatch* batch = project()->GetBatch();
    MorvathStudio::CPageItems added;
    try {
        batch->AddFiles({TObj::CUnicodeString::FromUtf8(path)}, added, nullptr, nullptr);
    } catch (const TObj::CException&) {
    }
    if (!added.IsEmpty())
        batch->DeletePages(added);
    return 0;
}
