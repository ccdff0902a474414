// The undoable commands that change which sections a report has and where they stand: insert a section into an area,
// move it within its area, merge it with the section below it, delete it, and show or hide it.
//
// A section is found again by its place, never by pointer: other commands delete and re-create sections. Lines and
// boxes that start in one section and end in a later one are kept pointing downwards, and never at a section that has
// gone, by "Move Object" children that each command owns.
//
//     auto insert = std::make_unique<RDInsertSectionCommand>(document, *section.getArea(), index + 1);
//     RETURN_IF_ERROR(document.doCommand(std::move(insert)));
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "support/commands/RDSavedObject.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class FormulaPlaceRestore;
class RDArea;
class RDDrawingObject;
class RDReportObject;
class RDSection;

/// The place of a section: its area pair in the report's list, the header (1) or footer (0) area, and its index there.
struct SectionPlace
{
    std::uint16_t pairIndex = 0xFFFF;
    std::uint16_t part = 0;
    std::uint16_t position = 0;
};

/// The base of the commands on one section, which keep its index in the report's order from top to bottom.
class RDSectionCommand : public ReportCommand
{
    DECLARE_CLASS(RDSectionCommand, ReportCommand)

protected:
    RDSectionCommand(RDReportDocument& document, const RDSection& section, StringId nameId);

    /// Null when the report has no section there any more.
    RDSection* getSection() const { return getSectionAt(m_sectionIndex); }

    std::uint16_t m_sectionIndex = 0xFFFF;
};

/// "Insert Section": a new section of the area's kind at a position in the area.
class RDInsertSectionCommand final : public ReportCommand
{
    DECLARE_CLASS(RDInsertSectionCommand, ReportCommand)

public:
    RDInsertSectionCommand(RDReportDocument& document, const RDArea& area, std::uint16_t position);

    bool canUndo() const override { return true; }
    Status execute() override;
    Status undo() override;

private:
    SectionPlace m_place;
};

/// "Move Section": to another index of its own area.
class RDMoveSectionCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDMoveSectionCommand, RDSectionCommand)

public:
    RDMoveSectionCommand(RDReportDocument& document, const RDSection& section, std::uint16_t newPosition);
    ~RDMoveSectionCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    Status place(RDSection& section, std::uint16_t position);

    std::uint16_t m_newPosition;
    std::uint16_t m_oldPosition = 0xFFFF;
    std::vector<std::unique_ptr<CSCommand>> m_children;
};

/// "Merge Section": the section below, in the same area, is merged into this one, which grows by its height and takes
/// its objects and guidelines.
class RDMergeSectionCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDMergeSectionCommand, RDSectionCommand)

public:
    RDMergeSectionCommand(RDReportDocument& document, const RDSection& section, bool takeNextOptions,
                          bool snapshotGuidelines);
    ~RDMergeSectionCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    Status failWith(Status status);
    /// The do prepares the children once the section has grown; a redo does them as they were prepared then, since
    /// a move prepared again starts from where the first prepare put the object.
    Status merge(bool prepareChildren);

    bool m_takeNextOptions;
    bool m_snapshotGuidelines;
    Twips m_ownHeight = unsetTwips;
    Twips m_nextHeight = unsetTwips;
    std::vector<std::byte> m_ownOptions;
    std::vector<std::byte> m_nextOptions;
    /// The next section's name, which the section made again by undo takes back.
    std::wstring m_nextName;
    /// Where the area had the two sections alone: its options, since the section left alone gives it its page breaks.
    std::vector<std::byte> m_areaOptions;
    bool m_areaReadOnly = false;
    std::vector<std::uint16_t> m_areaFormulaPlaces;
    /// The places of the two sections' formatting formulas among the report's formulas: the options loaded by undo
    /// make them anew at the end.
    std::vector<std::uint16_t> m_ownFormulaPlaces;
    std::vector<std::uint16_t> m_nextFormulaPlaces;
    /// The guidelines of the two sections as they were, with what hangs on them: undo gives each its own back.
    std::vector<std::byte> m_ownGuidelines;
    std::vector<std::byte> m_nextGuidelines;
    /// The ties of those guidelines to objects inside grids, which their copies name only by the grid.
    RDReportFormatStyleCommand::GridConnections m_ownGridConnections;
    RDReportFormatStyleCommand::GridConnections m_nextGridConnections;
    std::vector<std::unique_ptr<CSCommand>> m_children;
    std::unique_ptr<CSCommand> m_guidelineCommand;
};

