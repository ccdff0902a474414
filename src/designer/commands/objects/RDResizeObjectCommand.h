// "Resize Object" (or "Move Object" when only the place changes): gives a report object a new rectangle in its
// section. The object's guideline attachments are dropped and made again, the section grows when the object would
// stick out below it, a field heading that stands exactly above the field follows it, and paragraph indents that no
// longer fit are cleared. Each of these is a sub-command that the resize owns.
//
//     auto resize = std::make_unique<RDResizeObjectCommand>(document, field, ResizeRequest{.rect = {0, 0, 1440, 240}});
//     RETURN_IF_ERROR(document.doCommand(std::move(resize)));
#pragma once

#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "model/guidelines/RDEdgePositions.h"

#include <array>
#include <vector>

namespace zentyr {

class SectionGrowth;

/// What a resize is asked for. A line or box that ends in another section names it; null keeps the current one.
struct ResizeRequest
{
    TwipsRect rect;
    const RDSection* endSection = nullptr;
    TwipsPoint end{};
    bool attachGuidelines = false;
    bool placeFlag = false;
    /// Lets a field or text object that hangs on a horizontal guideline move the guideline instead.
    bool followGuideline = false;
    Twips baseline = 0; ///< 0: the object's own
    Twips oldBaseline = 0;
    Twips oldOuterHeight = 0;
};

/// Clears or sets the three paragraph indents of a field or text object, as a sub-command of a resize. Named "Command".
class RDParagraphIndentCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDParagraphIndentCommand, RDObjectCommand)

public:
    RDParagraphIndentCommand(RDReportDocument& document, const RDReportObject& object, Twips firstLine, Twips left,
                             Twips right);

    Status prepare() override;
    Status execute() override;
    Status undo() override;
    /// The owning resize runs execute again.
    Status redo() override { return Status::ok; }

private:
    using Indents = std::array<Twips, 3>;
    Status apply(std::span<const Indents> indents);

    Indents m_indents;
    std::vector<Indents> m_saved;
};

class RDResizeObjectCommand : public RDObjectCommand
{
    DECLARE_CLASS(RDResizeObjectCommand, RDObjectCommand)

public:
    RDResizeObjectCommand(RDReportDocument& document, const RDReportObject& object, const ResizeRequest& request);
    ~RDResizeObjectCommand() override;

    bool canUndo() const override { return true; }
    /// Fails only when the section cannot be made high enough.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    const TwipsRect& getNewRect() const { return m_newRect; }

private:
    Status prepareSectionHeight(RDReportObject& object, const TwipsRect& bordered);
    Status undoObject();

    ResizeRequest m_request;
    std::uint16_t m_newEndSectionIndex = RDObjectLocator::none;
    std::uint16_t m_oldEndSectionIndex = RDObjectLocator::none;
    TwipsPoint m_oldEnd{};
    TwipsRect m_oldRect{};
    std::optional<CSPictureCropping> m_oldCropping;
    TwipsRect m_newRect{};
    KeptGuidelines m_guidelines;
    /// A grid's layout as it stood before it was placed.
    GridLayoutRecord m_gridLayout;
    std::unique_ptr<SectionGrowth> m_startSectionHeight;
    std::unique_ptr<SectionGrowth> m_endSectionHeight;
    std::unique_ptr<RDParagraphIndentCommand> m_indentFit;
    std::unique_ptr<RDResizeObjectCommand> m_headingFollow;
    std::unique_ptr<CSCommand> m_guidelineFollow;
    std::unique_ptr<CSCommand> m_sectionNormalise;
};

/// For an object that is made and sized in one call: it takes its locator at prepare, once it stands in its section.
class RDResizeNewObjectCommand final : public RDResizeObjectCommand
{
    DECLARE_CLASS(RDResizeNewObjectCommand, RDResizeObjectCommand)

public:
    RDResizeNewObjectCommand(RDReportDocument& document, const RDReportObject& object, ResizeRequest request);

    Status prepare() override;

private:
    const RDReportObject* m_object;
};

} // namespace zentyr
