/*
 * Brings mixed line breaks to one form: "a\r\nb\rc" is stored as "a\nb\nc".
 */
#include "ui/formula-expert/LineBreakForms.h"

namespace zentyr::ui {

std::wstring storedLineBreaks(std::wstring_view text)
{
    std::wstring stored;
    stored.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != L'\r') {
            stored += text[at];
            continue;
        }
        stored += L'\n';
        if (at + 1 < text.size() && text[at + 1] == L'\n')
            ++at;
    }
    return stored;
}

// Starts from the stored form, so that a break already written as "\r\n" does not come out as
// "\r\r\n".
std::wstring shownLineBreaks(std::wstring_view text)
{
    std::wstring shown;
    for (const wchar_t character : storedLineBreaks(text)) {
        if (character == L'\n')
            shown += L'\r';
        shown += character;
    }
    return shown;
}

} // namespace zentyr::ui
