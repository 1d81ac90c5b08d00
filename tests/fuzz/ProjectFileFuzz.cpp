// A project file of arbitrary bytes: opening gives a project or a check error ("not a project",
// "damaged", a file error), never a crash.
#include "CProjectFile.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = Fuzz::WriteInput("fuzz.zqm", data, size);
    std::filesystem::remove(path + "-journal");
    try {
        MorvathStudio::CProjectContent content;
        MorvathStudio::CProjectFile file;
        file.Open(TObj::CUnicodeString(path), content);
        for (int i = 0; i < content.Pages.GetCount(); i++)
            if (!MorvathStudio::CProjectFile::IsPlainFileName(content.Pages.GetAt(i)->ImageFile))
                std::abort(); // a name that leads out of the image folder was let through
    } catch (const TObj::CException&) {
    }
    return 0;
}
