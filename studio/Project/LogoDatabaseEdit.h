#pragma once
// What the logo database editor does to the logos, without its window: it works on a copy of a
// layout's logo database (the layout keeps its own until HandOver), adds, renames and deletes
// logos and clusters, takes samples that the image view cuts from pages for one logo at a time,
// reads and writes "*.kmv" files, and knows whether anything changed.
#include <functional>

#include "Project/LogoSample.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "MorvathStudio/ITemplate.h"
#include "teppaobj/CUnicodeString.h"

class CLogoDatabaseEdit : public ILogoSampleRequestCallback {
public:
    // A copy of `layout`'s database; the layout is held until the edit goes. Null is an internal error.
    explicit CLogoDatabaseEdit(MorvathStudio::ITemplate* layout);
    // A pending sample request is withdrawn.
    virtual ~CLogoDatabaseEdit();
    CLogoDatabaseEdit(const CLogoDatabaseEdit&) = delete;
    CLogoDatabaseEdit& operator=(const CLogoDatabaseEdit&) = delete;

    MorvathStudio::ITemplate* GetTemplate() const { return m_template; }
    MorvathStudio::ILogoDatabase* GetDatabase() const { return m_database; }
    // Whether the copy differs from what the layout holds (or held when the edit began).
    bool IsModified() const { return m_modified; }

    // A name in use is an internal error (the name dialog refuses it first).
    MorvathStudio::ILogo* AddLogo(const TObj::CUnicodeString& name);
    void RenameLogo(MorvathStudio::ILogo* logo, const TObj::CUnicodeString& name);
    // Withdraws a pending sample request first, so that no later sample lands in another logo.
    void DeleteLogo(MorvathStudio::ILogo* logo);
    void DeleteCluster(MorvathStudio::ILogo* logo, int index);

    // Samples: the source cuts them for `logo` until StopCollecting, until the source ends the
    // request, or until the logo goes. Starting while collecting is an internal error.
    void StartCollecting(ILogoSampleSource* source, MorvathStudio::ILogo* logo);
    // Nothing while not collecting.
    void StopCollecting();
    bool IsCollecting() const { return m_source != nullptr; }
    MorvathStudio::ILogo* GetCollectingLogo() const { return m_collecting; }
    // Told after a sample was taken (the clusters changed), when the engine refused one (its
    // text), and when collecting ended in any way.
    std::function<void()> OnSampleAdded;
    std::function<void(const TObj::CUnicodeString& error)> OnSampleRefused;
    std::function<void()> OnCollectingEnded;

    void OnLogoSample(Image::IImageHolder* image, const Image::IRegion* region) override;
    void OnLogoSampleRequestEnded() override;

    // Reads a "*.kmv" file into a new database that replaces the copy only when the whole file
    // was read: a failure raises and leaves the copy and its logos as they were.
    void Load(const TObj::CUnicodeString& path);
    // Writes the copy to `path` through a temporary file beside it; a failure raises and leaves
    // an existing file as it was.
    void Save(const TObj::CUnicodeString& path) const;
    // Gives the layout the copy and marks the layout changed; the edit is then unmodified.
    void HandOver();

private:
    TObj::CPtr<MorvathStudio::ITemplate> m_template;
    TObj::CPtr<MorvathStudio::ILogoDatabase> m_database;
    ILogoSampleSource* m_source = nullptr;
    TObj::CPtr<MorvathStudio::ILogo> m_collecting;
    bool m_modified = false;
};
