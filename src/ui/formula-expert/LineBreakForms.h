// The two forms of a text's line breaks: stored, every break a line feed; shown, as an edit control wants them, every
// break a carriage return and a line feed. A break may arrive as either, or as a carriage return alone.
#pragma once

#include <string>
#include <string_view>

namespace zentyr::ui {

std::wstring storedLineBreaks(std::wstring_view text);
std::wstring shownLineBreaks(std::wstring_view text);

} // namespace zentyr::ui
