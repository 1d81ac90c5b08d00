#pragma once
// Reads the text form of layouts and classifiers into new objects. Reading is strict: the
// first fault ends it with an error that names its line, and nothing is returned, so a
// damaged text never changes a description half-way.
#include "CLayoutText.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/LayoutRecords.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CBlock;
class CClassificationNode;
class CClassificationTree;
class CElement;
class CKeyValueManager;
class CModelObject;
class CPreRecognitionParams;
class CTemplate;

class CLayoutTextReader {
public:
    using CErrors = TObj::CArray<TObj::CPtr<MorvathStudio::IError>>;

    // Null, with the fault in `errors`, when the text is not a sound description.
    static TObj::CPtr<CTemplate> ReadTemplate(const TObj::CUnicodeString& text, CErrors& errors);
    static TObj::CPtr<CClassificationTree> ReadClassifier(const TObj::CUnicodeString& text, CErrors& errors);
    // An exported layout or classifier with the resource files it lists.
    static TObj::CPtr<CModelObject> ReadExport(const TObj::CUnicodeString& text, TObj::CArray<TObj::CUnicodeString>& resources,
        CErrors& errors);

    // File names of static texts that are relative become relative to `folder`.
    static void ResolveFileNames(CModelObject& root, const TObj::CUnicodeString& folder);

private:
    // A reference as written, resolved once every object is read.
    struct CPendingReference {
        TObj::CUnicodeString Name;
        TObj::CArray<int> Instances;
        bool Empty = true;
        int Line = 0;
    };

    std::vector<std::function<void()>> m_fixups;
    // Once every object is read, the elements of each alternative by full name, so that each
    // reference is found in constant time rather than by a walk over the alternative.
    bool m_allRead = false;
    mutable std::unordered_map<const CElement*, std::unordered_map<std::u16string, CElement*>> m_elementsByName;
    // The line being read, for faults the model itself finds.
    int m_line = 0;
    TObj::CUnicodeString m_keyword;

    TObj::CPtr<CModelObject> readDocument(const TObj::CUnicodeString& text, const char16_t* mark,
        TObj::CArray<TObj::CUnicodeString>* resources, CErrors& errors);
    TObj::CPtr<CTemplate> readTemplate(const CTextNode& node);
    TObj::CPtr<CClassificationTree> readClassifier(const CTextNode& node);
    void readClassNode(const CTextNode& node, CClassificationNode& classNode, std::vector<std::pair<int, CClassificationNode*>>& names);
    void readPreRecognition(const CTextNode& node, CPreRecognitionParams& params);
    void readBlock(const CTextNode& node, CModelObject& owner);
    void readElement(const CTextNode& node, int elementType, CModelObject& owner);
    void readKeyValue(const CTextNode& node, CElement& element);
    bool readTableSetting(const CTextNode& node, CElement& element);
    void runFixups();

    // Reads a nearest condition and hands it to `set`, and again once its element is resolved.
    void readNearest(CValueReader& values, const CElement* self, const std::function<void(const CNearestCondition&)>& set);
    CPendingReference readReference(CValueReader& values);
    CElementReference resolve(const CPendingReference& reference, const CElement* context) const;
    CElement* findElement(CElement* alternative, const TObj::CUnicodeString& fullName) const;
    void enter(const CTextNode& node)
    {
        m_line = node.Line;
        m_keyword = node.Keyword;
    }
};
