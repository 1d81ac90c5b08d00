#pragma once
// A small PDF written by hand, so that tests of documents need no tool to make one.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

// A PDF of `pages` pages of 200 x 100 points, each with a black 60-point square whose lower
// left corner is at (20, 20).
inline void WritePdf(const std::string& path, int pages)
{
    std::vector<std::string> objects;
    std::string kids;
    for (int i = 0; i < pages; i++)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    const std::string content = "0 0 0 rg 20 20 60 60 re f";
    for (int i = 0; i < pages; i++) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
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

} // namespace TestSupport
