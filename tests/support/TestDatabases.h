#pragma once
// Data sources for database tests: a SQLite file through its ODBC driver, and a throwaway
// PostgreSQL server started in a temporary folder, reached only through a Unix socket. The
// server runs as an unprivileged user when the tests run as root (PostgreSQL refuses root),
// dies with the test process, and is stopped and removed when the process ends.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "teppaobj/CMessage.h"

namespace PraxelTest {

// The texts of the data-access layer and the database wrappers, from the sources.
inline void LoadDatabaseTexts()
{
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    TObj::AddResourceModule(TObj::CUnicodeString(std::string(source ? source : ".") + "/resources/texts/database.rsrc"));
}

inline std::string SqliteConnectionString(const std::string& path)
{
    return "Driver={SQLite3};Database=" + path + ";";
}

// An ODBC configuration of the test's own: the drivers "Praxel SQLite" and "SQLite3" over the
// installed SQLite driver library, a user data source and a system data source, both over
// SQLite files in `folder`. The driver manager is pointed at it through ODBCSYSINI and ODBCINI
// while this object lives; the variables are put back afterwards. The driver manager keeps the
// folder of its system files once it has used them, so a process must make this configuration
// before its first database call.
class COdbcConfiguration {
public:
    explicit COdbcConfiguration(const std::string& folder) : m_folder(folder)
    {
        save("ODBCSYSINI", m_sysIni);
        save("ODBCINI", m_userIni);
        m_driver = findSqliteDriver();
        if (m_driver.empty()) return;
        write(folder + "/odbcinst.ini", "[Praxel SQLite]\nDescription=SQLite for the tests\nDriver=" + m_driver +
                "\n\n[SQLite3]\nDescription=SQLite3\nDriver=" + m_driver + "\n");
        write(folder + "/odbc.ini", "[PraxelSystemWords]\nDescription=Praxel SQLite\nDriver=Praxel SQLite\nDatabase=" + folder + "/system.db\n");
        write(folder + "/user-odbc.ini", "[PraxelWords]\nDescription=Praxel SQLite\nDriver=Praxel SQLite\nDatabase=" + folder + "/words.db\n");
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINI", (folder + "/user-odbc.ini").c_str(), 1);
    }
    ~COdbcConfiguration()
    {
        restore("ODBCSYSINI", m_sysIni);
        restore("ODBCINI", m_userIni);
    }
    COdbcConfiguration(const COdbcConfiguration&) = delete;
    COdbcConfiguration& operator=(const COdbcConfiguration&) = delete;

    // Empty when the SQLite driver library is not installed.
    const std::string& DriverLibrary() const { return m_driver; }
    std::string UserDatabase() const { return m_folder + "/words.db"; }

private:
    std::string m_folder, m_driver;
    std::pair<bool, std::string> m_sysIni, m_userIni;

    static void save(const char* name, std::pair<bool, std::string>& saved)
    {
        const char* value = std::getenv(name);
        saved = {value != nullptr, value ? value : ""};
    }
    static void restore(const char* name, const std::pair<bool, std::string>& saved)
    {
        if (saved.first) setenv(name, saved.second.c_str(), 1);
        else unsetenv(name);
    }
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string findSqliteDriver()
    {
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc", "/usr/lib64", "/usr/lib"}) {
            const std::string path = std::string(dir) + "/libsqlite3odbc.so";
            if (access(path.c_str(), R_OK) == 0) return path;
        }
        return {};
    }
};

class CPostgresServer {
public:
    // The server of this process, started on first use. Empty `ConnectionString` with a
    // reason in `Missing` when the server programs are not installed; a server that is
    // installed but does not start is a failure in `Error`.
    static CPostgresServer& Get()
    {
        static CPostgresServer server;
        return server;
    }

    const std::string& ConnectionString() const { return m_connectionString; }
    const std::string& Missing() const { return m_missing; }
    const std::string& Error() const { return m_error; }

    ~CPostgresServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGINT); // fast shutdown
            int status = 0;
            for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            if (waitpid(m_pid, &status, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
        }
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

private:
    pid_t m_pid = -1;
    std::string m_folder, m_connectionString, m_missing, m_error;
    uid_t m_uid = 0;
    gid_t m_gid = 0;

    CPostgresServer()
    {
        const std::string bin = findServerPrograms();
        if (bin.empty()) {
            m_missing = "the PostgreSQL server programs (initdb, postgres) are not installed";
            return;
        }
        char pattern[] = "/tmp/praxel-pg-XXXXXX";
        if (!mkdtemp(pattern)) {
            m_error = "cannot make a temporary folder";
            return;
        }
        m_folder = pattern;
        m_uid = getuid();
        m_gid = getgid();
        if (geteuid() == 0) {
            // PostgreSQL refuses to run as root: the server and its folder belong to nobody.
            const passwd* user = getpwnam("nobody");
            m_uid = user ? user->pw_uid : 65534;
            m_gid = user ? user->pw_gid : 65534;
            if (chown(m_folder.c_str(), m_uid, m_gid) != 0) {
                m_error = "cannot hand the temporary folder to the server's user";
                return;
            }
        }
        const std::string data = m_folder + "/data";
        const std::string log = m_folder + "/initdb.log";
        const int initdb = run({bin + "/initdb", "-D", data, "-U", "praxel", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"},
            log);
        if (initdb != 0) {
            m_error = "initdb failed: " + readFile(log);
            return;
        }
        m_pid = start({bin + "/postgres", "-D", data, "-k", m_folder, "-c", "listen_addresses=", "-c", "fsync=off",
                          "-c", "dynamic_shared_memory_type=mmap", "-c", "max_connections=20", "-c", "shared_buffers=8MB"},
            m_folder + "/server.log");
        if (m_pid <= 0 || !waitUntilReady(data)) {
            m_error = "the server did not start: " + readFile(m_folder + "/server.log");
            return;
        }
        m_connectionString = "Driver={PostgreSQL Unicode};Servername=" + m_folder + ";Port=5432;Database=postgres;Username=praxel;";
    }

    static std::string findServerPrograms()
    {
        std::vector<std::string> candidates;
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            for (size_t start = 0; start <= p.size();) {
                const size_t end = p.find(':', start);
                candidates.push_back(p.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        // Debian keeps the server programs off the PATH, one folder per major version.
        std::error_code ec;
        std::vector<std::string> versions;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            versions.push_back(entry.path().string() + "/bin");
        std::sort(versions.rbegin(), versions.rend());
        candidates.insert(candidates.end(), versions.begin(), versions.end());
        for (const std::string& dir : candidates) {
            if (access((dir + "/initdb").c_str(), X_OK) != 0 || access((dir + "/postgres").c_str(), X_OK) != 0) continue;
            // A PATH entry may hold links; use the folder of the real programs.
            std::error_code linkError;
            const auto real = std::filesystem::canonical(dir + "/postgres", linkError);
            return linkError ? dir : real.parent_path().string();
        }
        return {};
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Starts a program as the server's user with its output in `log`; the child is killed
    // when this process dies.
    pid_t start(const std::vector<std::string>& args, const std::string& log)
    {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        if (geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(m_gid) != 0 || setuid(m_uid) != 0) _exit(126);
        }
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(m_folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    int run(const std::vector<std::string>& args, const std::string& log)
    {
        const pid_t pid = start(args, log);
        if (pid < 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The server writes "ready" into its lock file once it accepts connections.
    bool waitUntilReady(const std::string& data)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            if (readFile(data + "/postmaster.pid").find("ready") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

} // namespace PraxelTest
