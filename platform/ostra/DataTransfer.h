#pragma once
// Clipboard and drag-and-drop data: formats by number (CF_ values and formats registered by
// name), a data source that offers several formats together (plain text beside private
// formats), the data object a reader or a drop target sees, and drop targets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

enum : unsigned { CF_TEXT = 1, CF_UNICODETEXT = 13, CF_HDROP = 15 };
enum : uint32_t { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2, DROPEFFECT_LINK = 4 };

namespace Ostra {

class CWindow;
struct COleDataObjectState;
struct COleDropTargetState;

// The format number of a name; the same name always gets the same number (0xC000 and up).
UINT RegisterClipboardFormat(const TObj::CUnicodeString& name);
// The name of a registered format, empty for others.
TObj::CUnicodeString GetClipboardFormatName(UINT format);

// The file list of CF_HDROP data: UTF-16 names, each ending in a zero, and a final zero.
std::string MakeDropFiles(const std::vector<TObj::CUnicodeString>& files);
int DragQueryFileCount(const std::string& dropFiles);
TObj::CUnicodeString DragQueryFile(const std::string& dropFiles, int index);

// Text in the byte forms of CF_UNICODETEXT (UTF-16, zero-terminated) and back.
std::string UnicodeTextBytes(const TObj::CUnicodeString& text);
TObj::CUnicodeString TextFromUnicodeBytes(const std::string& bytes);

// Data offered to the clipboard or to a drag: every format at once.
class COleDataSource {
public:
    virtual ~COleDataSource() = default;

    void CacheData(UINT format, const std::string& bytes);
    void CacheText(const TObj::CUnicodeString& text) { CacheData(CF_UNICODETEXT, UnicodeTextBytes(text)); }
    // A format whose bytes OnRenderData makes when they are asked for.
    void DelayRenderData(UINT format);
    void Empty();
    std::vector<UINT> GetFormats() const;
    // The bytes of a format, rendering delayed ones; false when the format is not offered.
    bool GetData(UINT format, std::string& bytes);

    // Puts every format on the clipboard together, replacing what it held.
    bool SetClipboard();
    // Runs a drag with this data; the effect the target chose (DROPEFFECT_NONE when cancelled).
    uint32_t DoDragDrop(uint32_t allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE);

protected:
    // Makes the bytes of a delayed format; false when it cannot.
    virtual bool OnRenderData(UINT format, std::string& bytes);

private:
    std::map<UINT, std::string> m_cached;
    std::vector<UINT> m_formats; // in the order offered
};

// Data received from the clipboard or a drop.
class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads what the clipboard holds now, in the formats registered so far.
    bool AttachClipboard();
    void Release();
    bool IsDataAvailable(UINT format) const;
    bool GetData(UINT format, std::string& bytes) const;
    // Text from CF_UNICODETEXT or CF_TEXT.
    bool GetText(TObj::CUnicodeString& text) const;
    std::vector<TObj::CUnicodeString> GetFileNames() const;

    COleDataObjectState& State() const { return *m_state; }

private:
    std::unique_ptr<COleDataObjectState> m_state;
};

// A window's drop target. The answers are DROPEFFECT_ values; the data object of drag enter and
// drag over may only tell which formats are offered.
class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Accepts drops on the window in the formats registered so far (files and text always).
    bool Register(CWindow* window);
    void Revoke();
    CWindow* GetWindow() const;

    virtual uint32_t OnDragEnter(CWindow* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual uint32_t OnDragOver(CWindow* window, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWindow* window);
    // True when the drop was taken.
    virtual bool OnDrop(CWindow* window, COleDataObject* data, uint32_t dropEffect, CPoint point);

    COleDropTargetState& State() const { return *m_state; }

private:
    std::unique_ptr<COleDropTargetState> m_state;
};

} // namespace Ostra
