#pragma once
// The product version of the program, four numbers, most significant first; set by the build.
#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CVerInfo {
public:
    struct CVersion {
        unsigned Major = 0, Minor = 0, Build = 0, Revision = 0;
        // "Major.Minor.Build.Revision".
        CUnicodeString ToString() const;
        friend bool operator==(const CVersion&, const CVersion&) = default;
    };
    static CVersion GetProductVersion();
};

} // namespace TObj
