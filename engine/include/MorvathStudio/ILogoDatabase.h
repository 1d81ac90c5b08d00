#pragma once
// The logo database of a template: named logos, each with sample images the engine groups into
// clusters. Created empty by the name "LogoDatabase"; copied with TObj::CopyObject; its file
// form ("*.kmv") is its archive serialisation.
#include <vector>

#include "teppaobj/CArchive.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class CBitmap;
class IImageHolder;
class IRegion;
}

namespace MorvathStudio {

// Samples that look alike.
class ILogoCluster : public virtual TObj::IObject {
public:
    // A picture of the cluster (a new bitmap the caller keeps).
    virtual TObj::CPtr<Image::CBitmap> GetBitmap() const = 0;
    virtual TObj::CSize GetSize() const = 0;
    virtual int GetResolution() const = 0;
    // Number of samples in the cluster.
    virtual int GetCount() const = 0;
};

class ILogo : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetName() const = 0;
    virtual void SetName(const TObj::CUnicodeString& name) = 0;
    // Adds the part of `image` inside `region` as a sample; false with `error` when the
    // sample cannot be used.
    virtual bool AddSample(const Image::IImageHolder* image, const Image::IRegion* region, TObj::CUnicodeString& error) = 0;
    virtual int GetClusterCount() const = 0;
    virtual ILogoCluster* GetCluster(int index) const = 0;
    virtual void DeleteCluster(int index) = 0;
};

class ILogoDatabase : public virtual TObj::IObject {
public:
    virtual int GetLogoCount() const = 0;
    virtual ILogo* GetLogo(int index) const = 0;
    virtual bool IsNameUsed(const TObj::CUnicodeString& name) const = 0;
    virtual ILogo* CreateLogo(const TObj::CUnicodeString& name) = 0;
    virtual void DeleteLogo(ILogo* logo) = 0;
    // The file form: every count and size read is checked against the bytes that remain; a
    // damaged form raises a check error naming the archive and what is wrong, and leaves the
    // database as it was.
    virtual void Save(TObj::CArchive& archive) const = 0;
    virtual void Load(TObj::CArchive& archive) = 0;
};

// Engine-internal: where the matcher finds a logo of the database on a page image.
struct CLogoFind {
    TObj::CRect Box;       // pixels of the page image
    double Quality = 0;    // 0..1: how closely the page resembles the logo's samples there
};

class ILogoSearch : public virtual TObj::IObject {
public:
    // Looks for the logo named `name` on `page` (scanned at `resolution` dots per inch, its text
    // lines turned by `skewDegrees`, positive when they fall to the right) inside `areas`
    // (pixels; empty: the whole page). Places where another logo of the database fits better
    // are left out. Best first, at most `maxCount`; none when the name is unknown.
    virtual std::vector<CLogoFind> FindLogo(const TObj::CUnicodeString& name, const Image::CBitmap& page, int resolution,
        double skewDegrees, const std::vector<TObj::CRect>& areas, int maxCount) const = 0;
};

} // namespace MorvathStudio
