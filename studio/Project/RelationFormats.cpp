/*
 * Turns relations and excluded elements into names, captions, text lines and clipboard bytes, and
 * back from bytes into rows. Type and part codes serve as indexes into parallel tables, so the
 * range checks and the tables must keep the same numbering. Save functions write each reference as
 * dotted text, and the matching load functions read the fields in the same order and resolve that
 * text again for the owner element. Rows that cannot be resolved get an empty reference and are
 * removed in a last pass. Writing to a collection first merges equal rows and leaves the
 * collection untouched when the result matches what it holds.
 */
#include "Project/RelationFormats.h"

#include <cstdint>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/RepeatableElementSupport.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/CMessage.h"

using TObj::CArchive;
using TObj::CArray;
using TObj::CMemoryFile;
using TObj::CMessage;
using TObj::CUnicodeString;

const char16_t* const RelationsListCopyFormat = u"RelationsListCopyFormat";
const char16_t* const ExcludesListCopyFormat = u"ExcludesListCopyFormat";

namespace {

// Indexed by type code, as are TypeKeys, TypeDefinitionKeys and AllowedParts: a new type needs an
// entry at the same position in each of them, and IsRelationTypeValid must cover it.
const char16_t* const TypeNames[] = {u"LeftOf", u"RightOf", u"Above", u"Below"};
// Indexed by part code, in step with PartKeys and PartDefinitionKeys. Entry 0 is empty because the
// whole element adds no name to a target text.
const char16_t* const PartNames[] = {u"", u"Left", u"Right", u"Top", u"Bottom", u"XCenter", u"YCenter"};
const char* const TypeKeys[] = {"MSG_SH_RELATION_TYPE_LEFT", "MSG_SH_RELATION_TYPE_RIGHT", "MSG_SH_RELATION_TYPE_ABOVE",
    "MSG_SH_RELATION_TYPE_BELOW"};
const char* const PartKeys[] = {"MSG_SH_PART_WHOLE", "MSG_SH_PART_LEFT", "MSG_SH_PART_RIGHT", "MSG_SH_PART_TOP", "MSG_SH_PART_BOTTOM",
    "MSG_SH_PART_XCENTER", "MSG_SH_PART_YCENTER"};
const char* const TypeDefinitionKeys[] = {"MSG_SH_DEFENITION_LEFTOF", "MSG_SH_DEFENITION_RIGHTOF", "MSG_SH_DEFENITION_ABOVE",
    "MSG_SH_DEFENITION_BELOW"};
// The last two entries are the same key on purpose of the index: XCenter and YCenter share one
// sentence fragment, yet each code needs its own place.
const char* const PartDefinitionKeys[] = {"MSG_SH_DEFINITION_ELEMENT_PART_WHOLE", "MSG_SH_DEFINITION_ELEMENT_PART_LEFT",
    "MSG_SH_DEFINITION_ELEMENT_PART_RIGHT", "MSG_SH_DEFINITION_ELEMENT_PART_TOP", "MSG_SH_DEFINITION_ELEMENT_PART_BOTTOM",
    "MSG_SH_DEFINITION_ELEMENT_PART_CENTER", "MSG_SH_DEFINITION_ELEMENT_PART_CENTER"};

// Bit masks of the parts each type accepts, by type.
const unsigned AllowedParts[] = {
    1u << RP_Whole | 1u << RP_Left | 1u << RP_Right | 1u << RP_XCenter,
    1u << RP_Whole | 1u << RP_Left | 1u << RP_Right | 1u << RP_XCenter,
    1u << RP_Whole | 1u << RP_Top | 1u << RP_Bottom | 1u << RP_YCenter,
    1u << RP_Whole | 1u << RP_Top | 1u << RP_Bottom | 1u << RP_YCenter,
};

// The entry of a table numbered from 0; an internal error outside it.
template <class T, size_t N>
T tableEntry(const T (&table)[N], int code)
{
    // The sign is tested first and N is converted to int, so a negative code is not turned into a
    // large unsigned number by the comparison.
    if (code < 0 || code >= static_cast<int>(N)) TOBJ_INTERNAL_ERROR();
    return table[code];
}

CUnicodeString text(const char* key) { return CMessage(key).UnicodeStr(); }

// Raw little-endian int32, as the format keeps counts and offsets.
void writeInt32(CArchive& ar, int32_t value)
{
    // Going through unsigned keeps the shifts free of sign effects: -2 is written as FE FF FF FF
    // and 1 as 01 00 00 00, whatever the byte order of the machine.
    const uint32_t v = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    ar.Write(bytes, 4);
}

int32_t readInt32(CArchive& ar)
{
    unsigned char bytes[4];
    ar.Read(bytes, 4);
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// Built from a begin and end pair, so zero bytes inside the data are kept and do not end the
// string.
std::string bytesOf(const CMemoryFile& file) { return std::string(file.Data().begin(), file.Data().end()); }

// Writes what `write` puts into an archive over memory and returns the bytes.
template <class F>
std::string saveArchive(F&& write)
{
    CMemoryFile file(CUnicodeString("clipboard"));
    {
        // The archive has its own scope: it is closed and destroyed before the bytes of the file
        // are copied.
        CArchive ar(file, CArchive::Store);
        write(ar);
        ar.Close();
    }
    return bytesOf(file);
}

// The count of a list, refused when its items, at `minItemBytes` each, cannot be in the data.
int readCount(CArchive& ar, int minItemBytes)
{
    // Runs before the caller sizes its array, so a forged or damaged count is refused before
    // memory is taken for it.
    const int32_t count = readInt32(ar);
    ar.CheckCount(count, minItemBytes);
    return count;
}

} // namespace

CUnicodeString GetRelationTypeName(int type) { return tableEntry(TypeNames, type); }
CUnicodeString GetRelationPartName(int part) { return tableEntry(PartNames, part); }
CUnicodeString GetRelationTypeText(int type) { return text(tableEntry(TypeKeys, type)); }
CUnicodeString GetRelationPartText(int part) { return text(tableEntry(PartKeys, part)); }
CUnicodeString GetRelationDefinitionText(int type) { return text(tableEntry(TypeDefinitionKeys, type)); }
CUnicodeString GetRelationPartDefinitionText(int part) { return text(tableEntry(PartDefinitionKeys, part)); }

// A range test, so it relies on the type codes having no gaps. It raises no error and therefore
// suits codes read from outside, which must pass here before they index a table.
bool IsRelationTypeValid(int type) { return type >= RT_LeftOf && type <= RT_Below; }
bool IsRelationPartValid(int part) { return part >= RP_Whole && part <= RP_YCenter; }

bool IsRelationPartAllowed(int type, int part)
{
    if (!IsRelationTypeValid(type)) TOBJ_INTERNAL_ERROR();
    // The part is checked before the shift, because shifting by a negative or too large count is
    // undefined. For LeftOf, Right finds its bit set, while Top finds it clear and gives false.
    return IsRelationPartValid(part) && (AllowedParts[type] & (1u << part)) != 0;
}

bool IsSameRelation(const CRelation& a, const CRelation& b)
{
    return a.Type == b.Type && a.Reference == b.Reference && a.Part == b.Part && a.Offset == b.Offset;
}

CUnicodeString FormatRelationTarget(const CRelation& relation)
{
    CUnicodeString target = FormatElementReference(relation.Reference);
    if (relation.Part != RP_Whole) target += u"." + GetRelationPartName(relation.Part);
    return target;
}

CUnicodeString FormatRelation(const CRelation& relation)
{
    return GetRelationTypeName(relation.Type) + u": " + FormatRelationTarget(relation) + u", " +
           GetShellSettings().FormatUserUnits(relation.Offset, true);
}

namespace {
// Two items formatted as "a" and "b" give "a;", a line break and "b;"; an empty list gives an
// empty text.
template <class T, class F>
CUnicodeString joinLines(const CArray<T>& items, F&& format)
{
    CUnicodeString text;
    for (int i = 0; i < items.Size(); i++) {
        if (i > 0) text += u"\r\n";
        text += format(items[i]) + u";";
    }
    return text;
}
} // namespace

CUnicodeString FormatRelationsText(const CArray<CRelation>& relations) { return joinLines(relations, FormatRelation); }

CUnicodeString FormatExcludesText(const CArray<CElementReference>& references)
{
    return joinLines(references, FormatElementReference);
}

int CompareRelations(const CRelation& a, const CRelation& b, int column, bool ascending)
{
    int result = 0;
    switch (column) {
    case RC_Enabled: result = static_cast<int>(a.Enabled) - static_cast<int>(b.Enabled); break;
    case RC_Type: result = GetRelationTypeText(a.Type).CompareNoCase(GetRelationTypeText(b.Type)); break;
    case RC_Target:
        // Rows with the same reference text are ordered by part code, so the whole element comes
        // before its sides.
        result = FormatElementReference(a.Reference).Compare(FormatElementReference(b.Reference));
        if (result == 0) result = a.Part - b.Part;
        break;
    case RC_Offset: {
        const CShellSettings& settings = GetShellSettings();
        result = settings.FormatUserUnits(a.Offset, true).CompareNoCase(settings.FormatUserUnits(b.Offset, true));
        break;
    }
    default: TOBJ_INTERNAL_ERROR();
    }
    // Reduced to -1, 0 or 1 before the direction is applied, so descending order is a plain change
    // of sign and equal rows stay 0.
    result = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return ascending ? result : -result;
}

// Rows keep the order of their first appearance: A on, B off, A off becomes A on, B off. The
// comparison with the collection is by position, so the same rows in another order count as a
// change and are written anew.
void WriteRelationsMerged(MorvathStudio::IRecordList<CRelation>* collection, const CArray<CRelation>& relations)
{
    if (collection == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<CRelation> merged;
    for (const CRelation& relation : relations) {
        // Points into `merged` and is looked up afresh for each row, since adding a row may move
        // the items.
        CRelation* same = nullptr;
        for (CRelation& held : merged)
            if (!same && IsSameRelation(held, relation)) same = &held;
        if (same)
            same->Enabled = same->Enabled || relation.Enabled;
        else
            merged.Add(relation);
    }
    // Nothing is written when the list holds these rows already: every write marks the layout
    // changed.
    bool unchanged = collection->GetCount() == merged.Size();
    // The sizes were compared first, so index i is valid in both lists whenever the loop runs.
    for (int i = 0; unchanged && i < merged.Size(); i++)
        unchanged = IsSameRelation(*collection->GetAt(i), merged[i]) && collection->GetAt(i)->Enabled == merged[i].Enabled;
    if (unchanged) return;
    collection->RemoveAll();
    for (const CRelation& relation : merged) collection->InsertAt(collection->GetCount(), relation);
}

// The layout is an int32 count, then for each relation the type, reference text, part, int32
// offset and one enabled byte. LoadRelationsArchive reads exactly this order, so a change here
// needs the same change there.
std::string SaveRelationsArchive(const CArray<CRelation>& relations)
{
    return saveArchive([&](CArchive& ar) {
        writeInt32(ar, relations.Size());
        for (const CRelation& relation : relations) {
            ar.WriteSmallValue(relation.Type);
            // Stored as text because the reference holds a pointer to its element, which means
            // nothing in other data; the reader looks the element up by name.
            ar.WriteString(FormatElementReference(relation.Reference));
            ar.WriteSmallValue(relation.Part);
            writeInt32(ar, relation.Offset);
            const unsigned char enabled = relation.Enabled ? 1 : 0;
            ar.Write(&enabled, 1);
        }
    });
}

// The rows are created before they are read, so after an error raised midway the list holds
// unfinished rows and must not be used.
void LoadRelationsArchive(const std::string& bytes, const MorvathStudio::ITemplateObject* owner, CArray<CRelation>& relations)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    relations.DeleteAll();
    CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()), CUnicodeString(RelationsListCopyFormat));
    CArchive ar(file, CArchive::Load);
    // Type, string length, part, offset and enabled take at least 8 bytes.
    const int count = readCount(ar, 8);
    relations.SetSize(count);
    for (CRelation& relation : relations) {
        relation.Type = ar.ReadSmallValue();
        // Read even when the type is invalid: every field must be consumed for the next row to
        // start at the right byte.
        const CUnicodeString reference = ar.ReadString();
        relation.Part = ar.ReadSmallValue();
        relation.Offset = readInt32(ar);
        unsigned char enabled = 0;
        ar.Read(&enabled, 1);
        if (enabled > 1) ar.ThrowBadArchive();
        relation.Enabled = enabled != 0;
        // The type is tested first because IsRelationPartAllowed treats an invalid type as an
        // internal error, whereas here it only costs the row.
        const bool valid = IsRelationTypeValid(relation.Type) && IsRelationPartAllowed(relation.Type, relation.Part);
        relation.Reference = valid ? ResolvePastedReference(reference, owner) : CElementReference();
    }
    // Runs from the end so that a deletion does not shift the rows still to be visited.
    for (int i = relations.Size() - 1; i >= 0; i--)
        if (relations[i].Reference.IsEmpty()) relations.DeleteAt(i);
}

// An int32 count followed by one reference text for each element, with no further fields.
std::string SaveExcludesArchive(const CArray<CElementReference>& references)
{
    return saveArchive([&](CArchive& ar) {
        writeInt32(ar, references.Size());
        for (const CElementReference& reference : references) ar.WriteString(FormatElementReference(reference));
    });
}

void LoadExcludesArchive(const std::string& bytes, const MorvathStudio::ITemplateObject* owner, CArray<CElementReference>& references)
{
    if (owner == nullptr) TOBJ_INTERNAL_ERROR();
    references.DeleteAll();
    CMemoryFile file(bytes.data(), static_cast<int64_t>(bytes.size()), CUnicodeString(ExcludesListCopyFormat));
    CArchive ar(file, CArchive::Load);
    // An item is a single string, and its length alone takes at least one byte.
    const int count = readCount(ar, 1);
    references.SetSize(count);
    // Resolving gives an empty reference for a text that names nothing the owner may refer to; the
    // loop below removes those entries.
    for (CElementReference& reference : references) reference = ResolvePastedReference(ar.ReadString(), owner);
    for (int i = references.Size() - 1; i >= 0; i--)
        if (references[i].IsEmpty()) references.DeleteAt(i);
}