/// "Delete Section": the section with its objects; undo brings it back from its stored form.
class RDDeleteSectionCommand final : public ReportCommand
{
    DECLARE_CLASS(RDDeleteSectionCommand, ReportCommand)

public:
    RDDeleteSectionCommand(RDReportDocument& document, const RDSection& section);
    ~RDDeleteSectionCommand() override;

    /// Sections, by their index in the report's order, that are deleted along with this one: lines and boxes that end
    /// here are not moved into them. Given before prepare.
    void setSectionsBeingDeleted(std::vector<std::uint16_t> indices) { m_beingDeleted = std::move(indices); }
    /// For a deletion that was prepared and will not be done: the objects that its prepare cleared come back.
    void takeBackPrepare();

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    struct EndChange
    {
        RDObjectLocator object;
        std::uint16_t oldEnd;
        std::uint16_t newEnd;
    };

    RDSection* findSection() const;
    Status prepareAreaOptions(const RDSection& section);
    /// The section that was left alone in the area, as it was before the deletion; its place in the area is the one
    /// that the deleted section does not take.
    Status restoreAreaOptions(RDArea& area, FormulaPlaceRestore& places);
    Status prepareEndingObjects(const RDSection& section);
    int nearestRemainingSectionAbove(int index) const;
    Status failWith(Status status);

    SectionPlace m_place;
    std::uint16_t m_sectionIndex = 0xFFFF;
    std::vector<std::uint16_t> m_beingDeleted;
    std::vector<std::byte> m_snapshot;
    RDSavedObjectArray m_savedObjects;
    bool m_areaHadTwo = false;
    /// Where the area had two sections: its options and those of the section left alone, which takes the area's place
    /// for its page breaks (the copies leave out the read-only flags, which are kept beside them).
    std::vector<std::byte> m_areaOptions;
    bool m_areaReadOnly = false;
    std::vector<std::byte> m_otherOptions;
    bool m_otherReadOnly = false;
    bool m_otherInheritedReadOnly = false;
    std::vector<std::uint16_t> m_otherFormulaPlaces;
    std::vector<std::uint16_t> m_sectionFormulaPlaces;
    std::vector<std::uint16_t> m_areaFormulaPlaces;
    /// Of every object of the section, in its order.
    std::vector<std::vector<std::uint16_t>> m_objectFormulaPlaces;
    std::vector<std::uint16_t> m_endSections;
    /// The id of each chart's or map's definition, by the object's index, and the group whose values it shows, which
    /// the copy does not keep (nor can a detail section give it): the objects made again from it take back both.
    struct AnalysisIdentity
    {
        std::uint16_t id = 0;
        std::int16_t pairLevel = -1;
    };
    std::vector<std::optional<AnalysisIdentity>> m_analysisIds;
    std::vector<EndChange> m_endChanges;
    /// The report's guidelines that the section's objects hang on: the section's copy keeps only its own guidelines.
    struct VerticalPlace
    {
        std::size_t object;
        GuidelinePlace place;
    };
    std::vector<VerticalPlace> m_verticalPlaces;
    std::vector<std::unique_ptr<CSCommand>> m_children;
    std::unique_ptr<CSCommand> m_clearCommand;
};

/// "Show or Hide Section": its undo is the same toggle of the section's Suppress option.
class RDShowHideSectionCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDShowHideSectionCommand, RDSectionCommand)

public:
    RDShowHideSectionCommand(RDReportDocument& document, const RDSection& section);

    bool canUndo() const override { return true; }
    Status execute() override { return toggle(); }
    Status undo() override { return toggle(); }

private:
    Status toggle();
};

/// The place of a section in the report, for a command that keeps it.
SectionPlace placeOfSection(const RDReportDefinition& report, const RDSection& section);

/// The first section of the area that is not read-only, or a new one at its end, made by the insertion that
/// `sectionInsert` then holds for the undo.
Status chooseWritableSection(RDReportDocument& document, RDArea& area, RDSection*& section,
                             std::unique_ptr<CSCommand>& sectionInsert);

} // namespace zentyr
