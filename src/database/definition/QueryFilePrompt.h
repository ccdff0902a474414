// Where a report's query file went: when a connection of the query driver names a query file that is no longer
// there, the user may locate it or go on with the query that the report keeps. Reading the report's database asks
// through the user seam (promptUser); the desktop shows its Choose Query dialog, a scripted user sets the answer, and
// a host without dialogs declines, which leaves the answer as it came: the saved query goes on.
//
//     user.willAnswer<QueryFilePrompt>([&](QueryFilePrompt& ask) { ask.path = found; ask.useCachedQuery = false;
//                                                                  return Status::ok; });
#pragma once

#include "support/user/UserInterface.h"

#include <string>

namespace zentyr {

class QueryFilePrompt final : public UserPrompt
{
public:
    std::string_view subject() const override { return "query file"; }
    bool hasDialog() const override { return true; }

    /// In: the query file that is missing. Out: the one chosen, which may be empty.
    std::wstring path;
    /// In and out: go on with the saved query, reading no file.
    bool useCachedQuery = true;
};

/// An older report's query file is not where its database section says: the user may point to it. The desktop shows
/// a file dialog of query files; a host without dialogs declines, which counts as cancelled.
class LocateQueryFilePrompt final : public UserPrompt
{
public:
    std::string_view subject() const override { return "missing query file"; }
    bool hasDialog() const override { return true; }

    /// In: the query file that is missing. Out: the one chosen.
    std::wstring path;
    /// Out: the user chose no file.
    bool cancelled = true;
};

} // namespace zentyr
