#include "records/saved/SavedDataStreams.h"

#include "records/saved/SavedDataMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"

namespace zentyr {

Status reportStreamNotInFile() noexcept
{
    // The damage starts a chain of its own: the failed opening may have left an error that does not say it.
    return reportError(SavedDataError::savedStreamMissing, reportError(StreamError::invalidData));
}

} // namespace zentyr
