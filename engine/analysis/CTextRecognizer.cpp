#include "CTextRecognizer.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "AnalysisErrors.h"
#include "PixHandle.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CException.h"

namespace FormLayout {

namespace {

// Identifiers of "PredefinedLanguages" and the recogniser's codes for them.
const std::pair<const char16_t*, const char*> LanguageCodes[] = {
    {u"English", "eng"},   {u"German", "deu"},    {u"French", "fra"},   {u"Spanish", "spa"},   {u"Italian", "ita"},
    {u"Portuguese", "por"}, {u"Dutch", "nld"},    {u"Danish", "dan"},   {u"Swedish", "swe"},   {u"Norwegian", "nor"},
    {u"Finnish", "fin"},   {u"Polish", "pol"},    {u"Czech", "ces"},    {u"Hungarian", "hun"}, {u"Russian", "rus"},
    {u"Ukrainian", "ukr"}, {u"Greek", "ell"},     {u"Turkish", "tur"},  {u"Latin", "eng"},     {u"Cyrillic", "rus"},
    {u"Digits", "eng"},    {u"OldEnglish", "eng"},
};

// Started recognisers by language set, each lent to one caller at a time.
class CRecognizerPool {
public:
    static CRecognizerPool& Instance()
    {
        static CRecognizerPool pool;
        return pool;
    }

    std::unique_ptr<tesseract::TessBaseAPI> Take(const std::string& languages)
    {
        {
            std::lock_guard lock(m_mutex);
            auto& idle = m_idle[languages];
            if (!idle.empty()) {
                auto api = std::move(idle.back());
                idle.pop_back();
                return api;
            }
            m_started++;
        }
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(RecognizerDataPath().c_str(), languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0)
            TObj::GenerateCheck(ERR_PA_NO_RECOGNIZER, TObj::CUnicodeString::FromUtf8(languages));
        api->SetVariable("debug_file", "/dev/null");
        return api;
    }

    void Give(const std::string& languages, std::unique_ptr<tesseract::TessBaseAPI> api)
    {
        api->Clear();
        std::lock_guard lock(m_mutex);
        // All are kept: a recogniser starts only when none is idle, so a language set never has
        // more than were in use at once, one per page analysed side by side whatever the cores.
        m_idle[languages].push_back(std::move(api));
    }

