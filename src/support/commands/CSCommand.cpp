/*
 * Gives commands their fallbacks: a name that is never empty, and an undo that reports
 * notImplemented unless a derived class overrides it.
 */
#include "support/commands/CSCommand.h"

#include "framework/ResourceStrings.h"
#include "support/commands/CommandMessages.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

std::wstring CSCommand::getName() const
{
    const std::wstring name = loadString(m_nameId == StringId::none ? CommandText::unnamed : m_nameId);
    return name.empty() ? L"Command" : name;
}

Status CSCommand::undo()
{
    return reportError(Status::notImplemented);
}

} // namespace zentyr
