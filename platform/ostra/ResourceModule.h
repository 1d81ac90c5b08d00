#pragma once
// The resource module: one UTF-8 text file beside the program with sections of texts (read by the
// base library), dialog and page templates, menus, accelerator tables, toolbars and images.
// The format is described in docs/resource-module.md. This header holds the parsed form and the
// process-wide table of loaded modules; it has no UI dependency so that the build step that
// assembles the module can validate it with the same parser.
#include <map>
#include <string>
#include <vector>

#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

// A text of a template: a text key, a literal ("..." in the file), or nothing.
struct CResourceText {
    std::string value;
    bool literal = false;
    bool IsEmpty() const { return value.empty(); }
    // The text to show: the key's text from the loaded modules, or the literal.
    TObj::CUnicodeString Resolve() const;
};

struct CControlTemplate {
    std::string kind;            // static, edit, button, check, radio, combo, listbox, group, progress, or a registered kind
    UINT id = 0;
    CRect rect;                  // dialog units
    CResourceText text;
    std::vector<std::string> flags;
    bool HasFlag(const char* flag) const;
};

struct CDialogTemplate {
    std::string key;
    CResourceText caption;
    CSize size;                  // dialog units
    std::vector<std::string> flags;
    std::vector<CControlTemplate> controls;
    bool HasFlag(const char* flag) const;
};

struct CMenuItemTemplate {
    enum TKind { Item, Separator, Popup } kind = Item;
    UINT id = 0;
    CResourceText text;
    bool checkable = false;      // "check": the item can show a check mark
    bool radio = false;          // "radio": the item shows a radio mark when checked
    std::vector<CMenuItemTemplate> children;
};

struct CMenuTemplate {
    std::string key;
    std::vector<CMenuItemTemplate> items;
};

struct CAccelEntry {
    UINT key = 0;                // virtual key
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    UINT command = 0;
    friend bool operator==(const CAccelEntry&, const CAccelEntry&) = default;
};

struct CAccelTemplate {
    std::string key;
    std::vector<CAccelEntry> entries;
};

struct CToolbarTemplate {
    std::string key;
    UINT bitmap = 0;             // a Bitmap resource holding the buttons side by side
    CSize buttonSize;
    std::vector<UINT> buttons;   // 0 is a separator
};

struct CImageTemplate {
    std::string kind;            // Bitmap, Icon or Cursor
    std::string key;
    std::string data;            // the PNG file's bytes, or its pixels as runs (below)
    std::string file;            // the source file when not yet embedded
    CPoint hotspot;              // cursors
};

// Everything one or more module files define, keyed by section name.
struct CResourceData {
    std::map<std::string, std::string> texts; // UTF-8, escapes undone
    std::map<std::string, CDialogTemplate> dialogs;
    std::map<std::string, CMenuTemplate> menus;
    std::map<std::string, CAccelTemplate> accelerators;
    std::map<std::string, CToolbarTemplate> toolbars;
    std::map<std::string, CImageTemplate> images; // key: "<kind> <id>"
};

// Parses module text into `data`. Errors ("source:line: what") are appended to `errors`; with
// `strict`, a section or text defined twice is an error too, otherwise the later one wins.
void ParseResourceText(const std::string& text, const std::string& sourceName, CResourceData& data,
    std::vector<std::string>& errors, bool strict);
// Keys of texts that templates and menus name but no [Texts] section defines.
std::vector<std::string> FindMissingTextKeys(const CResourceData& data);
// Parses "Ctrl+Shift+F4"-style key names; false for an unknown name.
bool ParseAccelKey(const std::string& text, CAccelEntry& entry);
// The name ParseAccelKey reads, as menus show it ("Ctrl+O").
std::string FormatAccelKey(const CAccelEntry& entry);
std::string EncodeBase64(const std::string& bytes);
bool DecodeBase64(const std::string& text, std::string& bytes);

// Pictures every start shows (the splash, the main frame's toolbar strips) are stored as runs
// of equal pixels rather than as PNG ("Store<TAB>Runs" before their "File" line): they are read
// with no inflating and no filtering. `pixels` holds 3 (RGB) or 4 (RGBA) bytes a pixel, rows
// top to bottom.
std::string EncodePixelRuns(int width, int height, int channels, const unsigned char* pixels);
bool IsPixelRuns(const std::string& data);
// The size and channels of stored runs; false for data that are not runs or a size out of range.
bool ReadPixelRunsHeader(const std::string& data, int& width, int& height, int& channels);
// Writes the pixels to `rgb` (3 bytes a pixel) and, for 4 channels, their alpha to `alpha`;
// both hold width * height pixels. False when the data are damaged.
bool DecodePixelRuns(const std::string& data, unsigned char* rgb, unsigned char* alpha);

// Loads a module file: its texts into the base library's text table and everything else into
// the framework's resource table. False when the file cannot be read; a module with errors
// loads what it can read and reports the rest through the trace.
bool LoadResourceModule(const TObj::CUnicodeString& path);
// Lookups in the loaded modules; null when no module defines the resource.
const CDialogTemplate* FindDialogTemplate(const std::string& key);
// The keys of every dialog and page template the loaded modules define, in order.
std::vector<std::string> GetDialogTemplateKeys();
const CMenuTemplate* FindMenuTemplate(const std::string& key);
const CMenuTemplate* FindMenuTemplate(UINT id);
const CAccelTemplate* FindAccelTemplate(const std::string& key);
const CAccelTemplate* FindAccelTemplate(UINT id);
const CToolbarTemplate* FindToolbarTemplate(UINT id);
const CImageTemplate* FindImage(const char* kind, UINT id);
// Forgets every loaded resource (tests).
void ClearResourceModules();

} // namespace Ostra
