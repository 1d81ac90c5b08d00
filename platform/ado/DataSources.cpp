/*
 * Asks the ODBC driver manager which data sources and drivers are installed, and rewrites
 * connection strings to point at one of them. Both listings walk the manager through the shared
 * environment handle, which itself remembers the position: a walk opens with a "first" direction
 * and goes on with SQL_FETCH_NEXT until a call no longer succeeds. The rewriting asks the manager
 * nothing; it splits the string and joins it again behind the new item.
 */
#include "ado/DataSources.h"

#include <algorithm>

#include "ado/OdbcSupport.h"

namespace ADODB {

namespace {

// Names longer than these are cut by the driver manager; they serve any real installation.
constexpr SQLSMALLINT nameChars = 1024;
// Has to fit the 16-bit length the ODBC call takes, so it cannot grow past 32767.
constexpr SQLSMALLINT attributeChars = 16384;

// The manager reports the full length even when it cut the text, so the length is held to the
// buffer: 1500 reported for a buffer of 1024 gives 1023 characters. The first zero ends the text
// earlier. The buffer must not be empty.
TObj::CUnicodeString textOf(const std::u16string& buffer, SQLSMALLINT length)
{
    const size_t end = static_cast<size_t>(std::clamp<SQLSMALLINT>(length, 0, static_cast<SQLSMALLINT>(buffer.size() - 1)));
    return TObj::CUnicodeString(buffer.substr(0, std::min(end, buffer.find(u'\0'))));
}

// The first direction also picks the list: after SQL_FETCH_FIRST_USER or SQL_FETCH_FIRST_SYSTEM,
// SQL_FETCH_NEXT stays within that list.
void addDataSources(std::vector<DataSourceInfo>& sources, SQLUSMALLINT first, bool system)
{
    SQLHENV env = Odbc::Environment();
    std::u16string name(nameChars, u'\0'), description(nameChars, u'\0');
    for (SQLUSMALLINT direction = first;; direction = SQL_FETCH_NEXT) {
        SQLSMALLINT nameLength = 0, descriptionLength = 0;
        const SQLRETURN rc = ODBC_CALL(SQLDataSourcesW)(env, direction, reinterpret_cast<SQLWCHAR*>(name.data()), nameChars, &nameLength,
            reinterpret_cast<SQLWCHAR*>(description.data()), nameChars, &descriptionLength);
        if (!SQL_SUCCEEDED(rc)) break;
        sources.push_back({textOf(name, nameLength), textOf(description, descriptionLength), system});
    }
}

// "DSN=old;Database=a.db;UID=me" with the item "DSN=new;" becomes "DSN=new;Database=a.db;UID=me;".
// Kept values still carry their own braces or quotes from the split, so they go back unchanged.
// The item must bring its own closing semicolon.
TObj::CUnicodeString withSourceItem(const TObj::CUnicodeString& current, const TObj::CUnicodeString& item)
{
    TObj::CUnicodeString result = item;
    for (const Odbc::CStringItem& kept : Odbc::SplitConnectionString(current)) {
        if (kept.key.EqualsNoCase(u"DSN") || kept.key.EqualsNoCase(u"FILEDSN") || kept.key.EqualsNoCase(u"Driver") ||
            kept.key.EqualsNoCase(u"Provider"))
            continue;
        result += kept.value.IsEmpty() ? kept.key + u";" : kept.key + u"=" + kept.value + u";";
    }
    return result;
}

} // namespace

std::vector<DataSourceInfo> InstalledDataSources()
{
    std::vector<DataSourceInfo> sources;
    addDataSources(sources, SQL_FETCH_FIRST_USER, false);
    addDataSources(sources, SQL_FETCH_FIRST_SYSTEM, true);
    return sources;
}

std::vector<DriverInfo> InstalledDrivers()
{
    std::vector<DriverInfo> drivers;
    SQLHENV env = Odbc::Environment();
    std::u16string name(nameChars, u'\0'), attributes(attributeChars, u'\0');
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        SQLSMALLINT nameLength = 0, attributesLength = 0;
        const SQLRETURN rc = ODBC_CALL(SQLDriversW)(env, direction, reinterpret_cast<SQLWCHAR*>(name.data()), nameChars, &nameLength,
            reinterpret_cast<SQLWCHAR*>(attributes.data()), attributeChars, &attributesLength);
        if (!SQL_SUCCEEDED(rc)) break;
        DriverInfo driver;
        driver.Name = textOf(name, nameLength);
        // "key=value" pairs, each ended by a zero, the list by a second zero.
        const size_t end = static_cast<size_t>(std::clamp<SQLSMALLINT>(attributesLength, 0, attributeChars - 1));
        // For "a=1", zero, "b=2", zero, zero, the pairs start at 0 and 4, and the zero found at 8
        // ends the list. The buffer is reused for the next driver, so nothing past the end may be
        // read.
        for (size_t at = 0; at < end && attributes[at] != u'\0';) {
            size_t stop = attributes.find(u'\0', at);
            if (stop == std::u16string::npos || stop > end) stop = end;
            const std::u16string pair = attributes.substr(at, stop - at);
            const size_t equals = pair.find(u'=');
            if (equals != std::u16string::npos)
                driver.Attributes.emplace_back(TObj::CUnicodeString(pair.substr(0, equals)), TObj::CUnicodeString(pair.substr(equals + 1)));
            at = stop + 1;
        }
        drivers.push_back(std::move(driver));
    }
    return drivers;
}

TObj::CUnicodeString WithDataSource(const TObj::CUnicodeString& current, const TObj::CUnicodeString& dataSource)
{
    // Data source names cannot hold the characters that need braces, and drivers look a braced
    // name up with its braces.
    return withSourceItem(current, u"DSN=" + dataSource + u";");
}

TObj::CUnicodeString WithDriver(const TObj::CUnicodeString& current, const TObj::CUnicodeString& driver)
{
    return withSourceItem(current, u"Driver=" + Odbc::Braced(driver) + u";");
}

} // namespace ADODB
