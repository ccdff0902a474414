// LegacyDrawingConverter makes the lines and boxes of a report of version 4 and earlier, which are drawn across the
// line grid of its sections rather than on a line, and then fits every drawing object into the sections it spans. A
// legacy point names a line of a legacy section and an offset below its top; the line tables that the section
// converter kept (LegacySectionConverter.h) turn it into a section of the definition and a height in it.
//
//     LegacyDrawingConverter drawings(definition, sections);
//     RETURN_IF_ERROR(drawings.readLines(file, header.lineCount));
//     RETURN_IF_ERROR(drawings.readBoxes(file, header.boxCount));
//     drawings.fitDrawingObjectsToSections();
#pragma once

#include "document/legacy/LegacyDrawingRecords.h"
#include "model/objects/RDDrawingObject.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <cstdint>

namespace zentyr {

class CSTLVFile;
class LegacySectionConverter;
class RDReportDefinition;
class RDSection;

class LegacyDrawingConverter
{
public:
    LegacyDrawingConverter(RDReportDefinition& definition, const LegacySectionConverter& sections);

    /// The first error ends each loop.
    Status readLines(CSTLVFile& file, std::uint16_t count);
    Status readBoxes(CSTLVFile& file, std::uint16_t count);
    /// Nothing drawn reaches below the sections it ends in.
    void fitDrawingObjectsToSections();

    /// Where a legacy point lies, and whether it stands for the bottom of the last line of its section record.
    Status placeLegacyPoint(const LegacyPoint& legacy, RDSection*& section, TwipsPoint& point, bool& extend) const;

private:
    struct Ends
    {
        RDSection* start = nullptr;
        RDSection* end = nullptr;
        TwipsPoint from;
        TwipsPoint to;
        bool extend = false;

        DrawingLayout layout(LineStyle style, Twips width, COLORREF colour) const
        {
            return {.section = start,
                    .start = from,
                    .endSection = end,
                    .end = to,
                    .lineStyle = style,
                    .lineWidth = width,
                    .lineColour = colour,
                    .extendToBottomOfSection = extend};
        }
    };

    /// Both points; a drawing from the page footer into the report footer runs the other way.
    Status placeEnds(const LegacyPoint& start, const LegacyPoint& end, Ends& ends) const;
    Status readLine(CSTLVFile& file);
    Status readBox(CSTLVFile& file);
    void fitSection(RDSection& section);

    RDReportDefinition& m_definition;
    const LegacySectionConverter& m_sections;
};

} // namespace zentyr
