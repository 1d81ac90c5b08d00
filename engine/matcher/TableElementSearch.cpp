/*
 * Finds tables over the pages of a document and builds the hypotheses that describe them.
 * ReadTableSettings flattens the table element into plain options; FindTables then searches page
 * by page through findOnPage, lets a table go on over the following pages, and ranks the results
 * by quality. MakeTableHypothesis turns one such find into linked table, page, header, footer and
 * body hypotheses in pixels, and LinkTablePages joins the alternatives afterwards. Column indices
 * are those of the element throughout, so a disabled column still holds its place.
 */
#include "TableElementSearch.h"

#include <algorithm>
#include <string>

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "TableBoxes.h"

namespace MorvathStudio::Matching {

namespace {

std::vector<std::u16string> plain(const TObj::CArray<TObj::CUnicodeString>& texts)
{
    std::vector<std::u16string> out;
    for (const TObj::CUnicodeString& t : texts)
        out.push_back(t.Str());
    return out;
}

// An empty rectangle is left out instead of joined, so its corner cannot stretch the result.
TObj::CRect unite(const TObj::CRect& a, const TObj::CRect& b)
{
    return a.IsRectEmpty() ? b : (b.IsRectEmpty() ? a : (a | b));
}

ITemplateObject* asObject(IElement* e)
{
    return dynamic_cast<ITemplateObject*>(e);
}

// The set points to the hypotheses it is given, so one hypothesis can stand in several sets:
// MakeTableHypothesis puts a page's header in both its Parts and its Inner.
TObj::CPtr<CHypothesisSet> setOf(IElement* element, std::vector<TObj::CPtr<CHypothesis>> items)
{
    TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
    set->Element = element;
    set->Items = std::move(items);
    return set;
}

// A table in a later instance of its repeatable group keeps what the earlier instance's table
// established: the columns it found, left to right, are the only arrangement its header line may
// show (the fixed column set chosen there, or an order rule besides the element's own); a header
// line lacking some of them has them added in the earlier table's columns, and without any header
// line its rows are read in those columns.
void useEarlierInstance(const CTableFind& earlier, CTableSearchOptions& o)
{
    // The first page decides the arrangement and the last page the positions, since columns may
    // sit elsewhere by the time the table ends. The earlier find must hold at least one page.
    const CFoundTable& first = earlier.Pages.front().Table;
    const CFoundTable& last = earlier.Pages.back().Table;
    std::vector<std::pair<int, int>> placed;   // left, column
    for (size_t c = 0; c < first.ColumnLeft.size() && c < o.Columns.size(); c++)
        if (first.ColumnLeft[c] >= 0)
            placed.push_back({first.ColumnLeft[c], static_cast<int>(c)});
    // Sorting by left side turns positions into a reading order: lefts of 300, -1 and 40 give the
    // arrangement 2, 0, the column at -1 having no place.
    std::sort(placed.begin(), placed.end());
    std::vector<int> arrangement;
    for (const auto& p : placed)
        arrangement.push_back(p.second);
    if (!arrangement.empty()) {
        if (!o.FixedSets.empty())
            o.FixedSets = {arrangement};
        else
            o.OrderRules.push_back(arrangement);
    }
    // A header line of its own that lacks some of those columns (a weaker one) is completed by them.
    o.CompleteFromKnown = true;
    // The caller sizes KnownLeft and KnownRight first, as the loop fills only entries that exist.
    // A column the earlier table did not place brings its -1 along, which lets findOnPage put the
    // column's absolute bounds there instead.
    for (size_t c = 0; c < last.ColumnLeft.size() && c < o.KnownLeft.size(); c++) {
        o.KnownLeft[c] = last.ColumnLeft[c];
        o.KnownRight[c] = last.ColumnRight[c];
    }
}

// The search of one page: the tables under the best `maxHeaders` header lines of each of the
// page's area rectangles, best first.
std::vector<CFoundTable> findOnPage(const CTableElementSettings& settings, const CPageContent& page, const std::vector<TObj::CRect>& areas,
    const CTablePageContext& context, const CFoundTable* before, std::vector<CHeaderWithoutRows>* noRows, int maxHeaders)
{
    // A copy, because header boxes, footer box and known columns differ from page to page while
    // the settings serve them all.
    CTableSearchOptions o = settings.Options;
    for (size_t c = 0; c < o.Columns.size() && c < context.HeaderBoxes.size(); c++)
        if (!context.HeaderBoxes[c].IsRectEmpty()) {
            o.Columns[c].HasHeaderBox = true;
            o.Columns[c].HeaderBox = context.HeaderBoxes[c];
        }
    if (settings.SearchFooter && settings.FooterByElement && !context.FooterBox.IsRectEmpty()) {
        o.HasFooterBox = true;
        o.FooterBox = context.FooterBox;
    }
    const size_t count = o.Columns.size();
    // When each page must repeat the header, a following page gets no columns from the page before
    // and has to be read by its own header.
    if (before && !settings.HeaderOnEachPage) {
        // A page that goes on with the table needs no header of its own.
        o.KnownLeft = before->ColumnLeft;
        o.KnownRight = before->ColumnRight;
    } else if (!before && (settings.HeaderOptional || settings.Earlier)) {
        // On a table's first page -1 marks a column without a known place. The lists are filled
        // only when a header may be missing or an earlier instance can supply the columns.
        o.KnownLeft.assign(count, -1);
        o.KnownRight.assign(count, -1);
        if (settings.Earlier)
            useEarlierInstance(*settings.Earlier, o);
        // Without a header, the columns' absolute bounds place them (those the earlier
        // instance did not place).
        for (size_t c = 0; settings.HeaderOptional && c < count; c++)
            if (o.Columns[c].HasBounds && o.KnownLeft[c] < 0) {
                o.KnownLeft[c] = o.Columns[c].Lower;
                o.KnownRight[c] = o.Columns[c].Upper;
            }
    }
    std::vector<CFoundTable> found;
    // This calls the overload that searches a single rectangle. Each rectangle may yield its own
    // best tables, so the limit is applied once more to the joined list below.
    for (const TObj::CRect& area : areas)
        for (CFoundTable& t : FindTables(page, o, area & page.Page, maxHeaders)) {
            // A header line with no rows under it is reported to the caller but never becomes a
            // table.
            if (t.Result == CFoundTable::NoRows && noRows) {
                // The whole printed line says where it is better than the heading words alone.
                CHeaderWithoutRows alone{page.PageNumber, {}};
                for (const CTextLine& line : page.Lines)
                    if (std::any_of(line.Words.begin(), line.Words.end(), [&](int w) { return t.Header.PtInRect(page.Words[w].Box.CenterPoint()); }))
                        for (int w : line.Words)
                            alone.Text += (alone.Text.empty() ? u"" : u" ") + page.Words[w].Text;
                // The same line can turn up again, from another rectangle or when a page tried as
                // a continuation is searched later as a start, and it is listed once.
                if (std::find(noRows->begin(), noRows->end(), alone) == noRows->end())
                    noRows->push_back(std::move(alone));
            }
            if (t.Result == CFoundTable::Found)
                found.push_back(std::move(t));
        }
    // Tables of equal quality keep the order of their rectangles.
    std::stable_sort(found.begin(), found.end(), [](const CFoundTable& a, const CFoundTable& b) { return a.Quality > b.Quality; });
    if (static_cast<int>(found.size()) > maxHeaders)
        found.resize(maxHeaders);
    return found;
}

CTablePageFind pageFind(const CTableElementSettings& settings, int page, CFoundTable table, const std::vector<TObj::CRect>& area,
    bool continued)
{
    CTablePageFind f;
    f.Page = page;
    f.Area = area;
    f.HeaderNull = !table.HeaderFound;
    // A page going on with a table owes no header unless each page must repeat it; a table read
    // in an earlier instance's columns counts that instance's header.
    f.HeaderQuality = table.HeaderFound ? table.HeaderQuality
        : continued ? (settings.HeaderOnEachPage ? settings.NullHeaderQuality : 1.0)
        : settings.Earlier ? settings.Earlier->Pages.front().HeaderQuality
        : settings.NullHeaderQuality;
    f.FooterNull = !table.EndedAtFooter;
    // A missing footer scores 0 unless it is optional. The value enters the page's quality only
    // where FindTables sets FooterCounted.
    f.FooterQuality = table.EndedAtFooter ? 1.0 : (settings.FooterOptional ? settings.NullFooterQuality : 0.0);
    // Moved last, because the lines above still read `table`.
    f.Table = std::move(table);
    return f;
}

bool ranToEnd(const CTablePageFind& f)
{
    // A footer rectangle without EndedAtFooter is the stop word case: something closed the rows,
    // but not the table's footer.
    if (!f.Table.Footer.IsRectEmpty() && !f.Table.EndedAtFooter)
        return true;
    TObj::CRect area;
    for (const TObj::CRect& r : f.Area)
        area = unite(area, r);
    // Reaching the lowest fifth of the joined area is enough: in an area from 100 to 1100 the body
    // must come down to 900 or beyond.
    return f.Table.Body.bottom >= area.bottom - area.Height() / 5;
}

// Decides whether FindTables may look at the next page at all. When every page carries a footer, a
// footer closes only its page and the table may still go on.
bool endsTable(const CTableElementSettings& settings, const CTablePageFind& f)
{
    // Another table's header below it ends a table too.
    return f.Table.EndedAtHeader || (settings.SearchFooter && !f.FooterNull && !settings.FooterOnEachPage);
}

} // namespace

// Plain mean of header and body, and of the footer where it is owed. Header 1, body 0.8 and footer
// 0 give 0.6 with the footer counted and 0.9 without, so FooterCounted has to be settled before
// this is called.
double CTablePageFind::Quality() const
{
    double sum = HeaderQuality + Table.BodyQuality;
    int parts = 2;
    if (FooterCounted) {
        sum += FooterQuality;
        parts++;
    }
    return sum / parts;
}

// Copies what the search needs out of the table element. `usable` decides which referenced
// elements may serve as header or footer; a reference it refuses is left at its default, and no
// keywords are read in its place.
CTableElementSettings ReadTableSettings(const ITableElement* table, const std::function<bool(const CElementReference&)>& usable)
{
    CTableElementSettings s;
    CTableSearchOptions& o = s.Options;
    const CTableColumns* columns = table->GetColumnParameters();
    o.HasHeaderArea = table->GetHasHeaderSearchArea();
    o.HeaderArea = table->GetHeaderSearchArea();
    // Refilled by one getter after another, so plain() copies the strings out after each call.
    TObj::CArray<TObj::CUnicodeString> list;
    std::vector<const ITableElementColumn*> order;
    for (int i = 0; columns && i < columns->Size(); i++) {
        const ITableElementColumn* c = (*columns)[i];
        order.push_back(c);
        CTableColumnSearch search;
        CElementReference header;
        // A null or disabled column still gets an empty entry in Columns and HeaderElements.
        // Leaving it out would shift the indices that the order rules, fixed sets and known
        // columns refer to.
        if (c && !c->GetIsDisabled()) {
            if (c->GetHeaderByElement()) {
                const CElementReference ref = c->GetHeaderElement();
                if (usable(ref))
                    header = ref;
            } else {
                c->GetHeaderKeywords(list);
                search.Keywords = plain(list);
            }
            search.WholeWords = c->GetWholeWords();
            search.Multiline = c->GetMultiline();
            search.MissingKeywordPenalty = c->GetMissingKeywordPenalty();
            search.HasBounds = c->GetHasAbsoluteConstraints();
            search.Lower = c->GetLowerBound();
            search.Upper = c->GetUpperBound();
            search.CheckContent = c->GetCheckContent();
            search.ContentType = c->GetContentType();
            search.Expression = c->GetRegularExpression().Str();
            search.MissingContentPenalty = c->GetMissingContentPenalty();
        }
        o.Columns.push_back(std::move(search));
        s.HeaderElements.push_back(header);
    }
    s.HeaderOptional = table->GetIsHeaderOptional();
    // Kept within 0 to 1 because it is averaged with the other part qualities.
    s.NullHeaderQuality = std::clamp(table->GetNullHeaderHypothesisQuality(), 0.0, 1.0);
    // At least one header line is tried, whatever the element says.
    s.MaxHeaders = std::max(1, table->GetMaxHeaderHypothesis());
    s.HeaderOnEachPage = table->GetIsHeaderOnEachPage();
    s.SearchFooter = table->GetSearchFooter();
    s.FooterOptional = table->GetIsFooterOptional();
    s.NullFooterQuality = std::clamp(table->GetNullFooterHypothesisQuality(), 0.0, 1.0);
    s.FooterOnEachPage = table->GetIsFooterOnEachPage();
    if (s.SearchFooter) {
        if (table->GetIsFooterElement()) {
            // Set even when the reference is refused: the footer is then expected from an element
            // that gives no box, and the keywords stay unread.
            s.FooterByElement = true;
            const CElementReference ref = table->GetFooterElement();
            if (usable(ref))
                s.FooterElement = ref;
        } else {
            table->GetFooterKeywords(list);
            o.FooterKeywords = plain(list);
            o.FooterWholeWords = table->GetFooterWholeWordMode();
            o.HasFooterArea = table->GetHasFooterSearchArea();
            o.FooterArea = table->GetFooterSearchArea();
        }
    }
    table->GetStopWords(list);
    o.StopWords = plain(list);
    // Column objects as indices into the element's columns.
    auto indices = [&](const CTableColumns& chosen) {
        // Matches columns by object, not by name. With columns A, B and C, the choice C, A becomes
        // 2, 0; a column that is not among the element's own is dropped.
        std::vector<int> out;
        for (int i = 0; i < chosen.Size(); i++)
            if (auto at = std::find(order.begin(), order.end(), chosen[i].Ptr()); at != order.end())
                out.push_back(static_cast<int>(at - order.begin()));
        return out;
    };
    // Fixed order and order rules exclude each other: with a fixed order the rules are not read,
    // even if no sets are given.
    if (table->GetIsFixedColumnOrder()) {
        if (const auto* sets = table->GetFixedColumnSets())
            for (int i = 0; i < sets->Size(); i++)
                o.FixedSets.push_back(indices((*sets)[i].Columns));
    } else if (const auto* rules = table->GetColumnOrderRules()) {
        for (int i = 0; i < rules->Size(); i++)
            o.OrderRules.push_back(indices((*rules)[i]));
    }
    // Row detection by columns names the master columns and their alignment. Without it the rows
    // either follow each line or use ByMasterColumn with no master column named here.
    if (table->GetDetectRowsByColumns()) {
        if (const CTableColumns* detection = table->GetRowDetectionColumns())
            o.MasterColumns = indices(*detection);
        o.Rows = table->GetRowCorrespondsLineByColumns() ? TRowMode::DetectionOnly : TRowMode::ByMasterColumn;
        o.MasterAtBottom = table->GetMasterColumnTextAlignment() == MCTA_Bottom;
    } else {
        o.Rows = table->GetRowCorrespondsLine() ? TRowMode::EachLine : TRowMode::ByMasterColumn;
    }
    return s;
}

// `pages`, `areas` and `context` run in parallel, one entry per page in document order. A page
// with no area starts no table and also stops one that would go on over it.
std::vector<CTableFind> FindTables(const CTableElementSettings& settings, const std::vector<const CPageContent*>& pages,
    const std::vector<std::vector<TObj::CRect>>& areas, const std::vector<CTablePageContext>& context,
    std::vector<CHeaderWithoutRows>* noRows)
{
    std::vector<CTableFind> finds;
    // Pages a table found earlier goes on over: they start no table of their own.
    std::vector<bool> continued(pages.size(), false);
    for (size_t s = 0; s < pages.size(); s++) {
        if (areas[s].empty() || continued[s])
            continue;
        // Each start is grown into a table of its own, as an alternative reading of the page. Two
        // starts may therefore go on over the same following page, since `continued` is only
        // tested for new starts.
        for (CFoundTable& start : findOnPage(settings, *pages[s], areas[s], context[s], nullptr, noRows, settings.MaxHeaders)) {
            CTableFind find;
            find.Pages.push_back(pageFind(settings, pages[s]->PageNumber, std::move(start), areas[s], false));
            for (size_t i = s + 1; i < pages.size() && !areas[i].empty() && !endsTable(settings, find.Pages.back()); i++) {
                // Only the best table is asked for, read in the columns of the page just before
                // it, so a gradual shift of the columns is followed from page to page.
                std::vector<CFoundTable> found = findOnPage(settings, *pages[i], areas[i], context[i], &find.Pages.back().Table, noRows, 1);
                if (found.empty())
                    break;
                CFoundTable& next = found.front();
                // Without a header of its own, a page goes on with the table only when the table
                // before ran to the end of its area or stopped at a stop word ("continued"), or
                // when the table's footer closes the rows read on this page.
                const CTablePageFind& last = find.Pages.back();
                // A page that shows its own header passes this test, however early the page before
                // it stopped.
                if (!next.HeaderFound && !ranToEnd(last) && !next.EndedAtFooter)
                    break;
                // Adding a page may move the stored ones, so `last` must not be read after this.
                find.Pages.push_back(pageFind(settings, pages[i]->PageNumber, std::move(next), areas[i], true));
                continued[i] = true;
            }
            // A footer is owed on every page that should have one: the last, or each.
            double sum = 0;
            // A second pass, as the last page is known only once the table has stopped growing.
            // With a footer owed once, a table over three pages leaves it out of the quality of
            // the first two if they show none.
            for (size_t k = 0; k < find.Pages.size(); k++) {
                CTablePageFind& f = find.Pages[k];
                f.FooterCounted = settings.SearchFooter && (settings.FooterOnEachPage || k + 1 == find.Pages.size() || !f.FooterNull);
                sum += f.Quality();
            }
            find.Quality = sum / static_cast<double>(find.Pages.size());
            finds.push_back(std::move(find));
        }
    }
    // Finds of equal quality stay in the order of their starting pages.
    std::stable_sort(finds.begin(), finds.end(), [](const CTableFind& a, const CTableFind& b) { return a.Quality > b.Quality; });
    return finds;
}

// Tabs part the cells and line feeds the rows, with empty cells keeping their tab so that columns
// stay aligned. Two rows of A, 5 and B, 7 give two lines of two cells and Rows "2".
std::vector<CBoxProperty> TableProperties(const CFoundTable& table)
{
    // The text as printed; the value as read, a checked cell giving what its check read.
    std::u16string text, value;
    for (const CTableRow& row : table.Rows) {
        std::u16string textLine, valueLine;
        for (size_t c = 0; c < row.Cells.size(); c++) {
            const CTableCell& cell = row.Cells[c];
            textLine += (c ? u"\t" : u"") + cell.Text;
            // A cell without a checked value falls back to its printed text.
            valueLine += (c ? u"\t" : u"") + (cell.Value.empty() ? cell.Text : cell.Value);
        }
        text += (text.empty() ? u"" : u"\n") + textLine;
        value += (value.empty() ? u"" : u"\n") + valueLine;
    }
    std::u16string rows;
    // Decimal digits have the same codes in UTF-16, so each character widens directly.
    for (char ch : std::to_string(table.Rows.size()))
        rows.push_back(static_cast<char16_t>(ch));
    return {{u"Text", text}, {u"Value", value}, {u"Rows", rows}};
}

// Reduces a found table to the boxes and lines to be drawn or probed, still in page units;
// MakeTableHypothesis maps the result to pixels.
CTableBoxLayout TableLayoutOf(const CFoundTable& table)
{
    CTableBoxLayout layout;
    TObj::CRect body = table.Body;
    // The body is widened to the header's sides, so that columns known from the header are not cut
    // off where the rows are narrower.
    if (!table.Header.IsRectEmpty() && !body.IsRectEmpty()) {
        body.left = std::min(body.left, table.Header.left);
        body.right = std::max(body.right, table.Header.right);
    }
    layout.Body = body;
    layout.Header = table.Header;
    layout.Footer = table.Footer;
    std::vector<std::pair<int, TObj::CRect>> parts;
    for (size_t c = 0; c < table.HeaderParts.size(); c++)
        if (!table.HeaderParts[c].IsRectEmpty())
            parts.push_back({table.HeaderParts[c].left, table.HeaderParts[c]});
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : parts)
        layout.HeaderParts.push_back(p.second);
    for (size_t c = 0; c < table.ColumnLeft.size(); c++) {
        if (table.ColumnLeft[c] < 0 && table.ColumnRight[c] < 0)
            continue;
        // Columns are cut to the body: with a body from 100 to 500, a column from 480 to 600
        // becomes 480 to 500, while one from 499 to 600 would be 1 wide and is dropped.
        const int left = std::max(table.ColumnLeft[c], body.left), right = std::min(table.ColumnRight[c], body.right);
        // A column the body does not reach has no cells to probe.
        if (right - left >= 2)
            layout.Columns.push_back({static_cast<int>(c), left, right});
    }
    // Sorted for position only; each entry keeps the element's column index beside its sides.
    std::stable_sort(layout.Columns.begin(), layout.Columns.end(), [](const auto& a, const auto& b) { return a.Left < b.Left; });
    // Separators must lie inside the body and more than 1 apart, in rising order. In a body from
    // 100 to 300, separators at 101, 140, 141 and 180 leave 140 and 180.
    for (int y : table.RowSeparators)
        if (y > body.top + 1 && y < body.bottom && (layout.RowSeparators.empty() || y > layout.RowSeparators.back() + 1))
            layout.RowSeparators.push_back(y);
    return layout;
}

