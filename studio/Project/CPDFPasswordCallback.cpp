/*
 * Answers password requests from a cache keyed by document name and turns to the registered asker
 * only when the cache cannot serve. SetDocumentName therefore has to come before GetPassword.
 */
#include "Project/CPDFPasswordCallback.h"

#include "teppaobj/CException.h"

using namespace TObj;

namespace {
IPasswordAsker* passwordAsker = nullptr;
} // namespace

void SetPasswordAsker(IPasswordAsker* asker) { passwordAsker = asker; }
IPasswordAsker* GetPasswordAsker() { return passwordAsker; }

CPDFPasswordCallback::CPDFPasswordCallback() { m_cache.reserve(31); }

CPDFPasswordCallback::~CPDFPasswordCallback()
{
    // Typed passwords do not outlive the run in memory either.
    for (auto& entry : m_cache) entry.second.Str().assign(entry.second.Length(), u'\0');
}

void CPDFPasswordCallback::SetDocumentName(CUnicodeString name) { m_documentName = std::move(name); }

bool CPDFPasswordCallback::GetPassword(CUnicodeString& password, bool owner, bool retry)
{
    // A retry bypasses the cache, so a remembered password is not handed out again.
    if (!retry) {
        auto cached = m_cache.find(m_documentName);
        if (cached != m_cache.end()) {
            password = cached->second;
            return true;
        }
    }
    if (!m_askingAllowed) return false;
    // Erased before asking, so that a skip or a cancel on a retry leaves no old password for the
    // next request.
    m_cache.erase(m_documentName);
    if (passwordAsker == nullptr) return false;
    CUnicodeString typed;
    switch (passwordAsker->AskPassword(m_documentName, owner, typed)) {
    case PA_Ok:
        m_cache[m_documentName] = typed;
        password = typed;
        return true;
    case PA_Skip: return false;
    case PA_Cancel: ThrowUserException();
    default: TOBJ_INTERNAL_ERROR();
    }
}
