// A logo database file ("*.kmv") of arbitrary bytes: loading gives a database or the damaged-
// database error, never a crash or an allocation larger than the file; a database that loads
// writes a file that loads back to the same bytes.
#include <cstdlib>

#include "CLogoDatabase.h"
#include "FuzzSupport.h"
#include "teppaobj/CFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        TObj::CMemoryFile file(data, int64_t(size), u"fuzz.kmv");
        TObj::CArchive archive(file, TObj::CArchive::Load);
        TObj::CPtr<MorvathStudio::Logos::CLogoDatabase> db(new MorvathStudio::Logos::CLogoDatabase);
        db->Load(archive);
        auto save = [](const MorvathStudio::Logos::CLogoDatabase& from) {
            TObj::CMemoryFile out;
            TObj::CArchive archive(out, TObj::CArchive::Store);
            from.Save(archive);
            archive.Close();
            return out.Data();
        };
        const std::vector<uint8_t> written = save(*db);
        TObj::CMemoryFile back(written.data(), int64_t(written.size()));
        TObj::CArchive reading(back, TObj::CArchive::Load);
        MorvathStudio::Logos::CLogoDatabase again;
        again.Load(reading);
        if (save(again) != written)
            std::abort();
    } catch (const TObj::CException&) {
    }
    return 0;
}
