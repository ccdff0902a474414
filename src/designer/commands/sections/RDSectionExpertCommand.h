// "Format Section" of the Section Expert: everything that one use of the sheet collected (sections inserted, deleted,
// merged and moved, sections and areas formatted, the report switched between normal and multiple-column layout) as
// one command. Its do makes and runs one child command for each edit; undo and redo replay the children.
//
//     RDSectionExpertCommand expert(document, edits, formats, false, report.settings().kindLayout);
#pragma once

#include "designer/ReportCommand.h"
#include "model/RDReportKindLayout.h"
#include "model/areas/RDSectionOptions.h"

#include <memory>
#include <span>
#include <vector>

namespace zentyr {

class RDArea;

/// A change of the sections of one area, by the index of a section in the area when it comes to be made.
struct SectionExpertEdit
{
    enum class Kind : std::int32_t { remove = 0, insertAfter = 1, mergeWithNext = 2, moveUp = 3, moveDown = 4 };

    Kind kind = Kind::remove;
    const RDArea* area = nullptr;
    std::uint16_t index = 0;
};

/// New options for a section, for its area, or for both at once.
struct SectionExpertFormat
{
    enum class Target { section, area, areaAndSection };

    const RDArea* area = nullptr;
    std::uint16_t index = 0;
    RDSectionOptions options;
    bool changed = false;
    Target target = Target::section;
};

class RDSectionExpertCommand final : public ReportCommand
{
    DECLARE_CLASS(RDSectionExpertCommand, ReportCommand)

public:
    RDSectionExpertCommand(RDReportDocument& document, std::span<const SectionExpertEdit> edits,
                           std::span<const SectionExpertFormat> formats, bool multipleColumns,
                           const RDReportKindLayout& layout);
    ~RDSectionExpertCommand() override;

    bool canUndo() const override { return true; }
    /// Refuses what cannot be done, before anything is.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    std::size_t childCount() const { return m_children.size(); }

private:
    Status runEdits();
    Status runFormats();
    /// Columnar and multi-column reports change kind with the check box; the layout record follows it.
    void runReportKind();
    void addSettingStep(std::unique_ptr<CSCommand> child);
    Status addChild(std::unique_ptr<CSCommand> child);
    Status addFormatSection(const RDSection& section, const RDSectionOptions& options, bool toSection);
    void announce();

    std::vector<SectionExpertEdit> m_edits;
    std::vector<SectionExpertFormat> m_formats;
    bool m_multipleColumns;
    RDReportKindLayout m_layout;
    std::vector<std::unique_ptr<CSCommand>> m_children;
};

} // namespace zentyr
