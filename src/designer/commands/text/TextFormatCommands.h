// The commands that change how a text object's characters and paragraphs look: "Change Font", "Alignment" and the
// "Format Object" of the text sheet. Each keeps the object's whole content, as bytes in global memory, before it
// changes anything, and its undo reads that content back; so undo brings back each element's own font and spacing,
// however the change merged them.
//
//     CSCharFormat bold;
//     bold.mask = CSCharFormat::boldBit;
//     bold.weight = FW_BOLD;
//     RETURN_IF_ERROR(document.doCommand(std::make_unique<RDTextFontCommand>(document, text, bold, noColourGiven)));
#pragma once

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "formats/HorizontalAlignment.h"
#include "model/objects/text/RDParagraphFormat.h"
#include "model/objects/text/RDTextObjectOptions.h"
#include "support/strings/CSCharFormat.h"

#include <memory>

namespace zentyr {

class RDAdornmentType;
class RDChangeAdornmentCommand;
class RDChangeObjectFormatCommand;
class RDReportObjectFormat;
class RDReportPartLink;
class RDTextObject;

/// The base of the text commands that undo by reading back the content kept in prepare. Redo is do.
class RDTextSnapshotCommand : public RDObjectCommand
{
    DECLARE_CLASS(RDTextSnapshotCommand, RDObjectCommand)

public:
    bool canUndo() const override { return true; }
    /// Keeps the content as it is.
    Status prepare() override;
    /// Status::notSupported when prepare kept nothing. The content stays kept, for the next undo.
    Status undo() override;

protected:
    RDTextSnapshotCommand(RDReportDocument& document, StringId nameId, const RDReportObject& text);

    RDTextObject* getText() const;
    Status restoreSnapshot();

private:
    GlobalSnapshot m_snapshot;
};

/// "Change Font" of one text object: the items that the character format marks as set, and a colour unless it is
/// noColourGiven. Items that it leaves unset stay as each element has them.
class RDTextFontCommand final : public RDTextSnapshotCommand
{
    DECLARE_CLASS(RDTextFontCommand, RDTextSnapshotCommand)

public:
    RDTextFontCommand(RDReportDocument& document, const RDReportObject& text, const CSCharFormat& charFormat,
                      std::uint32_t colour = noColourGiven);

    /// Also merges the given format over what all elements have in common.
    Status prepare() override;
    Status execute() override;

private:
    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    std::optional<Twips> m_spacing;
};

/// "Alignment" of one text object: the horizontal alignment of all its paragraphs.
class RDTextAlignmentCommand final : public RDTextSnapshotCommand
{
    DECLARE_CLASS(RDTextAlignmentCommand, RDTextSnapshotCommand)

public:
    RDTextAlignmentCommand(RDReportDocument& document, const RDReportObject& text, HorizontalAlignment alignment);

    Status execute() override;

private:
    HorizontalAlignment m_alignment;
};

/// What the text sheet changes at once. Masks say what is changed: the format's and border's changed options, the
/// character format's mask, the paragraph format's mask, the options' mask; a colour of noColourGiven and a spacing of
/// nothing change nothing.
struct TextFormatChange
{
    const RDReportObjectFormat& objectFormat;
    const RDTextObjectOptions& options;
    const RDAdornmentType& border;
    CSCharFormat charFormat = {};
    std::uint32_t colour = noColourGiven;
    std::optional<Twips> spacing = std::nullopt;
    RDParagraphFormat paragraphFormat = {};
    /// Null leaves the object without a report-part link record, unless its hyperlink's kind keeps one.
    const RDReportPartLink* reportPartLink = nullptr;
};

/// "Format Object" of one text object from the text sheet: its object format and border through their own commands,
/// then characters, paragraphs and options.
class RDTextFormatCommand final : public RDTextSnapshotCommand
{
    DECLARE_CLASS(RDTextFormatCommand, RDTextSnapshotCommand)

public:
    RDTextFormatCommand(RDReportDocument& document, const RDReportObject& text, const TextFormatChange& change);
    ~RDTextFormatCommand() override;

    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    /// Do and redo: the object format and border through their commands, then the text formats. A step that fails
    /// takes back those before it, so that the object keeps its whole format.
    Status applyForwards(bool again);
    void takeBack(bool formatDone, bool borderDone);
    Status applyTextFormats(bool backwards);

    CSCharFormat m_charFormat;
    std::uint32_t m_colour;
    std::optional<Twips> m_spacing;
    RDParagraphFormat m_paragraphFormat;
    RDTextObjectOptions m_newOptions;
    RDTextObjectOptions m_oldOptions;
    std::unique_ptr<RDReportPartLink> m_newReportPartLink;
    std::unique_ptr<RDChangeObjectFormatCommand> m_objectFormatCommand;
    std::unique_ptr<RDChangeAdornmentCommand> m_adornmentCommand;
};

} // namespace zentyr
