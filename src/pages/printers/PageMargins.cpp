/*
 * Stores and loads page margins as left, right, top, bottom, and rejects implausible values on
 * loading.
 */
#include "pages/printers/PageMargins.h"

#include "pages/printers/Printer.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>

namespace zentyr {

Status PageMargins::write(CSRecordStream& stream) const
{
    return stream.write(left, right, top, bottom);
}

bool PageMargins::isPlausible() const
{
    return std::ranges::all_of(sides(), [this](auto side) {
        const Twips margin = this->*side;
        // The limits are inclusive: 16777216 twips passes and 16777217 does not.
        return margin == unsetTwips || (margin >= -mostMarginTwips && margin <= mostMarginTwips);
    });
}

Status PageMargins::read(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.read(left, right, top, bottom));
    // The members are already overwritten when the check fails, so the margins must not be used
    // after an error.
    return isPlausible() ? Status::ok : reportError(StreamError::invalidData);
}

Status PageMargins::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(Printer::transferLegacyVersion(archive));
    RETURN_IF_ERROR(archive.transfer(left, right, top, bottom));
    // Storing skips the check; it guards what comes in.
    return archive.isStoring() || isPlausible() ? Status::ok : reportError(StreamError::invalidData);
}

} // namespace zentyr
