// "Section Height": sets a section's height. Where objects are kept on guidelines, the guidelines follow: a section
// that shrinks loses those below its new bottom, and one that grows gets one for each line of text in the new room.
// Undo puts back the height and each guideline at its index and position.
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "designer/commands/sections/SectionCommands.h"

#include <memory>
#include <vector>

namespace zentyr {

/// Takes away the guidelines below a height, and gives them back on undo. A child of "Section Height".
class RDGuidelineTrimCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDGuidelineTrimCommand, RDSectionCommand)

public:
    RDGuidelineTrimCommand(RDReportDocument& document, const RDSection& section, Twips height);

    bool canUndo() const override { return true; }
    Status execute() override;
    Status undo() override;

private:
    Twips m_height;
    std::vector<std::uint16_t> m_removedIndices;
    std::vector<Twips> m_removedPositions;
    // The section's guidelines as they were, with the objects that hung on each: one below the new bottom may hold an
    // object that stands out below the section.
    HeapSnapshot m_guidelines;
    /// The copy names an object inside a grid only by the grid: its ties go back to the object itself.
    RDReportFormatStyleCommand::GridConnections m_gridConnections;
};

/// Fills the room below the bottom guideline with guidelines, and takes them away again on undo.
class RDGuidelineExtendCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDGuidelineExtendCommand, RDSectionCommand)

public:
    RDGuidelineExtendCommand(RDReportDocument& document, const RDSection& section, Twips position);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    Twips m_position;
    std::uint16_t m_countBefore = 0;
};

class RDSectionHeightCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDSectionHeightCommand, RDSectionCommand)

public:
    RDSectionHeightCommand(RDReportDocument& document, const RDSection& section, Twips newHeight,
                           bool adjustGuidelines);
    ~RDSectionHeightCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    Twips m_oldHeight = unsetTwips;
    Twips m_newHeight;
    bool m_adjustGuidelines;
    std::unique_ptr<RDGuidelineExtendCommand> m_extendCommand;
    std::unique_ptr<RDGuidelineTrimCommand> m_trimCommand;
};

/// A prepared "Section Height" when the section is lower than `height`; null, with Status::ok, when it is not.
Status makeSectionGrowCommand(RDReportDocument& document, const RDSection& section, Twips height,
                              std::unique_ptr<CSCommand>& command);

} // namespace zentyr
