/*
 * Moves data between programs and windows through the clipboard and drag and drop, on top of
 * wxWidgets. A source's offered formats are turned into one wx composite object, which goes to the
 * clipboard or to a drag. On the receiving side the wx data is copied into a COleDataObject as
 * plain bytes keyed by format id, and a drop target hands that object to its owner's virtual
 * methods. Both directions rely on one process-wide table of registered format names, so a private
 * format must be registered before it can be received.
 */
#include "ostra/DataTransfer.h"

#include <algorithm>

#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDataTransfer.h"

namespace Ostra {

namespace {

// Two views of the same registrations, which must be changed together. Ids start at 0xC000, the
// start of the Windows range for registered formats, and makeReceiver tells private formats from
// standard ones by that limit.
struct CFormatTable {
    std::map<std::u16string, UINT> byName;
    std::map<UINT, TObj::CUnicodeString> byId;
    UINT next = 0xC000;
};

// Built on first use, so that registering a format from another file's static initializer also
// works.
CFormatTable& formats()
{
    static CFormatTable table;
    return table;
}

bool isText(UINT f) { return f == CF_TEXT || f == CF_UNICODETEXT; }

// Results such as wxDragCancel and wxDragError also become DROPEFFECT_NONE.
uint32_t effectFromWx(wxDragResult r)
{
    switch (r) {
    case wxDragCopy: return DROPEFFECT_COPY;
    case wxDragMove: return DROPEFFECT_MOVE;
    case wxDragLink: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

// wx takes a single result while the effect is a bit mask, so move wins over copy and copy over
// link: DROPEFFECT_COPY | DROPEFFECT_MOVE gives wxDragMove.
wxDragResult wxFromEffect(uint32_t e)
{
    if (e & DROPEFFECT_MOVE) return wxDragMove;
    if (e & DROPEFFECT_COPY) return wxDragCopy;
    if (e & DROPEFFECT_LINK) return wxDragLink;
    return wxDragNone;
}

// The wx drag callbacks pass no button or key flags, so they are read from the live state at the
// moment of the call.
DWORD keyState()
{
    const wxMouseState m = wxGetMouseState();
    DWORD k = 0;
    if (m.LeftIsDown()) k |= MK_LBUTTON;
    if (m.RightIsDown()) k |= MK_RBUTTON;
    if (m.ShiftDown()) k |= MK_SHIFT;
    if (m.ControlDown()) k |= MK_CONTROL;
    return k;
}

// The composite a drop target receives into: private formats first, so that they win over text.
wxDataObjectComposite* makeReceiver()
{
    auto* composite = new wxDataObjectComposite;
    // The private formats are fixed when this runs, which is when the drop target is created; one
    // registered later is not accepted by a real drop on that target. The second argument of Add
    // marks the first object as the preferred one.
    for (UINT f : KnownFormats())
        if (f >= 0xC000) composite->Add(new wxCustomDataObject(ToWxFormat(f)), composite->GetFormatCount() == 0);
    composite->Add(new wxFileDataObject, composite->GetFormatCount() == 0);
    composite->Add(new wxTextDataObject, composite->GetFormatCount() == 0);
    return composite;
}

// The reverse of ToWxFormat. Both wx text formats give CF_UNICODETEXT, and a name that was never
// registered gives 0, which callers take as no usable format.
UINT idFromWx(const wxDataFormat& f)
{
    if (f == wxDF_UNICODETEXT || f == wxDF_TEXT) return CF_UNICODETEXT;
    if (f == wxDF_FILENAME) return CF_HDROP;
    const TObj::CUnicodeString name = TObj::CUnicodeString::FromUtf8(f.GetId().utf8_string());
    auto it = formats().byName.find(name.Str());
    return it == formats().byName.end() ? 0 : it->second;
}

} // namespace

// The same name always gets the same id: the first new name gets 0xC000, the next 0xC001. An empty
// name gets 0, which the data source ignores.
UINT RegisterClipboardFormat(const TObj::CUnicodeString& name)
{
    if (name.IsEmpty()) return 0;
    CFormatTable& t = formats();
    auto it = t.byName.find(name.Str());
    if (it != t.byName.end()) return it->second;
    const UINT id = t.next++;
    t.byName[name.Str()] = id;
    t.byId[id] = name;
    return id;
}

// Only registered formats have a name here; standard ones such as CF_HDROP give an empty string.
TObj::CUnicodeString GetClipboardFormatName(UINT format)
{
    auto it = formats().byId.find(format);
    return it == formats().byId.end() ? TObj::CUnicodeString() : it->second;
}

// Text and files come first, then the registered formats in ascending id order. CF_TEXT is left
// out because received text is stored as Unicode and converted on request.
std::vector<UINT> KnownFormats()
{
    std::vector<UINT> known = {CF_UNICODETEXT, CF_HDROP};
    for (const auto& [id, name] : formats().byId) known.push_back(id);
    return known;
}

// Private formats travel under their name, since the number is only meaningful inside this
// process. An id without a name still gets a distinct one, so 500 becomes "OstraFormat500".
wxDataFormat ToWxFormat(UINT format)
{
    if (isText(format)) return wxDataFormat(wxDF_UNICODETEXT);
    if (format == CF_HDROP) return wxDataFormat(wxDF_FILENAME);
    const TObj::CUnicodeString name = GetClipboardFormatName(format);
    return wxDataFormat(name.IsEmpty() ? wxString::Format("OstraFormat%u", format) : ToWx(name));
}

// Writes each UTF-16 unit low byte first and ends with a two-byte zero: "A" becomes 41 00 00 00.
// Characters outside the basic plane take two units, four bytes.
std::string UnicodeTextBytes(const TObj::CUnicodeString& text)
{
    const std::u16string& s = text.Str();
    std::string bytes;
    bytes.reserve(s.size() * 2 + 2);
    for (char16_t c : s) {
        bytes.push_back(static_cast<char>(c & 0xff));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    bytes.append(2, '\0');
    return bytes;
}

// Stops at the first zero unit or at the end of the bytes, so the terminator is optional. A single
// odd byte at the end is ignored.
TObj::CUnicodeString TextFromUnicodeBytes(const std::string& bytes)
{
    std::u16string s;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The casts to unsigned char keep bytes of 0x80 and above from being sign-extended and
        // spoiling the other half of the unit.
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (c == 0) break;
        s.push_back(c);
    }
    return TObj::CUnicodeString(s);
}

// Each name brings its own terminator and one more zero unit ends the list: "a" and "b" give 61 00
// 00 00 62 00 00 00 00 00. There is no DROPFILES header in front. An empty name would read as the
// end of the list.
std::string MakeDropFiles(const std::vector<TObj::CUnicodeString>& files)
{
    std::string bytes;
    for (const TObj::CUnicodeString& f : files) {
        const std::string one = UnicodeTextBytes(f);
        bytes += one;
    }
    bytes.append(2, '\0');
    return bytes;
}

namespace {
// Reads the layout written by MakeDropFiles. A name counts only once its zero unit is seen, so an
// unterminated last one is dropped.
std::vector<TObj::CUnicodeString> splitDropFiles(const std::string& bytes)
{
    std::vector<TObj::CUnicodeString> files;
    std::u16string current;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (c != 0) {
            current.push_back(c);
            continue;
        }
        if (current.empty()) break; // the final zero
        files.emplace_back(current);
        current.clear();
    }
    return files;
}
} // namespace

int DragQueryFileCount(const std::string& dropFiles) { return static_cast<int>(splitDropFiles(dropFiles).size()); }

// An index outside the list, negative ones included, gives an empty string.
TObj::CUnicodeString DragQueryFile(const std::string& dropFiles, int index)
{
    const auto files = splitDropFiles(dropFiles);
    return index >= 0 && index < static_cast<int>(files.size()) ? files[index] : TObj::CUnicodeString();
}

// ---- data source

void COleDataSource::CacheData(UINT format, const std::string& bytes)
{
    if (format == 0) return;
    m_cached[format] = bytes;
    // A format is listed once and keeps its first position, even when its data is replaced later.
    if (std::find(m_formats.begin(), m_formats.end(), format) == m_formats.end()) m_formats.push_back(format);
}

void COleDataSource::DelayRenderData(UINT format)
{
    if (format == 0) return;
    // Dropping cached bytes makes GetData fall through to OnRenderData for this format.
    m_cached.erase(format);
    if (std::find(m_formats.begin(), m_formats.end(), format) == m_formats.end()) m_formats.push_back(format);
}

void COleDataSource::Empty()
{
    m_cached.clear();
    m_formats.clear();
}

std::vector<UINT> COleDataSource::GetFormats() const { return m_formats; }

// The format list decides what is offered, then cached bytes win over rendering. Rendered bytes
// are not cached, so OnRenderData runs again on each request.
bool COleDataSource::GetData(UINT format, std::string& bytes)
{
    if (std::find(m_formats.begin(), m_formats.end(), format) == m_formats.end()) return false;
    auto it = m_cached.find(format);
    if (it != m_cached.end()) {
        bytes = it->second;
        return true;
    }
    return OnRenderData(format, bytes);
}

bool COleDataSource::OnRenderData(UINT, std::string&) { return false; }

// Every format is rendered here, delayed ones included, so the result is a snapshot that no longer
// needs the source. Formats that fail to render are left out. The caller owns the object.
wxDataObject* MakeNativeDataObject(COleDataSource& source)
{
    auto* composite = new wxDataObjectComposite;
    bool haveText = false;
    // Unicode text is preferred over the ANSI form when both are offered.
    std::vector<UINT> order = source.GetFormats();
    // Only CF_UNICODETEXT moves to the front and the rest keep their order: CF_TEXT, X,
    // CF_UNICODETEXT becomes CF_UNICODETEXT, CF_TEXT, X. If the Unicode form fails to render,
    // CF_TEXT still supplies the text.
    std::stable_sort(order.begin(), order.end(), [](UINT a, UINT b) { return a == CF_UNICODETEXT && b != CF_UNICODETEXT; });
    for (UINT f : order) {
        std::string bytes;
        if (!source.GetData(f, bytes)) continue;
        if (isText(f)) {
            if (haveText) continue;
            haveText = true;
            // The ANSI form is read up to its first zero byte in the C library's current encoding.
            const wxString text = f == CF_UNICODETEXT ? ToWx(TextFromUnicodeBytes(bytes))
                                                      : wxString(bytes.c_str(), wxConvLibc);
            composite->Add(new wxTextDataObject(text));
        } else if (f == CF_HDROP) {
            auto* files = new wxFileDataObject;
            for (int i = 0; i < DragQueryFileCount(bytes); i++) files->AddFile(ToWx(DragQueryFile(bytes, i)));
            composite->Add(files);
        } else {
            auto* custom = new wxCustomDataObject(ToWxFormat(f));
            custom->SetData(bytes.size(), bytes.data());
            composite->Add(custom, composite->GetFormatCount() == 0);
        }
    }
    return composite;
}

bool COleDataSource::SetClipboard()
{
    wxClipboardLocker lock;
    if (!lock) return false;
    // The clipboard takes ownership of the object, so it must not be deleted here.
    return wxTheClipboard->SetData(MakeNativeDataObject(*this));
}

uint32_t COleDataSource::DoDragDrop(uint32_t allowedEffects)
{
    // wxDropSource only refers to the data, so it has to live until DoDragDrop returns at the end
    // of the drag.
    std::unique_ptr<wxDataObject> data(MakeNativeDataObject(*this));
    wxDropSource source(*data, wxTheApp->GetTopWindow());
    const int flags = (allowedEffects & DROPEFFECT_MOVE) ? wxDrag_AllowMove : wxDrag_CopyOnly;
    return effectFromWx(source.DoDragDrop(flags));
}

// ---- data object

COleDataObject::COleDataObject() : m_state(std::make_unique<COleDataObjectState>()) {}
// Defined where COleDataObjectState is complete, which unique_ptr needs to delete it.
COleDataObject::~COleDataObject() = default;

void ReadNativeData(const wxDataObject& object, const wxDataFormat& format, UINT id, COleDataObjectState& data)
{
    if (id == 0) return;
    // Recorded before the data is read, so a format can count as available while GetData still
    // fails for it.
    data.offered.insert(id);
    if (id == CF_UNICODETEXT) {
        if (auto* text = dynamic_cast<const wxTextDataObject*>(&object)) data.data[CF_UNICODETEXT] = UnicodeTextBytes(FromWx(text->GetText()));
        else if (auto* composite = dynamic_cast<const wxDataObjectComposite*>(&object)) {
            if (auto* t = dynamic_cast<wxTextDataObject*>(composite->GetObject(format))) data.data[CF_UNICODETEXT] = UnicodeTextBytes(FromWx(t->GetText()));
        }
        return;
    }
    const wxDataObjectSimple* simple = dynamic_cast<const wxDataObjectSimple*>(&object);
    // A composite is only a container; the object that holds this format's data has to be looked
    // up in it.
    if (auto* composite = dynamic_cast<const wxDataObjectComposite*>(&object)) simple = composite->GetObject(format);
    if (simple == nullptr) return;
    if (id == CF_HDROP) {
        if (auto* files = dynamic_cast<const wxFileDataObject*>(simple)) {
            std::vector<TObj::CUnicodeString> names;
            for (const wxString& f : files->GetFilenames()) names.push_back(FromWx(f));
            data.data[CF_HDROP] = MakeDropFiles(names);
        }
        return;
    }
    if (auto* custom = dynamic_cast<const wxCustomDataObject*>(simple))
        data.data[id] = std::string(static_cast<const char*>(custom->GetData()), custom->GetSize());
}

// Copies every known format at once, so later clipboard changes don't show here. The old contents
// are gone even when the clipboard can't be opened. True means it was opened, not that something
// was found.
bool COleDataObject::AttachClipboard()
{
    Release();
    wxClipboardLocker lock;
    if (!lock) return false;
    for (UINT f : KnownFormats()) {
        const wxDataFormat format = ToWxFormat(f);
        if (!wxTheClipboard->IsSupported(format)) continue;
        if (f == CF_UNICODETEXT) {
            wxTextDataObject text;
            if (wxTheClipboard->GetData(text)) ReadNativeData(text, format, f, *m_state);
        } else if (f == CF_HDROP) {
            wxFileDataObject files;
            if (wxTheClipboard->GetData(files)) ReadNativeData(files, format, f, *m_state);
        } else {
            wxCustomDataObject custom(format);
            if (wxTheClipboard->GetData(custom)) ReadNativeData(custom, format, f, *m_state);
        }
    }
    return true;
}

void COleDataObject::Release()
{
    m_state->data.clear();
    m_state->offered.clear();
}

bool COleDataObject::IsDataAvailable(UINT format) const
{
    // Received text is kept only under CF_UNICODETEXT, so a question about CF_TEXT is answered
    // from there.
    if (format == CF_TEXT) format = CF_UNICODETEXT;
    return m_state->offered.count(format) != 0 || m_state->data.count(format) != 0;
}

bool COleDataObject::GetData(UINT format, std::string& bytes) const
{
    if (format == CF_TEXT) {
        TObj::CUnicodeString text;
        if (!GetText(text)) return false;
        // CF_TEXT is made on request in the C library's encoding, with one zero byte as
        // terminator.
        bytes = std::string(ToWx(text).mb_str(wxConvLibc)) + '\0';
        return true;
    }
    auto it = m_state->data.find(format);
    if (it == m_state->data.end()) return false;
    bytes = it->second;
    return true;
}

bool COleDataObject::GetText(TObj::CUnicodeString& text) const
{
    auto it = m_state->data.find(CF_UNICODETEXT);
    if (it == m_state->data.end()) return false;
    text = TextFromUnicodeBytes(it->second);
    return true;
}

std::vector<TObj::CUnicodeString> COleDataObject::GetFileNames() const
{
    auto it = m_state->data.find(CF_HDROP);
    return it == m_state->data.end() ? std::vector<TObj::CUnicodeString>() : splitDropFiles(it->second);
}

// ---- drop target

class OstraDropTarget : public wxDropTarget {
public:
    explicit OstraDropTarget(COleDropTarget* owner) : wxDropTarget(makeReceiver()), m_owner(owner) {}
    ~OstraDropTarget() override
    {
        // The window can delete this target before the owner goes; clearing the pointer keeps
        // Revoke from using a deleted object.
        if (m_owner) m_owner->State().native = nullptr;
    }

