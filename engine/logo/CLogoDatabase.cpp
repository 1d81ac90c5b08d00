/*
 * Keeps named logos as clusters of grey ink samples, and writes them to and reads them from an
 * archive. A new sample is trimmed to its ink, turned into a grey picture and put into the first
 * cluster whose first sample looks like it, or into a cluster of its own. Loading and copying
 * build a complete new list of logos before the old one is replaced. Each logo points back to its
 * database for the check on unique names, so that pointer is cleared whenever a logo leaves the
 * list or the database goes away.
 */
#include "CLogoDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Image/IImage.h"
#include "Image/IRegion.h"
#include "InkMap.h"
#include "LogoErrors.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"

TOBJ_REGISTER_OBJECT(MorvathStudio::ON_LogoDatabase, MorvathStudio::Logos::CLogoDatabase);

namespace MorvathStudio::Logos {

const TObj::CError ERR_LOGO_DB_DAMAGED("ERR_LOGO_DB_DAMAGED");
const TObj::CError MSG_LOGO_DB_NOT_A_DATABASE("MSG_LOGO_DB_NOT_A_DATABASE");
const TObj::CError MSG_LOGO_DB_NEWER("MSG_LOGO_DB_NEWER");
const TObj::CError MSG_LOGO_DB_ENDS_EARLY("MSG_LOGO_DB_ENDS_EARLY");
const TObj::CError MSG_LOGO_DB_BAD_COUNT("MSG_LOGO_DB_BAD_COUNT");
const TObj::CError MSG_LOGO_DB_BAD_SIZE("MSG_LOGO_DB_BAD_SIZE");
const TObj::CError MSG_LOGO_DB_SAMPLE_TOO_LARGE("MSG_LOGO_DB_SAMPLE_TOO_LARGE");
const TObj::CError MSG_LOGO_DB_BAD_NAME("MSG_LOGO_DB_BAD_NAME");
const TObj::CError MSG_LOGO_SAMPLE_EMPTY("MSG_LOGO_SAMPLE_EMPTY");
const TObj::CError MSG_LOGO_SAMPLE_TOO_SMALL("MSG_LOGO_SAMPLE_TOO_SMALL");
const TObj::CError MSG_LOGO_SAMPLE_TOO_LARGE("MSG_LOGO_SAMPLE_TOO_LARGE");
const TObj::CError MSG_LOGO_SAMPLE_NO_IMAGE("MSG_LOGO_SAMPLE_NO_IMAGE");

namespace {

// The file starts with these bytes, then a version mark.
const char Magic[4] = {'P', 'L', 'G', 'D'};
// Load takes versions from 1 up to this one, so raising it means that Load must still read the
// older layout.
const int FormatVersion = 1;
// Samples are logos, not pages.
const int MinSampleSide = 8;
// The size and resolution limits hold both when a sample is added and when it is read, so whatever
// AddSample accepts can be loaded again.
const int MaxSampleSide = 4000;
const int MinResolution = 10;
const int MaxResolution = 4800;
// Samples whose ink correlates at least this well with a cluster's first sample join it.
const double SameClusterCorrelation = 0.8;

TObj::CUnicodeString number(int64_t value) { return TObj::CUnicodeString::FromUtf8(std::to_string(value)); }

// Callers count on this not returning: they go on to use the value they have just tested.
[[noreturn]] void damaged(const TObj::CArchive& archive, const TObj::CUnicodeString& what)
{
    TObj::GenerateCheck(ERR_LOGO_DB_DAMAGED, archive.GetName(), what);
}

// A count read from the archive, each counted thing taking at least `minBytes`.
int readCount(TObj::CArchive& archive, const char* what, int minBytes)
{
    const int count = archive.ReadSmallValue();
    // Bounding the count by the bytes left stops a damaged number from starting a huge loop. The
    // product is 64-bit because a large count times `minBytes` could overflow an int.
    if (count < 0 || int64_t(count) * minBytes > archive.GetRemaining())
        damaged(archive, MSG_LOGO_DB_BAD_COUNT.SubstParam(TObj::CUnicodeString(what), number(count)));
    return count;
}

int32_t readInt(TObj::CArchive& archive)
{
    int32_t value = 0;
    archive >> value;
    return value;
}

CLogoSample readSample(TObj::CArchive& archive)
{
    // The declarators are evaluated from left to right, so the three numbers are read in the order
    // writeSample puts them.
    const int32_t width = readInt(archive), height = readInt(archive), resolution = readInt(archive);
    if (width < MinSampleSide || height < MinSampleSide || width > MaxSampleSide || height > MaxSampleSide || resolution < MinResolution ||
        resolution > MaxResolution)
        damaged(archive, MSG_LOGO_DB_BAD_SIZE.SubstParam(number(width), number(height), number(resolution)));
    // One byte per pixel, at most 4000 x 4000 = 16000000. It is compared with what is left before
    // the bitmap is allocated.
    const int64_t bytes = int64_t(width) * height;
    if (bytes > archive.GetRemaining())
        damaged(archive, MSG_LOGO_DB_SAMPLE_TOO_LARGE.SubstParam(number(width), number(height), number(archive.GetRemaining())));
    CLogoSample sample;
    sample.Resolution = resolution;
    sample.Picture = new Image::CBitmap(width, height, 8);
    // Row by row, because the archive holds just the `width` pixels of a row, without any padding
    // the bitmap may have.
    for (int y = 0; y < height; y++)
        archive.Read(sample.Picture->Row(y), width);
    return sample;
}

// Writes Width() bytes for a row, which is right only for 8-bit pictures; AddSample and readSample
// make no others.
void writeSample(TObj::CArchive& archive, const CLogoSample& sample)
{
    const Image::CBitmap& picture = *sample.Picture;
    archive << int32_t(picture.Width()) << int32_t(picture.Height()) << int32_t(sample.Resolution);
    for (int y = 0; y < picture.Height(); y++)
        archive.Write(picture.Row(y), picture.Width());
}

// The ink of a sample on a grid of 48 cells along its longer side, softened: what cluster
// membership compares.
CInkMap shapeOf(const CLogoSample& sample, int width, int height)
{
    const CInkMap ink = InkOf(*sample.Picture, TObj::CRect(0, 0, sample.Picture->Width(), sample.Picture->Height()));
    return Soften(Resample(ink, width, height));
}

bool looksAlike(const CLogoSample& a, const CLogoSample& b)
{
    const double aspectA = double(a.Picture->Width()) / a.Picture->Height();
    const double aspectB = double(b.Picture->Width()) / b.Picture->Height();
    if (std::max(aspectA, aspectB) / std::min(aspectA, aspectB) > 1.25)
        return false;
    // Both samples go onto one grid, taken from the aspect of `a`, because Correlation gives 0 for
    // maps of different sizes. An aspect of 2 gives 48 x 24; an aspect of 10 would give 4 rows and
    // is raised to 8.
    const int width = aspectA >= 1 ? 48 : std::max(8, int(48 * aspectA));
    const int height = aspectA >= 1 ? std::max(8, int(48 / aspectA)) : 48;
    return Correlation(shapeOf(a, width, height), shapeOf(b, width, height)) >= SameClusterCorrelation;
}

} // namespace

// ---- clusters

TObj::CPtr<Image::CBitmap> CLogoCluster::GetBitmap() const
{
    // A cluster has at least one sample: AddSample creates it with one and Load refuses an empty
    // one.
    TOBJ_PRESUME(!Samples.empty());
    // The caller gets a bitmap of its own, as the stored picture may be shared with a copy of the
    // database.
    return new Image::CBitmap(*Samples.front().Picture);
}

TObj::CSize CLogoCluster::GetSize() const
{
    TOBJ_PRESUME(!Samples.empty());
    return TObj::CSize(Samples.front().Picture->Width(), Samples.front().Picture->Height());
}

int CLogoCluster::GetResolution() const
{
    TOBJ_PRESUME(!Samples.empty());
    return Samples.front().Resolution;
}

// ---- logos

void CLogo::SetName(const TObj::CUnicodeString& name)
{
    // Must come before the check below, which would find this very logo under its present name and
    // fail.
    if (name == m_name)
        return;
    // A logo that has left its database has no owner, so only the empty name is ruled out for it.
    TOBJ_PRESUME(!name.IsEmpty() && !(m_owner && m_owner->IsNameUsed(name)));
    m_name = name;
}

// Takes the source image when there is one and the black-and-white image otherwise. Only the
// bounding rectangle of the region counts, so ink inside that rectangle but outside the region
// becomes part of the sample.
bool CLogo::AddSample(const Image::IImageHolder* image, const Image::IRegion* region, TObj::CUnicodeString& error)
{
    TOBJ_PRESUME(image != nullptr && region != nullptr);
    Image::IImage* source = image->GetSourceImage() ? image->GetSourceImage() : image->GetBlackWhiteImage();
    if (!source) {
        error = MSG_LOGO_SAMPLE_NO_IMAGE.UnicodeStr();
        return false;
    }
    const TObj::CPtr<Image::CBitmap> bitmap = source->GetBitmap();
    return AddSample(*bitmap, source->GetInfo()->GetXResolution(), region->GetBoundingRect(), error);
}

bool CLogo::AddSample(const Image::CBitmap& page, int resolution, const TObj::CRect& rect, TObj::CUnicodeString& error)
{
    // A resolution outside the limits is brought to the nearest one, so an image that reports 0 is
    // treated as 10 dpi here and in the stored sample.
    const TObj::CRect ink = InkBounds(page, rect, std::clamp(resolution, MinResolution, MaxResolution));
    if (ink.IsRectEmpty()) {
        error = MSG_LOGO_SAMPLE_EMPTY.UnicodeStr();
        return false;
    }
    // The limits apply to the trimmed ink and not to the marked rectangle: a 300 x 200 rectangle
    // around a mark of 6 x 40 pixels is too small.
    if (ink.Width() < MinSampleSide || ink.Height() < MinSampleSide) {
        error = MSG_LOGO_SAMPLE_TOO_SMALL.SubstParam(number(ink.Width()), number(ink.Height()));
        return false;
    }
    if (ink.Width() > MaxSampleSide || ink.Height() > MaxSampleSide) {
        error = MSG_LOGO_SAMPLE_TOO_LARGE.SubstParam(number(ink.Width()), number(ink.Height()));
        return false;
    }
    CLogoSample sample;
    sample.Resolution = std::clamp(resolution, MinResolution, MaxResolution);
    sample.Picture = new Image::CBitmap(ink.Width(), ink.Height(), 8);
    const CInkMap map = InkOf(page, ink);
    // Ink is turned back into grey, where black is 0: full ink gives 0, none gives 255, and 0.25
    // gives 255 - 64 = 191. InkOf reads these values back as nearly the same ink.
    for (int y = 0; y < map.Height; y++)
        for (int x = 0; x < map.Width; x++)
            sample.Picture->Row(y)[x] = uint8_t(255 - std::lround(std::clamp(map.At(x, y), 0.0f, 1.0f) * 255));
    // The first cluster that matches takes the sample, even if a later one would match better.
    // Comparing with the first sample alone keeps a cluster from drifting as it grows.
    for (const TObj::CPtr<CLogoCluster>& cluster : m_clusters)
        if (looksAlike(cluster->Samples.front(), sample)) {
            cluster->Samples.push_back(sample);
            return true;
        }
    TObj::CPtr<CLogoCluster> cluster(new CLogoCluster);
    cluster->Samples.push_back(sample);
    m_clusters.push_back(cluster);
    return true;
}

ILogoCluster* CLogo::GetCluster(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < GetClusterCount());
    return m_clusters[size_t(index)];
}

