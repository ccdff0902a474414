// LegacySectionConverter turns the section records of a report of version 4 and earlier into the sections of the
// report definition. Such a section is a stack of lines, each holding text runs and field objects side by side: the
// converter makes one text object of a line's runs and a field object of each of its fields, placed on the line's
// baseline at the line's computed top. A line that holds an object that can grow ends its section, so that what
// follows is placed below it at print time; the converter keeps the top of every line (its line table), by which the
// lines and boxes drawn across the grid are placed afterwards (LegacyDrawingConverter.h).
//
// The legacy reader owns one converter for a load and hands it the records in their order:
//
//     LegacySectionConverter sections(reader, definition, header);
//     for (std::uint16_t index = 0; index < header.sectionCount; ++index)
//         RETURN_IF_ERROR(sections.readSection(file));
//     for (std::uint16_t group = 0; group < header.groupCount; ++group)
//         RETURN_IF_ERROR(sections.readGroupSections(file, group));
//     sections.finishVisibility();
#pragma once

#include "document/legacy/LegacyCrossTabs.h"
#include "document/legacy/LegacyObjectFormat.h"
#include "document/legacy/LegacyReportHeader.h"
#include "document/legacy/LegacySectionRecords.h"
#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace zentyr {

class CSTLVFile;
class LogicalFont;
class RDArea;
class RDCrossTabObject;
class RDAreaPair;
class RDFieldDefinition;
class RDLegacyReportReader;
class RDReportDefinition;
class RDReportObject;
class RDSection;
class RDTextObject;

class LegacySectionConverter final : private LegacyGridSections
{
public:
    LegacySectionConverter(RDLegacyReportReader& reader, RDReportDefinition& definition,
                           const LegacyReportHeader& header);

    /// One of the report's top-level section records, with its lines.
    Status readSection(CSTLVFile& file) override;
    /// The group record and the group's header and footer section records.
    Status readGroupSections(CSTLVFile& file, std::uint16_t group);
    /// Files without a report header hide its sections, and hidden page areas hide their sections instead.
    void finishVisibility();
    /// The cross-tab being converted, whose summaries name no group; null for none.
    RDCrossTabObject* crossTabBeingConverted() const { return m_crossTabs.crossTab(); }
    /// From a cross-tab's record until it has its own section.
    bool convertingCrossTab() const { return m_crossTabs.converting(); }
    /// The cross-tab goes into a section of its own (LegacyCrossTabs.h).
    Status finishCrossTab() { return m_crossTabs.finish(); }

    /// The area of a section record of the kind; a group's needs the group.
    static RDArea* areaOf(const RDReportDefinition& definition, LegacySectionKind kind,
                          std::optional<std::uint16_t> group);
    /// The area that a legacy number names, or null.
    static RDArea* areaOfNumber(const RDReportDefinition& definition, const LegacyReportHeader& header,
                                std::uint16_t number);

    /// The section that a legacy number names: the first of the header or footer area, or for the summary after the
    /// page footer the report footer section that was noted when it was read; null for none.
    RDSection* getSectionForLegacySection(std::uint16_t number) const;
    /// The top of every line of a section record that began in `section`, and the bottom of the last line; a split
    /// starts again at 0. Null when no lines were read into the section.
    const std::vector<std::int32_t>* lineTable(const RDSection& section) const;

private:
    enum class OptionWay : std::uint8_t { area, section };

    struct LineMeasure
    {
        Twips ascent = 0;
        Twips descent = 0;
        Twips height = 0;
    };

    /// What a line's objects add to its measures.
    struct LineState
    {
        LineMeasure fonts;
        LegacyLineStyle topStyle = LegacyLineStyle::none;
        LegacyLineStyle bottomStyle = LegacyLineStyle::none;
        bool dropShadow = false;
        bool canGrow = false;
        RDTextObject* text = nullptr;
        /// The largest of its runs'.
        Twips textAscent = 0;
        Twips textLeft = 0;
        Twips textWidth = 0;
        std::vector<RDReportObject*> objects;
    };

    RDArea* areaOfKind(LegacySectionKind kind) const;
    void applyAreaOptions(RDArea& area, const LegacySectionRecord& record) const;
    void applySectionOptions(RDSection& section, const LegacySectionRecord& record) const override;
    void applyOptions(OptionWay way, RDSection& section, const LegacySectionRecord& record) const;
    /// A new section at the end of the area, or right after `after`, in the area pair and the order of sections.
    RDSection& addSection(RDArea& area, const RDSection* after);
    RDSection& addSectionLike(const RDSection& model);
    void fitHeight(RDSection& section, Twips height);

    Status readSectionInto(CSTLVFile& file, const LegacySectionRecord& record, RDSection& target, OptionWay way,
                           bool splitAllowed);
    Status readSingleLineSections(CSTLVFile& file, const LegacySectionRecord& record, RDArea& area, OptionWay way);
    /// The graphic objects that follow the lines of a section record, into the section that holds them.
    Status readGraphicObjects(CSTLVFile& file, std::uint16_t count, RDSection& section);

    Status readLines(CSTLVFile& file, std::uint16_t count, RDSection*& section, bool splitAllowed, bool& split);
    /// Reads one line into the section at `top`, and moves `top` below it.
    Status readLine(CSTLVFile& file, RDSection& section, Twips& top, bool& canGrow);
    Status readTextRun(CSTLVFile& file, RDSection& section, LineState& line);
    Status readFieldObject(CSTLVFile& file, RDSection& section, LineState& line);
    Status readCellObject(CSTLVFile& file, RDSection& section, bool firstOfRow, RDReportObject*& object) override;
    Status readFont(CSTLVFile& file, LogicalFont*& font);
    Status readColour(CSTLVFile& file, COLORREF& colour);
    void placeLine(const LegacyLineRecord& record, LineState& line, Twips& top) const;
    static void measureFont(LogicalFont& font, LineMeasure& measure);

    RDLegacyReportReader& m_reader;
    RDReportDefinition& m_definition;
    const LegacyReportHeader& m_header;
    /// The group whose sections are being read.
    std::optional<std::uint16_t> m_group;
    std::map<const RDSection*, std::vector<std::int32_t>> m_lineTables;
    std::uint16_t m_reportFooterSectionIndex = 0;
    bool m_grandTotalSeen = false;
    /// The row of a grid's cells being read: its objects stand side by side as on a line.
    LineState m_cellRow;
    LegacyCrossTabs m_crossTabs;
};

} // namespace zentyr
