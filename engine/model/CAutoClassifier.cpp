/*
 * Holds the trained model of a classifier and carries it to and from bytes and base-64 text.
 * LoadText decodes the digits and hands them to LoadBytes, which reads the training time and then
 * lets the model read itself; saving takes the same path backwards. Each load step fills local
 * objects first, so input that is refused midway leaves the held model and time untouched. Save
 * and Load must keep the same field order and widths. The training profile is found through the id
 * in the model's first part, looked up in one shared, fixed list.
 */
#include "CAutoClassifier.h"

#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

using namespace MorvathStudio;

namespace {

// The profiles keep their ids for ever: trained classifiers and trees name them by id.
struct CProfileRow {
    int Id;
    const char16_t* Name;
    unsigned Features;
    bool First;
    bool Second;
};

const CProfileRow ProfileRows[] = {
    {1, u"Whole page", ACF_Titles | ACF_Barcodes | ACF_Separators | ACF_TextAreas | ACF_Image, true, false},
    {2, u"Titles and barcodes", ACF_Titles | ACF_Barcodes, true, true},
    {3, u"Page structure", ACF_Separators | ACF_TextAreas | ACF_Image, true, true},
    {4, u"Page picture", ACF_Image, false, true},
};

// Bytes a class id and a weight take at least in the stored form.
const int IdBytes = 4;
// Load checks its counts with these sizes before it resizes a vector, so they must agree with the
// int32_t and float that Save writes.
const int WeightBytes = 4;
// Load refuses a part with a bit outside this mask, so a new kind of feature must be added here
// before models that use it can be read.
const unsigned AllFeatures = ACF_Titles | ACF_Barcodes | ACF_Separators | ACF_TextAreas | ACF_Image | ACF_Summary;

// A zero time becomes INT64_MIN, which no time accepted by LoadBytes can collide with. One second
// past the start of 1970 becomes 1000000.
int64_t microsecondsOf(const TObj::CTime& time)
{
    return time.IsZero() ? INT64_MIN : (time - TObj::CTime(1970, 1, 1)).GetTotalMicroseconds();
}

TObj::CTime timeOf(int64_t microseconds)
{
    if (microseconds == INT64_MIN)
        return TObj::CTime();
    return TObj::CTime(1970, 1, 1) + TObj::CTimeSpan::FromMicroseconds(microseconds);
}

} // namespace

void CAutoClassifierModel::Save(TObj::CArchive& archive) const
{
    archive.SerializeVersion(1);
    archive << Threshold << static_cast<int32_t>(PagesCount);
    archive.WriteSmallValue(static_cast<int>(Parts.size()));
    for (const CLinearClassifierPart& part : Parts) {
        // The weights hold one row per class with one more column than there are features: 3
        // classes and 10 features need 33 weights. Load computes their number from this rule, as
        // it is not stored.
        TOBJ_PRESUME(part.FeatureCount >= 0 &&
            part.Weights.size() == part.ClassIds.size() * (static_cast<size_t>(part.FeatureCount) + 1));
        archive << static_cast<int32_t>(part.ProfileId) << static_cast<uint32_t>(part.Features)
                << static_cast<int32_t>(part.FeatureCount);
        archive.WriteSmallValue(static_cast<int>(part.ClassIds.size()));
        for (int id : part.ClassIds)
            archive << static_cast<int32_t>(id);
        for (float weight : part.Weights)
            archive << weight;
    }
}

