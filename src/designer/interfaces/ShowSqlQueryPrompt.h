// The designer's Show SQL Query dialog, asked through the user seam: it shows the query text that the report's data
// source would run, for reading only. Its Reset button clears the database definition's hand-made parts of the query
// and shows the text built without them, so the prompt carries the data source whose query it shows. Closing the
// dialog answers Status::ok; the prompt carries no answer.
//
//     ShowSqlQueryPrompt prompt(text, dataSource);
//     RETURN_IF_ERROR(promptUser(prompt));
#pragma once

#include "support/user/UserInterface.h"

#include <string>

namespace zentyr {

class DSDataSource;

class ShowSqlQueryPrompt final : public UserPrompt
{
public:
    ShowSqlQueryPrompt(std::wstring text, DSDataSource* dataSource) : text(std::move(text)), dataSource(dataSource) {}

    std::string_view subject() const override { return "the Show SQL Query dialog"; }
    bool hasDialog() const override { return true; }

    std::wstring text;
    /// The data source whose query the text is; null when there is none to build it again.
    DSDataSource* dataSource;
};

} // namespace zentyr