// Later clusters move down by one index. The last cluster may go too: a logo without clusters can
// still be saved and loaded.
void CLogo::DeleteCluster(int index)
{
    TOBJ_PRESUME(index >= 0 && index < GetClusterCount());
    m_clusters.erase(m_clusters.begin() + index);
}

// ---- the database

ILogo* CLogoDatabase::GetLogo(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < GetLogoCount());
    return m_logos[size_t(index)];
}

CLogo* CLogoDatabase::FindByName(const TObj::CUnicodeString& name) const
{
    for (const TObj::CPtr<CLogo>& logo : m_logos)
        if (logo->GetName() == name)
            return logo;
    return nullptr;
}

bool CLogoDatabase::IsNameUsed(const TObj::CUnicodeString& name) const { return FindByName(name) != nullptr; }

// Someone may still hold a logo after the database is gone; without this, SetName on it would ask
// a destroyed database.
CLogoDatabase::~CLogoDatabase()
{
    for (const TObj::CPtr<CLogo>& logo : m_logos)
        logo->SetOwner(nullptr);
}

ILogo* CLogoDatabase::CreateLogo(const TObj::CUnicodeString& name)
{
    TOBJ_PRESUME(!name.IsEmpty() && !IsNameUsed(name));
    m_logos.push_back(TObj::CPtr<CLogo>(new CLogo(name, this)));
    return m_logos.back();
}

