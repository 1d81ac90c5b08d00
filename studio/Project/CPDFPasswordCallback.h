#pragma once
// Answers the password requests of protected documents during one run of adding images. The
// passwords typed are kept for that run only, document by document, so that the count pass
// asks and the adding pass reuses them; nothing is written anywhere.
#include <unordered_map>

#include "Image/IImageServices.h"
#include "MorvathStudio/IProgressCallback.h"
#include "teppaobj/CUnicodeString.h"

// What the user answered in the password dialog.
enum TPasswordAnswer { PA_Ok = 0, PA_Skip = 1, PA_Cancel = 2 };

// Shows the password dialog (a window class implements it; tests give their own).
class IPasswordAsker {
public:
    virtual ~IPasswordAsker() = default;
    // documentName: the file's name with its extension. On PA_Ok `password` holds the text typed.
    virtual int AskPassword(const TObj::CUnicodeString& documentName, bool owner, TObj::CUnicodeString& password) = 0;
};
// The asker used by every callback made afterwards; null: no dialog, requests are answered No.
void SetPasswordAsker(IPasswordAsker* asker);
IPasswordAsker* GetPasswordAsker();

class CPDFPasswordCallback : public MorvathStudio::IPDFPasswordCallback, public Image::IImagePasswordCallback {
public:
    CPDFPasswordCallback();
    ~CPDFPasswordCallback() override;

    void SetDocumentName(TObj::CUnicodeString name) override;
    bool GetPassword(TObj::CUnicodeString& password, bool owner, bool retry) override;

    // Cleared between the count pass and the adding pass: no dialog appears while adding.
    void SetAskingAllowed(bool allowed) { m_askingAllowed = allowed; }
    bool IsAskingAllowed() const { return m_askingAllowed; }

private:
    struct CHash {
        size_t operator()(const TObj::CUnicodeString& s) const { return TObj::CUnicodeString::HashKey(s); }
    };
    std::unordered_map<TObj::CUnicodeString, TObj::CUnicodeString, CHash> m_cache;
    TObj::CUnicodeString m_documentName;
    bool m_askingAllowed = true;
};
