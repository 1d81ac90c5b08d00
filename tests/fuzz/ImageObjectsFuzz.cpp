// Stored image objects of a page (page data of kind 1) of arbitrary bytes: loading gives the
// page's analysis or the bad-archive error; what loads is turned into the matcher's page content
// as a match would, without a crash or a sanitizer report whatever the rectangles hold.
#include <vector>

#include "AnalysisAdapter.h"
#include "FormLayout/PageAnalysis.h"
#include "FuzzSupport.h"
#include "teppaobj/ObjectFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    try {
        const FormLayout::CPageAnalysis analysis = analyzer->Load(std::vector<uint8_t>(data, data + size));
        MorvathStudio::Matching::ContentOf(analysis, 1);
    } catch (const TObj::CException&) {
    }
    return 0;
}
