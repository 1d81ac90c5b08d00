#pragma once
// An engine page opened for display: the batch opens one per page while the pages are shown and
// lets each save its changes before the project saves. It also hears the progress of the
// page's analysis and passes it to the running long operation.
#include "MorvathStudio/IPage.h"
#include "VozeVuzeduva/IDocumentAnalyzerCallback.h"
#include "Project/CPageItem.h"
#include "Project/CPropertyPresentation.h"

class CPage : public CPropertyPresentation, public VozeVuzeduva::IDocumentAnalyzerCallback {
public:
    // Binds the page to its row; the row's engine item must report this very page.
    void Attach(CPageItem* row, MorvathStudio::IPage* page);
    // The engine page saves its changes, then the row shows them.
    void Save();
    // The page holds a matching result.
    bool HasMatchingData() const;

    MorvathStudio::IPage* GetEnginePage() const { return m_page; }
    CPageItem* GetPageItem() const { return m_row; }

    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) override;
    void FillPropertyList(CPropertyRowList& rows) override;

    // The information object of the page's image, null when the page has no image.
    Image::IImageInfo* GetImageInfo() const;

    // ---- Progress of the page's analysis ----
    // Never aborted before it begins.
    bool IsAborted() override { return false; }
    // Whether the running operation goes on (the message loop runs meanwhile).
    bool Continue(int done, int total) override;
    // The running operation's bar shows the percent, then the same question as Continue.
    bool SetPercent(int percent) override;
    // The running operation's log gets the text (not as an error); nothing without one.
    void ReportMessage(const TObj::CUnicodeString& text) override;
    void OnStage(int, int, int) override {}

private:
    TObj::CPtr<MorvathStudio::IPage> m_page;
    TObj::CPtr<CPageItem> m_row;
};

// Texts of a page image's facts, shared by the page's property rows and the image page; each is
// empty without an information object.
// Width and height in pixels, "2480x3508".
TObj::CUnicodeString GetImageSizeText(const Image::IImageInfo* info);
// One number when both resolutions are equal, else horizontal "x" vertical.
TObj::CUnicodeString GetImageResolutionText(const Image::IImageInfo* info);
// The code of the file format the image was read from; 0 when unknown.
int GetImageSourceFormat(const Image::IImageInfo* info);
// The scanner the file names and its brightness threshold, as far as the file tells.
TObj::CUnicodeString GetImageScannerText(const Image::IImageInfo* info);
// The source file's format, or else the scanner, or a text saying neither is known.
TObj::CUnicodeString GetImageSourceInfoText(const Image::IImageInfo* info);
