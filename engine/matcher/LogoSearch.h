#pragma once
// Logo elements: the places of a page image where a logo of the layout's logo database is
// printed. The database compares the pixels; this side reads the element, gets the page image
// once per page and turns what is found into dots of the page.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CPageContent.h"
#include "teppaobj/IObject.h"

namespace Image {
class CBitmap;
}

namespace MorvathStudio {

class IElement;
class ITemplate;

namespace Matching {

struct CLogoCandidate {
    TObj::CRect Box;            // dots
    double Quality = 0;
    std::u16string Name;        // the logo found
};

class CLogoSearch {
public:
    // `report` takes texts for the user (the matcher shows each once).
    CLogoSearch(ITemplate* layout, std::function<void(const std::u16string&)> report);
    ~CLogoSearch();

    // Every place of the page where one of the element's logos is printed, best first; at most
    // `maxCount` of each logo.
    std::vector<CLogoCandidate> Find(IElement* element, const CPageContent& page, int maxCount);

private:
    ITemplate* m_layout;
    std::function<void(const std::u16string&)> m_report;
    std::map<int, TObj::CPtr<Image::CBitmap>> m_images;   // by page number; null when unreadable
};

} // namespace Matching
} // namespace MorvathStudio
