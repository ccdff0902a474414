// The list of the Section Expert: every area and section of a report as one line, each with a working copy of its
// options, and the edits of the sections (insert, delete, merge, move) made on the list alone and recorded for the
// sheet's one "Format Section" command. Nothing here changes the report.
//
// An area of one section is one line, whose options are the area's and the section's together; an area of several is
// a line of its own followed by one line a section, indented. The sheet owns the list.
//
//     VSectionList list;
//     RETURN_IF_ERROR(list.build(report, wantedSection));
//     list.insert();                                             // after the selected line's section
//     RDSectionExpertCommand command(document, list.changes(), list.formats(), multiColumn, layout);
#pragma once

#include "designer/commands/sections/RDSectionExpertCommand.h"
#include "model/areas/RDSection.h"
#include "model/areas/RDSectionOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDArea;
class RDReportDefinition;
class RDSection;
} // namespace zentyr

namespace zentyr::ui {

enum class SectionEntryKind {
    area,     ///< an area of several sections
    section,  ///< one of them
    combined, ///< an area and its only section
};

struct VSectionListEntry
{
    RDArea* area = nullptr;
    /// An area's line holds its first section.
    RDSection* section = nullptr;
    /// A section that Insert made, which is the report's only once the command runs.
    std::unique_ptr<RDSection> ownedSection;
    /// Its place in its area as the list has it now; 0 for an area's line.
    std::uint16_t sectionIndex = 0;
    std::unique_ptr<RDSectionOptions> options;
    /// The pages have written into it since it was made.
    bool changed = false;
    /// The line of the details' area, which alone has the Layout page.
    bool isDetailArea = false;

    SectionEntryKind kind() const;
};

/// Which of the buttons over the list may be pressed for the selected line.
struct SectionListButtons
{
    bool insert = false;
    bool remove = false;
    bool merge = false;
    bool moveUp = false;
    bool moveDown = false;
};

class VSectionList
{
public:
    /// Fills the list in print order, and selects the line of `wanted` (the first line when it has none).
    Status build(RDReportDefinition& report, const RDSection* wanted);

    std::size_t size() const { return m_entries.size(); }
    VSectionListEntry& entry(std::size_t index) { return *m_entries.at(index); }
    const VSectionListEntry& entry(std::size_t index) const { return *m_entries.at(index); }
    std::size_t selectedIndex() const { return m_selected; }
    void select(std::size_t index);
    VSectionListEntry& selected() { return entry(m_selected); }
    const VSectionListEntry& selected() const { return entry(m_selected); }

    /// "Group Header #1", or "    Group Header #1a" for a section of an area of several.
    std::wstring displayName(std::size_t index) const;
    SectionListButtons buttons() const;

    // The edits of the selected line; each selects the line that it leaves for the user.

    Status insert();
    Status remove();
    Status merge();
    void moveUp();
    void moveDown();

    /// Gives each line of the selected line's sections the area's read-only value.
    void setAreaReadOnlyOfSections(bool readOnly);

    const std::vector<SectionExpertEdit>& changes() const { return m_changes; }
    /// What the lines say, as the command takes it.
    std::vector<SectionExpertFormat> formats() const;

private:
    /// The sections of the line's area that the list shows from the line on: 1 for an area's line.
    int sectionsSeenFrom(std::size_t index) const;
    /// Adds `step` to the index of each later line of the same area's sections.
    void shiftLaterSections(std::size_t index, int step);
    /// Makes one line of the area's line at `index` and the section's line after it.
    void combineSingleSection(std::size_t index);
    bool hasOneSectionLeft(std::size_t areaIndex) const;
    std::size_t areaLineOf(std::size_t index) const;
    void record(SectionExpertEdit::Kind kind, const VSectionListEntry& entry);

    std::vector<std::unique_ptr<VSectionListEntry>> m_entries;
    std::vector<SectionExpertEdit> m_changes;
    std::size_t m_selected = 0;
};

} // namespace zentyr::ui