// The logo is found by its address, and one that is not in this database breaks the precondition.
void CLogoDatabase::DeleteLogo(ILogo* logo)
{
    const auto it = std::find_if(m_logos.begin(), m_logos.end(), [&](const TObj::CPtr<CLogo>& l) { return static_cast<ILogo*>(l.Ptr()) == logo; });
    TOBJ_PRESUME(it != m_logos.end());
    (*it)->SetOwner(nullptr);
    // Erasing gives up the list's hold on the logo and makes `it` invalid, so the owner is cleared
    // before.
    m_logos.erase(it);
}

// The order is the file format: mark, version, logo count, then for each logo its name and cluster
// count, and for each cluster its sample count and samples. Load reads the same order, so a change
// here needs one there and a new version.
void CLogoDatabase::Save(TObj::CArchive& archive) const
{
    archive.Write(Magic, sizeof Magic);
    archive.SerializeVersion(FormatVersion);
    archive.WriteSmallValue(GetLogoCount());
    for (const TObj::CPtr<CLogo>& logo : m_logos) {
        archive.WriteString(logo->GetName());
        archive.WriteSmallValue(logo->GetClusterCount());
        for (const TObj::CPtr<CLogoCluster>& cluster : logo->Clusters()) {
            archive.WriteSmallValue(cluster->GetCount());
            for (const CLogoSample& sample : cluster->Samples)
                writeSample(archive, sample);
        }
    }
}

