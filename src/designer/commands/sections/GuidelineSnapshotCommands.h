// The commands that move a section's horizontal guidelines, and bring back where everything in the section stood.
//
// A horizontal guideline sits below the one above it (or below the section's top) by the room that the objects on
// the two need. When objects change size or place, the guidelines must move with them, undoably:
// - `RDGuidelineSnapshotCommand` records the section as it stands at prepare (each object's top, also of one inside a
//   grid that hangs on a guideline, the end of each line or box that ends there, each guideline's place, the height)
//   and puts it back on undo;
// - `RDPlaceGuidelineCommand` moves one guideline to the room given, or to the room its objects need;
// - `RDGuidelineNormaliseCommand` gives every guideline of the section the room its own objects need;
// - `RDGuidelineFollowCommand` gives a field or text object that hangs on one guideline a new rectangle and moves
//   that guideline (and the one below it) so that the object's new baseline and height fit, then fits the section.
//
// None is named: each runs as a child of a move, resize, clear, merge or insert, which owns it.
//
//     auto normalise = std::make_unique<RDGuidelineNormaliseCommand>(document, section);
//     RETURN_IF_ERROR(normalise->prepare());
//     RETURN_IF_ERROR(normalise->execute());
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "support/drawing/Geometry.h"

#include <memory>
#include <vector>

namespace zentyr {

class RDGuideline;

class RDGuidelineSnapshotCommand : public ReportCommand
{
    DECLARE_CLASS(RDGuidelineSnapshotCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }
    /// Records the section. Fails only when the section has gone.
    Status prepare() override;
    /// Puts the section back as prepare found it.
    Status undo() override;

protected:
    RDGuidelineSnapshotCommand(RDReportDocument& document, StringId nameId, const RDSection& section);

    RDSection* getSnapshotSection() const { return getSectionAt(m_sectionIndex); }

private:
    /// Appends the object's locator, top and end.
    void recordObject(const RDReportObject& object, const RDSection& section);
    /// Each object of the section, then each object inside its grids that hangs on one of its guidelines.
    std::vector<RDObjectLocator> m_objectLocators;
    std::vector<Twips> m_objectTops;
    /// The end of a line or box that ends in this section, else unsetTwips.
    std::vector<Twips> m_objectEnds;
    std::vector<Twips> m_guidelinePositions;
    /// The lines and boxes of sections above that end in this one, and where.
    std::vector<RDObjectLocator> m_endingLocators;
    std::vector<Twips> m_endingEnds;
    /// The objects on each guideline, in its order.
    std::vector<std::vector<RDObjectLocator>> m_attachedObjects;
    std::uint16_t m_sectionIndex = 0xFFFF;
    Twips m_height = 0;
};

/// Moves one guideline of a section to the room above it that is given, or that its objects need (unsetTwips), with
/// `spaceAbove` standing in for the room that the guideline above needs below itself.
class RDPlaceGuidelineCommand final : public RDGuidelineSnapshotCommand
{
    DECLARE_CLASS(RDPlaceGuidelineCommand, RDGuidelineSnapshotCommand)

public:
    /// `object` (may be null) is the one that defines the place, whose baseline lies `objectOffset` below its top.
    RDPlaceGuidelineCommand(RDReportDocument& document, StringId nameId, const RDSection& section,
                            const RDGuideline& guideline, Twips space, Twips spaceAbove, const RDReportObject* object,
                            Twips objectOffset);

    Status execute() override;

    std::uint16_t getGuidelineIndex() const { return m_guidelineIndex; }

private:
    std::uint16_t m_guidelineIndex = 0xFFFF;
    Twips m_space;
    Twips m_spaceAbove;
    RDObjectLocator m_objectLocator;
    Twips m_objectOffset = unsetTwips;
};

/// Every guideline of the section takes the room that its own objects need; then the section fits its guidelines.
class RDGuidelineNormaliseCommand final : public RDGuidelineSnapshotCommand
{
    DECLARE_CLASS(RDGuidelineNormaliseCommand, RDGuidelineSnapshotCommand)

public:
    RDGuidelineNormaliseCommand(RDReportDocument& document, const RDSection& section);

    Status execute() override;
};

/// What a resize or an insertion asks of the guideline that its object hangs on.
struct GuidelineFollowRequest
{
    TwipsRect targetRect;
    /// The object's bordered rectangle at its new place.
    TwipsRect otherRect;
    Twips targetBaseline = 0;
    Twips currentBaseline = 0;
    /// The height of the object's bordered rectangle now.
    Twips otherHeight = 0;
};

class RDGuidelineFollowCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDGuidelineFollowCommand, RDObjectCommand)

public:
    /// The object hangs on `guideline` of `section`; see makeGuidelineFollowCommand.
    RDGuidelineFollowCommand(RDReportDocument& document, StringId nameId, const RDSection& section,
                             const RDGuideline& guideline, const RDReportObject& object,
                             const GuidelineFollowRequest& request);
    ~RDGuidelineFollowCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

    Twips getSpaceBelow() const { return m_spaceBelow; }
    bool movesPartner() const { return m_partnerMove != nullptr; }

private:
    Twips lowestOtherBottom(const RDSection& section, const RDReportObject& object) const;

    GuidelineFollowRequest m_request;
    Twips m_spaceBelow = 0;
    TwipsRect m_objectRect{};
    Twips m_height = 0;
    std::unique_ptr<RDPlaceGuidelineCommand> m_guidelineMove;
    std::unique_ptr<RDPlaceGuidelineCommand> m_partnerMove;
};

/// Null unless the object is a field or text object outside any cross-tab, lies in `section`, hangs on exactly one
/// horizontal guideline, and the change moves that guideline: the baseline or the bordered height changes.
std::unique_ptr<RDGuidelineFollowCommand> makeGuidelineFollowCommand(RDReportDocument& document, StringId nameId,
                                                                     const RDSection& section,
                                                                     const RDReportObject& object,
                                                                     const GuidelineFollowRequest& request);

} // namespace zentyr
