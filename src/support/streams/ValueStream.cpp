#include "support/streams/ValueStream.h"

#include "support/errors/ErrorChain.h"

namespace zentyr {

Status detail::reportInvalidData()
{
    return reportError(StreamError::invalidData);
}

} // namespace zentyr
