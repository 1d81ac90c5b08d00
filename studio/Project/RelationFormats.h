#pragma once
// Relations and excluded elements as values: names and captions of relation types and parts,
// which pairs are valid, equality, the one-line text form, the order of the relations list, the
// merge of equal relations when they are written to the engine, and the two private clipboard
// forms "RelationsListCopyFormat" and "ExcludesListCopyFormat".
//
// Clipboard data are foreign input: counts are bounded by the bytes present before anything is
// allocated, and references that do not resolve for the owner, type and part codes outside their
// ranges and parts not allowed for the type are dropped, never written to the engine.
#include <string>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class ITemplateObject;
template <class TRecord> class IRecordList;
} // namespace MorvathStudio

// Names used in relation texts: "LeftOf"..."Below"; "" for the whole element, "Left"...
// "YCenter". A code outside the table is an internal error and gives "".
TObj::CUnicodeString GetRelationTypeName(int type);
TObj::CUnicodeString GetRelationPartName(int part);
// Translated captions and the fragments of the definition sentence.
TObj::CUnicodeString GetRelationTypeText(int type);
TObj::CUnicodeString GetRelationPartText(int part);
TObj::CUnicodeString GetRelationDefinitionText(int type);
TObj::CUnicodeString GetRelationPartDefinitionText(int part);

bool IsRelationTypeValid(int type);
bool IsRelationPartValid(int part);
// LeftOf and RightOf take the whole element, Left, Right and XCenter; Above and Below the whole
// element, Top, Bottom and YCenter. Another type is an internal error (answer true).
bool IsRelationPartAllowed(int type, int part);
// Type, reference, part and offset equal; the enabled flag does not count.
bool IsSameRelation(const CRelation& a, const CRelation& b);

// "Header.Date.Right": the reference, then "." and the part name unless the whole element.
TObj::CUnicodeString FormatRelationTarget(const CRelation& relation);
// "RightOf: Header.Date.Right, 1.5", the offset in the current user units.
TObj::CUnicodeString FormatRelation(const CRelation& relation);
// Every relation's text and ";", joined by "\r\n", without a line break after the last.
TObj::CUnicodeString FormatRelationsText(const TObj::CArray<CRelation>& relations);
TObj::CUnicodeString FormatExcludesText(const TObj::CArray<CElementReference>& references);

// Columns of the relations list.
enum TRelationsColumn { RC_Enabled = 0, RC_Type = 1, RC_Target = 2, RC_Offset = 3 };
// The order of two rows by a column: unchecked before checked; types and offsets by their texts
// without regard to case (so "10" comes before "9"); targets by the reference text, then by part.
int CompareRelations(const CRelation& a, const CRelation& b, int column, bool ascending);

// Writes the rows into the element's relation collection: it is emptied, and a row equal to one
// already written only switches that record on when the row is on.
void WriteRelationsMerged(MorvathStudio::IRecordList<CRelation>* collection, const TObj::CArray<CRelation>& relations);

// The clipboard bytes of relations and their reading against the owner element.
std::string SaveRelationsArchive(const TObj::CArray<CRelation>& relations);
// Raises the bad-archive error for damaged data (an enabled byte other than 0 or 1, short data,
// a count larger than the bytes could hold); drops the relations that cannot be kept.
void LoadRelationsArchive(const std::string& bytes, const MorvathStudio::ITemplateObject* owner, TObj::CArray<CRelation>& relations);
std::string SaveExcludesArchive(const TObj::CArray<CElementReference>& references);
void LoadExcludesArchive(const std::string& bytes, const MorvathStudio::ITemplateObject* owner,
    TObj::CArray<CElementReference>& references);

// The names the two formats are registered under.
extern const char16_t* const RelationsListCopyFormat;
extern const char16_t* const ExcludesListCopyFormat;
