#include "support/NotBuiltYet.h"

#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"

namespace zentyr {

Status notBuiltYet(std::string_view what)
{
    // Every new error is traced with its message, and so with this text.
    return reportError(Status::notImplemented, toWide(what, CP_UTF8));
}

} // namespace zentyr
