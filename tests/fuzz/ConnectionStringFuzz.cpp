// A connection string of arbitrary bytes (UTF-8, turned into the wide characters a layout holds),
// with the first byte odd put after a string that names the SQLite driver and a database: our
// parser either refuses it, or the driver manager and the SQLite driver read it as we read it,
// written anew exactly and as given without a key or value we did not see.
//
// The driver is reached past the key check, so that every key is compared; an input with '/'
// or ".." is skipped, so that every file a string names (a trace file, a database) is made in
// the run's own folder, which is emptied now and then. Only the input runs there: the fuzzer
// reads its corpus and writes its findings in the folder it was started in, which relative
// corpus folders name.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ado/ConnectionStringReading.h"
#include "support/TestDatabases.h"

namespace {

// The driver manager is pointed at a configuration of the run's own before its first use, as
// the tests do: its drivers are SQLite's alone, whatever else the system has installed (a
// string naming another driver is then one the driver manager cannot load, as the comparison
// expects), with a user and a system data source.
const std::string& database()
{
    static const std::string path = [] {
        static const PraxelTest::COdbcConfiguration odbc(Fuzz::ScratchFolder());
        return (std::filesystem::path(Fuzz::ScratchFolder()) / "words.db").string();
    }();
    return path;
}

const std::filesystem::path& workFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path work = std::filesystem::path(Fuzz::ScratchFolder()) / "work";
        std::filesystem::create_directories(work);
        return work;
    }();
    return folder;
}

// While it lives, the working folder is the run's own.
class CInWorkFolder {
public:
    CInWorkFolder() : m_was(std::filesystem::current_path()) { std::filesystem::current_path(workFolder()); }
    ~CInWorkFolder() { std::filesystem::current_path(m_was); }

private:
    std::filesystem::path m_was;
};

void emptyWorkFolder()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(workFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

} // namespace

// A crash inside an input, where the working folder is the run's own, leaves its file in the
// folder the fuzzer was started in all the same, unless the command line says where.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; i++)
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 || std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0) return 0;
    static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
    static std::vector<char*> arguments(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, prefix.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceMessages();
    const std::string& base = database();
    if (size == 0 || size > 2000) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (input.find('/') != std::string::npos || input.find("..") != std::string::npos) return 0;
    const TObj::CUnicodeString text =
        (data[0] & 1 ? TObj::CUnicodeString::FromUtf8("Driver=SQLite3;Database=" + base + ";") : TObj::CUnicodeString()) +
        TObj::CUnicodeString::FromUtf8(input);
    if (PraxelTest::NamesUnlistedSource(text)) return 0;
    std::string differs;
    {
        const CInWorkFolder inWork;
        differs = PraxelTest::CompareReadings(text);
    }
    if (!differs.empty()) {
        std::fprintf(stderr, "%s\n%s\n", text.ToUtf8().c_str(), differs.c_str());
        std::abort();
    }
    static unsigned runs = 0;
    if (++runs % 2000 == 0) emptyWorkFolder();
    return 0;
}
