// Walks the files of a folder that match a pattern, one name a call: the data-source history reads its Favorites
// folder with it, a pattern a pass. The search runs from the first call of `next` after the pattern is set until the
// last name is given or `close` ends it; the finder owns it.
//
//     HistoryFileFinder finder(false);
//     finder.folder = favouritesFolder;
//     finder.pattern = L"*.xml";
//     for (std::wstring name; finder.next(name);) ...
//     finder.close();
#pragma once

#include "framework/Handles.h"

#include <string>

namespace zentyr::ui {

class HistoryFileFinder
{
public:
    explicit HistoryFileFinder(bool flag) : flag(flag) {}

    /// The next file's name (without its folder); false when there is none more, and the search is then closed.
    bool next(std::wstring& name);
    /// Ends the running search, if there is one.
    void close() { m_search.reset(); }
    bool isSearching() const { return static_cast<bool>(m_search); }

    std::wstring folder;
    std::wstring pattern;
    /// The history's own flag, kept for it.
    bool flag;

private:
    FindHandle m_search;
};

} // namespace zentyr::ui
