// The words that poppler reads from a PDF (pdftotext -bbox), with their boxes: an independent reader of what a page
// shows and where.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace zentyr::test {

/// A word as poppler finds it on a page, with its box in points from the page's top left.
struct Word
{
    std::string text;
    double left = 0, top = 0, right = 0, bottom = 0;
};
using Page = std::vector<Word>;

inline std::vector<Page> pagesOf(const std::string& boxes)
{
    std::vector<Page> pages;
    const std::regex item(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto found = std::sregex_iterator(boxes.begin(), boxes.end(), item); found != std::sregex_iterator();
         ++found) {
        if (found->str() == "<page ") {
            pages.emplace_back();
        } else if (!pages.empty()) {
            pages.back().push_back({(*found)[5].str(), std::stod((*found)[1].str()), std::stod((*found)[2].str()),
                                    std::stod((*found)[3].str()), std::stod((*found)[4].str())});
        }
    }
    return pages;
}

/// The words of a page apart by spaces, in poppler's order.
inline std::string textOf(const Page& page)
{
    std::string text;
    for (const Word& word : page)
        text += (text.empty() ? "" : " ") + word.text;
    return text;
}

} // namespace zentyr::test
