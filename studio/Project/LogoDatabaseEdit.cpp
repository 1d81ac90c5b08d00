/*
 * Edits a private copy of a layout's logo database and gives it to the layout only on hand-over.
 * Changes go straight to the copy and set the modified mark. Collecting samples is a small state
 * machine: a source and a logo are set together, samples arrive through a callback, and one ending
 * routine clears both, whether the source or this object ended it. Deleting a logo or loading a
 * file ends collecting first, because the logo being collected for may go.
 */
#include "Project/LogoDatabaseEdit.h"

#include "MorvathStudio/ObjectNames.h"
#include "Project/PresentationWindows.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

CPtr<ILogoDatabase> newDatabase()
{
    CPtr<ILogoDatabase> database = TObj::CreateObject<ILogoDatabase>(ON_LogoDatabase);
    TOBJ_PRESUME(database);
    return database;
}

// The archive's buffer, as the template's own database is read and written.
constexpr int ArchiveBuffer = 4096;

} // namespace

CLogoDatabaseEdit::CLogoDatabaseEdit(ITemplate* layout) : m_template(layout)
{
    TOBJ_PRESUME(layout);
    m_database = newDatabase();
    // The content is copied into a fresh database, so edits leave the layout's own logos untouched
    // until HandOver.
    TObj::CopyObject(m_database, layout->GetLogoDatabase());
}

CLogoDatabaseEdit::~CLogoDatabaseEdit()
{
    try {
        StopCollecting();
    } catch (...) {
        // The source is going too; nothing is left to withdraw from.
    }
}

ILogo* CLogoDatabaseEdit::AddLogo(const CUnicodeString& name)
{
    TOBJ_PRESUME(!name.IsEmpty() && !m_database->IsNameUsed(name));
    ILogo* logo = m_database->CreateLogo(name);
    TOBJ_PRESUME(logo);
    m_modified = true;
    return logo;
}

void CLogoDatabaseEdit::RenameLogo(ILogo* logo, const CUnicodeString& name)
{
    TOBJ_PRESUME(logo && !name.IsEmpty());
    // Giving a logo its own name must return here: the test below would find that name in use, by
    // this very logo.
    if (logo->GetName() == name) return;
    TOBJ_PRESUME(!m_database->IsNameUsed(name));
    logo->SetName(name);
    m_modified = true;
}

void CLogoDatabaseEdit::DeleteLogo(ILogo* logo)
{
    TOBJ_PRESUME(logo);
    StopCollecting();
    m_database->DeleteLogo(logo);
    m_modified = true;
}

void CLogoDatabaseEdit::DeleteCluster(ILogo* logo, int index)
{
    TOBJ_PRESUME(logo && index >= 0 && index < logo->GetClusterCount());
    logo->DeleteCluster(index);
    m_modified = true;
}

void CLogoDatabaseEdit::StartCollecting(ILogoSampleSource* source, ILogo* logo)
{
    TOBJ_PRESUME(source && logo && !IsCollecting());
    // Both are set before the request, because OnLogoSample requires them and the source may call
    // back during it. A failed request takes them back without telling OnCollectingEnded.
    m_source = source;
    m_collecting = logo;
    try {
        source->RequestLogoSample(this);
    } catch (...) {
        m_source = nullptr;
        m_collecting.Release();
        throw;
    }
}

void CLogoDatabaseEdit::StopCollecting()
{
    if (!IsCollecting()) return;
    // The source answers with OnLogoSampleRequestEnded, which ends collecting; it ends here in
    // any case.
    ILogoSampleSource* source = m_source;
    try {
        source->CancelLogoSampleRequest(this);
    } catch (...) {
        OnLogoSampleRequestEnded();
        throw;
    }
    // The test is needed because the ending routine requires that collecting is still on, and the
    // source may have called it already.
    if (IsCollecting()) OnLogoSampleRequestEnded();
}

void CLogoDatabaseEdit::OnLogoSample(Image::IImageHolder* image, const Image::IRegion* region)
{
    TOBJ_PRESUME(IsCollecting() && m_collecting && image && region);
    CUnicodeString error;
    bool taken = false;
    {
        CWaitScope wait("MSG_SH_PROCESSING_LOGO");
        taken = m_collecting->AddSample(image, region, error);
    }
    if (taken) {
        m_modified = true;
        if (OnSampleAdded) OnSampleAdded();
    } else if (OnSampleRefused) {
        OnSampleRefused(error);
    }
}

void CLogoDatabaseEdit::OnLogoSampleRequestEnded()
{
    TOBJ_PRESUME(IsCollecting());
    // Cleared before the listener is told, so that IsCollecting is already false when it asks.
    m_source = nullptr;
    m_collecting.Release();
    if (OnCollectingEnded) OnCollectingEnded();
}

void CLogoDatabaseEdit::Load(const CUnicodeString& path)
{
    // The logo being collected for belongs to the database that is about to be replaced.
    // Collecting stays ended even when the file then fails to load.
    StopCollecting();
    CPtr<ILogoDatabase> loaded = newDatabase();
    {
        TObj::CFile file(path, TObj::CFile::OF_Read);
        TObj::CArchive archive(file, TObj::CArchive::Load, ArchiveBuffer);
        loaded->Load(archive);
    }
    m_database = loaded;
    m_modified = true;
}

void CLogoDatabaseEdit::Save(const CUnicodeString& path) const
{
    TObj::CMemoryFile memory(path);
    {
        TObj::CArchive archive(memory, TObj::CArchive::Store, ArchiveBuffer);
        m_database->Save(archive);
        // Closed before the memory is written to disk, so that bytes still in the archive's buffer
        // are included.
        archive.Close();
    }
    TObj::CFile::WriteBytes(path, memory.Data().data(), static_cast<int64_t>(memory.Data().size()));
}

void CLogoDatabaseEdit::HandOver()
{
    m_template->SetLogoDatabase(m_database);
    // The project's save question and title go by the layout's changed mark.
    m_template->SetModified(-1);
    m_modified = false;
}