    // For the opposite case, when the owner goes first: afterwards the callbacks refuse or do
    // nothing, and the destructor leaves the owner alone.
    void Detach() { m_owner = nullptr; }
    // Data being dragged in a simulated drop; null for a real one.
    wxDataObject* injected = nullptr;

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return answer(x, y, def, true); }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override { return answer(x, y, def, false); }
    void OnLeave() override
    {
        if (m_owner) m_owner->OnDragLeave(m_owner->GetWindow());
    }
    // Agrees as long as there is an owner; the owner's own decision comes in OnData, once the data
    // can be read.
    bool OnDrop(wxCoord, wxCoord) override { return m_owner != nullptr; }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override
    {
        if (m_owner == nullptr) return wxDragNone;
        COleDataObject data;
        if (injected) {
            for (UINT f : KnownFormats()) {
                const wxDataFormat format = ToWxFormat(f);
                if (!injected->IsSupported(format)) continue;
                ReadNativeData(*injected, format, f, data.State());
            }
        } else {
            // Fills the composite from makeReceiver with the dragged data. A real drop delivers
            // one format, the received one, whereas a simulated drop delivers all known formats it
            // supports.
            if (!GetData()) return wxDragNone;
            auto* composite = static_cast<wxDataObjectComposite*>(GetDataObject());
            const wxDataFormat format = composite->GetReceivedFormat();
            ReadNativeData(*composite, format, idFromWx(format), data.State());
        }
        return m_owner->OnDrop(m_owner->GetWindow(), &data, effectFromWx(def), CPoint(x, y)) ? def : wxDragNone;
    }

private:
    wxDragResult answer(wxCoord x, wxCoord y, wxDragResult def, bool enter)
    {
        if (m_owner == nullptr) return wxDragNone;
        // While hovering, only the format ids are filled in, not the data. The owner can call
        // IsDataAvailable to decide, but GetData fails until the drop.
        COleDataObject data;
        if (injected) {
            for (UINT f : KnownFormats())
                if (injected->IsSupported(ToWxFormat(f))) data.State().offered.insert(f);
        } else if (const UINT id = idFromWx(GetMatchingPair())) {
            data.State().offered.insert(id);
        }
        const uint32_t e = enter ? m_owner->OnDragEnter(m_owner->GetWindow(), &data, keyState(), CPoint(x, y))
                                 : m_owner->OnDragOver(m_owner->GetWindow(), &data, keyState(), CPoint(x, y));
        // The answer must be one the source allows.
        if (e == DROPEFFECT_NONE) return wxDragNone;
        if (def == wxDragNone) return wxDragNone;
        return wxFromEffect(e);
    }

