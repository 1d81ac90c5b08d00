#pragma once
// A process that holds a SQLite database locked, as another program can, until it is killed.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace PraxelTest {

class CLockingProcess {
public:
    explicit CLockingProcess(const std::string& database)
    {
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("pipe");
        m_child = fork();
        if (m_child == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(database.c_str(), &db);
            const char mark = sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr) == SQLITE_OK ? '1' : '0';
            if (write(ready[1], &mark, 1) != 1) _exit(1);
            // Long enough for a query that waits for the lock to fail its test, not to hang it.
            sleep(60);
            _exit(0);
        }
        close(ready[1]);
        char mark = '0';
        m_locked = read(ready[0], &mark, 1) == 1 && mark == '1';
        close(ready[0]);
    }
    ~CLockingProcess()
    {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
    }
    bool Locked() const { return m_locked; }

private:
    pid_t m_child = -1;
    bool m_locked = false;
};

} // namespace PraxelTest
