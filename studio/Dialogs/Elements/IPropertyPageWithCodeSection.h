#pragma once
// What the errors tab and the global find reach of a page that shows code sections (the
// element's code-section pages and the block page implement it).
class CSourceEditor;

class IPropertyPageWithCodeSection {
public:
    virtual ~IPropertyPageWithCodeSection() = default;
    // The editor showing the section of `codeEditorKind` (TSearchSectionKind numbering), null
    // when the page has no such section.
    virtual CSourceEditor* GetCodeEditor(int codeEditorKind) = 0;
    // Makes the page show the code section of that layout alternative.
    virtual void SelectCodeSectionEntry(int entryIndex) = 0;
};
