// "Change Object Adornment": gives one report object a new border. A border changes the room that the object takes
// around its rectangle, so the command keeps the object inside its section (a resize moves it right or down when the
// new lines would start left of or above the section's origin), and an object inside a cross-tab or another grid
// makes the grid lay itself out again, its section growing when the grid no longer fits.
#pragma once

#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "formats/object/RDAdornmentType.h"

#include <memory>

namespace zentyr {

class RDGridObject;
class RDResizeObjectCommand;

class RDChangeAdornmentCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChangeAdornmentCommand, RDObjectCommand)

public:
    /// Every value of the border is set and marked changed. StringId::none names it "Change Object Adornment".
    RDChangeAdornmentCommand(RDReportDocument& document, const RDReportObject& object, const BorderValues& values,
                             StringId nameId = StringId::none);
    /// Takes the options that `changedBorder` marks changed, with their condition formulas.
    RDChangeAdornmentCommand(RDReportDocument& document, const RDReportObject& object,
                             const RDAdornmentType& changedBorder, StringId nameId = StringId::none);
    ~RDChangeAdornmentCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    const TwipsRect& getNewOuterRect() const { return m_newOuterRect; }

private:
    enum class Step { doing, undoing, redoing };

    void capture(const RDReportObject& object, const RDAdornmentType& newBorder);
    Status apply(Step step);
    Status applyBorder(bool after, RDReportObject*& object, TwipsRect& outerBefore);
    Status makeResize(const RDReportObject& object);
    void refitContainer(const RDReportObject& object, Step step);

    RDObjectSnapshotPair m_borders;
    TwipsRect m_newOuterRect{};
    std::unique_ptr<RDResizeObjectCommand> m_resize;
    GridLayoutRecord m_gridLayout; ///< Of the grid that holds the object, before the change.
    Twips m_newSectionHeight = -1;
    Twips m_oldSectionHeight = -1;
};

} // namespace zentyr
