// "Change Font" of field and subreport objects: a partial character format and an optional colour applied to one
// object, which is resized when the new font needs more or less room; the whole font-and-colour options swapped for a
// prepared copy; and the same change over a selection.
#pragma once

#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "support/commands/CSCommandGroup.h"
#include "support/strings/CSCharFormat.h"

#include <vector>

namespace zentyr {

class RDFontColour;
class RDResizeObjectCommand;

/// A colour value that says that no colour is given.
inline constexpr std::uint32_t noColourGiven = 0xFF000000;

class RDChangeFontCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChangeFontCommand, RDObjectCommand)

public:
    /// A mask of 0 changes the colour alone.
    RDChangeFontCommand(RDReportDocument& document, const RDReportObject& object, const CSCharFormat& newCharFormat,
                        std::uint32_t newColour = noColourGiven);
    ~RDChangeFontCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

    bool resizes() const { return m_resize != nullptr; }

private:
    Status apply(const CSCharFormat& charFormat, std::uint32_t colour);

    std::unique_ptr<RDResizeObjectCommand> m_resize;
    GridLayoutRecord m_gridLayout; ///< Of the grid that holds the object, before the change.
    CSCharFormat m_oldCharFormat;
    CSCharFormat m_newCharFormat;
    std::uint32_t m_oldColour = noColourGiven;
    std::uint32_t m_newColour;
};

class RDChangeFontFormatCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChangeFontFormatCommand, RDObjectCommand)

public:
    RDChangeFontFormatCommand(RDReportDocument& document, const RDReportObject& object,
                              const RDFontColour& newFontColour);
    ~RDChangeFontFormatCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

    bool resizes() const { return m_resize != nullptr; }

private:
    Status apply(bool after);

    RDObjectSnapshotPair m_fontColours;
    /// A field that hangs on a guideline by its baseline goes with it, as a font step that keeps its size does.
    std::unique_ptr<RDResizeObjectCommand> m_resize;
    GridLayoutRecord m_gridLayout; ///< Of the grid that holds the object, before the change.
    Twips m_newBaseline = 0;       ///< The new font's ascent; 0 without a font.
};

/// Takes each condition formula of the font and colour whose bit the delta's mask has; the font and the colour stay.
void copyChangedFormulas(RDFontColour& target, const RDFontColour& delta);

/// For field and subreport objects only; null for other kinds, or when no font results. `formulas` gives the
/// condition formulas that its mask marks.
std::unique_ptr<RDChangeFontFormatCommand>
makeChangeFontCommand(RDReportDocument& document, const RDReportObject& object, const CSCharFormat& charFormat,
                      std::uint32_t colour = noColourGiven, const RDFontColour* formulas = nullptr);

/// "Change Font" of a selection of field and text objects. Any other kind refuses the whole with Status::notSupported.
class RDChangeFontGroupCommand final : public CSDeferredPrepareGroup
{
    DECLARE_CLASS(RDChangeFontGroupCommand, CSDeferredPrepareGroup)

public:
    RDChangeFontGroupCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                             const CSCharFormat& charFormat, std::uint32_t colour = noColourGiven);

    bool canUndo() const override { return true; }
    Status prepare() override;

private:
    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    std::vector<RDReportObject*> m_objects;
};

} // namespace zentyr
