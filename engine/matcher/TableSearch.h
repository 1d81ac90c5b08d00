#pragma once
// Finds a table on a page: its header by the keywords of each column (fuzzy, as any fixed text),
// its columns from the header parts (split at a ruling line between them, or else at the widest
// white run of the body), its footer by keywords or by an element found before, and its rows
// line by line under the header until the footer, a stop word or the end of the search area.
// A skewed page is read in the frame of its header line, so rows of a slanted table stay apart.
#include <string>
#include <vector>

#include "CPageContent.h"

namespace MorvathStudio::Matching {

struct CTableColumnSearch {
    std::vector<std::u16string> Keywords;  // any of them names the column
    bool WholeWords = true;
    double MissingKeywordPenalty = 0.3;    // the table's quality loses it for each column not found
    bool HasBounds = false;                // the column must lie within Lower..Upper (dots)
    int Lower = 0;
    int Upper = 0;
    bool CheckContent = false;             // each cell must read as ContentType
    int ContentType = 0;                   // TTableColumnContentType
    std::u16string Expression;             // for TCCT_RegularExpression: the whole cell must match
    double MissingContentPenalty = 0.3;    // the table loses it times the share of cells that do not fit
    bool HasHeaderBox = false;             // the header part is an element found before, not keywords
    TObj::CRect HeaderBox;
    double HeaderBoxQuality = 1;
    bool Multiline = false;                // a heading may go on to the line below ("Unit / Price")
};

enum class TRowMode {
    EachLine,        // every line of the body is a row
    ByMasterColumn,  // a row starts (or, aligned to the bottom, ends) on a line with text in the master column
    DetectionOnly,   // only lines with text in every detection column start rows; the lines
                     // below join the row above whatever the alignment
};

struct CTableSearchOptions {
    std::vector<CTableColumnSearch> Columns;
    bool HasHeaderArea = false;            // the header lies within this part of the page too
    TObj::CRect HeaderArea;
    std::vector<std::u16string> FooterKeywords;
    bool HasFooterArea = false;            // footer keywords count only within this part of the page
    TObj::CRect FooterArea;
    bool FooterWholeWords = true;
    bool HasFooterBox = false;             // the footer is an element found before
    TObj::CRect FooterBox;
    TRowMode Rows = TRowMode::ByMasterColumn;
    std::vector<int> MasterColumns;        // the detection columns; empty: the first column found
    bool MasterAtBottom = false;
    std::vector<std::u16string> StopWords; // a line starting with one ends the table
    // Column indices that must stand left to right in the order given (of those found).
    std::vector<std::vector<int>> OrderRules;
    // When not empty: the columns found, left to right, must be exactly one of these sets.
    std::vector<std::vector<int>> FixedSets;
    // Columns known without a header (the table's columns on the page before, or absolute
    // bounds): when no header is found, the body is read from the top of the area in these
    // columns (dots; -1 for a column not known). Empty: no header, no table.
    std::vector<int> KnownLeft, KnownRight;
    // A header line that lacks some of the known columns is completed by them (their bounds
    // take the missing headings' places, in the order checks too).
    bool CompleteFromKnown = false;
};

struct CTableCell {
    TObj::CRect Box;                       // empty when the cell holds no word
    std::u16string Text;                   // lines joined by a space
    std::u16string Value;                  // when the content is checked: the value read (amounts
                                           // "1234.50", dates "YYYY-MM-DD"); else the text
    bool Fits = true;                      // the content is what the column asks
};

struct CTableRow {
    TObj::CRect Box;
    std::vector<CTableCell> Cells;         // one per column of the options
};

struct CFoundTable {
    enum TResult { Found, NoHeader, NoRows };
    TResult Result = NoHeader;
    double Quality = 0;                    // HeaderQuality x BodyQuality
    double HeaderQuality = 0;              // the header parts' mean quality, less the missing columns' penalties
    double BodyQuality = 0;                // what the content checks left
    bool HeaderFound = false;              // false: read in the known columns
    TObj::CRect Box;                       // header, body and footer line together
    TObj::CRect Header;
    std::vector<TObj::CRect> HeaderParts;  // per column; empty when its keywords were not found
    std::vector<int> ColumnLeft, ColumnRight; // per column in the header's frame; -1 when not found
    TObj::CRect Body;
    std::vector<int> RowSeparators;        // y between neighbouring rows at the body's left
    std::vector<CTableRow> Rows;
    TObj::CRect Footer;                    // empty when the table ended otherwise
    bool EndedAtFooter = false;            // at the footer's keywords or element, not a stop word
    bool EndedAtHeader = false;            // at another header line below: another table follows
    double SkewSlope = 0;                  // dy per dx of the header line
    // A detection column had no place on the page (no heading found, no bounds known), so the
    // rows followed the other detection columns, or the first column.
    bool DetectionColumnMissing = false;
};

// Searches the table in `area` of `page` under its best header line.
CFoundTable FindTable(const CPageContent& page, const CTableSearchOptions& options, const TObj::CRect& area);
// The tables under the best `maxHeaders` header lines (those scoring at least half the best),
// best first; a table's rows end at the next header line like its own below it. Without any
// header line, the one result is read in the known columns (or is NoHeader).
std::vector<CFoundTable> FindTables(const CPageContent& page, const CTableSearchOptions& options, const TObj::CRect& area, int maxHeaders);

} // namespace MorvathStudio::Matching