void CAutoClassifierModel::Load(TObj::CArchive& archive)
{
    archive.SerializeVersion(1);
    // Everything is read into this local and moved over at the end, so a throw on the way leaves
    // the object as it was.
    CAutoClassifierModel read;
    int32_t pages = 0;
    archive >> read.Threshold >> pages;
    if (pages < 0)
        archive.ThrowBadArchive();
    read.PagesCount = pages;
    const int parts = archive.ReadSmallValue();
    // A part takes at least its four numbers.
    archive.CheckCount(parts, 4 + 4 + 4 + 1);
    for (int p = 0; p < parts; p++) {
        CLinearClassifierPart part;
        int32_t profile = 0, features = 0;
        uint32_t kinds = 0;
        archive >> profile >> kinds >> features;
        // The profile id is not checked, because GetTrainingProfile copes with ids the list does
        // not have.
        if (features < 0 || (kinds & ~AllFeatures) != 0)
            archive.ThrowBadArchive();
        part.ProfileId = profile;
        part.Features = kinds;
        part.FeatureCount = features;
        const int classes = archive.ReadSmallValue();
        // A part is learnt from pages of two classes at least; without classes nothing bounds
        // the feature count by the weights that follow.
        if (classes < 2)
            archive.ThrowBadArchive();
        archive.CheckCount(classes, IdBytes);
        part.ClassIds.resize(static_cast<size_t>(classes));
        for (int& id : part.ClassIds) {
            int32_t value = 0;
            archive >> value;
            id = value;
        }
        // Rows times columns, counted in 64 bits so that a huge count cannot wrap to a small one.
        const int64_t weights = static_cast<int64_t>(classes) * (static_cast<int64_t>(features) + 1);
        // For 2 classes and 2147483647 features the product is 4294967296, which would be 0 in 32
        // bits and pass as an empty table. The check has to come before the resize.
        archive.CheckCount(weights, WeightBytes);
        part.Weights.resize(static_cast<size_t>(weights));
        for (float& weight : part.Weights)
            archive >> weight;
        read.Parts.push_back(std::move(part));
    }
    *this = std::move(read);
}

CAutoClassificationProfileList::CAutoClassificationProfileList()
{
    for (const CProfileRow& row : ProfileRows)
        m_profiles.Add(TObj::CPtr<CAutoClassificationProfile>(
            new CAutoClassificationProfile(row.Id, row.Name, row.Features, row.First, row.Second)));
}

CAutoClassificationProfileList& CAutoClassificationProfileList::Instance()
{
    // Built on the first call and not altered afterwards, so pointers handed out by GetProfile and
    // Find stay good for the rest of the run.
    static TObj::CPtr<CAutoClassificationProfileList> list(new CAutoClassificationProfileList);
    return *list;
}

IAutoClassificationProfile* CAutoClassificationProfileList::GetProfile(int index) const
{
    // An index out of range gives null, which includes the -1 that FindProfile returns for an
    // unknown id.
    return index >= 0 && index < m_profiles.Size() ? m_profiles[index].Ptr() : nullptr;
}

int CAutoClassificationProfileList::FindProfile(int id) const
{
    for (int i = 0; i < m_profiles.Size(); i++)
        if (m_profiles[i]->GetId() == id)
            return i;
    return -1;
}

CAutoClassificationProfile* CAutoClassificationProfileList::Find(int id) const
{
    const int index = FindProfile(id);
    return index < 0 ? nullptr : m_profiles[index].Ptr();
}

IAutoClassificationProfileList* CAutoClassificationParamsProfilesServices::GetProfileList() const
{
    return &CAutoClassificationProfileList::Instance();
}

IAutoClassificationProfile* CAutoClassifier::GetTrainingProfile() const
{
    if (!m_model || m_model->Parts.empty())
        return nullptr;
    // The first part decides the profile, even when the model has several.
    const CLinearClassifierPart& first = m_model->Parts.front();
    if (CAutoClassificationProfile* known = CAutoClassificationProfileList::Instance().Find(first.ProfileId))
        return known;
    // The profile made for an unknown id is kept and reused while the id stays the same, so
    // repeated calls return the same object. Id 9 is shown as "Profile 9" and can be neither first
    // nor second.
    if (!m_unknownProfile || m_unknownProfile->GetId() != first.ProfileId)
        m_unknownProfile = new CAutoClassificationProfile(first.ProfileId,
            (TObj::CUnicodeString(u"Profile ") + TObj::CUnicodeString::FromInt(first.ProfileId)).Str().c_str(),
            first.Features, false, false);
    return m_unknownProfile;
}

IAutoClassificationTrainingParams* CAutoClassifier::GetTrainingParams() const
{
    if (!m_model)
        return nullptr;
    // The features are those of all parts together: a model with parts for profiles 2 and 4
    // reports titles, barcodes and image.
    unsigned features = 0;
    for (const CLinearClassifierPart& part : m_model->Parts)
        features |= part.Features;
    // Each call replaces the object of the call before, so a caller that keeps the result needs a
    // reference of its own.
    m_params = new CAutoClassificationTrainingParams(features, m_model->PagesCount);
    return m_params;
}

