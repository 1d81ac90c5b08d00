#pragma once
// Texts read from a database with a query of the layout's author. The query is run as it was
// written, over the connection string the element names; nothing is ever pasted into it.
#include <functional>
#include <string>
#include <vector>

#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {

struct CQueryTexts {
    std::vector<std::u16string> Texts; // the first column of each row, trimmed; empty ones left out
    std::u16string Error;              // why nothing could be read; empty when the query ran
};

// A database that does not answer, or a query that does not end, is given up on after this
// many seconds.
inline constexpr long QueryTimeoutSeconds = 30;

// Connects, checks that the query is one statement giving rows, runs it and reads its texts.
// Every failure (no connection string, no driver, a refused statement, a statement without
// rows, a query stopped at its time-out or because `cancelled` answered true) comes back in
// `Error`; nothing is raised. `cancelled` is asked on the calling thread while the query runs.
CQueryTexts ReadQueryTexts(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query,
    const std::function<bool()>& cancelled = {}, long timeoutSeconds = QueryTimeoutSeconds);

// The connection string without its passwords, for a text of the layout that leaves the project.
TObj::CUnicodeString ConnectionWithoutPasswords(const TObj::CUnicodeString& connection);

// Whether the query compiles on the data source and gives rows; it is not run.
bool QueryGivesRows(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query);

} // namespace MorvathStudio
