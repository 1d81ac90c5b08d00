#pragma once
// The logo database of a template: named logos, each holding the samples cut from page images,
// grouped into clusters of samples that look alike. It is written to and read from an archive
// (the "*.kmv" file form, also stored with the template) and finds its logos on page images.
#include <vector>

#include "Image/CBitmap.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio::Logos {

// One sample: the ink of a logo cut from a page, trimmed to its ink, in grey.
struct CLogoSample {
    TObj::CPtr<Image::CBitmap> Picture;   // 8 bits per pixel
    int Resolution = 300;
};

class CLogoCluster : public ILogoCluster {
public:
    std::vector<CLogoSample> Samples;     // the first stands for the cluster

    TObj::CPtr<Image::CBitmap> GetBitmap() const override;
    TObj::CSize GetSize() const override;
    int GetResolution() const override;
    int GetCount() const override { return int(Samples.size()); }
};

class CLogoDatabase;

class CLogo : public ILogo {
public:
    CLogo(const TObj::CUnicodeString& name, const CLogoDatabase* owner) : m_name(name), m_owner(owner) {}

    TObj::CUnicodeString GetName() const override { return m_name; }
    // Names are not empty and unique in the database (the file form refuses others); the
    // editor asks IsNameUsed first.
    void SetName(const TObj::CUnicodeString& name) override;
    bool AddSample(const Image::IImageHolder* image, const Image::IRegion* region, TObj::CUnicodeString& error) override;
    int GetClusterCount() const override { return int(m_clusters.size()); }
    ILogoCluster* GetCluster(int index) const override;
    void DeleteCluster(int index) override;

    // The part of `page` (scanned at `resolution`) inside `rect` (pixels) as a sample; false with
    // `error` when it holds no usable logo.
    bool AddSample(const Image::CBitmap& page, int resolution, const TObj::CRect& rect, TObj::CUnicodeString& error);
    const std::vector<TObj::CPtr<CLogoCluster>>& Clusters() const { return m_clusters; }
    std::vector<TObj::CPtr<CLogoCluster>>& Clusters() { return m_clusters; }

    // The database the logo belongs to; null once deleted from it.
    void SetOwner(const CLogoDatabase* owner) { m_owner = owner; }

private:
    TObj::CUnicodeString m_name;
    const CLogoDatabase* m_owner = nullptr;
    std::vector<TObj::CPtr<CLogoCluster>> m_clusters;
};

class CLogoDatabase : public ILogoDatabase, public ILogoSearch, public TObj::ICopyableObject {
public:
    int GetLogoCount() const override { return int(m_logos.size()); }
    ILogo* GetLogo(int index) const override;
    bool IsNameUsed(const TObj::CUnicodeString& name) const override;
    ILogo* CreateLogo(const TObj::CUnicodeString& name) override;
    void DeleteLogo(ILogo* logo) override;
    void Save(TObj::CArchive& archive) const override;
    void Load(TObj::CArchive& archive) override;

    std::vector<CLogoFind> FindLogo(const TObj::CUnicodeString& name, const Image::CBitmap& page, int resolution, double skewDegrees,
        const std::vector<TObj::CRect>& areas, int maxCount) const override;

    void CopyFrom(const TObj::IObject& source) override;
    ~CLogoDatabase() override;

    CLogo* FindByName(const TObj::CUnicodeString& name) const;

private:
    std::vector<TObj::CPtr<CLogo>> m_logos;
};

} // namespace MorvathStudio::Logos
