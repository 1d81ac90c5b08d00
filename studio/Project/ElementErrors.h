#pragma once
// The errors and warnings a property sheet lists on its errors tab: those of the code sections
// its pages show, and the object's own errors the engine reports. The records are kept sorted by
// section and layout alternative; the rows of the list (section titles, alternative headers and
// the records) are computed here, so the grouping is tested without windows.
#include <vector>

#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// The page that shows a code section; a pointer only, never followed here.
class CTemplateObjectPP;

// The code section an error belongs to.
enum TCodeSectionKind {
    CSK_General = 0, // the object's own errors
    CSK_PresearchParams = 1,
    CSK_PostsearchParams = 2,
    CSK_PresearchParamsForAllInstances = 3,
    CSK_PostsearchParamsForAllInstances = 4,
    CSK_RegionExpression = 5,
    CSK_Constants = 6,
    CSK_ExternalVariables = 7,
    CSK_ExternalVariablesForAllInstances = 8,
};

// The title of the list section of `kind`; an unknown kind is an internal error.
TObj::CUnicodeString GetCodeSectionTitle(int kind);

// One error or warning.
struct CElementError {
    int Kind = CSK_General;          // TCodeSectionKind
    TObj::CUnicodeString Message;
    int Severity = 2;                // 1 warning, 2 error
    CTemplateObjectPP* Page = nullptr; // the page showing the section; null for the object's own
    int EntryIndex = -1;             // the layout alternative of the section, -1 none
    TObj::CUnicodeString LocationName; // that alternative's name
    int ControlId = 0;               // the control showing the section on the page
    int Position = 0;                // caret offset in the control's text, or the row of a list

    // An error of the object itself.
    static CElementError ObjectError(const TObj::CUnicodeString& message, int severity);
    // An error of a code section: a null page, control id 0, a negative position or a region
    // expression without an alternative is an internal error.
    static CElementError CodeSectionError(int kind, const TObj::CUnicodeString& message, int severity,
        CTemplateObjectPP* page, int entryIndex, const TObj::CUnicodeString& locationName, int controlId, int position);
};

// One row of the errors list.
struct CElementErrorRow {
    enum TRowKind { SectionTitle, AlternativeHeader, ErrorRecord } Kind;
    TObj::CUnicodeString Text;
    int Image;  // 0 error, 1 warning, 2 header
    int Record; // the index of the record, -1 for a header
};

class CElementErrorRecords {
public:
    // Adds a copy and sorts the records again.
    void Add(const CElementError& error);
    // Drops the records of `page` (null: the object's own errors).
    void RemovePageRecords(const CTemplateObjectPP* page);
    // The largest severity, 0 without records.
    int GetMaxSeverity() const;
    int GetCount() const { return m_records.Size(); }
    bool IsEmpty() const { return m_records.IsEmpty(); }
    const CElementError& operator[](int index) const { return m_records[index]; }
    // The rows of the list: a title before every section, a header before every layout
    // alternative of a section, then the section's records.
    std::vector<CElementErrorRow> GetRows() const;

private:
    TObj::CArray<CElementError> m_records;
};
