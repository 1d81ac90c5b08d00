#pragma once
// What the batch knows of one page: its place, its image, its documents, marks and texts, and
// its page data by kind. The batch's page item object derives from it, so the record's identity
// is the page item's identity.
#include <cstdint>
#include <map>
#include <vector>

#include "MorvathStudio/Types.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

// Every page-data kind (TPageDataKind) at once.
inline constexpr unsigned PageDataKindsAll = 63;
inline constexpr unsigned PageDataKindLast = PDK_TrainingData;

// Page marks.
enum TPageFlags : unsigned {
    PF_Header = 0x1,    // the first page of its reference document is a header page
    PF_Footer = 0x2,    // the last page of its reference document is a footer page
    PF_Training = 0x4,  // used for training (the batch's check box)
    // Matching found the page in a document: as its first page, or after the page before; and
    // the layout's header or footer element on it.
    PF_MatchedFirst = 0x8,
    PF_MatchedNext = 0x10,
    PF_MatchedHeader = 0x20,
    PF_MatchedFooter = 0x40,
    PF_MatchedAll = PF_MatchedFirst | PF_MatchedNext | PF_MatchedHeader | PF_MatchedFooter
};

class CPageRecord : public virtual TObj::IObject {
public:
    int64_t Id = 0;                 // never reused within a project
    int Number = 0;                 // 1-based place in the batch
    TObj::CUnicodeString ImageFile; // name of the page image within the image folder
    TObj::CUnicodeString SourcePath;
    int SourcePage = 1;             // 1-based page of the source file
    int Width = 0;
    int Height = 0;
    int XResolution = 0;
    int YResolution = 0;
    int SourceDocument = -1;
    int ReferenceDocument = -1;
    unsigned Flags = 0;
    TObj::CUnicodeString Comment;
    TObj::CUnicodeString ErrorText;
    // Names of template objects: the reference (class or alternative) and the results found.
    TObj::CUnicodeString ReferenceObject;
    TObj::CArray<TObj::CUnicodeString> ResultObjects;

    // Kinds of page data the page holds, loaded or not.
    unsigned DataKinds = 0;
    // Page data in memory: loaded from the file on demand, or new and not yet saved.
    struct CDataSlot {
        std::vector<uint8_t> Content;
        bool Dirty = false;
    };
    std::map<unsigned, CDataSlot> Data;
    // Kinds deleted since the last save, for the save to remove from the file.
    unsigned RemovedKinds = 0;

    // Fields changed since the last save (page data keeps its own marks).
    bool Dirty = true;
    // Image files replaced since the last save; they go once the save is committed.
    TObj::CArray<TObj::CUnicodeString> ReplacedImageFiles;

    bool HasFlag(unsigned flag) const { return (Flags & flag) != 0; }
    void SetFlag(unsigned flag, bool on)
    {
        const unsigned flags = on ? (Flags | flag) : (Flags & ~flag);
        if (flags != Flags) {
            Flags = flags;
            Dirty = true;
        }
    }
};

} // namespace MorvathStudio
