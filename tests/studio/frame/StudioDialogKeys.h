#pragma once
// The dialogs and property pages of the studio's resource module, by template key: every dialog,
// and every page with a caption of its own (those without one are parts nested in other pages,
// never shown in a sheet). The resource module must be loaded.
#include <string>
#include <vector>

#include "ostra/ResourceModule.h"

inline std::vector<std::string> StudioDialogKeys()
{
    std::vector<std::string> keys;
    for (const std::string& key : Ostra::GetDialogTemplateKeys())
        if (key.rfind("IDD_", 0) == 0) keys.push_back(key);
    return keys;
}

inline std::vector<std::string> StudioPropertyPageKeys()
{
    std::vector<std::string> keys;
    for (const std::string& key : Ostra::GetDialogTemplateKeys()) {
        const Ostra::CDialogTemplate* t = Ostra::FindDialogTemplate(key);
        if (key.rfind("IPP_", 0) == 0 && t != nullptr && !t->caption.Resolve().IsEmpty()) keys.push_back(key);
    }
    return keys;
}
