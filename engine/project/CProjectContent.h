#pragma once
// Everything a project file holds, as the open project keeps it in memory: the kind, the texts,
// the model objects in their saved form, and the pages. Page data stays in the file until asked.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CBatchPages.h"

namespace MorvathStudio {

class CProjectContent {
public:
    int Type = PT_Layout;
    // Descriptive texts by key (comment, description, author ...).
    std::map<std::string, TObj::CUnicodeString> Texts;
    // Folder of the page images: empty for the folder beside the project file, else a full
    // path (a copy saved without images borrows the images of the project it was copied from).
    TObj::CUnicodeString ImageFolder;

    struct CObjectSlot {
        std::vector<uint8_t> Content;
        bool Dirty = true;
    };
    // Model objects (template, classification tree, drafts ...) by name, in their saved form.
    std::map<std::string, CObjectSlot> Objects;

    CBatchPages Pages;
    // Makes the record of a page read from the file (the batch's own page item kind).
    std::function<CPageRecord*()> MakePage = [] { return new CPageRecord; };

    // Project-level fields (type, texts, image folder, counters) changed since the last save.
    bool InfoDirty = true;

    void SetText(const std::string& key, const TObj::CUnicodeString& value)
    {
        TObj::CUnicodeString& text = Texts[key];
        if (!(text == value)) {
            text = value;
            InfoDirty = true;
        }
    }
    TObj::CUnicodeString GetText(const std::string& key) const
    {
        const auto found = Texts.find(key);
        return found == Texts.end() ? TObj::CUnicodeString() : found->second;
    }
    void SetObject(const std::string& name, std::vector<uint8_t> content)
    {
        CObjectSlot& slot = Objects[name];
        if (slot.Content != content || slot.Content.empty()) {
            slot.Content = std::move(content);
            slot.Dirty = true;
        }
    }
};

} // namespace MorvathStudio
