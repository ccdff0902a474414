/*
 * Puts the four words into one div, asking word() for each, which makes a link of it when its
 * address is filled and a span when it is empty.
 */
#include "companions/export/htmlexport/HtmlNavigator.h"

namespace zentyr {
namespace {

std::string word(const char* text, const std::string& target)
{
    if (target.empty())
        return std::string("<span class=\"zt-here\">") + text + "</span>";
    return "<a href=\"" + target + "\">" + text + "</a>";
}

} // namespace

std::string htmlNavigator(const HtmlNavigatorLinks& links)
{
    return "<div class=\"zt-bar\">" + word("First", links.first) + " " + word("Previous", links.previous) + " " +
           word("Next", links.next) + " " + word("Last", links.last) + "</div>\n";
}

} // namespace zentyr
