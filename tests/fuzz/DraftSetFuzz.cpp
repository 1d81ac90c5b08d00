// The drafts of a layout project as stored, arbitrary bytes: reading gives a set or the
// bad-archive error, never a crash. A set that reads takes one more draft while ids are left
// (else refuses it clearly) and saves as bytes that read back and save to the same bytes.
#include <cstdlib>
#include <vector>

#include "CDraftSet.h"
#include "FuzzSupport.h"
#include "ProjectErrors.h"
#include "teppaobj/CFile.h"

using MorvathStudio::CDraftSet;

namespace {

void load(CDraftSet& set, const uint8_t* data, size_t size)
{
    TObj::CMemoryFile memory(data, int64_t(size), u"drafts");
    TObj::CArchive archive(memory, TObj::CArchive::Load);
    set.Load(archive);
}

std::vector<uint8_t> save(const CDraftSet& set)
{
    TObj::CMemoryFile memory;
    TObj::CArchive archive(memory, TObj::CArchive::Store);
    set.Save(archive);
    archive.Close();
    return memory.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceMessages();
    TObj::CPtr<CDraftSet> set(new CDraftSet);
    try {
        load(*set, data, size);
    } catch (const TObj::CException&) {
        return 0;
    }
    try {
        set->CreateFieldDraft();
    } catch (const TObj::CCheckException& e) {
        if (e.Error().Key() != MorvathStudio::ERR_PRJ_NO_DRAFT_IDS.Key())
            std::abort();
    }
    const std::vector<uint8_t> written = save(*set);
    TObj::CPtr<CDraftSet> again(new CDraftSet);
    try {
        load(*again, written.data(), written.size());
    } catch (const TObj::CException&) {
        std::abort(); // a set the program holds saved as bytes it refuses
    }
    if (save(*again) != written)
        std::abort();
    return 0;
}
