// Where and how large a new object of a section is, and its placing there: what every family of the section's `Add`
// members shares. A family (SectionFields, SectionTexts, SectionDrawings, SectionPictures, SectionSubreports) makes
// the definition object itself, and then asks its placement for the object's size and rectangle and to place it.
//
// The section proxy checks first that the section takes objects, then makes the family over the section:
//
//     RETURN_IF_FAILED(SectionPlacement::checkTakesObjects(section));
//     SectionPlacement placement(*section);
//     const std::optional<TwipsRect> rect = SectionPlacement::rectAt(left, top, placement.measureText(text, font));
//     return placement.placeAndAnswer(std::move(made), *rect, object);
//
// A placement lives for one call, and the section and its report outlive it.
#pragma once

#include "automation/arguments/FieldArgument.h"
#include "interfaces/ZentyrReports.h"
#include "model/areas/RDSection.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/com/AutomationCall.h"

#include <memory>
#include <optional>
#include <string_view>

namespace zentyr {

class LogicalFont;
class RDReportDefinition;
class RDReportObject;
class RDSection;

class SectionPlacement
{
public:
    /// The characters of a sample: a string field's own length up to the first, and a memo field's the second.
    static constexpr std::int32_t longestStringSample = 41;
    static constexpr std::int32_t memoSampleLength = 21;
    /// A new field whose sample could not be measured is an inch wide, and as high as the second.
    static constexpr Twips unmeasuredSampleWidth = twipsPerInch;
    static constexpr Twips unmeasuredSampleHeight = 200;
    /// A value that is the same all through the report is often wider than its sample.
    static constexpr float constantValueWidening = 1.35f;
    /// A new picture field with no sample picture, and a new picture whose file gives no size.
    static constexpr TwipsSize unmeasuredPictureSize{twipsPerInch, twipsPerInch};
    static constexpr TwipsSize unsizedPictureSize{360, 360};

    /// Whether a new object may go to the section: not once it has gone (E_POINTER), nor unless it is being designed
    /// (E_ACCESSDENIED).
    static HRESULT checkTakesObjects(const RDSection* section);

    explicit SectionPlacement(RDSection& section);

    RDSection& section() const { return m_section; }
    RDReportDefinition& report() const { return m_report; }

    /// The field that a host gives by its object or its name; false for none. A field of another report is none of
    /// this one's: an object showing it would show the other report's values, and go when that report goes.
    bool resolveField(const VARIANT& given, FieldArgument& argument) const;

    /// The rectangle of a new object at that position; none when it would pass the largest position.
    static std::optional<TwipsRect> rectAt(LONG left, LONG top, TwipsSize size);

    /// Puts a new object into the section at that rectangle, lets the section grow to hold it, and records the
    /// change. The object stays the section's even when the history fails.
    AutomationResult place(std::unique_ptr<RDReportObject> object, const TwipsRect& rect,
                           RDReportObject*& placed) const;

    /// Places the object, and answers its automation object's interface.
    template <class Interface>
    AutomationResult placeAndAnswer(std::unique_ptr<RDReportObject> object, const TwipsRect& rect,
                                    Interface** result) const
    {
        RDReportObject* placed = nullptr;
        RETURN_IF_FAILED(place(std::move(object), rect, placed).toHResult(__uuidof(ISection)));
        return answer(*placed, __uuidof(Interface), reinterpret_cast<void**>(result));
    }

    /// The extent of a text in a font, as the report's printer measures it; the font's line height without a printer.
    TwipsSize measureText(std::wstring_view text, LogicalFont& font) const;

    /// The size of a new field object: a sample value of the field's type and length, formatted as the object will
    /// be and measured by the report's printer.
    TwipsSize measureFieldSample(const RDFieldDefinition& field, const FieldObjectStyle& style) const;

    /// The size of an unbound field: a sample of its type as the display writes it, and the default font's height.
    /// The width is 0 when the display could not measure it.
    static TwipsSize measureUnboundSample(ValueType type, const FieldObjectStyle& style);

private:
    static HRESULT answer(RDReportObject& placed, REFIID interfaceId, void** result);

    RDSection& m_section;
    RDReportDefinition& m_report;
};

} // namespace zentyr
