// Which set of options a format property belongs to, so that a formatting formula can be given to the right object.
#pragma once

#include "formula/FormatPropertyId.h"

namespace zentyr {

enum class FormatOptionSet {
    none,
    section,
    border,
    fontColour,
    reportObject,
    subreport,
    commonField,
    string,
    number,
    boolean,
    date,
    time,
    dateTime,
};

FormatOptionSet getFormatPropertyOptionSet(FormatPropertyId property);

} // namespace zentyr
