// The workers of batch requests: pages finished in page order on the calling thread whatever
// order the work ends in, at most so many pages taken at once, a page's error handed to that
// page, a stop that starts no page more but finishes those taken, and one thread that is the
// calling thread itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CPageWorkers.h"

using MorvathStudio::CPageWorkers;

namespace {

// Later pages take less time, so that they end before earlier ones.
void slowerForEarlierPages(int page, int count)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * (count - page)));
}

} // namespace

TEST(PageWorkers, FinishesInPageOrderOnTheCallingThreadWithPagesInFlightBounded)
{
    for (int threads : {1, 4}) {
        CPageWorkers workers(threads);
        const int count = 40;
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> working = 0, mostWorking = 0;
        int taken = 0, mostTaken = 0;
        std::vector<int> finished;
        bool elsewhere = false;
        workers.Run(count,
            [&](int page) {
                elsewhere = elsewhere || std::this_thread::get_id() != caller;
                mostTaken = std::max(mostTaken, ++taken);
                return page % 5 != 3;   // every fifth page needs no work
            },
            [&](int page) {
                mostWorking = std::max(mostWorking.load(), ++working);
                slowerForEarlierPages(page, count);
                working--;
            },
            [&](int page, std::exception_ptr error) {
                elsewhere = elsewhere || std::this_thread::get_id() != caller;
                EXPECT_FALSE(error);
                finished.push_back(page);
                taken--;
            },
            [] { return true; });
        std::vector<int> all(count);
        for (int i = 0; i < count; i++)
            all[i] = i;
        EXPECT_EQ(finished, all) << threads << " threads";
        EXPECT_FALSE(elsewhere);
        EXPECT_LE(mostTaken, workers.PagesInFlight());
        EXPECT_LE(mostWorking.load(), threads);
        EXPECT_FALSE(workers.Stopping());
    }
}

TEST(PageWorkers, ErrorsReachTheirPageAndAStopFinishesOnlyWhatWasTaken)
{
    CPageWorkers workers(3);
    std::vector<std::pair<int, bool>> finished;
    workers.Run(6, [](int) { return true; },
        [](int page) {
            if (page == 1)
                throw std::runtime_error("unreadable");
        },
        [&](int page, std::exception_ptr error) { finished.emplace_back(page, error != nullptr); }, [] { return true; });
    EXPECT_EQ(finished, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false}}));

    // Stopped by the callback while every worker is busy: work under way sees it and gives up,
    // no page is started afterwards, and the pages taken are still finished in order.
    std::atomic<int> started = 0;
    std::vector<int> done;
    int asked = 0;
    workers.Run(
        100, [](int) { return true; },
        [&](int) {
            started++;
            while (!workers.Stopping())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            throw std::runtime_error("stopped");
        },
        [&](int page, std::exception_ptr error) {
            EXPECT_TRUE(error);
            done.push_back(page);
        },
        [&] { return started < 3 || ++asked < 2; });
    EXPECT_TRUE(workers.Stopping());
    EXPECT_EQ(started.load(), 3);
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));

    // An error raised while finishing a page leaves Run with the workers stopped.
    EXPECT_THROW(workers.Run(
                     50, [](int) { return true; }, [](int) {},
                     [](int page, std::exception_ptr) {
                         if (page == 2)
                             throw std::logic_error("bad page");
                     },
                     [] { return true; }),
        std::logic_error);
}

// Preparing pages (reading their images) is work on the calling thread as well: filling the
// pages in flight asks between pages, so a cancel is heard after one slow page, not a dozen.
TEST(PageWorkers, AStopIsHeardWhileFillingThePagesInFlight)
{
    CPageWorkers workers(6);
    ASSERT_GE(workers.PagesInFlight(), 4);
    int prepared = 0;
    workers.Run(
        100,
        [&](int) {
            prepared++;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));   // longer than the asking interval
            return true;
        },
        [](int) {}, [](int, std::exception_ptr) {}, [] { return false; });
    EXPECT_EQ(prepared, 1);
}

// One thread is the calling thread: every page is worked on there, and the work's own questions
// reach the request's callback, so a cancel is heard inside a long page and no page follows.
TEST(PageWorkers, OneThreadWorksOnTheCallingThreadAndHearsACancelInsideAPage)
{
    CPageWorkers workers(1);
    const std::thread::id caller = std::this_thread::get_id();
    bool elsewhere = false, inLongPage = false, heard = false;
    std::vector<int> worked;
    std::vector<std::pair<int, bool>> finished;
    workers.Run(
        6, [](int) { return true; },
        [&](int page) {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            worked.push_back(page);
            if (page != 2)
                return;
            inLongPage = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (std::chrono::steady_clock::now() < until) {
                if (!workers.Continue()) {
                    heard = true;
                    throw std::runtime_error("stopped");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        },
        [&](int page, std::exception_ptr error) { finished.emplace_back(page, error != nullptr); },
        [&] { return !inLongPage; });
    EXPECT_FALSE(elsewhere);
    EXPECT_TRUE(heard);
    EXPECT_EQ(worked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(finished, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}}));
}

// Once the last page is prepared, a free worker takes the queued page that the pages most alike
// it took longest on, not the next in page order: the last round does not end with a long page
// started last. Page 1 is large and slow, page 0 small and quick; of the last two queued pages,
// page 4 is like page 1 and page 3 like page 0.
TEST(PageWorkers, TheLastPagesGoLongestFirstByThePagesAlikeThemDone)
{
    CPageWorkers workers(2);
    ASSERT_EQ(workers.PagesInFlight(), 4);
    const bool large[] = {false, true, false, false, true};
    // Every page prepared: told by the question asked after the last page was queued, so that the
    // workers' choice has then seen it (the answer of `prepare` comes before that).
    std::atomic<bool> lastGiven = false, lastPrepared = false, firstStarted = false, secondStarted = false, tailStarted = false;
    // How long page 0 took: page 1 takes clearly longer whatever a loaded machine does to either.
    std::atomic<std::chrono::steady_clock::duration> firstTook{};
    std::mutex lock;
    std::vector<int> started;
    auto waitFor = [](const std::atomic<bool>& flag) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!flag && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    workers.Run(
        5,
        [&](int page) {
            workers.Describe(page, large[page] ? 4e6 : 1e6, large[page] ? 40e3 : 10e3);
            lastGiven = lastGiven || page == 4;
            return true;
        },
        [&](int page) {
            {
                std::lock_guard guard(lock);
                started.push_back(page);
            }
            const auto start = std::chrono::steady_clock::now();
            switch (page) {
            case 0:
                // Ends once the other worker holds page 1: its worker takes page 2 before page 4
                // can be prepared.
                waitFor(firstStarted);
                firstTook = std::chrono::steady_clock::now() - start;
                break;
            case 1:
                // Slow, and done only once every page is prepared and page 2 holds the other
                // worker: its worker then chooses between pages 3 and 4.
                firstStarted = true;
                waitFor(lastPrepared);
                waitFor(secondStarted);
                std::this_thread::sleep_until(start + std::max<std::chrono::steady_clock::duration>(
                                                          std::chrono::milliseconds(150), 2 * firstTook.load() + std::chrono::milliseconds(100)));
                break;
            case 2:
                secondStarted = true;
                waitFor(tailStarted);
                break;
            default:
                tailStarted = true;
            }
        },
        [](int, std::exception_ptr error) { EXPECT_FALSE(error); },
        [&] {
            lastPrepared = lastPrepared || lastGiven;
            return true;
        });
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 4, 3}));
}
