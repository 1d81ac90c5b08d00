#pragma once
// Our codec for PCX images and DCX files (a table of PCX pages). It reads 1-bit, 8-bit
// (grey or with a 256-colour palette) and 24-bit (three 8-bit planes) images and refuses
// anything malformed or truncated with a check error; it writes the same three kinds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PixSupport.h"
#include "teppaobj/CUnicodeString.h"

namespace Image {

class CPcxCodec {
public:
    // Decodes one PCX image. path and formatName only go into the error text.
    static CPixPtr Decode(const uint8_t* data, size_t size, const TObj::CUnicodeString& path,
        const TObj::CUnicodeString& formatName);
    // Encodes a normalised PIX (1, 8 or 32 bits).
    static std::vector<uint8_t> Encode(Pix* pix);

    static constexpr uint32_t DcxMagic = 0x3ADE68B1;
    static constexpr int DcxMaxPages = 1023;
    static constexpr size_t DcxHeaderSize = 4 + 4 * (DcxMaxPages + 1);

    struct CDcxPage {
        size_t offset;
        size_t size;
    };
    // The pages of a DCX file, in table order; a malformed table is a check error.
    static std::vector<CDcxPage> ReadDcxTable(const std::vector<uint8_t>& bytes, const TObj::CUnicodeString& path);
    static bool IsDcx(const uint8_t* data, size_t size);
    static bool IsPcx(const uint8_t* data, size_t size);
};

} // namespace Image
