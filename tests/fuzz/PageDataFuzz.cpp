// Stored page data of the layout kinds of arbitrary bytes, read against a small layout: the
// first byte chooses a reference or matched layout (kinds 2 and 4) or the hypotheses beside
// them (kinds 8 and 16). Loading gives the data or the bad-archive error, never a crash or a
// huge allocation; a layout that loads saves and loads back.
#include <vector>

#include "CHypothesisTree.h"
#include "CPageLayout.h"
#include "FuzzSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/ObjectFactory.h"

namespace {

MorvathStudio::ITemplateObject* layoutRoot()
{
    static const TObj::CPtr<MorvathStudio::ITemplate> layout = [] {
        auto t = TObj::CreateObject<MorvathStudio::ITemplate>(MorvathStudio::ON_Template);
        auto* root = dynamic_cast<MorvathStudio::ICompoundElement*>(t->GetAlternative(0));
        root->CreateSubElement(MorvathStudio::ET_StaticText, false, u"Label", -1);
        auto* group = dynamic_cast<MorvathStudio::ICompoundElement*>(root->CreateSubElement(MorvathStudio::ET_And, false, u"Group", -1));
        if (group) {
            group->CreateSubElement(MorvathStudio::ET_Date, false, u"Date", -1);
            group->CreateSubElement(MorvathStudio::ET_LetterChain, false, u"Number", -1);
        }
        return t;
    }();
    return dynamic_cast<MorvathStudio::ITemplateObject*>(layout.Ptr());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    MorvathStudio::ITemplateObject* root = layoutRoot();
    const std::vector<uint8_t> bytes(data + 1, data + size);
    try {
        if (data[0] & 1) {
            const auto resolve = [root](const TObj::CUnicodeString& path) { return MorvathStudio::CPageLayout::FindObject(root, path); };
            TObj::CPtr<MorvathStudio::CPageLayout> layout(new MorvathStudio::CPageLayout((data[0] & 2) != 0));
            layout->Load(bytes, resolve);
            TObj::CPtr<MorvathStudio::CPageLayout> again(new MorvathStudio::CPageLayout(false));
            again->Load(layout->Save(), resolve);
        } else {
            MorvathStudio::Matching::LoadHypotheses(bytes, root);
        }
    } catch (const TObj::CException&) {
    }
    return 0;
}
