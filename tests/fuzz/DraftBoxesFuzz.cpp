// A page's stored draft boxes, arbitrary bytes, read against a set of four drafts: reading gives
// the boxes or the bad-archive error, never a crash. Boxes that read, with a box more for a
// draft, save as bytes that read back and save to the same bytes.
#include <cstdlib>
#include <vector>

#include "CDraftSet.h"
#include "CPageDraftLayout.h"
#include "FuzzSupport.h"
#include "Image/IRegion.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

CDraftSet& drafts()
{
    static const TObj::CPtr<CDraftSet> set = [] {
        TObj::CPtr<CDraftSet> made(new CDraftSet);
        made->CreateFieldDraft();
        made->CreateFieldDraft();
        made->CreateReferenceDraft(TemplateGeneration::DK_StaticTextReference);
        made->CreateReferenceDraft(TemplateGeneration::DK_BarcodeReference);
        return made;
    }();
    return *set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceMessages();
    CPageDraftLayout layout(&drafts(), nullptr);
    try {
        layout.Load(std::vector<uint8_t>(data, data + size));
    } catch (const TObj::CException&) {
        return 0;
    }
    TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
    region->SetRects({TObj::CRect(1, 2, 30, 40)});
    layout.AddBox(region, drafts().GetReferenceDrafts()->GetItem(size % 2));
    const std::vector<uint8_t> written = layout.Save();
    CPageDraftLayout again(&drafts(), nullptr);
    try {
        again.Load(written);
    } catch (const TObj::CException&) {
        std::abort(); // boxes the program holds saved as bytes it refuses
    }
    if (again.Save() != written)
        std::abort();
    return 0;
}