void CAutoClassifier::SetModel(const CAutoClassifierModel& model, const TObj::CTime& time)
{
    m_model = model;
    m_time = time;
    // Called last, so the handler already sees the new model and time.
    if (m_changed)
        m_changed();
}

void CAutoClassifier::Reset()
{
    m_model.reset();
    m_time = TObj::CTime();
}

void CAutoClassifier::CopyFrom(const CAutoClassifier& other)
{
    // The changed handler is not copied and is not called; it stays that of this classifier.
    m_model = other.m_model;
    m_time = other.m_time;
}

std::vector<uint8_t> CAutoClassifier::SaveBytes() const
{
    if (!m_model)
        return {};
    TObj::CMemoryFile memory;
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        archive << microsecondsOf(m_time);
        m_model->Save(archive);
        // The archive is closed before the bytes are taken from the memory file, so that they are
        // complete.
        archive.Close();
    }
    return memory.Data();
}

void CAutoClassifier::LoadBytes(const std::vector<uint8_t>& bytes)
{
    // No bytes is what SaveBytes gives while untrained, so this is a valid state and not an error.
    if (bytes.empty()) {
        Reset();
        return;
    }
    TObj::CMemoryFile memory(bytes.data(), static_cast<int64_t>(bytes.size()), TObj::CUnicodeString(u"classifier"));
    TObj::CArchive archive(memory, TObj::CArchive::Load);
    int64_t microseconds = 0;
    archive >> microseconds;
    // Beyond some ten thousand years either way the time is not one this program wrote.
    const int64_t limit = int64_t(1) << 58;
    // INT64_MIN is let through first because it marks a time that was not set.
    if (microseconds != INT64_MIN && (microseconds > limit || microseconds < -limit))
        archive.ThrowBadArchive();
    CAutoClassifierModel model;
    model.Load(archive);
    // Bytes left over after the model mean that the input is not what SaveBytes wrote.
    if (archive.GetRemaining() != 0)
        archive.ThrowBadArchive();
    m_model = std::move(model);
    m_time = timeOf(microseconds);
}

namespace {

const char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for everything outside the alphabet, "=" and white space included; LoadText deals with
// the padding itself.
int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

} // namespace

TObj::CUnicodeString CAutoClassifier::SaveText() const
{
    const std::vector<uint8_t> bytes = SaveBytes();
    std::u16string text;
    // Every started group of three bytes takes four characters, so 4 bytes need 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // A group of n bytes fills n + 1 digits and the rest is "=". A last group with the single
        // byte 0x4D gives the digits 19 and 16, thus "TQ==".
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (n > 1) group |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        for (size_t k = 0; k < 4; k++)
            text.push_back(k <= n ? char16_t(Base64Digits[(group >> (18 - 6 * k)) & 63]) : u'=');
    }
    return TObj::CUnicodeString(text);
}

bool CAutoClassifier::LoadText(const TObj::CUnicodeString& text)
{
    const std::u16string& digits = text.Str();
    // Empty text passes this test, decodes to no bytes and so resets the classifier to untrained.
    if (digits.size() % 4 != 0)
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(digits.size() / 4 * 3);
    for (size_t i = 0; i < digits.size(); i += 4) {
        uint32_t group = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; k++) {
            const char16_t c = digits[i + k];
            int value = 0;
            // Padding counts only in the last two places of the last group. The test below then
            // refuses a digit after it, so "TQ=A" fails.
            if (c == u'=' && i + 4 == digits.size() && k >= 2) {
                padding++;
            } else {
                value = base64Value(c);
                if (value < 0 || padding > 0)
                    return false;
            }
            group = (group << 6) | uint32_t(value);
        }
        // Each "=" went in as six zero bits and costs one byte: "TQ==" gives back only 0x4D.
        bytes.push_back(uint8_t(group >> 16));
        if (padding < 2) bytes.push_back(uint8_t(group >> 8));
        if (padding < 1) bytes.push_back(uint8_t(group));
    }
    // Only the bad-archive error is turned into false; other exceptions reach the caller.
    try {
        LoadBytes(bytes);
    } catch (const TObj::CBadArchiveException&) {
        return false;
    }
    return true;
}
