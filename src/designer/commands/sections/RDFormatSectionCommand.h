// "Format Section": gives a section, or the area that holds it, new format options; undo gives back the old ones.
// Both are kept in their stored form, never as live options. When a section's Free-Form Placement is switched off, its
// objects are put on guidelines laid for them, once; undo takes those away and puts the objects back where they were.
// A change of an area's read-only option reaches each of its sections as their area read-only flag.
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"

#include "designer/commands/sections/SectionCommands.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDSectionOptions;

/// Removes every guideline of a section, and adds them again at their positions, with the objects on them attached.
class RDGuidelineRestoreCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDGuidelineRestoreCommand, RDSectionCommand)

public:
    RDGuidelineRestoreCommand(RDReportDocument& document, const RDSection& section);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    std::vector<Twips> m_positions;
    /// The guidelines with what hung on each, which undo gives back once the objects stand where they stood.
    HeapSnapshot m_guidelines;
    /// The copy names an object inside a grid only by the grid: its ties go back to the object itself.
    RDReportFormatStyleCommand::GridConnections m_gridConnections;
};

/// Lays guidelines for a section's objects and attaches them; undo puts the objects back at their tops.
class RDGuidelineRebuildCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDGuidelineRebuildCommand, RDSectionCommand)

public:
    RDGuidelineRebuildCommand(RDReportDocument& document, const RDSection& section);
    ~RDGuidelineRebuildCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    std::unique_ptr<RDGuidelineRestoreCommand> m_restoreCommand;
    RDObjectLocatorArray m_objectLocators;
    std::vector<Twips> m_objectTops;
    Twips m_height = 0;
};

/// The stored form of section options leaves out the two read-only flags, which a format change must carry all the
/// same: they go beside it.
struct StoredSectionOptions
{
    std::vector<std::byte> block;
    bool readOnly = false;
    bool inheritedReadOnly = false;
};

class RDFormatSectionCommand final : public RDSectionCommand
{
    DECLARE_CLASS(RDFormatSectionCommand, RDSectionCommand)

public:
    /// The options are read at prepare and may be discarded by the maker after it.
    RDFormatSectionCommand(RDReportDocument& document, const RDSection& section, const RDSectionOptions* newOptions,
                           bool toSection);
    ~RDFormatSectionCommand() override;

    /// A prepared command that turns one option of the section, or of its area, on; null when the option is on
    /// already.
    static Status switchOn(RDReportDocument& document, const RDSection& section, bool RDSectionOptions::* option,
                           bool toSection, std::unique_ptr<RDFormatSectionCommand>& made);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    Status formatSection(RDSection& section, const RDSectionOptions& options);
    Status formatArea(RDSection& section, const RDSectionOptions& options, bool announceFirst);

    const RDSectionOptions* m_newOptions;
    bool m_toSection;
    StoredSectionOptions m_oldOptions;
    std::vector<std::uint16_t> m_oldFormulaPlaces;
    /// Formatting an area gives each of its sections a copy of its own options, whose formulas are made anew: the
    /// places of theirs, section by section, for the undo.
    std::vector<std::vector<std::uint16_t>> m_sectionFormulaPlaces;
    StoredSectionOptions m_newOptionsStored;
    std::unique_ptr<RDGuidelineRebuildCommand> m_rebuildCommand;
};

} // namespace zentyr
