// "Add Guideline" puts a vertical guideline, which runs through every section, into the report; "Move Guideline" moves
// a horizontal guideline of one section, and with it the objects attached to it, or alone.
//
// A guideline is found again by its index among its owner's guidelines, its section by its place in the report's
// order, and the objects by their locators, since other commands make sections and objects anew in between.
//
//     auto move = std::make_unique<RDMoveGuidelineCommand>(document, section, guideline, 600,
//                                                          GuidelineMoveMode::withObjects, false);
//     RETURN_IF_ERROR(document.doCommand(std::move(move)));
#pragma once

#include "designer/ReportCommand.h"
#include "model/guidelines/RDEdgePositions.h"
#include "support/drawing/Geometry.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDGuideline;
class RDResizeObjectCommand;

/// The base of both: the guideline's index among its owner's, 0xFFFF while it has none.
class RDGuidelineCommand : public ReportCommand
{
    DECLARE_CLASS(RDGuidelineCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }

protected:
    RDGuidelineCommand(RDReportDocument& document, StringId nameId) : ReportCommand(document, nameId) {}

    /// Its index among its owner's guidelines, -1 when the owner has none such.
    virtual int indexOfGuideline(const RDGuideline& guideline) const = 0;
    /// Null past the end.
    virtual RDGuideline* getGuideline(std::size_t index) const = 0;

    std::uint16_t m_guidelineIndex = 0xFFFF;
};

/// "Add Guideline": a vertical guideline at a position, which undo takes away and redo puts back at the same index.
class RDAddGuidelineCommand final : public RDGuidelineCommand
{
    DECLARE_CLASS(RDAddGuidelineCommand, RDGuidelineCommand)

public:
    RDAddGuidelineCommand(RDReportDocument& document, Twips position);

    Status execute() override;
    Status undo() override;

    std::uint16_t getGuidelineIndex() const { return m_guidelineIndex; }

protected:
    int indexOfGuideline(const RDGuideline& guideline) const override;
    RDGuideline* getGuideline(std::size_t index) const override;

private:
    Twips m_position;
    /// The report had a ruler before the guideline was added, which its undo leaves.
    bool m_hadRuler = false;
};

enum class GuidelineMoveMode : std::uint32_t {
    /// The attached objects move with the guideline; one attached by its top while its bottom hangs on another
    /// guideline (or the other way round) is stretched.
    withObjects = 0,
    /// The guideline moves alone, and lets its objects go.
    alone = 1,
    /// The attached objects move with the guideline, and none is stretched.
    shiftObjects = 2,
};

/// "Move Guideline": a horizontal guideline of a section to a new position.
class RDMoveGuidelineCommand final : public RDGuidelineCommand
{
    DECLARE_CLASS(RDMoveGuidelineCommand, RDGuidelineCommand)

public:
    /// With `normalise`, every guideline of the section then takes the room that its own objects need.
    RDMoveGuidelineCommand(RDReportDocument& document, const RDSection& section, const RDGuideline& guideline,
                           Twips newPosition, GuidelineMoveMode mode, bool normalise);
    ~RDMoveGuidelineCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;

protected:
    int indexOfGuideline(const RDGuideline& guideline) const override;
    RDGuideline* getGuideline(std::size_t index) const override;

private:
    RDSection* getGuidelineSection() const { return getSectionAt(m_sectionIndex); }
    Status prepareObjectMoves(RDGuideline& guideline);
    Status failWith(Status status);
    /// The first `count` children, undone from the last of them.
    Status undoChildren(std::size_t count);
    /// Each guideline of the section holds exactly the objects that it held at prepare.
    void restoreAttachments();

    std::uint16_t m_sectionIndex = 0xFFFF;
    Twips m_oldPosition = 0;
    Twips m_newPosition;
    GuidelineMoveMode m_mode;
    bool m_normalise;
    std::vector<std::unique_ptr<RDResizeObjectCommand>> m_children;
    /// The objects that a guideline moving alone lets go, with the edges by which each hung on it: the undo hangs them
    /// on it again by those edges, also one whose edge no longer lies on the guideline.
    struct Detached
    {
        RDObjectLocator object;
        XEdge xEdge;
        YEdge yEdge;
    };
    std::vector<Detached> m_detached;
    /// The objects on each guideline of the section, in its order: the undo gives each exactly its own again, also
    /// where the guideline stood on another's place in between.
    std::vector<std::vector<RDObjectLocator>> m_attachments;
    std::unique_ptr<CSCommand> m_normaliser;
};

} // namespace zentyr
