#pragma once
// Writes a layout (template) or a classifier (classification tree) in the text form: every
// object and setting, so that reading the text gives the same description again.
#include "CLayoutText.h"
#include "CParameters.h"
#include "MorvathStudio/LayoutRecords.h"

#include <functional>
#include <vector>

class CBlock;
class CClassificationNode;
class CClassificationTree;
class CElement;
class CModelObject;
class CPreRecognitionParams;
class CTemplate;

class CLayoutTextWriter {
public:
    // Format marks of the first line and the version the writer writes.
    static constexpr const char16_t* LayoutMark = u"PraxelLayout";
    static constexpr const char16_t* ClassifierMark = u"PraxelClassifier";
    static constexpr const char16_t* ExportMark = u"PraxelExport";
    static constexpr int FormatVersion = 1;

    // `withoutPasswords` leaves the passwords out of connection strings, for a text that leaves
    // the project; the project's own stored form keeps them.
    static TObj::CUnicodeString WriteTemplate(const CTemplate& layout, bool withoutPasswords = false);
    static TObj::CUnicodeString WriteClassifier(const CClassificationTree& tree);
    // An export: the resource files and then the layout or classifier, whose file names are
    // given by `mapFileName`.
    static TObj::CUnicodeString WriteExport(const CModelObject& root, const TObj::CArray<TObj::CUnicodeString>& resources,
        const std::function<TObj::CUnicodeString(const TObj::CUnicodeString&)>& mapFileName);

    // The files a layout or classifier reads while it is matched (files of static texts).
    static TObj::CArray<TObj::CUnicodeString> CollectResourceFiles(const CModelObject& root);

private:
    CTextLines m_lines;
    std::function<TObj::CUnicodeString(const TObj::CUnicodeString&)> m_mapFileName;
    bool m_withoutPasswords = false;

    void writeRoot(const CModelObject& root);
    void writeTemplate(const CTemplate& layout);
    void writeClassifier(const CClassificationTree& tree);
    void writeClassNode(const CClassificationNode& node);
    void writePreRecognition(const CPreRecognitionParams& params);
    void writeBlock(const CBlock& block, const CTemplate& layout);
    void writeElement(const CElement& element, bool alternative);
    void writeElementBody(const CElement& element);
    void writeKeyValue(const CElement& element);
    void writeTable(const CElement& element);
    void writeDisabled(const CModelObject& object);
};

// The values of one element setting as the text form writes them.
std::vector<TObj::CUnicodeString> SettingValues(const CParamValue& value, const CElement& element, int id);

// The values of a reference as the text form writes it, seen from `alternative`.
std::vector<TObj::CUnicodeString> ReferenceValues(const CElementReference& reference, const CElement* alternative);
