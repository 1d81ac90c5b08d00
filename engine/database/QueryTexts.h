#pragma once
// Texts read from a database with a query of the layout's author. The query is run as it was
// written, over the connection string the element names; nothing is ever pasted into it.
#include <string>
#include <vector>

#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {

struct CQueryTexts {
    std::vector<std::u16string> Texts; // the first column of each row, trimmed; empty ones left out
    std::u16string Error;              // why nothing could be read; empty when the query ran
};

// Connects, checks that the query is one statement giving rows, runs it and reads its texts.
// Every failure (no connection string, no driver, a refused statement, a statement without
// rows) comes back in `Error`; nothing is raised.
CQueryTexts ReadQueryTexts(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query);

// The connection string without its passwords, for a text of the layout that leaves the project.
TObj::CUnicodeString ConnectionWithoutPasswords(const TObj::CUnicodeString& connection);

// Whether the query compiles on the data source and gives rows; it is not run.
bool QueryGivesRows(const TObj::CUnicodeString& connection, const TObj::CUnicodeString& query);

} // namespace MorvathStudio
