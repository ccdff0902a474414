/*
 * Keeps a window rectangle as one line of profile text and reads it back. A failed read leaves the
 * caller's rectangle as it was, so defaults set beforehand survive.
 */
#include "ui/dialogs/DialogPlacement.h"

#include "support/system/Profile.h"

#include <cstdio>

namespace zentyr::ui {

bool readPlacement(const std::wstring& section, const std::wstring& entry, RECT& place)
{
    if (section.empty() || entry.empty())
        return false;
    const std::wstring text = getUserProfileString(section, entry);
    if (text.empty())
        return false;
    RECT read{};
    if (std::swscanf(text.c_str(), L"%ld,%ld,%ld,%ld", &read.left, &read.top, &read.right, &read.bottom) != 4)
        return false;
    if (!read.left && !read.top && !read.right && !read.bottom)
        return false;
    place = read;
    return true;
}

bool writePlacement(const std::wstring& section, const std::wstring& entry, const RECT& place)
{
    if (section.empty() || entry.empty() || place.left < 0 || place.top < 0)
        return false;
    // Four numbers of at most 11 characters and three commas make 47, so any rectangle fits with
    // its terminator.
    wchar_t text[64];
    std::swprintf(text, 64, L"%ld,%ld,%ld,%ld", place.left, place.top, place.right, place.bottom);
    return writeUserProfileString(section, entry, text);
}

} // namespace zentyr::ui
