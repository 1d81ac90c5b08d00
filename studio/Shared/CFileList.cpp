/*
 * Keeps a list of file paths with the latest addition first, stores it in setup values and turns
 * its entries into short menu texts. Load applies the limits before it fills the list, and Save
 * writes the limits as clamped. The whole list is stored as one string, which JoinPaths escapes
 * and SplitPaths takes apart again.
 */
#include "Shared/CFileList.h"

#include "teppaobj/CException.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/Format.h"

using namespace TObj;

namespace {

const char16_t* const Section = u"Shell\\MRU_List";
const CCacheSetup<int> ListSizeSetup(Section, u"ListSize", 10);
const CCacheSetup<int> MaxDisplayLengthSetup(Section, u"MaxDisplayLength", 60);
const CCacheSetup<CUnicodeString> ListSetup(Section, u"List", CUnicodeString());

bool isSeparator(char16_t ch) { return ch == u'/' || ch == u'\\'; }

} // namespace

void CFileList::Load()
{
    m_paths.DeleteAll();
    SetLimits(ListSizeSetup.Get(), MaxDisplayLengthSetup.Get());
    // Empty entries are skipped and those beyond the list size are dropped.
    for (const CUnicodeString& path : SplitPaths(ListSetup.Get()))
        if (!path.IsEmpty() && m_paths.Size() < m_listSize) m_paths.Add(path);
}

void CFileList::SetLimits(int listSize, int maxDisplayLength)
{
    m_listSize = listSize > 9 ? 10 : listSize < 0 ? 0 : listSize;
    m_maxDisplayLength = maxDisplayLength;
    // -1 bypasses the clamping. ShortenPath then finds it smaller than the name's length and
    // returns the bare file name.
    if (m_maxDisplayLength != -1) {
        if (m_maxDisplayLength >= 260) m_maxDisplayLength = 260;
        if (m_maxDisplayLength < 16) m_maxDisplayLength = 16;
    }
    if (m_paths.Size() > m_listSize) m_paths.SetSize(m_listSize);
}

void CFileList::Save() const
{
    ListSizeSetup.Set(m_listSize);
    MaxDisplayLengthSetup.Set(m_maxDisplayLength);
    ListSetup.Set(JoinPaths(m_paths));
}

void CFileList::Add(const CUnicodeString& path)
{
    // Comparing full paths lets different spellings of a relative path match the same entry.
    const CUnicodeString full = FileSystem::MakeFullPath(path);
    int index = 0;
    while (index < m_paths.Size() && index < m_listSize - 1 && m_paths[index] != full) index++;
    // The search stops at a match or at the last allowed slot, so one deletion serves both
    // duplicates and a full list. With limit 3 and A, B, C, adding B gives B, A, C and adding D
    // gives D, A, B.
    if (index < m_paths.Size()) m_paths.DeleteAt(index);
    m_paths.InsertAt(0, full);
    // Needed for a list size of 0, where the new path must go again.
    if (m_paths.Size() > m_listSize) m_paths.SetSize(m_listSize);
}

const CUnicodeString& CFileList::GetPath(int index) const
{
    if (index < 0 || index >= m_paths.Size()) TOBJ_INTERNAL_ERROR();
    return m_paths[index];
}

void CFileList::Remove(int index)
{
    if (index < 0 || index >= m_paths.Size()) TOBJ_INTERNAL_ERROR();
    m_paths.DeleteAt(index);
}

CUnicodeString CFileList::GetDisplayName(int index) const
{
    const CUnicodeString& path = GetPath(index);
    if (path.IsEmpty()) TOBJ_INTERNAL_ERROR();
    return ShortenPath(path, m_maxDisplayLength);
}

CUnicodeString CFileList::ShortenPath(const CUnicodeString& path, int maxLength)
{
    if (maxLength >= path.Length()) return path;
    const CUnicodeString name = FileSystem::GetNameExt(path);
    if (maxLength < name.Length()) return name;

    CUnicodeString root = FileSystem::GetRoot(path);
    CUnicodeString folder = FileSystem::GetPath(path);
    // Keep the folder's leading separator: drop the root but its last character.
    if (!root.IsEmpty() && folder.StartsWith(root)) folder = folder.Mid(root.Length() - 1);
    root += u"...";
    const int room = maxLength - name.Length() - root.Length();
    // Not even one folder character would fit, so the name stands alone.
    if (room <= 0) return name;

    while (folder.Length() > room) {
        int separator = -1;
        for (int i = 1; i < folder.Length(); i++) {
            if (isSeparator(folder[i])) {
                separator = i;
                break;
            }
        }
        // A folder without a further separator cannot get shorter.
        if (separator < 0) break;
        folder = folder.Mid(separator);
    }
    return root + folder + name;
}

CUnicodeString CFileList::FormatMenuText(int number, const CUnicodeString& displayName)
{
    CUnicodeString name = displayName;
    // Menus read a single & as a mnemonic marker, so those in the name are doubled before the
    // prefix adds its own.
    name.Replace(u"&", u"&&");
    const CUnicodeString prefix =
        number <= 9 ? Format(u"&%d ", number) : Format(u"%d&%d ", number / 10, number % 10);
    return prefix + name;
}

CUnicodeString CFileList::JoinPaths(const CArray<CUnicodeString>& paths)
{
    CUnicodeString text;
    for (int i = 0; i < paths.Size(); i++) {
        if (i > 0) text += u',';
        for (char16_t ch : paths[i].Str()) {
            if (ch == u',' || ch == u'\\') text += u'\\';
            text += ch;
        }
    }
    return text;
}

CArray<CUnicodeString> CFileList::SplitPaths(const CUnicodeString& text)
{
    CArray<CUnicodeString> paths;
    if (text.IsEmpty()) return paths;
    CUnicodeString current;
    for (int i = 0; i < text.Length(); i++) {
        const char16_t ch = text[i];
        if (ch == u'\\') {
            if (i + 1 >= text.Length()) return {};
            current += text[++i];
        } else if (ch == u',') {
            paths.Add(current);
            current.Empty();
        } else {
            current += ch;
        }
    }
    paths.Add(current);
    return paths;
}
