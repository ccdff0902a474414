// The question for the SQL of a command and its parameters: the dialog "Add Command To Report".
//
//     AddCommandPrompt prompt(AddCommandMode::edit, text);
//     RETURN_IF_ERROR(promptUser(prompt)); // Status::userCancelled when the user does not confirm
//     use(prompt.commandText, prompt.parameters);
#pragma once

#include "database/commands/CommandParameter.h"
#include "support/user/UserInterface.h"

namespace zentyr {

enum class AddCommandMode : std::int32_t {
    add = 0,    ///< a new command
    edit = 1,   ///< the text may be changed, and confirming it applies it
    review = 2, ///< the text is only shown
};

class AddCommandPrompt final : public UserPrompt
{
public:
    AddCommandPrompt(AddCommandMode mode, std::wstring commandText) : mode(mode), commandText(std::move(commandText)) {}

    std::string_view subject() const override { return "a command"; }
    bool hasDialog() const override { return true; }

    AddCommandMode mode;
    /// The dialog leaves the user's text here.
    std::wstring commandText;
    /// Those that the text names, which the user may describe. Those that the text no longer names are dropped
    /// when the user confirms.
    CommandParameterList parameters;
    /// Whether the dialog offers to publish the command in the repository, and whether the user asked for it.
    bool hidesRepository = true;
    bool addToRepository = false;
};

} // namespace zentyr