// Builds a tree: the table's Parts are its pages, and each page's Parts are header, footer and
// body. Next links run header to footer to body within a page, and from page to page.
TObj::CPtr<CHypothesis> MakeTableHypothesis(IElement* element, const CTableFind& find, const std::vector<const CPageContent*>& pages)
{
    ITemplateObject* object = asObject(element);
    TObj::CPtr<CHypothesis> table(new CHypothesis);
    table->Element = element;
    table->ParametersQuality = find.Quality;
    table->SearchArea = new CHypothesisSearchArea;
    std::vector<TObj::CPtr<CHypothesis>> pageHypotheses;
    double sum = 0;
    for (const CTablePageFind& f : find.Pages) {
        const CPageContent* pc = nullptr;
        for (const CPageContent* p : pages)
            if (p->PageNumber == f.Page)
                pc = p;
        // A page not among `pages` cannot be mapped to pixels, so it gets no box and takes no part
        // in the chain.
        if (!pc)
            continue;
        auto toPixels = [pc](const TObj::CRect& r) { return pc->ToPixels(r); };
        // One layout per page, shared by all its boxes.
        auto layout = std::make_shared<const CTableBoxLayout>(MapTableLayout(TableLayoutOf(f.Table), toPixels));
        std::vector<TObj::CRect> area;
        for (const TObj::CRect& r : f.Area)
            area.push_back(pc->ToPixels(r));
        auto box = [&](CMatchBox::TTablePart part, const TObj::CRect& pixels, std::vector<CBoxProperty> properties = {}) {
            TObj::CPtr<CMatchBox> b = MakeTableMatchBox(object, part, pixels, layout, std::move(properties));
            b->SetSearchAreaRects(area);
            return b;
        };
        const TObj::CPtr<CMatchBox> whole = box(CMatchBox::TP_Table, pc->ToPixels(f.Table.Box), TableProperties(f.Table));
        table->Boxes.Add(f.Page, whole);
        table->SearchArea->Boxes.Add(f.Page, TObj::CPtr<CMatchBox>(new CMatchBox(object, area)));

        // The page, and its header, footer and body.
        auto part = [&](bool null, double quality, double chain) {
            TObj::CPtr<CHypothesis> h(new CHypothesis);
            h->Element = element;
            h->Null = null;
            h->ParametersQuality = quality;
            h->ChainQuality = chain;
            return h;
        };
        // A footer that is not owed counts as full quality here, so its absence does not lower the
        // chain.
        const double footerShare = f.FooterCounted ? f.FooterQuality : 1.0;
        TObj::CPtr<CHypothesis> header = part(f.HeaderNull, f.HeaderQuality, f.HeaderQuality);
        if (!f.HeaderNull)
            header->Boxes.Add(f.Page, box(CMatchBox::TP_Header, layout->Header));
        // ChainQuality is the mean so far along the chain. Header 1, footer 0.5 and body 0.9 give
        // 1, then 0.75, then 0.8 at the body, which equals the page's own quality.
        TObj::CPtr<CHypothesis> footer = part(f.FooterNull, footerShare, (f.HeaderQuality + footerShare) / 2);
        if (!f.FooterNull)
            footer->Boxes.Add(f.Page, box(CMatchBox::TP_None, layout->Footer));
        TObj::CPtr<CHypothesis> body = part(false, f.Table.BodyQuality, f.Quality());
        body->Boxes.Add(f.Page, box(CMatchBox::TP_Body, layout->Body));
        header->Next = setOf(element, {footer});
        footer->Next = setOf(element, {body});

        sum += f.Quality();
        // The pages carry a running mean too: qualities 0.9 and 0.7 give 0.9 and then 0.8. The
        // page is not in the list yet, hence the + 1.
        TObj::CPtr<CHypothesis> page = part(false, f.Quality(), sum / static_cast<double>(pageHypotheses.size() + 1));
        page->Boxes.Add(f.Page, box(CMatchBox::TP_Table, pc->ToPixels(f.Table.Box), TableProperties(f.Table)));
        page->SearchArea = new CHypothesisSearchArea;
        page->SearchArea->Boxes.Add(f.Page, TObj::CPtr<CMatchBox>(new CMatchBox(object, area)));
        page->Parts = setOf(element, {header, footer, body});
        page->Inner = setOf(element, {header});
        // The page before can only be linked now that its successor exists; the linking set also
        // gets the new page's header as its Inner.
        if (!pageHypotheses.empty()) {
            pageHypotheses.back()->Next = setOf(element, {page});
            pageHypotheses.back()->Next->Inner = page->Inner;
        }
        pageHypotheses.push_back(page);
    }
    table->Parts = setOf(element, pageHypotheses);
    return table;
}

// Joins the alternative tables of one element: their first pages form one set and the headers of
// those pages another. Call it once with all the tables, since a second call would collect the
// already joined headers again for each table.
void LinkTablePages(const std::vector<CHypothesis*>& tables, IElement* element)
{
    TObj::CPtr<CHypothesisSet> first = setOf(element, {});
    TObj::CPtr<CHypothesisSet> headers = setOf(element, {});
    for (CHypothesis* t : tables) {
        // A table none of whose pages could be mapped has no first page to offer.
        if (!t->Parts || t->Parts->Items.empty())
            continue;
        CHypothesis* page = t->Parts->Items[0];
        first->Items.push_back(page);
        for (const auto& h : page->Inner->Items)
            headers->Items.push_back(h);
    }
    if (first->Items.empty())
        return;
    first->Inner = headers;
    // Replaced only after the loop above has collected each page's own header from Inner.
    for (const auto& page : first->Items)
        page->Inner = headers;
    // Every table passed in gets the shared set, including those skipped above for having no
    // pages.
    for (CHypothesis* t : tables)
        t->Inner = first;
}

} // namespace MorvathStudio::Matching
