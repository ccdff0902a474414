// What the Find dialog searches: the designer's report objects, or the text of a formula editor. The dialog only
// passes on its settings; the finder moves the selection and tells the user what it did not find.
#pragma once

#include <string_view>

namespace zentyr::ui {

class TextFinder
{
public:
    virtual ~TextFinder() = default;

    virtual void findNext(std::wstring_view text, bool matchCase, bool wholeWord, bool down) = 0;
    virtual void markAll(std::wstring_view text, bool matchCase, bool wholeWord) = 0;
};

} // namespace zentyr::ui
