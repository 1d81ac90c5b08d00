// Recognisers are costly to start (each loads its language data): those given back are lent
// again, as many as were in use at once, so pages read side by side on many workers find theirs
// again whatever the number of cores.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "AnalysisTestSupport.h"
#include "CTextRecognizer.h"
#include "PixHandle.h"

using namespace FormLayout;

TEST(RecognizerPool, ReadingsSideBySideFindTheirRecognisersAgain)
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({PageGen::TSampleKind::Invoice, 200, 0, 0, true, 1});
    const CPix pix = BinaryPixOf(*page.Image);
    // The head of the page: a few lines, read quickly.
    const TObj::CRect head(0, 0, pixGetWidth(pix.get()), pixGetHeight(pix.get()) / 6);
    // More side by side than a pool of fixed size would keep.
    const int sideBySide = 12;
    auto readSideBySide = [&] {
        std::latch start(sideBySide);
        std::vector<std::thread> readers;
        std::vector<size_t> words(sideBySide);
        for (int i = 0; i < sideBySide; i++)
            readers.emplace_back([&, i] {
                start.arrive_and_wait();
                words[i] = RecognizeText(pix.get(), page.Resolution, head, {"eng"}, 0, nullptr).Words.size();
            });
        for (std::thread& reader : readers)
            reader.join();
        for (size_t read : words)
            EXPECT_GT(read, 0u);
    };
    // However the readers overlap (on a loaded machine one may give its recogniser back before
    // another takes one), no more start over both rounds than can be in use at once: a pool that
    // kept fewer than were given back would start more in the second round.
    const int before = StartedRecognizers();
    readSideBySide();
    readSideBySide();
    EXPECT_LE(StartedRecognizers() - before, sideBySide);
}
