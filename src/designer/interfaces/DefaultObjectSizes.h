// How large a new object is drawn before the user places it: a field's sample value in its default font, a text
// object's twenty-one average characters, and the fixed sizes of cross-tabs and subreports. The designer's host asks
// through the report's designer interface; the insertions of the section's designer interface ask the same.
//
//     if (const auto size = DefaultObjectSizes::measureField(report, field))
//         place(*size);
#pragma once

#include "fields/ValueType.h"
#include "support/drawing/Geometry.h"

#include <optional>

namespace zentyr {

class RDFieldDefinition;
class RDReportDefinition;

struct DefaultObjectSizes
{
    /// What a field gets when its sample cannot be measured, and what a text object gets without a default font.
    static constexpr TwipsSize unmeasured{twipsPerInch, 200};
    static constexpr TwipsSize crossTab{twipsPerInch, 200};
    static constexpr TwipsSize subreport{6 * twipsPerInch, twipsPerInch / 2};
    /// An OLE object or picture that tells no extent of its own.
    static constexpr TwipsSize oleWithoutExtent{360, 360};

    /// Null when the sample cannot be measured: no font, no default format, or no border format for the value type.
    /// With a heading, the field is at least as wide as its name in the heading font.
    static std::optional<TwipsSize> measureField(RDReportDefinition& report, const RDFieldDefinition& field,
                                                 bool withHeading = false);
    /// The sample of an unbound field of the value type, whose length the type decides.
    static std::optional<TwipsSize> measureUnbound(RDReportDefinition& report, ValueType type, std::int32_t length);
    static TwipsSize measureTextObject(RDReportDefinition& report);

    /// An extent in hundredths of a millimetre, as OLE gives it.
    static constexpr Twips fromHimetric(LONG himetric)
    {
        return static_cast<Twips>(std::int64_t{himetric} * 567 / 1000);
    }
};

} // namespace zentyr