void CLogoDatabase::Load(TObj::CArchive& archive)
{
    // Read into a new list first: a damaged form leaves the database as it was.
    std::vector<TObj::CPtr<CLogo>> logos;
    try {
        char magic[sizeof Magic];
        // Tested before reading, so that a file shorter than the mark is reported as no database
        // and not as one that ends early.
        if (archive.GetRemaining() < int64_t(sizeof magic))
            damaged(archive, MSG_LOGO_DB_NOT_A_DATABASE.UnicodeStr());
        archive.Read(magic, sizeof magic);
        if (std::memcmp(magic, Magic, sizeof Magic) != 0)
            damaged(archive, MSG_LOGO_DB_NOT_A_DATABASE.UnicodeStr());
        const int version = archive.ReadSmallValue();
        if (version > FormatVersion || version < 1)
            damaged(archive, MSG_LOGO_DB_NEWER.SubstParam(number(version)));
        // A logo takes at least a name length and a cluster count; a cluster a sample count; a
        // sample its three sizes and the smallest picture.
        const int logoCount = readCount(archive, "logos", 2);
        for (int l = 0; l < logoCount; l++) {
            const TObj::CUnicodeString name = archive.ReadString();
            // SetName and CreateLogo demand names that are unique and not empty, and FindByName
            // gives only the first match, so a file may not bring in others.
            if (name.IsEmpty() || std::any_of(logos.begin(), logos.end(), [&](const TObj::CPtr<CLogo>& o) { return o->GetName() == name; }))
                damaged(archive, MSG_LOGO_DB_BAD_NAME.SubstParam(name));
            TObj::CPtr<CLogo> logo(new CLogo(name, this));
            const int clusterCount = readCount(archive, "clusters", 1);
            for (int c = 0; c < clusterCount; c++) {
                TObj::CPtr<CLogoCluster> cluster(new CLogoCluster);
                // Three 4-byte numbers and an 8 x 8 picture make 76 bytes, so 760 bytes left allow
                // 10 samples at most.
                const int sampleCount = readCount(archive, "samples", 12 + MinSampleSide * MinSampleSide);
                // An empty cluster would break GetBitmap, GetSize and the comparison in AddSample,
                // which all use the first sample.
                if (sampleCount == 0)
                    damaged(archive, MSG_LOGO_DB_BAD_COUNT.SubstParam(u"samples", number(0)));
                for (int s = 0; s < sampleCount; s++)
                    cluster->Samples.push_back(readSample(archive));
                logo->Clusters().push_back(cluster);
            }
            logos.push_back(logo);
        }
    } catch (const TObj::CBadArchiveException&) {
        // Running out of data at any depth ends up here and is reported as damage, like the other
        // faults.
        damaged(archive, MSG_LOGO_DB_ENDS_EARLY.UnicodeStr());
    }
    // From here on the new list is complete. The old logos are detached first, since others may
    // still hold them.
    for (const TObj::CPtr<CLogo>& logo : m_logos)
        logo->SetOwner(nullptr);
    m_logos = std::move(logos);
}

void CLogoDatabase::CopyFrom(const TObj::IObject& source)
{
    // A source of another class makes the cast throw before anything has changed.
    const auto& other = dynamic_cast<const CLogoDatabase&>(source);
    // Samples are never changed in place, so the copy shares their pictures.
    std::vector<TObj::CPtr<CLogo>> logos;
    for (const TObj::CPtr<CLogo>& logo : other.m_logos) {
        TObj::CPtr<CLogo> copy(new CLogo(logo->GetName(), this));
        for (const TObj::CPtr<CLogoCluster>& cluster : logo->Clusters()) {
            TObj::CPtr<CLogoCluster> c(new CLogoCluster);
            c->Samples = cluster->Samples;
            copy->Clusters().push_back(c);
        }
        logos.push_back(copy);
    }
    // The old list goes only after the copy is complete, so even copying a database onto itself
    // works.
    for (const TObj::CPtr<CLogo>& logo : m_logos)
        logo->SetOwner(nullptr);
    m_logos = std::move(logos);
}

} // namespace MorvathStudio::Logos
