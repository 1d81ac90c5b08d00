/*
 * Builds error records, keeps them sorted and turns them into list rows. Add sorts by section and
 * then by alternative, and GetRows relies on that order: it finds where a heading belongs by
 * comparing each record with the one before it. Rows are computed afresh on each call, so they
 * hold record indices that are valid only until the records change.
 */
#include "Project/ElementErrors.h"

#include <algorithm>

#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

// Indexed by TCodeSectionKind, so the order here must follow the enum values.
const char* const SectionTitleKeys[] = {
    "MSG_SH_GENERAL_ERRORS_SECTION",
    "MSG_SH_PRESEARCH_PARAMS_ERRORS_SECTION",
    "MSG_SH_POSTSEARCH_PARAMS_ERRORS_SECTION",
    "MSG_SH_PRESEARCH_PARAMS_ERRORS_SECTION_FOR_ALL_INSTANCES",
    "MSG_SH_POSTSEARCH_PARAMS_ERRORS_SECTION_FOR_ALL_INSTANCES",
    "MSG_SH_REGION_EXPRESSION_ERRORS_SECTION",
    "MSG_SH_CONSTANTS_ERRORS_SECTION",
    "MSG_SH_EXTERNAL_VARIABLES_ERRORS_SECTION",
    "MSG_SH_EXTERNAL_VARIABLES_ERRORS_SECTION_FOR_ALL_INSTANCES",
};

} // namespace

CUnicodeString GetCodeSectionTitle(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(SectionTitleKeys))) TOBJ_INTERNAL_ERROR();
    return CMessage(SectionTitleKeys[kind]).UnicodeStr();
}

CElementError CElementError::ObjectError(const CUnicodeString& message, int severity)
{
    // The defaults left in place matter: the general section sorts first, and the null page lets
    // RemovePageRecords(nullptr) find these records.
    CElementError error;
    error.Message = message;
    error.Severity = severity;
    return error;
}

CElementError CElementError::CodeSectionError(int kind, const CUnicodeString& message, int severity,
    CTemplateObjectPP* page, int entryIndex, const CUnicodeString& locationName, int controlId, int position)
{
    // Refusing a null page keeps section errors apart from the object's own, which are recognised
    // by it.
    if (page == nullptr || controlId == 0 || position < 0) TOBJ_INTERNAL_ERROR();
    if (kind == CSK_RegionExpression && entryIndex < 0) TOBJ_INTERNAL_ERROR();
    CElementError error;
    error.Kind = kind;
    error.Message = message;
    error.Severity = severity;
    error.Page = page;
    error.EntryIndex = entryIndex;
    error.LocationName = locationName;
    error.ControlId = controlId;
    error.Position = position;
    return error;
}

void CElementErrorRecords::Add(const CElementError& error)
{
    m_records.Add(error);
    // Equal sections keep the order they came in, so the list does not shuffle between rebuilds.
    std::stable_sort(m_records.begin(), m_records.end(), [](const CElementError& a, const CElementError& b) {
        if (a.Kind != b.Kind) return a.Kind < b.Kind;
        return a.EntryIndex < b.EntryIndex;
    });
}

void CElementErrorRecords::RemovePageRecords(const CTemplateObjectPP* page)
{
    // Runs backwards so that a deletion does not shift records still to be visited.
    for (int i = m_records.Size() - 1; i >= 0; i--)
        if (m_records[i].Page == page) m_records.DeleteAt(i);
}

int CElementErrorRecords::GetMaxSeverity() const
{
    int severity = 0;
    for (const CElementError& error : m_records) severity = std::max(severity, error.Severity);
    return severity;
}

std::vector<CElementErrorRow> CElementErrorRecords::GetRows() const
{
    std::vector<CElementErrorRow> rows;
    const CMessage alternative("MSG_SH_LAYOUT_VARIANT");
    for (int i = 0; i < m_records.Size(); i++) {
        const CElementError& record = m_records[i];
        const bool newSection = i == 0 || m_records[i - 1].Kind != record.Kind;
        if (newSection) rows.push_back({CElementErrorRow::SectionTitle, GetCodeSectionTitle(record.Kind), 2, -1});
        // Three region expression records with alternatives 0, 0, 1 give six rows: title, header,
        // record, record, header, record. A section that starts with -1 gets no header for it.
        if ((newSection && record.EntryIndex != -1) || (!newSection && m_records[i - 1].EntryIndex != record.EntryIndex))
            rows.push_back({CElementErrorRow::AlternativeHeader, alternative.SubstParam(record.LocationName), 2, -1});
        // Headings shift the rows against the records, so the row carries the record's index i.
        rows.push_back({CElementErrorRow::ErrorRecord, record.Message, record.Severity == 2 ? 0 : 1, i});
    }
    return rows;
}