    COleDropTarget* m_owner;
};

COleDropTarget::COleDropTarget() : m_state(std::make_unique<COleDropTargetState>()) {}

// Takes the target off its window, which would otherwise keep calling a destroyed owner.
COleDropTarget::~COleDropTarget() { Revoke(); }

bool COleDropTarget::Register(CWindow* window)
{
    wxWindow* w = Native(window);
    if (w == nullptr) return false;
    // One object serves one window at a time. This comes after the null check, so a failed call
    // leaves the earlier registration in place.
    Revoke();
    auto* target = new OstraDropTarget(this);
    m_state->native = target;
    m_state->window = window;
    w->SetDropTarget(target); // the window owns it
    return true;
}

void COleDropTarget::Revoke()
{
    if (m_state->native) {
        // Must come before SetDropTarget(nullptr), which deletes the target. The window is touched
        // only if it still holds this target, since another may have replaced it.
        m_state->native->Detach();
        if (wxWindow* w = Native(m_state->window); w && w->GetDropTarget() == m_state->native) w->SetDropTarget(nullptr);
    }
    m_state->native = nullptr;
    m_state->window = nullptr;
}

CWindow* COleDropTarget::GetWindow() const { return m_state->window; }

// The defaults refuse everything, so a derived class must override the enter and over methods as
// well as OnDrop to receive a drop.
uint32_t COleDropTarget::OnDragEnter(CWindow*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
uint32_t COleDropTarget::OnDragOver(CWindow*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWindow*) {}
bool COleDropTarget::OnDrop(CWindow*, COleDataObject*, uint32_t, CPoint) { return false; }

// Plays the sequence of a real drag on the window's target: enter, over, drop, data. False if the
// window has no target of this kind or if a step refuses.
bool SimulateDrop(CWindow* window, COleDataSource& source, CPoint point, uint32_t effect)
{
    wxWindow* w = Native(window);
    auto* target = w ? dynamic_cast<OstraDropTarget*>(w->GetDropTarget()) : nullptr;
    if (target == nullptr) return false;
    std::unique_ptr<wxDataObject> data(MakeNativeDataObject(source));
    target->injected = data.get();
    const wxDragResult def = wxFromEffect(effect);
    wxDragResult r = target->OnEnter(point.x, point.y, def);
    // The effect chosen here replaces the one from OnEnter and is the one OnData gets. A refusal
    // at either step ends in OnLeave instead of a drop.
    if (r != wxDragNone) r = target->OnDragOver(point.x, point.y, def);
    bool dropped = false;
    if (r != wxDragNone && target->OnDrop(point.x, point.y)) dropped = target->OnData(point.x, point.y, r) != wxDragNone;
    else target->OnLeave();
    // The target outlives this call but the data doesn't, so the borrowed pointer is cleared and
    // real drags work again.
    target->injected = nullptr;
    return dropped;
}

} // namespace Ostra
