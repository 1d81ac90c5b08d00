#include "CPageWorkers.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "teppaobj/CRegistry.h"
#include "teppaobj/CSetup.h"

namespace MorvathStudio {

namespace {

// Workers of a batch request; 0 (the default) is one per core.
const TObj::CSetup<int> WorkerThreadsSetup(u"Engine", u"WorkerThreads", 0);

// How long the calling thread waits for a page before it asks the progress callback again.
constexpr std::chrono::milliseconds PollInterval(50);

enum class TPageState { Ready, Queued, Working, Done, Dropped };

// What is known of a page before its work: the logarithms of its pixels and stored bytes.
struct CLikeness {
    bool Known = false;
    double Pixels = 0;
    double Bytes = 0;
};

// A page worked on and how long its work took.
struct CTook {
    CLikeness Page;
    double Seconds = 0;
};

// How long the work of a page like `page` is expected to take, from the pages most alike it done
// so far (nearer ones weigh more); `mean` for a page not described.
double expectedSeconds(const CLikeness& page, const std::vector<CTook>& took, double mean)
{
    if (!page.Known)
        return mean;
    // Twice the pixels (a page at a higher resolution) or the bytes (more ink, or a picture) are
    // equally far; pages within a few percent of both are of a kind.
    constexpr size_t Nearest = 4;
    constexpr double Near = 0.05;
    std::vector<std::pair<double, double>> alike;   // distance, seconds
    alike.reserve(took.size());
    for (const CTook& t : took)
        if (t.Page.Known)
            alike.emplace_back(std::fabs(t.Page.Pixels - page.Pixels) + std::fabs(t.Page.Bytes - page.Bytes), t.Seconds);
    if (alike.empty())
        return mean;
    const size_t kept = std::min(Nearest, alike.size());
    std::partial_sort(alike.begin(), alike.begin() + static_cast<std::ptrdiff_t>(kept), alike.end());
    double weights = 0, seconds = 0;
    for (size_t i = 0; i < kept; i++) {
        const double weight = 1 / (alike[i].first + Near);
        weights += weight;
        seconds += weight * alike[i].second;
    }
    return seconds / weights;
}

} // namespace

// What the calling thread and the workers share, under one lock.
struct CPageWorkers::CShared {
    std::mutex Lock;
    std::condition_variable WorkQueued;
    std::condition_variable WorkDone;
    std::deque<int> Queue;
    std::vector<TPageState> States;
    std::vector<std::exception_ptr> Errors;
    std::vector<CLikeness> Likeness;
    std::vector<CTook> Took;
    bool AllPrepared = false;
    bool Closing = false;

    // The queued page a free worker takes: the front until every page is prepared, then the one
    // expected to take longest (the earliest of equals).
    std::deque<int>::iterator Next()
    {
        if (!AllPrepared || Queue.size() < 2 || Took.empty())
            return Queue.begin();
        double mean = 0;
        for (const CTook& t : Took)
            mean += t.Seconds / static_cast<double>(Took.size());
        auto longest = Queue.begin();
        double most = -1;
        for (auto it = Queue.begin(); it != Queue.end(); ++it)
            if (const double expected = expectedSeconds(Likeness[*it], Took, mean); expected > most) {
                most = expected;
                longest = it;
            }
        return longest;
    }
};

CPageWorkers::CPageWorkers(int threads) : m_threads(threads > 0 ? threads : DefaultThreads()) {}

int CPageWorkers::DefaultThreads()
{
    // Settings are there once a program has named its own (tools and tests may not).
    if (!TObj::GetRegistryRoot().IsEmpty())
        if (const int set = WorkerThreadsSetup.Get(); set > 0)
            return set;
    // The cores this process may run on (a machine's share, or what taskset leaves it).
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void CPageWorkers::Describe(int page, double pixels, double storedBytes)
{
    if (!m_shared)
        return;
    std::lock_guard lock(m_shared->Lock);
    if (page >= 0 && static_cast<size_t>(page) < m_shared->Likeness.size() && pixels > 0 && storedBytes > 0)
        m_shared->Likeness[page] = CLikeness{true, std::log(pixels), std::log(storedBytes)};
}

bool CPageWorkers::Continue()
{
    if (m_threads == 1 && m_proceed && std::this_thread::get_id() == m_caller)
        askWhenDue();
    return !Stopping();
}

// The calling thread asks between pieces of its own work too: filling the pages in flight
// prepares a dozen pages in a row, each reading its image, and alone it works on the pages.
void CPageWorkers::askWhenDue()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < m_lastAsked + PollInterval || Stopping())
        return;
    m_lastAsked = now;
    if (!(*m_proceed)())
        Stop();
}

