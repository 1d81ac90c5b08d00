#pragma once
// The table of image formats and the writers they make.
#include <string>
#include <vector>

#include "Image/IImageServices.h"

struct Pix;

namespace Image {

class CImageFormat : public IImageFormat {
public:
    struct CDescription {
        int code;
        const char* name;
        std::vector<const char*> extensions;
        bool canWrite;
        bool multiPage;
    };
    explicit CImageFormat(const CDescription& description) : m_description(description) {}

    int GetCode() const override { return m_description.code; }
    TObj::CUnicodeString GetName() const override { return m_description.name; }
    void GetExtensions(TObj::CArray<TObj::CUnicodeString>& extensions) const override;
    TObj::CUnicodeString GetExtensionText() const override { return m_description.extensions.front(); }
    bool HasCapability(int capability) const override;
    TObj::CPtr<IImageWriter> CreateWriter(const TObj::CUnicodeString& path) const override;

    bool HasExtension(const TObj::CUnicodeString& extension) const;

private:
    CDescription m_description;
};

class CImageFormats : public IImageFormats {
public:
    CImageFormats();
    int GetCount() const override { return static_cast<int>(m_formats.size()); }
    IImageFormat* GetAt(int index) const override;
    IImageFormat* FindByCode(int code) const override;

    CImageFormat* Find(int code) const { return static_cast<CImageFormat*>(FindByCode(code)); }
    // The format that lists the extension, or null.
    CImageFormat* FindByExtension(const TObj::CUnicodeString& extension) const;
    TObj::CUnicodeString NameOf(int code) const;

    // The one table of the process.
    static CImageFormats* Get();

private:
    std::vector<TObj::CPtr<CImageFormat>> m_formats;
};

// Writes pages into one file. Multi-page formats append; the file is complete after every page.
class CImageWriter : public IImageWriter {
public:
    CImageWriter(int code, const TObj::CUnicodeString& path) : m_code(code), m_path(path) {}
    void WriteImage(IImage* image) override;
    int GetPageCount() const override { return m_pages; }
    void WriteLeastDepthImage(IImage* image, IImageProgress* progress) override;

private:
    int m_code;
    TObj::CUnicodeString m_path;
    int m_pages = 0;

    void writePage(Pix* pix, const std::string& file);
    // Writes the first page through `write` into a temporary file that then replaces the target.
    template <typename F>
    void writeFirstPage(F write);
    void writeDcxPage(Pix* pix, const std::string& path);
    [[noreturn]] void fail() const;
};

} // namespace Image