    int Started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    // Recognitions left to finish on their own thread after a cancel: the pool (and with it the
    // program) ends only after them.
    void BeginRecognition()
    {
        std::lock_guard lock(m_mutex);
        m_running++;
    }
    void EndRecognition()
    {
        std::lock_guard lock(m_mutex);
        if (--m_running == 0)
            m_allDone.notify_all();
    }
    ~CRecognizerPool()
    {
        std::unique_lock lock(m_mutex);
        m_allDone.wait(lock, [this] { return m_running == 0; });
        // The program is ending: the recogniser's own shared dictionary cache, made by the first
        // recogniser after this pool, has been destroyed before it, and ending a recogniser now
        // would free its dictionaries into that cache. They are left to the end of the process
        // (held where leak checkers still see them).
        static auto* const leftToTheEnd = new std::vector<std::unique_ptr<tesseract::TessBaseAPI>>();
        for (auto& [languages, idle] : m_idle)
            for (std::unique_ptr<tesseract::TessBaseAPI>& api : idle)
                leftToTheEnd->push_back(std::move(api));
    }

private:
    CRecognizerPool() = default;
    std::mutex m_mutex;
    std::condition_variable m_allDone;
    int m_running = 0;
    std::map<std::string, std::vector<std::unique_ptr<tesseract::TessBaseAPI>>> m_idle;
    int m_started = 0;
};

// Lends a recogniser for one scope.
class CLentRecognizer {
public:
    explicit CLentRecognizer(std::string languages)
        : m_languages(std::move(languages)), m_api(CRecognizerPool::Instance().Take(m_languages)) {}
    ~CLentRecognizer() { CRecognizerPool::Instance().Give(m_languages, std::move(m_api)); }
    tesseract::TessBaseAPI* operator->() const { return m_api.get(); }

private:
    std::string m_languages;
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

// One recognition, run on a thread of its own so that the caller can answer a cancel at once:
// the recogniser's own hook is first asked only after its layout analysis, which takes seconds
// on a full page. A cancelled recognition is left to stop at its next hook and to give its
// recogniser back; everything it uses is its own.
struct CRecognition {
    CRecognition(std::string languages, CPix part) : Languages(std::move(languages)), Part(std::move(part)) {}
    std::string Languages;
    // Taken on the recognition's thread: a recogniser made afresh loads its language data for
    // a second or more, which a cancel need not wait for.
    std::optional<CLentRecognizer> Api;
    CPix Part;
    tesseract::ETEXT_DESC Monitor;
    std::atomic<bool> Stop{false};
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
    int Failed = 0;
    CRecognizedText Result;
    std::exception_ptr Error;
};

bool cancelRecognition(void* context, int)
{
    return static_cast<CRecognition*>(context)->Stop.load();
}

TObj::CUnicodeString takeText(char* text)
{
    TObj::CUnicodeString result = TObj::CUnicodeString::FromUtf8(text ? text : "");
    delete[] text;
    return result;
}

} // namespace

bool HasLetterOrDigit(const TObj::CUnicodeString& text)
{
    for (char16_t c : text.Str())
        if ((c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7)
            || c == u'$' || c == 0xA3 || c == 0xA5 || (c >= 0x20A0 && c <= 0x20CF))
            return true;
    return false;
}

int LetterCount(const TObj::CUnicodeString& text)
{
    int count = 0;
    for (char16_t c : text.Str())
        count += HasLetterOrDigit(TObj::CUnicodeString(std::u16string(1, c)));
    return count;
}

bool LinesReadSideBySide(const std::vector<CAnalysisLine>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const TObj::CRect& a = lines[i].Box;
            const TObj::CRect& b = lines[j].Box;
            const int across = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            // Lines of one column touch at most at their ascenders and descenders.
            if ((a.right <= b.left || b.right <= a.left) && 2 * across > std::min(a.Height(), b.Height())
                && HasLetterOrDigit(lines[i].Text) && HasLetterOrDigit(lines[j].Text))
                return true;
        }
    return false;
}

bool ALineRunsDownThePage(const std::vector<CAnalysisLine>& lines, int height)
{
    return std::any_of(lines.begin(), lines.end(), [height](const CAnalysisLine& l) { return 2 * l.Box.Height() > height; });
}

std::string RecognizerDataPath()
{
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix)
        return prefix;
    for (const char* candidate : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
             "/usr/share/tessdata", "/usr/local/share/tessdata"})
        if (std::filesystem::exists(std::filesystem::path(candidate) / "eng.traineddata"))
            return candidate;
    return "/usr/share/tesseract-ocr/5/tessdata";
}

std::vector<std::string> RecognizerLanguages(const std::vector<TObj::CUnicodeString>& languages,
    std::vector<TObj::CUnicodeString>& warnings)
{
    const std::filesystem::path folder = RecognizerDataPath();
    std::vector<std::string> codes;
    for (const TObj::CUnicodeString& language : languages) {
        const char* code = nullptr;
        for (const auto& [name, c] : LanguageCodes)
            if (language == TObj::CUnicodeString(name))
                code = c;
        if (!code) {
            warnings.push_back(MSG_PA_LANGUAGE_UNKNOWN.SubstParam(language));
            continue;
        }
        const std::filesystem::path file = folder / (std::string(code) + ".traineddata");
        if (!std::filesystem::exists(file)) {
            warnings.push_back(MSG_PA_LANGUAGE_MISSING.SubstParam(language, TObj::CUnicodeString::FromUtf8(file.string())));
            continue;
        }
        bool known = false;
        for (const std::string& c : codes)
            known = known || c == code;
        if (!known)
            codes.push_back(code);
    }
    if (codes.empty())
        codes.push_back("eng");
    return codes;
}

