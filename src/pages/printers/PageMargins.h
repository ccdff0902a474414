// The four margins of a page, any of which may be left unset.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

namespace zentyr {

class CSArchive;
class CSRecordStream;

struct PageMargins
{
    Twips left = unsetTwips;
    Twips right = unsetTwips;
    Twips top = unsetTwips;
    Twips bottom = unsetTwips;

    bool operator==(const PageMargins&) const = default;

    /// Takes those margins of the other that are set.
    void mergeFrom(const PageMargins& other);

    /// Within a record of the caller's. Given to a stream as an item, the margins would be taken for a rectangle,
    /// whose order is another.
    Status write(CSRecordStream& stream) const;
    Status read(CSRecordStream& stream);
    /// Stores or loads.
    Status serialize(CSArchive& archive);
};

} // namespace zentyr
