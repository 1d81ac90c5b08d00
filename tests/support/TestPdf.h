#pragma once
// A small PDF written by hand, so that tests of documents need no tool to make one.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// A PDF whose pages draw `contents` (page description operators; the font /F1 is Helvetica) on
// pages of `mediaBox` points.
inline void WritePdfPages(const std::string& path, const std::vector<std::string>& contents, const std::string& mediaBox)
{
    std::vector<std::string> objects;
    std::string kids;
    const size_t pages = contents.size();
    for (size_t i = 0; i < pages; i++)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (size_t i = 0; i < pages; i++) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox + "] /Contents " + std::to_string(5 + 2 * i) +
            " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" + contents[i] + "\nendstream");
    }
    std::ostringstream pdf;
    pdf << "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); i++) {
        offsets.push_back(static_cast<size_t>(pdf.tellp()));
        pdf << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
    }
    const size_t xref = static_cast<size_t>(pdf.tellp());
    pdf << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf << line;
    }
    pdf << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << pdf.str();
}

// A PDF of `pages` pages of 200 x 100 points, each with a black 60-point square whose lower
// left corner is at (20, 20).
inline void WritePdf(const std::string& path, int pages)
{
    WritePdfPages(path, std::vector<std::string>(size_t(pages), "0 0 0 rg 20 20 60 60 re f"), "0 0 200 100");
}

} // namespace TestSupport
