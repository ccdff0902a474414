// "Format Object" of one line or box: its common format, its border, whether it reaches to the bottom of its section
// when printed and, for a box, whether its border is closed at a page break. A line keeps one border line: a
// horizontal line its top one, a vertical line its left one. A thicker line may need a taller section: the command
// grows the start section and, for a box ending near the top of another section, that section, moving the box's end
// down, each through a sub-command that it owns.
#pragma once

#include "designer/commands/objects/RDObjectCommand.h"

#include <memory>

namespace zentyr {

class RDAdornmentType;
class RDDrawingObject;
class RDReportObjectFormat;

/// Of the two drawing options: off, on, or as the object has it.
enum class DrawingOption : std::uint8_t { off, on, keep };

class RDFormatDrawingObjectCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDFormatDrawingObjectCommand, RDObjectCommand)

public:
    /// The deltas give the options that they mark changed, with their formulas. `closeBorder` counts for a box only.
    RDFormatDrawingObjectCommand(RDReportDocument& document, const RDReportObject& object,
                                 const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                 DrawingOption extendToBottom, DrawingOption closeBorder);
    ~RDFormatDrawingObjectCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    RDDrawingObject* getDrawing() const;
    Status setOptions(RDDrawingObject& drawing, bool after);
    Status growSections(RDDrawingObject& drawing);
    void announce(const TwipsRect& outerBefore);

    // Kept as bytes: a live copy holds copies of the formats' formulas, which the report would save with its own for
    // as long as the command lives.
    RDObjectSnapshotPair m_formats;
    RDObjectSnapshotPair m_borders;
    Twips m_lineWidth = 0;
    std::unique_ptr<CSCommand> m_sectionGrow;
    std::unique_ptr<CSCommand> m_endSectionGrow;
    std::unique_ptr<CSCommand> m_endResize;
    DrawingOption m_extendToBottom;
    DrawingOption m_closeBorder;
    bool m_oldExtendToBottom = false;
    bool m_newExtendToBottom = false;
    bool m_oldCloseBorder = false;
    bool m_newCloseBorder = false;
    TwipsRect m_oldOuterRect{};
    TwipsRect m_newOuterRect{};
};

} // namespace zentyr
