#pragma once
// Windows vocabulary the studio code is written in: message-box flags and answers, colours.
#include <cstdint>

namespace TObj {
using COLORREF = uint32_t; // 0x00BBGGRR
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16); }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xff; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xff; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xff; }
} // namespace TObj

// Message-box flags and answers with their Windows values.
enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xf,
    MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30, MB_ICONASTERISK = 0x40, MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xf0,
    MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xf00,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// File attribute bits with their Windows values (FileSystem::GetAttributes).
enum : unsigned {
    FILE_ATTRIBUTE_READONLY = 0x1, FILE_ATTRIBUTE_HIDDEN = 0x2, FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_NORMAL = 0x80, INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu,
};
