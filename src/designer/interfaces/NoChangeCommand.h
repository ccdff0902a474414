// A command that changes nothing and cannot be undone. Members that change the report outside the command system run
// it, so that no command that went before can be undone over their change: running it empties the history.
#pragma once

#include "support/commands/CSCommand.h"

namespace zentyr {

class NoChangeCommand final : public CSCommand
{
    DECLARE_CLASS(NoChangeCommand, CSCommand)

public:
    explicit NoChangeCommand(CSDoc* document) : CSCommand(document) {}

    Status execute() override { return Status::ok; }
};

} // namespace zentyr