namespace {

// The words and lines of a finished recognition, in the page's frame (`area` is where the
// recognised part lies on it, `scale` how much larger the recogniser saw it).
CRecognizedText readResult(tesseract::TessBaseAPI* api, const TObj::CRect& area, double scale)
{
    auto toPage = [&](int l, int t, int r, int b) {
        auto back = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
        return TObj::CRect(back(l) + area.left, back(t) + area.top, back(r) + area.left, back(b) + area.top);
    };
    CRecognizedText result;
    std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
    if (!it)
        return result;
    // Symbol by symbol: each word starts at its first letter and takes the letters after it.
    bool taking = false;
    do {
        if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
            taking = false;
            if (it->Empty(tesseract::RIL_WORD))
                continue;
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || result.Lines.empty()) {
                CAnalysisLine line;
                line.FirstWord = static_cast<int>(result.Words.size());
                int l, t, r, b;
                if (it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &t, &r, &b))
                    line.Box = toPage(l, t, r, b);
                result.Lines.push_back(line);
            }
            CAnalysisWord word;
            word.Text = takeText(it->GetUTF8Text(tesseract::RIL_WORD));
            if (word.Text.IsEmpty())
                continue;
            int l, t, r, b;
            it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b);
            word.Box = toPage(l, t, r, b);
            word.Confidence = std::clamp(static_cast<int>(it->Confidence(tesseract::RIL_WORD) + 0.5f), 0, 100);
            word.Line = static_cast<int>(result.Lines.size()) - 1;
            CAnalysisLine& line = result.Lines.back();
            line.WordCount++;
            line.Text = line.Text.IsEmpty() ? word.Text : line.Text + u" " + word.Text;
            result.Words.push_back(std::move(word));
            taking = true;
        }
        if (!taking || it->Empty(tesseract::RIL_SYMBOL))
            continue;
        CAnalysisLetter letter;
        letter.Text = takeText(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        int l, t, r, b;
        if (letter.Text.IsEmpty() || !it->BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b))
            continue;
        letter.Box = toPage(l, t, r, b);
        letter.Confidence = std::clamp(static_cast<int>(it->Confidence(tesseract::RIL_SYMBOL) + 0.5f), 0, 100);
        result.Words.back().Letters.push_back(std::move(letter));
    } while (it->Next(tesseract::RIL_SYMBOL));
    // Lines whose words were all empty go.
    std::vector<CAnalysisLine> lines;
    for (CAnalysisLine& line : result.Lines)
        if (line.WordCount > 0) {
            for (int i = line.FirstWord; i < line.FirstWord + line.WordCount; i++)
                result.Words[i].Line = static_cast<int>(lines.size());
            lines.push_back(std::move(line));
        }
    result.Lines = std::move(lines);
    return result;
}

// `part` `enlarge` times larger, in grey: stroke edges interpolated between the pixels give the
// recogniser rounder shapes than pixels copied larger.
CPix enlarged(PIX* part, double enlarge)
{
    CPix grey(pixGetDepth(part) == 1 ? Checked(pixConvert1To8(nullptr, part, 255, 0)) : Checked(pixConvertTo8(part, 0)));
    const float f = static_cast<float>(enlarge);
    return CPix(Checked(pixScaleGrayLI(grey.get(), f, f)));
}

// How often a waiting caller asks whether to go on.
constexpr auto CancelPoll = std::chrono::milliseconds(100);

} // namespace

bool CRecognizerDictionary::Holds(const TObj::CUnicodeString& word) const
{
    if (const auto known = m_known.find(word.Str()); known != m_known.end())
        return known->second;
    // A recogniser of several languages answers from the first one's list only: each is asked.
    const std::string text = word.ToUtf8();
    bool holds = false;
    for (const std::string& language : m_languages) {
        CLentRecognizer api(language);
        if ((holds = api->IsValidWord(text.c_str()) != 0))
            break;
    }
    m_known.emplace(word.Str(), holds);
    return holds;
}

int StartedRecognizers()
{
    return CRecognizerPool::Instance().Started();
}

