// Whether a field that the designer places in a section gets a column heading: only in a columnar report, where new
// fields take headings, and only in the first details section that prints, where the heading goes with the column.
#pragma once

namespace zentyr {

class RDSection;

bool wantsFieldHeading(const RDSection& section);

} // namespace zentyr
