// A library posing as a driver file: loading it leaves a mark, so a test sees whether a
// connection string made the driver manager load it.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void markLoaded()
{
    if (const char* mark = std::getenv("PRAXEL_FAKE_DRIVER_MARK"))
        if (FILE* file = std::fopen(mark, "w"))
            std::fclose(file);
}

} // namespace