CRecognizedText RecognizeText(PIX* image, int resolution, const TObj::CRect& area, const std::vector<std::string>& languages,
    int recognitionMode, const std::function<bool(int)>& progress, double enlarge, TLineLayout layout, bool enlargedAlready)
{
    CRecognizedText result;
    if (area.IsRectEmpty())
        return result;
    std::string joined;
    for (const std::string& code : languages)
        joined += (joined.empty() ? "" : "+") + code;
    // The recogniser is given the area as an image of its own: its own rectangle mode garbles
    // binary images.
    const double scale = enlarge > 1.0 ? enlarge : 1.0;
    const bool larger = enlargedAlready && scale > 1.0;
    auto at = [larger, scale](int v) { return larger ? static_cast<int>(std::lround(v * scale)) : v; };
    BOX* box = boxCreate(at(area.left), at(area.top), at(area.right) - at(area.left), at(area.bottom) - at(area.top));
    CPix part(pixClipRectangle(image, box, nullptr));
    boxDestroy(&box);
    if (!part)
        return result;
    if (scale > 1.0) {
        if (!larger)
            part = enlarged(part.get(), scale);
        resolution = static_cast<int>(std::lround(resolution * scale));
    }
    auto job = std::make_shared<CRecognition>(joined, std::move(part));
    job->Monitor.cancel = cancelRecognition;
    job->Monitor.cancel_this = job.get();

    CRecognizerPool::Instance().BeginRecognition();
    std::thread([job, area, resolution, recognitionMode, scale, layout]() mutable {
        try {
            // One thread: the same words whatever the machine, and pages go side by side
            // instead. The recogniser asks for its thread counts explicitly, which only inactive
            // levels overrule.
            omp_set_max_active_levels(0);
            omp_set_num_threads(1);
            job->Api.emplace(job->Languages);
            tesseract::TessBaseAPI* api = job->Api->operator->();
            api->SetPageSegMode(layout == TLineLayout::Rows ? tesseract::PSM_SINGLE_BLOCK
                    : layout == TLineLayout::OneColumn          ? tesseract::PSM_SINGLE_COLUMN
                                                                : tesseract::PSM_AUTO);
            // Inverted text (white on black) costs a second pass per line: done in the thorough modes.
            api->SetVariable("tessedit_do_invert", recognitionMode >= MorvathStudio::RM_Balanced ? "1" : "0");
            api->SetImage(job->Part.get());
            api->SetSourceResolution(resolution);
            const int failed = job->Stop ? 0 : api->Recognize(&job->Monitor);
            CRecognizedText read;
            if (failed == 0 && !job->Stop)
                read = readResult(api, area, scale);
            std::lock_guard lock(job->Mutex);
            job->Failed = failed;
            job->Result = std::move(read);
        } catch (...) {
            std::lock_guard lock(job->Mutex);
            job->Error = std::current_exception();
        }
        // The recogniser goes back to the pool before the caller hears that the reading is over:
        // a caller reading again at once would otherwise find the pool empty and start another
        // recogniser, loading its language data afresh.
        job->Api.reset();
        {
            std::lock_guard lock(job->Mutex);
            job->Done = true;
        }
        job->Finished.notify_all();
        CRecognizerPool* pool = &CRecognizerPool::Instance();
        // The recogniser goes back to the pool before the pool may end.
        std::shared_ptr<CRecognition> last = std::move(job);
        last.reset();
        pool->EndRecognition();
    }).detach();

    std::unique_lock lock(job->Mutex);
    while (!job->Finished.wait_for(lock, CancelPoll, [&] { return job->Done; })) {
        lock.unlock();
        const bool goOn = !progress || progress(job->Monitor.progress);
        lock.lock();
        if (!goOn && !job->Done) {
            job->Stop = true;
            TObj::ThrowUserException();
        }
    }
    if (job->Error)
        std::rethrow_exception(job->Error);
    if (job->Stop || job->Failed != 0)
        return result;
    return std::move(job->Result);
}

} // namespace FormLayout
