/*
 * Supplies the product version from build-time macros and formats it as dotted text.
 */
#include "teppaobj/CVerInfo.h"

namespace TObj {

CUnicodeString CVerInfo::CVersion::ToString() const
{
    return CUnicodeString::FromUInt(Major) + u"." + CUnicodeString::FromUInt(Minor) + u"." +
        CUnicodeString::FromUInt(Build) + u"." + CUnicodeString::FromUInt(Revision);
}

CVerInfo::CVersion CVerInfo::GetProductVersion()
{
    // Filled by position: PATCH lands in Build and TWEAK in Revision.
    return {PRAXEL_VERSION_MAJOR, PRAXEL_VERSION_MINOR, PRAXEL_VERSION_PATCH, PRAXEL_VERSION_TWEAK};
}

} // namespace TObj
