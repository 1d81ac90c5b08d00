#pragma once
// The member list of a source editor: after a typed '.', the members the engine names for the
// expression before the dot, under the caret. Typing narrows the choice (ignoring case); Enter,
// Tab, a double click or an accept character (SourceCodeRules::MemberAcceptCharacters, typed
// behind the name) put the chosen member in place of the typed prefix as one step of history;
// Esc closes the list and the typed text stays. At most nine rows are seen at once.
#include <vector>

#include "ostra/CCodeEditCtrl.h"
#include "teppaobj/CArray.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {
class ICodeMember;
}

class CSourceEditor;

class CMemebersInfoList {
public:
    static constexpr int VisibleRows = 9;

    // The editor that owns the list.
    explicit CMemebersInfoList(CSourceEditor* owner) : m_owner(owner) {}

    // The rows for members: the name and the picture of the member's kind (0 a property shows
    // picture 1, 1 a method picture 0); any other kind gets no picture.
    static std::vector<Ostra::CCodeEditCtrl::CCompletionRow> MakeRows(
        const TObj::CArray<TObj::CPtr<MorvathStudio::ICodeMember>>& members);
    // Opens the list at the caret of the owner, which stands just behind the '.'.
    void Show(const TObj::CArray<TObj::CPtr<MorvathStudio::ICodeMember>>& members);
    bool IsShown() const;

private:
    CSourceEditor* m_owner;
};
