// A library with a data-access layer of its own, as each engine module that reads a database
// has beside the program's: loaded, it registers its own SQLite guard with the process's SQLite.
#include "ado/SqliteGuard.h"

extern "C" __attribute__((visibility("default"))) void PraxelInstallSecondGuard()
{
    ADODB::SqliteGuard::Install();
}
