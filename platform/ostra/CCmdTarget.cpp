/*
 * Finds the handler for a command or window message by walking static message maps from the
 * object's own class up through its bases, and calls the first entry that fits. OnCmdMsg serves
 * commands and update-UI requests by id range; DispatchMapMessage serves window messages,
 * including those whose ids RegisterWindowMessage hands out by name.
 */
#include "ostra/CCmdTarget.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "ostra/CCmdUI.h"

namespace Ostra {

namespace {

constexpr UINT firstRegisteredMessage = 0xC000;

struct CRegisteredMessages {
    std::mutex lock;
    std::unordered_map<std::string, UINT> ids;
};

CRegisteredMessages& registeredMessages()
{
    static CRegisteredMessages instance;
    return instance;
}

bool inRange(const CMessageMapEntry& e, UINT id) { return id >= e.idFirst && id <= e.idLast; }

} // namespace

UINT RegisterWindowMessage(const char* name)
{
    if (name == nullptr || *name == '\0') return 0;
    auto& r = registeredMessages();
    std::lock_guard guard(r.lock);
    // The count of names gives the next id: the first gets 0xC000, the second 0xC001. A known name
    // keeps its id, and since names are not removed, no id is given twice.
    auto [it, added] = r.ids.try_emplace(name, firstRegisteredMessage + static_cast<UINT>(r.ids.size()));
    return it->second;
}

const CMessageMap* CCmdTarget::GetThisMessageMap()
{
    // A lone End entry and no base map: this is where each walk stops.
    static const CMessageMapEntry entries[] = {{}};
    static const CMessageMap map = {nullptr, entries};
    return &map;
}

bool CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo)
{
    const bool update = code == CN_UPDATE_COMMAND_UI;
    for (const CMessageMap* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const CMessageMapEntry* e = map->entries; e->kind != TMapEntryKind::End; e++) {
            if (!inRange(*e, id)) continue;
            if (update ? e->kind != TMapEntryKind::UpdateUI
                       : (e->kind != TMapEntryKind::Command || e->message != static_cast<UINT>(code)))
                continue;
            // Answered before `extra` is used, so a caller that only asks may pass null.
            if (handlerInfo) {
                handlerInfo->target = this;
                return true;
            }
            CMessageCall call;
            call.message = WM_COMMAND;
            call.id = id;
            call.code = code;
            call.extra = extra;
            if (update) {
                auto* ui = static_cast<CCmdUI*>(extra);
                // Cleared first, so a handler counts as having answered unless it sets the flag
                // again. In that case false is returned at once, without trying the base maps.
                ui->m_bContinueRouting = false;
                e->thunk(this, call);
                return !ui->m_bContinueRouting;
            }
            e->thunk(this, call);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::DispatchMapMessage(CMessageCall& call)
{
    // Spares ordinary messages the lock and name lookup that comparing a registered entry costs.
    const bool maybeRegistered = call.message >= firstRegisteredMessage;
    for (const CMessageMap* map = GetMessageMap(); map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const CMessageMapEntry* e = map->entries; e->kind != TMapEntryKind::End; e++) {
            const bool match = (e->kind == TMapEntryKind::Message && e->message == call.message) ||
                (maybeRegistered && e->kind == TMapEntryKind::Registered && RegisterWindowMessage(e->name) == call.message);
            if (!match) continue;
            e->thunk(this, call);
            return true;
        }
    }
    return false;
}

} // namespace Ostra
