#pragma once
// The logo database of a template: named logos, each with sample images the engine groups into
// clusters. Created empty by the name "LogoDatabase"; copied with TObj::CopyObject; its file
// form ("*.kmv") is its archive serialisation.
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
};

} // namespace MorvathStudio
