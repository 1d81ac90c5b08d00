#pragma once
// What adding images needs from the engine's image services and keeps for the program run: the
// formats offered for reading (file filters, the extensions a folder scan picks), and the
// grouping and preprocessing choices of the preprocessing dialog.
#include <vector>

#include "Image/IImageServices.h"
#include "MorvathStudio/IImagePreprocessingParams.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// The four preprocessing switches in the order the dialog shows them.
enum TPreprocessingSwitch { PS_SkipBlankPages = 0, PS_RemoveNoise = 1, PS_Deskew = 2, PS_CorrectOrientation = 3, PS_Count = 4 };

// Chosen in the preprocessing dialog; kept for the program run only, never stored.
struct CImagePreprocessingChoices {
    bool AssembleDocuments = false;
    int PagesPerDocument = 1;
    bool Switches[PS_Count] = {false, false, false, false};
    // The switches hold the engine's defaults once a dialog was built.
    bool SwitchesInitialised = false;
};
CImagePreprocessingChoices& GetImagePreprocessingChoices();
// Reads the engine's default switches into the choices the first time.
void InitialisePreprocessingSwitches();
bool GetPreprocessingSwitch(const MorvathStudio::IImagePreprocessingParams& params, int which);
void SetPreprocessingSwitch(MorvathStudio::IImagePreprocessingParams& params, int which, bool on);

TObj::CPtr<Image::IImageServices> CreateImageServices();
// Fresh parameters carrying the remembered switches (the engine's defaults until a dialog was built).
TObj::CPtr<MorvathStudio::IImagePreprocessingParams> CreateImagePreprocessingParams();

// Where the dialogs that add images start: the folder images were added from last, while it
// exists; else the open project's folder; else `fallback`.
TObj::CUnicodeString GetAddImagesStartFolder(const TObj::CUnicodeString& lastUsed, const TObj::CUnicodeString& projectPath,
    const TObj::CUnicodeString& fallback);

// A format offered for adding: readable, and not a format the studio leaves out.
bool IsOfferedImageFormat(const Image::IImageFormat& format);
// " *.tif; *.tiff": every extension with its leading blank.
TObj::CUnicodeString FormatExtensionPattern(const TObj::CArray<TObj::CUnicodeString>& extensions);

// One entry of the open-image dialog's type list.
struct CImageFileFilter {
    int Id = 0;
    TObj::CUnicodeString Text;
    TObj::CUnicodeString Pattern;
    TObj::CUnicodeString DefaultExtension;
};
// The common entry with every extension first, one entry per offered format (its id is its
// 1-based position in the services' list), all files last.
std::vector<CImageFileFilter> BuildImageFileFilters(const Image::IImageServices& services);
// The extensions of the offered formats in format order; built once per run.
void GetSupportedImageExtensions(TObj::CArray<TObj::CUnicodeString>& extensions);

// The order files are added in: by name regardless of letter case, names differing only in case
// by their exact text. The names keep their case: file names here differ by it, and a
// lower-cased name would name another file, or none.
TObj::CArray<TObj::CUnicodeString> SortImagePaths(std::vector<TObj::CUnicodeString> paths);
