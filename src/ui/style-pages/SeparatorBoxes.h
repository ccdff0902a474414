// The editable combo boxes of the custom date and time pages that hold a text option (a separator, the AM or PM
// text): each lists "None" and the text that the option had when the page was made, shows the option's text, and
// writes back what the user typed or chose. "None" stands for an empty text; an empty box leaves the option open, as
// the objects of a selection that disagree on it.
//
//     constexpr SeparatorBox boxes[] = {{timeAmBox, option<&Time::amString>}};
//     SeparatorBoxes separators(boxes);
//     separators.load(format);  separators.show(page);  ...  separators.take(page, id);  separators.write(format);
#pragma once

#include "formats/RDFormatOptionsBase.h"

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace zentyr::ui {

struct SeparatorBox
{
    int id;
    OptionAccess access;
};

class SeparatorBoxes
{
public:
    explicit SeparatorBoxes(std::span<const SeparatorBox> boxes);

    /// Takes the texts that the format agrees on; the first load keeps them as the offered entries.
    void load(const RDFormatOptionsBase& format);
    void show(HWND page) const;
    /// Takes the box's text, or its chosen entry's. False for a control that is none of the boxes.
    bool take(HWND page, int id, bool chosen);
    void write(RDFormatOptionsBase& format) const;

    const std::wstring& text(int id) const;
    void setText(int id, std::wstring text);

private:
    std::size_t indexOf(int id) const;

    std::span<const SeparatorBox> m_boxes;
    std::vector<std::wstring> m_loaded;
    std::vector<std::wstring> m_current;
    bool m_firstLoad = true;
};

} // namespace zentyr::ui
