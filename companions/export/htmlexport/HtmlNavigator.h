// The page navigator of an HTML export: a bar above each page with the words First, Previous, Next and Last, each a
// link to that page, or plain where the page itself is that page (the first page's First and Previous, the last
// page's Next and Last).
#pragma once

#include <string>

namespace zentyr {

/// Where each word of the bar leads, as an address that the export made itself and that stands in the attribute as
/// it is: an anchor "#page-2", a file name whose every other character is written %XX, or the mark of the last page
/// that HtmlPageFiles replaces. An empty one leaves its word without a link.
struct HtmlNavigatorLinks
{
    std::string first, previous, next, last;
};

/// The bar, as HTML.
std::string htmlNavigator(const HtmlNavigatorLinks& links);

} // namespace zentyr
