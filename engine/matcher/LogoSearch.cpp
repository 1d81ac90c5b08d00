/*
 * Finds the logos an element names on one page image and returns their boxes in page dots, best
 * first. Find checks the names, then the database, then the image, and gives up with a report and
 * an empty list at the first one missing. Page images are kept by page number for as long as the
 * object lives, so several logo elements share one reading. The layout is held as a plain pointer
 * and must outlive this object.
 */
#include "LogoSearch.h"

#include <algorithm>

#include "Image/CBitmap.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

namespace MorvathStudio::Matching {

namespace {

std::u16string elementName(IElement* element)
{
    TObj::CUnicodeString name;
    if (auto* object = dynamic_cast<ITemplateObject*>(element))
        object->GetFullName(name);
    return name.Str();
}

} // namespace

CLogoSearch::CLogoSearch(ITemplate* layout, std::function<void(const std::u16string&)> report)
    : m_layout(layout), m_report(std::move(report))
{
}

CLogoSearch::~CLogoSearch() = default;

std::vector<CLogoCandidate> CLogoSearch::Find(IElement* element, const CPageContent& page, int maxCount)
{
    auto* logoElement = dynamic_cast<ILogoElement*>(element);
    // A list made for the caller: the pointer owns it.
    const TObj::CPtr<IStringList> names = logoElement ? logoElement->GetLogoNames() : nullptr;
    // An element that is not a logo element ends here too, since its list of names stays null.
    if (!names || names->GetCount() == 0) {
        m_report(TObj::CMessage("MSG_MTC_LOGO_NO_NAME").SubstParam(elementName(element)).Str());
        return {};
    }
    ILogoSearch* search = nullptr;
    ILogoDatabase* database = nullptr;
    try {
        database = m_layout->GetLogoDatabase();
        search = dynamic_cast<ILogoSearch*>(database);
    } catch (const TObj::CException&) {
        // Without the logo module the element cannot be searched; said below.
    }
    // Reached both when the database could not be had and when it has no search interface. Past
    // this point `database` is not null either, as `search` was cast from it.
    if (!search) {
        m_report(TObj::CMessage("MSG_MTC_LOGO_NO_DATABASE").SubstParam(elementName(element)).Str());
        return {};
    }
    auto image = m_images.find(page.PageNumber);
    if (image == m_images.end()) {
        TObj::CPtr<Image::CBitmap> read;
        try {
            if (page.ReadImage)
                read = page.ReadImage();
        } catch (const TObj::CUserException&) {
            // Passed on before anything is put into m_images, so a later call for this page tries
            // the reading again.
            throw;
        } catch (const TObj::CException& e) {
            m_report(e.GetText().Str());
        }
        // A failed reading is stored as null, which keeps the page from being read again for the
        // next element.
        image = m_images.emplace(page.PageNumber, read).first;
    }
    if (!image->second) {
        m_report(TObj::CMessage("MSG_MTC_LOGO_NO_IMAGE").SubstParam(elementName(element)).Str());
        return {};
    }
    std::vector<CLogoCandidate> found;
    for (int i = 0; i < names->GetCount(); i++) {
        const TObj::CUnicodeString name = names->GetString(i);
        if (!database->IsNameUsed(name)) {
            m_report(TObj::CMessage("MSG_MTC_LOGO_UNKNOWN").SubstParam(name, elementName(element)).Str());
            // One unknown name does not end the search; the element's other logos are still looked
            // for.
            continue;
        }
        // The limit holds for one name, so two names with a limit of 5 may give up to 10
        // candidates.
        for (const CLogoFind& f : search->FindLogo(name, *image->second, page.Resolution, page.SkewDegrees, {}, maxCount))
            found.push_back({page.ToDots(f.Box), f.Quality, name.Str()});
    }
    // Equal qualities keep the order of the element's names.
    std::stable_sort(found.begin(), found.end(), [](const CLogoCandidate& a, const CLogoCandidate& b) { return a.Quality > b.Quality; });
    return found;
}

} // namespace MorvathStudio::Matching
