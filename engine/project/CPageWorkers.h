#pragma once
// The pages of a batch request worked on side by side. Each page's work runs on a worker
// thread; what a page needs before its work, what becomes of its result and every call of the
// progress callback run on the calling thread, page after page in batch order. A request so
// gives the same page data, log and progress messages whatever the number of workers. With one
// thread there is no worker: the calling thread works each page itself, so that a request
// limited to one thread keeps to one.
//
// Workers take pages in page order until the last page of the request is prepared. From then on
// a free worker takes the queued page that the pages done so far, those most alike it, say will
// take longest (see Describe): a request's last round otherwise often ends with one long page
// while the other workers have nothing left, whereas short pages last fill it evenly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <thread>

namespace MorvathStudio {

class CPageWorkers {
public:
    // `threads` workers; 0 or less takes the setting, whose default is one per core.
    explicit CPageWorkers(int threads = 0);

    int Threads() const { return m_threads; }
    // Pages taken and not yet finished at most: later pages wait, so that memory does not grow
    // with the batch while an early page is slow.
    int PagesInFlight() const { return 2 * m_threads; }

    // Works on pages 0..count-1 (a count not known beforehand may be given as INT_MAX, see
    // EndAt). `prepare(i)` runs here before page i goes to a worker and
    // answers whether it needs one; `work(i)` runs on a worker (here, with one thread);
    // `finish(i, error)` runs here in page order once the work is over (`error` is what the work
    // raised, if anything).
    // `proceed()` is asked here while waiting and between the pages it prepares and finishes,
    // every 50 ms or at the end of the step that passed them; when it answers false, or
    // Stop() is called, no page is started any more, the work under way sees Stopping(), and
    // the pages already taken are finished before Run returns. An exception out of `prepare`
    // or `finish` stops the workers and leaves Run.
    void Run(int count, const std::function<bool(int)>& prepare, const std::function<void(int)>& work,
        const std::function<void(int, std::exception_ptr)>& finish, const std::function<bool()>& proceed);

    // Describes page `page` by what is known of it before its work, the pixels of its image and
    // the bytes that image is stored in (from `prepare`, on the calling thread). Pages alike in
    // both take alike time; undescribed pages are taken as the mean of the pages done.
    void Describe(int page, double pixels, double storedBytes);

    // Whether the request is stopping.
    bool Stopping() const { return m_stopping.load(std::memory_order_relaxed); }
    // Asked by the work as it goes on: whether to go on (false once the request is stopping).
    // Work on a worker only learns this; work on the calling thread (one thread) also asks
    // `proceed` when it is due, as the waiting calling thread does.
    bool Continue();
    // Stops the request (on the calling thread, from `prepare`, `finish` or `proceed`).
    void Stop() { m_stopping = true; }
    // Called by `prepare(count)` when a request that did not know its count finds that it has
    // no page `count`: the pages end before it.
    void EndAt(int count) { m_end = std::min(m_end, count); }

    // The workers a batch request gets when none are asked for: the setting "WorkerThreads" of
    // the engine, else one per core.
    static int DefaultThreads();

private:
    struct CShared;

    int m_threads;
    CShared* m_shared = nullptr;   // the running request's state shared with its workers
    std::atomic<bool> m_stopping{false};
    int m_end = 0;   // pages of the running request
    // The running request's question and when it was last asked, for the calling thread only.
    const std::function<bool()>* m_proceed = nullptr;
    std::chrono::steady_clock::time_point m_lastAsked;
    std::thread::id m_caller;

    // Asks `proceed` when the interval since the last question has passed.
    void askWhenDue();
};

} // namespace MorvathStudio
