#pragma once
// The data sources and drivers the ODBC driver manager knows on this machine: the user's and
// the system's data source names, and the installed drivers with their attributes.
#include <utility>
#include <vector>

#include "teppaobj/CUnicodeString.h"

namespace ADODB {

struct DataSourceInfo {
    TObj::CUnicodeString Name;
    TObj::CUnicodeString Description; // the driver's name as the data source names it
    bool System = false;              // a system data source rather than one of the user's
};

struct DriverInfo {
    TObj::CUnicodeString Name;
    std::vector<std::pair<TObj::CUnicodeString, TObj::CUnicodeString>> Attributes; // "Driver", "Description", ...
};

// The user's data sources first, then the system's, each in the order the manager lists them.
std::vector<DataSourceInfo> InstalledDataSources();
std::vector<DriverInfo> InstalledDrivers();

// The connection string `current` made to reach a data source by name ("DSN=") or a driver
// ("Driver="): its own data source, file data source, driver and provider items give way to the
// new item, which comes first; every other item (database, user, options) is kept.
TObj::CUnicodeString WithDataSource(const TObj::CUnicodeString& current, const TObj::CUnicodeString& dataSource);
TObj::CUnicodeString WithDriver(const TObj::CUnicodeString& current, const TObj::CUnicodeString& driver);

} // namespace ADODB
