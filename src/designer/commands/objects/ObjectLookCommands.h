// Commands that change how one report object looks or where it stands among its section's objects: its common format
// with its report-part hyperlink ("Change Object Format"), the cropping and scaling of a picture, and its drawing order
// ("Move Forward", "Move To Front", "Move Backward", "Move To Back").
#pragma once

#include "designer/commands/objects/RDObjectCommand.h"
#include "model/objects/picture/CSPictureCropping.h"

#include <optional>

namespace zentyr {

class RDReportObjectFormat;
class SectionGrowth;

class RDChangeObjectFormatCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDChangeObjectFormatCommand, RDObjectCommand)

public:
    /// StringId::none names it "Change Object Format". The command copies the format and the record.
    RDChangeObjectFormatCommand(RDReportDocument& document, const RDReportObject& object,
                                const RDReportObjectFormat& newFormat, StringId nameId = StringId::none,
                                const RDReportPartLink* newHyperlinkRecord = nullptr);
    ~RDChangeObjectFormatCommand() override;

    bool canUndo() const override { return true; }
    Status execute() override { return apply(true); }
    Status undo() override { return apply(false); }

private:
    Status apply(bool after);

    RDObjectSnapshotPair m_formats;
    std::unique_ptr<RDReportPartLink> m_newHyperlinkRecord;
};

/// Crop in twips, scale in thousandths: 1000 is the picture's own size.
using PictureFormat = CSPictureCropping;

/// Named "Command".
class RDPictureFormatCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDPictureFormatCommand, RDObjectCommand)

public:
    RDPictureFormatCommand(RDReportDocument& document, const RDReportObject& picture,
                           const PictureFormat& newPictureFormat);
    ~RDPictureFormatCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;

    const PictureFormat& getOldPictureFormat() const { return m_oldPictureFormat; }

private:
    /// The format, with the frame that it makes or, for the undo, the frame that the object had.
    Status apply(const PictureFormat& format, std::optional<TwipsSize> frame);

    PictureFormat m_oldPictureFormat;
    /// The frame before the command: one that a resize fitted the scales to need not be what they make of the
    /// picture again, to the twip.
    TwipsSize m_oldFrame;
    PictureFormat m_newPictureFormat;
    std::unique_ptr<SectionGrowth> m_sectionGrow;
};

/// The name is the operation.
enum class ObjectOrderChange : std::uint16_t {
    moveBackward = 17166,
    moveToBack = 17167,
    moveForward = 17168,
    moveToFront = 17169,
};

class RDChangeObjectOrderCommand final : public ReportCommand
{
    DECLARE_CLASS(RDChangeObjectOrderCommand, ReportCommand)

public:
    RDChangeObjectOrderCommand(RDReportDocument& document, const RDReportObject& object, ObjectOrderChange operation);

    bool canUndo() const override { return true; }
    Status execute() override;
    Status undo() override { return putAt(m_newIndex, m_oldIndex); }
    Status redo() override { return putAt(m_oldIndex, m_newIndex); }

    std::uint16_t getNewIndex() const { return m_newIndex; }

private:
    Status putAt(std::uint16_t from, std::uint16_t to);

    std::uint16_t m_sectionIndex;
    std::uint16_t m_oldIndex;
    std::uint16_t m_newIndex = RDObjectLocator::none;
    ObjectOrderChange m_operation;
};

} // namespace zentyr
