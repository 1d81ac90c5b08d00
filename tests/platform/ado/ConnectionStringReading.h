#pragma once
// A connection string read three ways: by our parser, by the ODBC driver manager (which driver it
// loads) and by the SQLite ODBC driver (the values it reports in the string it completes). Used
// by the tests and by the fuzz harness; the driver is reached directly, past the key check, so
// that every key is compared. Run it in a folder of its own: relative file names of a string
// (a trace file, a database) are made there.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "ado/CCallException.h"
#include "ado/DataSources.h"
#include "ado/OdbcSupport.h"
#include "ado/SqliteGuard.h"

namespace PraxelTest {

// The keys the SQLite driver reads, as it names them in its completed string.
inline const char* const SqliteDriverKeys[] = {"Database", "StepAPI", "Timeout", "SyncPragma", "NoTXN", "ShortNames", "LongNames",
    "NoCreat", "NoWCHAR", "FKSupport", "Tracefile", "JournalMode", "LoadExt", "BigInt", "JDConv", "PWD"};

struct CDriverReading {
    bool Loaded = false;   // the driver manager found a driver and handed it the string
    bool Connected = false;
    std::map<std::string, std::string> Values; // lower-case key: value, when connected
};

inline std::string LowerAscii(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

inline CDriverReading ReadThroughDriver(const TObj::CUnicodeString& text)
{
    using namespace ADODB;
    SqliteGuard::Install();
    CDriverReading reading;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(ODBC_CALL(SQLAllocHandle)(SQL_HANDLE_DBC, Odbc::Environment(), &dbc))) return reading;
    std::u16string out(4096, u'\0');
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ODBC_CALL(SQLDriverConnectW)(dbc, nullptr, Odbc::Wide(text), SQL_NTS, reinterpret_cast<SQLWCHAR*>(out.data()),
        static_cast<SQLSMALLINT>(out.size()), &length, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) {
        reading.Loaded = reading.Connected = true;
        out.resize(static_cast<size_t>(std::clamp<SQLSMALLINT>(length, 0, static_cast<SQLSMALLINT>(out.size() - 1))));
        const std::string completed = TObj::CUnicodeString(out).ToUtf8();
        for (size_t at = 0; at < completed.size();) {
            const size_t stop = std::min(completed.find(';', at), completed.size());
            const std::string item = completed.substr(at, stop - at);
            const size_t equals = item.find('=');
            if (equals != std::string::npos) reading.Values[LowerAscii(item.substr(0, equals))] = item.substr(equals + 1);
            at = stop + 1;
        }
        ODBC_CALL(SQLDisconnect)(dbc);
    } else {
        // The driver manager's own failures (no such data source, a driver it cannot load) are
        // its records; a driver it loaded reports under its own name.
        reading.Loaded = true;
        for (SQLSMALLINT record = 1;; record++) {
            SQLWCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLWCHAR message[512] = {};
            SQLSMALLINT messageLength = 0;
            if (!SQL_SUCCEEDED(ODBC_CALL(SQLGetDiagRecW)(SQL_HANDLE_DBC, dbc, record, state, &native, message, 512, &messageLength))) break;
            if (TObj::CUnicodeString(reinterpret_cast<const char16_t*>(message)).Find(u"[Driver Manager]") >= 0) reading.Loaded = false;
        }
    }
    ODBC_CALL(SQLFreeHandle)(SQL_HANDLE_DBC, dbc);
    return reading;
}

// Whether the string names, as we read it, a driver or a data source the configuration does not
// list: the connection refuses it (CE_NotInstalled) before the driver manager sees it, so its
// readings are not compared. The driver manager also aborts on some such names (":", an
// assertion of the library loader it uses), and with a driver beside an unlisted data source it
// loads nothing where we read the driver.
inline bool NamesUnlistedSource(const TObj::CUnicodeString& text)
{
    using namespace ADODB;
    try {
        for (const Odbc::CStringItem& item : Odbc::ParseConnectionString(text)) {
            if (item.key.EqualsNoCase(u"Driver")) {
                static const std::vector<DriverInfo> drivers = InstalledDrivers();
                if (std::none_of(drivers.begin(), drivers.end(), [&](const DriverInfo& d) { return d.Name.EqualsNoCase(item.value); }))
                    return true;
            } else if (item.key.EqualsNoCase(u"DSN")) {
                static const std::vector<DataSourceInfo> sources = InstalledDataSources();
                if (std::none_of(sources.begin(), sources.end(), [&](const DataSourceInfo& s) { return s.Name.EqualsNoCase(item.value); }))
                    return true;
            }
        }
    } catch (const CCallException&) {
    }
    return false;
}

inline std::string TrimmedSpaces(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Empty when the readings agree, else what differs. A string our parser refuses reaches no
// driver and agrees by that. One it takes, written anew, must be read by the driver manager and
// the driver exactly as we read it; the string as given must carry nothing to the driver that
// we did not see (a key we missed or a value we read differently).
inline std::string CompareReadings(const TObj::CUnicodeString& text)
{
    using namespace ADODB;
    std::vector<Odbc::CStringItem> ours;
    try {
        ours = Odbc::ParseConnectionString(text);
    } catch (const CCallException&) {
        return {};
    }
    auto ourValue = [&](const char* key) -> std::string {
        for (const Odbc::CStringItem& item : ours)
            if (item.key.EqualsNoCase(TObj::CUnicodeString::FromUtf8(key))) return item.value.ToUtf8();
        return {};
    };
    const bool sqlite = LowerAscii(ourValue("Driver")) == "sqlite3";
    const bool dataSource = !ourValue("DSN").empty();
    auto compare = [&](const char* how, const TObj::CUnicodeString& given, bool exact) -> std::string {
        const CDriverReading theirs = ReadThroughDriver(given);
        if (theirs.Loaded && !sqlite) return std::string(how) + ": the driver manager loaded a driver we did not read";
        if (exact && theirs.Loaded != sqlite) return std::string(how) + ": the driver manager did not load the driver we read";
        if (!theirs.Connected) return {};
        for (const char* key : SqliteDriverKeys) {
            // Without a database the driver names one after the whole string (the connection
            // refuses such a string).
            if (std::string(key) == "Database" && ourValue(key).empty()) continue;
            // With a data source the driver takes what the string lacks from its entry (which
            // the connection checks on its own).
            if (dataSource && ourValue(key).empty()) continue;
            const auto found = theirs.Values.find(LowerAscii(key));
            const std::string read = found == theirs.Values.end() ? std::string() : found->second;
            const std::string mine = ourValue(key);
            // As given, a value in braces reaches the SQLite driver with its braces.
            const std::string trimmed = TrimmedSpaces(read);
            if (exact ? read != mine : !read.empty() && trimmed != mine && trimmed != "{" + mine + "}")
                return std::string(how) + ": the driver read " + key + "=\"" + read + "\", we read \"" + mine + "\"";
        }
        return {};
    };
    std::string differs = compare("written anew", Odbc::WriteConnectionString(ours), true);
    if (differs.empty()) differs = compare("as given", text, false);
    return differs;
}

} // namespace PraxelTest