void CPageWorkers::Run(int count, const std::function<bool(int)>& prepare, const std::function<void(int)>& work,
    const std::function<void(int, std::exception_ptr)>& finish, const std::function<bool()>& proceed)
{
    m_stopping = false;
    m_end = count;
    if (count <= 0)
        return;
    m_proceed = &proceed;
    m_caller = std::this_thread::get_id();
    m_lastAsked = std::chrono::steady_clock::now();
    struct CForget {
        const std::function<bool()>*& Proceed;
        CShared*& Shared;
        ~CForget()
        {
            Proceed = nullptr;
            Shared = nullptr;
        }
    } forget{m_proceed, m_shared};
    // The states grow with the pages prepared: a request may not know its count beforehand.
    CShared shared;
    m_shared = &shared;

    // Takes the next queued page and works on it (with the lock held on entry and on return).
    // Alone, the page waited for is the front one: it is taken whatever the order.
    auto workOnNext = [this, &shared, &work](std::unique_lock<std::mutex>& lock) {
        const auto next = m_threads == 1 ? shared.Queue.begin() : shared.Next();
        const int page = *next;
        shared.Queue.erase(next);
        if (Stopping()) {
            shared.States[page] = TPageState::Dropped;
            shared.WorkDone.notify_all();
            return;
        }
        shared.States[page] = TPageState::Working;
        lock.unlock();
        std::exception_ptr error;
        const auto start = std::chrono::steady_clock::now();
        try {
            work(page);
        } catch (...) {
            error = std::current_exception();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        lock.lock();
        if (!error)
            shared.Took.push_back(CTook{shared.Likeness[page], took.count()});
        shared.Errors[page] = error;
        shared.States[page] = TPageState::Done;
        shared.WorkDone.notify_all();
    };
    auto workerLoop = [&shared, &workOnNext] {
        std::unique_lock lock(shared.Lock);
        for (;;) {
            shared.WorkQueued.wait(lock, [&] { return shared.Closing || !shared.Queue.empty(); });
            if (shared.Closing)
                return;
            workOnNext(lock);
        }
    };
    std::vector<std::thread> workers;
    // Whatever way Run is left, the workers are told to stop and are waited for: they use the
    // caller's functions.
    struct CJoin {
        CShared& Shared;
        std::vector<std::thread>& Workers;
        CPageWorkers& Owner;
        bool Completed = false;
        ~CJoin()
        {
            {
                std::lock_guard lock(Shared.Lock);
                Shared.Closing = true;
                Shared.Queue.clear();
            }
            // Left by an exception: the work under way gives up.
            if (!Completed)
                Owner.m_stopping = true;
            Shared.WorkQueued.notify_all();
            for (std::thread& t : Workers)
                t.join();
        }
    } join{shared, workers, *this};
    // One thread is the calling thread itself: it works each page when its turn comes.
    const bool alone = m_threads == 1;
    const int threads = alone ? 0 : std::min(m_threads, count);
    for (int i = 0; i < threads; i++)
        workers.emplace_back(workerLoop);

    // Pages not yet taken by a worker when the request stops are never worked on.
    auto dropQueued = [&shared] {
        std::lock_guard lock(shared.Lock);
        for (int page : shared.Queue)
            shared.States[page] = TPageState::Dropped;
        shared.Queue.clear();
    };
    int prepared = 0;
    for (int finished = 0; finished < m_end; finished++) {
        while (!Stopping() && prepared < m_end && prepared - finished < PagesInFlight()) {
            askWhenDue();
            if (Stopping())
                break;
            {
                std::lock_guard lock(shared.Lock);
                shared.States.push_back(TPageState::Ready);
                shared.Errors.emplace_back();
                shared.Likeness.emplace_back();
            }
            const bool needsWork = prepare(prepared);
            std::lock_guard lock(shared.Lock);
            if (prepared >= m_end) {
                shared.AllPrepared = true;   // there was no such page
                break;
            }
            if (needsWork && !Stopping()) {
                shared.States[prepared] = TPageState::Queued;
                shared.Queue.push_back(prepared);
                shared.WorkQueued.notify_one();
            } else {
                shared.States[prepared] = needsWork ? TPageState::Dropped : TPageState::Done;
            }
            prepared++;
            shared.AllPrepared = prepared >= m_end;
        }
        if (Stopping())
            dropQueued();
        if (finished >= prepared)
            break;
        std::unique_lock lock(shared.Lock);
        auto settled = [&] {
            const TPageState state = shared.States[finished];
            return state == TPageState::Done || state == TPageState::Dropped;
        };
        while (!settled()) {
            // Alone, the page waited for is the next queued one (pages are queued and finished
            // in order): it is worked on here, or dropped when the request is stopping.
            if (alone) {
                workOnNext(lock);
                continue;
            }
            // A stopping request waits for the work under way, which gives up at its next check.
            if (Stopping()) {
                shared.WorkDone.wait(lock, settled);
                break;
            }
            if (shared.WorkDone.wait_until(lock, m_lastAsked + PollInterval, settled))
                break;
            lock.unlock();
            m_lastAsked = std::chrono::steady_clock::now();
            if (!proceed()) {
                Stop();
                dropQueued();
            }
            lock.lock();
        }
        const TPageState state = shared.States[finished];
        std::exception_ptr error = shared.Errors[finished];
        lock.unlock();
        if (state == TPageState::Done)
            finish(finished, error);
        askWhenDue();
    }
    join.Completed = true;
}

} // namespace MorvathStudio
