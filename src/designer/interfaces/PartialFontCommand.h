// A change of one item of the font of several objects from a designer's toolbar: the face, the size, or one style.
// It changes them as the selection's "Change Font" does, but keeps nothing to undo and asks nothing first: running it
// empties the history.
#pragma once

#include "designer/commands/FontCommands.h"
#include "document/RDReportDocument.h"
#include "support/commands/CSCommand.h"

#include <vector>

namespace zentyr {

class PartialFontCommand final : public CSCommand
{
    DECLARE_CLASS(PartialFontCommand, CSCommand)

public:
    /// `item` marks in its mask what changes.
    PartialFontCommand(RDReportDocument& document, std::vector<RDReportObject*> objects, const CSCharFormat& item)
        : CSCommand(static_cast<CSDoc*>(&document)), m_change(document, std::move(objects), item)
    {}

    bool canUndo() const override { return false; }
    /// It does not say so, so that nobody is asked.
    bool cannotBeUndone() const override { return false; }
    Status prepare() override { return m_change.prepare(); }
    Status execute() override { return m_change.execute(); }

private:
    RDChangeFontGroupCommand m_change;
};

} // namespace zentyr
