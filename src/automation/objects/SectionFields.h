// The members of a section that place field objects in it: of a database field or formula, of a summary, of a new
// unbound formula, and of a special field. Each makes the field object with the defaults of new objects, as large as
// a sample value of its field, and places it through its SectionPlacement.
//
// The section proxy makes one for a call, once the section has been found to take objects:
//
//     return SectionFields(*section).addField(field, left, top, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

enum class NewObjectFontKind;

class SectionFields
{
public:
    explicit SectionFields(RDSection& section) : m_placement(section) {}

    /// A field that a host names; a picture field is refused, as it has an object of its own kind.
    AutomationResult addField(const VARIANT& field, LONG left, LONG top, IFieldObject** object);
    /// A summary of the field for the section's group; none in a page or details section. A section shows a summary
    /// once: asked again, it answers S_OK and no object.
    AutomationResult addSummary(const VARIANT& field, std::int32_t operation, LONG left, LONG top,
                                const VARIANT& secondFieldOrFactor, IFieldObject** object);
    /// A new formula of the type, "UnboundNumber1" and on, that computes a constant until the host gives it a source.
    AutomationResult addUnbound(std::int32_t automationType, LONG left, LONG top, IFieldObject** object);
    /// The special field of the type: print date, page number and the others.
    AutomationResult addSpecialVar(std::int32_t type, LONG left, LONG top, IFieldObject** object);

private:
    /// Makes a field object for the field with the defaults of new objects, and places it in the section.
    AutomationResult placeFieldObject(RDFieldDefinition& given, NewObjectFontKind fontKind, LONG left, LONG top,
                                      IFieldObject** object);

    SectionPlacement m_placement;
};

} // namespace zentyr
