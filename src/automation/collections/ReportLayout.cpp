/*
 * Turns a report's layout into a flat list from top to bottom, and codes into sections. A code is
 * read from the left: areaOfCode takes the area's part off the front of the text, and what is left
 * goes to sectionLettersToNumber. For "GH2b" it takes "GH2", finds the group pair at index 1 and
 * leaves "b", which is 2, so the section at index 1 is returned. Nothing is stored between calls.
 */
#include "automation/collections/ReportLayout.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupAreaPair.h"

#include <windows.h>

#include <algorithm>

namespace zentyr {
namespace {

constexpr int notFound = -1;
constexpr int lettersInAlphabet = 26;

RDArea* areaOf(RDAreaPair* pair, bool header)
{
    return pair ? pair->getArea(header) : nullptr;
}

/// The area that a code's first one or two characters name, and what follows them; null for none.
RDArea* areaOfCode(const RDReportDefinition& report, std::wstring_view& code)
{
    // Tested first, as this code alone is one character long.
    if (code.starts_with(L'D')) {
        code.remove_prefix(1);
        return areaOf(report.getDetailArea(), true);
    }
    if (code.size() < 2)
        return nullptr;
    const std::wstring_view prefix = code.substr(0, 2);
    code.remove_prefix(2);
    if (prefix == L"RH" || prefix == L"RF")
        return areaOf(report.getReportAreaPair(), prefix == L"RH");
    if (prefix == L"PH" || prefix == L"PF")
        return report.isSubreport() ? nullptr : areaOf(report.getPageAreaPair(), prefix == L"PH");
    if (prefix != L"GH" && prefix != L"GF")
        return nullptr;

    std::size_t digits = 0;
    unsigned level = 0;
    // Beyond any count of groups; it only needs to stay there.
    constexpr unsigned tooDeep = 100000;
    while (digits < code.size() && code[digits] >= L'0' && code[digits] <= L'9') {
        // Held at the limit in each step, so a long run of digits cannot overflow and wrap round
        // to a real group.
        level = std::min(level * 10 + static_cast<unsigned>(code[digits] - L'0'), tooDeep);
        ++digits;
    }
    if (digits == 0)
        level = 1;
    code.remove_prefix(digits);
    // "GH0" is refused, while "GH" without digits became 1 above.
    if (level == 0 || level > report.getGroupCount())
        return nullptr;
    return areaOf(report.getGroupAreaPair(level - 1), prefix == L"GH");
}

} // namespace

std::vector<RDArea*> areasInOrder(const RDReportDefinition& report)
{
    std::vector<RDArea*> areas;
    const std::vector<RDGroupAreaPair*> groups = report.getGroupAreaPairs();
    const bool isMain = !report.isSubreport() && report.getPageAreaPair();
    areas.push_back(areaOf(report.getReportAreaPair(), true));
    if (isMain)
        areas.push_back(areaOf(report.getPageAreaPair(), true));
    for (RDGroupAreaPair* group : groups)
        areas.push_back(group->getHeaderArea());
    areas.push_back(areaOf(report.getDetailArea(), true));
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        areas.push_back((*group)->getFooterArea());
    areas.push_back(areaOf(report.getReportAreaPair(), false));
    if (isMain)
        areas.push_back(areaOf(report.getPageAreaPair(), false));
    // Areas that are absent take no position, so the ones after them move up.
    std::erase(areas, nullptr);
    return areas;
}

int sectionLettersToNumber(std::wstring_view letters)
{
    if (letters.empty())
        return 1;
    // Past any count of sections; it only needs to stay there.
    constexpr int tooMany = 1 << 24;
    int number = 0;
    for (const wchar_t letter : letters) {
        if (letter < L'a' || letter > L'z')
            return notFound;
        // Letters count as digits from 1 to 26, so "ab" is 1 * 26 + 2 = 28. The limit times 26
        // still fits an int, so long text cannot overflow.
        number = std::min(number * lettersInAlphabet + (letter - L'a' + 1), tooMany);
    }
    return number;
}

RDSection* findSectionByCodeName(const RDReportDefinition& report, std::wstring_view code)
{
    const RDArea* area = areaOfCode(report, code);
    if (!area)
        return nullptr;
    const int index = sectionLettersToNumber(code);
    if (index == notFound || static_cast<std::size_t>(index) > area->getSectionCount())
        return nullptr;
    return area->getSection(static_cast<std::size_t>(index) - 1);
}

bool isLowerCaseLetter(wchar_t character)
{
    // This takes in letters beyond a to z, such as an accented e, which sectionLettersToNumber
    // refuses.
    return IsCharLowerW(character) != FALSE;
}

} // namespace zentyr
