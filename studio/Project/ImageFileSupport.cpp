/*
 * Turns the engine's list of image formats into file filters and extension lists for adding
 * images, and carries the remembered preprocessing choices into engine parameter objects. One
 * predicate decides which formats are offered, so the dialog's filters and the folder scan's
 * extensions agree. The choices sit in one object that the setup step and the parameter factory
 * reach through the same accessor. Until the setup step has run, the factory leaves the engine's
 * own values alone.
 */
#include "Project/ImageFileSupport.h"

#include <algorithm>

#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Format code the studio never offers for adding.
constexpr int ExcludedFormatCode = 14;

// An empty extension list is an internal error, since the format would otherwise get a filter
// entry with an empty pattern.
void formatExtensions(const Image::IImageFormat& format, CArray<CUnicodeString>& extensions)
{
    format.GetExtensions(extensions);
    if (extensions.IsEmpty()) TOBJ_INTERNAL_ERROR();
}

} // namespace

CImagePreprocessingChoices& GetImagePreprocessingChoices()
{
    static CImagePreprocessingChoices choices;
    return choices;
}

// `which` must be an enumerator below PS_Count; PS_Count itself raises an internal error. A new
// switch needs a case both here and in the setter, because the loops below go through all indexes
// up to PS_Count.
bool GetPreprocessingSwitch(const IImagePreprocessingParams& params, int which)
{
    switch (which) {
    case PS_SkipBlankPages: return params.GetSkipBlankPages();
    case PS_RemoveNoise: return params.GetRemoveNoise();
    case PS_Deskew: return params.GetDeskew();
    case PS_CorrectOrientation: return params.GetCorrectOrientation();
    default: TOBJ_INTERNAL_ERROR();
    }
}

void SetPreprocessingSwitch(IImagePreprocessingParams& params, int which, bool on)
{
    switch (which) {
    case PS_SkipBlankPages: params.SetSkipBlankPages(on); break;
    case PS_RemoveNoise: params.SetRemoveNoise(on); break;
    case PS_Deskew: params.SetDeskew(on); break;
    case PS_CorrectOrientation: params.SetCorrectOrientation(on); break;
    default: TOBJ_INTERNAL_ERROR();
    }
}

void InitialisePreprocessingSwitches()
{
    CImagePreprocessingChoices& choices = GetImagePreprocessingChoices();
    // The defaults are read once, so building the dialog again keeps what the user chose instead
    // of resetting it.
    if (choices.SwitchesInitialised) return;
    CPtr<IImagePreprocessingParams> params = CreateEngineObject<IImagePreprocessingParams>(ON_ImagePreprocessingParams);
    for (int i = 0; i < PS_Count; i++) choices.Switches[i] = GetPreprocessingSwitch(*params, i);
    choices.SwitchesInitialised = true;
}

CPtr<Image::IImageServices> CreateImageServices() { return CreateEngineObject<Image::IImageServices>(ON_ImageServices); }

CPtr<IImagePreprocessingParams> CreateImagePreprocessingParams()
{
    CPtr<IImagePreprocessingParams> params = CreateEngineObject<IImagePreprocessingParams>(ON_ImagePreprocessingParams);
    const CImagePreprocessingChoices& choices = GetImagePreprocessingChoices();
    // Without this test the initial array, all false, would overwrite the engine's defaults.
    if (choices.SwitchesInitialised)
        for (int i = 0; i < PS_Count; i++) SetPreprocessingSwitch(*params, i, choices.Switches[i]);
    return params;
}

TObj::CUnicodeString GetAddImagesStartFolder(const TObj::CUnicodeString& lastUsed, const TObj::CUnicodeString& projectPath,
    const TObj::CUnicodeString& fallback)
{
    // A folder that has gone since its last use falls through to the project's folder, which is
    // returned without such a test.
    if (!lastUsed.IsEmpty() && TObj::FileSystem::AccessDir(lastUsed)) return lastUsed;
    if (!projectPath.IsEmpty()) return TObj::FileSystem::GetDrivePath(projectPath);
    return fallback;
}

bool IsOfferedImageFormat(const Image::IImageFormat& format)
{
    return format.HasCapability(Image::IFC_Read) && format.GetCode() != ExcludedFormatCode;
}

CUnicodeString FormatExtensionPattern(const CArray<CUnicodeString>& extensions)
{
    CUnicodeString pattern;
    for (int i = 0; i < extensions.Size(); i++) {
        if (i > 0) pattern += u";";
        pattern += u" *." + extensions[i];
    }
    return pattern;
}

std::vector<CImageFileFilter> BuildImageFileFilters(const Image::IImageServices& services)
{
    std::vector<CImageFileFilter> filters;
    CArray<CUnicodeString> all;
    const Image::IImageFormats* formats = services.GetImageFormats();
    TOBJ_PRESUME(formats != nullptr);
    for (int i = 0; i < formats->GetCount(); i++) {
        const Image::IImageFormat* format = formats->GetAt(i);
        if (!IsOfferedImageFormat(*format)) continue;
        CArray<CUnicodeString> extensions;
        formatExtensions(*format, extensions);
        for (int e = 0; e < extensions.Size(); e++) all.Add(extensions[e]);
        const CUnicodeString pattern = FormatExtensionPattern(extensions);
        // The id counts skipped formats too: with the second of three formats left out, the two
        // entries get the ids 1 and 3.
        filters.push_back({i + 1, format->GetName() + u" (" + pattern + u")", pattern, format->GetExtensionText()});
    }
    // Inserted in front only after the loop, because its pattern needs the extensions of all
    // offered formats.
    filters.insert(filters.begin(), {0, CMessage("MSG_SH_COMMON_IMAGE_FILES_FILTER").UnicodeStr(), FormatExtensionPattern(all), {}});
    const int lastId = static_cast<int>(filters.size());
    filters.push_back({lastId, CMessage("MSG_SH_ALL_FILES_FILTER").UnicodeStr(), u"*.*", {}});
    return filters;
}

void GetSupportedImageExtensions(CArray<CUnicodeString>& extensions)
{
    // The lambda runs on the first call only, so the image services are created once and later
    // calls reuse the list.
    static const CArray<CUnicodeString> supported = [] {
        CArray<CUnicodeString> list;
        CPtr<Image::IImageServices> services = CreateImageServices();
        const Image::IImageFormats* formats = services->GetImageFormats();
        for (int i = 0; i < formats->GetCount(); i++) {
            if (!IsOfferedImageFormat(*formats->GetAt(i))) continue;
            CArray<CUnicodeString> own;
            formatExtensions(*formats->GetAt(i), own);
            for (int e = 0; e < own.Size(); e++) list.Add(own[e]);
        }
        return list;
    }();
    extensions = supported;
}

CArray<CUnicodeString> SortImagePaths(std::vector<CUnicodeString> paths)
{
    // The exact text breaks ties, so "a.tif" and "A.tif" come out in the same order however the
    // paths arrived.
    std::stable_sort(paths.begin(), paths.end(), [](const CUnicodeString& a, const CUnicodeString& b) {
        const int caseless = a.CompareNoCase(b);
        return caseless != 0 ? caseless < 0 : a.Compare(b) < 0;
    });
    CArray<CUnicodeString> sorted;
    for (const CUnicodeString& path : paths) sorted.Add(path);
    return sorted;
}
