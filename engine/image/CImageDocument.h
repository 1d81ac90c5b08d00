#pragma once
// Opened image files: raster files read through Leptonica or our PCX codec, and PDF documents
// rendered through Poppler.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CPcxCodec.h"
#include "Image/IImageServices.h"

namespace poppler {
class document;
class page;
}

namespace Image {

// Which format a file's first bytes show; 0 when none.
int SniffImageFormat(const uint8_t* data, size_t size);

class CRasterDocument : public IImageDocument {
public:
    // Reads the page table (TIFF, DCX) and checks the file; malformed files raise check errors.
    CRasterDocument(const TObj::CUnicodeString& path, int formatCode);

    int GetPageCount() const override { return m_pageCount; }
    TObj::CPtr<IImage> GetPage(int index) const override;
    void SetRenderResolution(int dotsPerInch) override;
    int GetRenderResolution() const override { return m_renderResolution; }
    int GetFormatCode() const override { return m_code; }
    void SetReadProgress(IImageProgress* progress) override { m_progress = progress; }

private:
    TObj::CUnicodeString m_path;
    int m_code;
    IImageProgress* m_progress = nullptr;
    int m_pageCount = 1;
    int m_renderResolution = DefaultResolution;

    [[noreturn]] void refuse() const;
    CPixPtr readTiffPage(int index, TObj::CUnicodeString& scannerInfo) const;
    CPixPtr readLeptonicaFile() const;
    CPixPtr readDcxPage(int index) const;
};

class CPdfPainter;

class CPdfDocument : public IImageDocument {
public:
    // Opens the document, asking the callback for a password while one is needed.
    CPdfDocument(const TObj::CUnicodeString& path, IImagePasswordCallback* passwordCallback);
    ~CPdfDocument() override;

    int GetPageCount() const override;
    TObj::CPtr<IImage> GetPage(int index) const override;
    void SetRenderResolution(int dotsPerInch) override;
    int GetRenderResolution() const override { return m_renderResolution; }
    int GetFormatCode() const override { return IFF_Pdf; }
    // Poppler draws a page in calls that cannot be interrupted: asked between them.
    void SetReadProgress(IImageProgress* progress) override { m_progress = progress; }

    // Wrong passwords are tried no more often than this.
    static constexpr int MaxPasswordAttempts = 16;

private:
    TObj::CUnicodeString m_path;
    std::unique_ptr<poppler::document> m_document;
    // The password that opened the document (empty when it needs none).
    std::string m_password;
    // Draws the pages without smoothing, fonts loaded once for the document (drawing changes its
    // devices, not the document's pages).
    mutable std::unique_ptr<CPdfPainter> m_painter;
    // The page at one bit when, drawn without smoothing, it holds text and line art only (a few
    // flat tones); null when it holds pictures or shading, or cannot be drawn.
    // `between` is called between the bands of a large drawing; it may raise to stop.
    CPixPtr renderLineArt(const poppler::page& page, int index, double dpi, const std::function<void()>& between) const;
    // The page smoothed, in colour; null when it cannot be drawn.
    CPixPtr renderColour(const poppler::page& page, double dpi) const;
    int m_renderResolution = DefaultResolution;
    IImageProgress* m_progress = nullptr;
};

} // namespace Image
