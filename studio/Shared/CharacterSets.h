#pragma once
// The character sets the alphabet parts editor offers: single-byte code pages (decoded through
// the C library's converters) and Unicode subranges (blocks of the Basic Multilingual Plane).
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

namespace CharacterSets {

// Code pages by index into the table; only those the system can convert are listed.
TObj::CArray<int> GetCodePages();
TObj::CUnicodeString GetCodePageName(int codePage);
// The index of the code page of the user's locale among GetCodePages (the first when none).
int GetSystemCodePage();
// The characters of the code page's bytes, ascending, without repeats and without those
// below 32.
TObj::CUnicodeString GetCodePageSymbols(int codePage);
// The byte of a character in the code page; false when it has none.
bool TranslateToByte(int codePage, char16_t ch, unsigned char& byte);

int GetSubrangeCount();
TObj::CUnicodeString GetSubrangeName(int subrange);
void GetSubrangeRange(int subrange, char32_t& first, char32_t& last);

} // namespace CharacterSets
