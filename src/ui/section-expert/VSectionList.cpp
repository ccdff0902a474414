/*
 * Keeps the lines of the Section Expert's list and changes them without running the edits on the
 * report's areas. An area with one section is a single combined line; one with several is an area
 * line followed directly by its sections' lines. Each edit changes the lines, keeps the selection
 * on a fitting one and records a step with the section's position at that moment, so the steps are
 * meant to be run in the order recorded. Within an area the section indexes follow the order of
 * the lines from 0, and the edits, the names and the button states all rely on that.
 */
#include "ui/section-expert/VSectionList.h"

#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The breaks that a section left alone in its area gives to the area.
constexpr FormatPropertyId lonePageBreaks[] = {FormatPropertyId::newPageBefore, FormatPropertyId::newPageAfter,
                                               FormatPropertyId::resetPageNAfter,
                                               FormatPropertyId::printAtBottomOfPage};

/// A section's line is indented under its area's.
constexpr std::wstring_view sectionIndent = L"    ";

// A negative index from the area counts as 0, so callers that know the line's place in the list,
// such as insert, set sectionIndex afterwards.
std::unique_ptr<VSectionListEntry> makeEntry(RDArea& area, RDSection& section,
                                             std::unique_ptr<RDSectionOptions> options)
{
    auto entry = std::make_unique<VSectionListEntry>();
    entry->area = &area;
    entry->section = &section;
    entry->sectionIndex = static_cast<std::uint16_t>(std::max(0, area.indexOfSection(&section)));
    entry->options = std::move(options);
    return entry;
}

// The detail mark goes to combined lines here and to area lines in build; a line of a single
// section among several does not get it.
std::unique_ptr<VSectionListEntry> makeCombinedEntry(RDArea& area, const RDSectionOptions& areaOptions,
                                                     const RDSectionOptions& sectionOptions, RDSection& section)
{
    auto entry = makeEntry(area, section, std::make_unique<RDCombinedSectionOptions>(areaOptions, sectionOptions));
    entry->isDetailArea = area.getAreaPairKind() == AreaPairKind::detail;
    return entry;
}

/// The report's header, the page's, the groups' from the outermost, the details, the groups' footers from the
/// innermost, the page's footer and the report's. A subreport has no page areas.
std::vector<RDArea*> areasInPrintOrder(const RDReportDefinition& report)
{
    const RDAreaPair* reportPair = report.getReportAreaPair();
    const RDAreaPair* pagePair = report.getPageAreaPair();
    const std::vector<RDGroupAreaPair*> groups = report.getGroupAreaPairs();
    std::vector<RDArea*> areas;
    // A missing pair adds nothing. An area that is null is still added, and build passes over it.
    const auto add = [&](const RDAreaPair* pair, bool header) {
        if (pair)
            areas.push_back(pair->getArea(header));
    };
    add(reportPair, true);
    add(pagePair, true);
    // With two groups the order is header 1, header 2, details, footer 2, footer 1, which is why
    // the footers are walked backwards.
    for (const RDGroupAreaPair* group : groups)
        add(group, true);
    add(report.getDetailArea(), true);
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        add(*group, false);
    add(pagePair, false);
    add(reportPair, false);
    return areas;
}

} // namespace

// The kind is read from the options and not stored, so giving a line other options, as insert does
// with a combined line, also changes its kind.
SectionEntryKind VSectionListEntry::kind() const
{
    if (options->isCombinedView())
        return SectionEntryKind::combined;
    return options->isSectionLevel ? SectionEntryKind::section : SectionEntryKind::area;
}

// Starts afresh and drops recorded edits. An area with one section gives one line, an area with
// three gives four, and an area without sections gives none.
Status VSectionList::build(RDReportDefinition& report, const RDSection* wanted)
{
    m_entries.clear();
    m_changes.clear();
    for (RDArea* area : areasInPrintOrder(report)) {
        if (!area || area->getSectionCount() == 0)
            continue;
        RDSection& first = *area->getSection(0);
        if (area->getSectionCount() == 1) {
            m_entries.push_back(makeCombinedEntry(*area, area->getOptions(), first.getSectionOptions(), first));
            continue;
        }
        // The area's line points to the first section, so code that reads a line's section, such
        // as displayName, works for each kind of line.
        auto areaEntry = makeEntry(*area, first, std::make_unique<RDSectionOptions>(area->getOptions()));
        areaEntry->sectionIndex = 0;
        areaEntry->isDetailArea = area->getAreaPairKind() == AreaPairKind::detail;
        m_entries.push_back(std::move(areaEntry));
        for (const auto& section : area->sections()) {
            auto entry = makeEntry(*area, *section, std::make_unique<RDSectionOptions>(section->getSectionOptions()));
            // Each section's line carries its area's read-only state, so buttons can judge it
            // without looking up the area's line.
            entry->options->inheritedReadOnly = area->getOptions().readOnly;
            m_entries.push_back(std::move(entry));
        }
    }
    // A section of an area of several has a line of its own after its area's, which is the one to show.
    const auto shows = [wanted](const auto& entry) {
        return entry->section == wanted && entry->kind() != SectionEntryKind::area;
    };
    // Without a wanted section nothing matches, as each line has a section, and the first line is
    // selected.
    const auto found = std::ranges::find_if(m_entries, shows);
    m_selected = found == m_entries.end() ? 0 : static_cast<std::size_t>(found - m_entries.begin());
    return Status::ok;
}

// An index past the end leaves the selection as it was.
void VSectionList::select(std::size_t index)
{
    if (index < m_entries.size())
        m_selected = index;
}

std::wstring VSectionList::displayName(std::size_t index) const
{
    const VSectionListEntry& line = entry(index);
    if (line.kind() != SectionEntryKind::section)
        return line.section->getDisplayName(L"");
    // The list's own order gives the letters, which the edits may have moved.
    return std::wstring(sectionIndent) + line.section->getDisplayName(sectionLetters(line.sectionIndex));
}

// Counts the area's sections from the line's own index and the section lines below it: on the
// second of three the index 1 gives 2, and one line below makes 3. An area's line and a combined
// one give 1, which turns off Delete, Merge and both moves for them.
int VSectionList::sectionsSeenFrom(std::size_t index) const
{
    const VSectionListEntry& line = entry(index);
    if (line.kind() != SectionEntryKind::section)
        return 1;
    int count = line.sectionIndex + 1;
    for (std::size_t at = index + 1; at < m_entries.size() && m_entries[at]->area == line.area &&
                                     m_entries[at]->kind() == SectionEntryKind::section;
         ++at)
        ++count;
    return count;
}

SectionListButtons VSectionList::buttons() const
{
    if (m_entries.empty())
        return {};
    const VSectionListEntry& line = selected();
    const int count = sectionsSeenFrom(m_selected);
    const bool isSection = line.kind() == SectionEntryKind::section;
    // A section's line goes by the state inherited from its area, the other kinds by their own
    // options. The section's own read-only flag blocks nothing but Merge.
    const bool areaLocked = isSection ? line.options->inheritedReadOnly : line.options->isLocked();
    const bool isLast = line.sectionIndex == count - 1;
    return {.insert = !areaLocked,
            .remove = count != 1 && !areaLocked,
            .merge = !isLast && !line.options->readOnly && !areaLocked,
            .moveUp = line.sectionIndex != 0 && !areaLocked,
            .moveDown = !isLast && !areaLocked};
}

// The line at the index keeps its number; those below it move by the step until another area
// begins.
void VSectionList::shiftLaterSections(std::size_t index, int step)
{
    const RDArea* area = entry(index).area;
    for (std::size_t at = index + 1; at < m_entries.size() && m_entries[at]->area == area; ++at)
        m_entries[at]->sectionIndex = static_cast<std::uint16_t>(m_entries[at]->sectionIndex + step);
}

// Takes the line's index as it is now, so the call has to come while that is still the position
// the step applies to.
void VSectionList::record(SectionExpertEdit::Kind kind, const VSectionListEntry& line)
{
    m_changes.push_back({kind, line.area, line.sectionIndex});
}

Status VSectionList::insert()
{
    VSectionListEntry& line = selected();
    // The new section follows the line's section; an area's line stands for its first section, which the command's
    // insert keeps first.
    const bool isArea = line.kind() == SectionEntryKind::area;
    // From the area's line the new section gets index 1, behind the first one at 0; from a section
    // at 1 it gets 2.
    const auto place = static_cast<std::uint16_t>(isArea ? 1 : line.sectionIndex + 1);
    std::unique_ptr<RDSection> made = line.area->getAreaPair()->createSection(line.area->isHeader(), place);
    // Nothing has been changed or recorded yet, so a refusal leaves the list as it was.
    if (!made)
        return Status::notSupported;
    auto added = makeEntry(*line.area, *made, std::make_unique<RDSectionOptions>(made->getSectionOptions()));
    // Set by hand, since the place in the list is what counts and the area's own order knows
    // nothing of the earlier edits.
    added->sectionIndex = place;
    added->options->inheritedReadOnly = line.options->inheritedReadOnly;
    // The entry owns the new section, and the ownership has to travel with the section's line when
    // lines are split or joined.
    added->ownedSection = std::move(made);
    record(SectionExpertEdit::Kind::insertAfter, line);

    if (line.kind() == SectionEntryKind::combined) {
        // The line becomes its area's, followed by one of its section.
        RDSectionOptions areaPart(line.area->getOptions());
        RDSectionOptions sectionPart(line.section->getSectionOptions());
        // Both parts start from the report's options and then receive the line's edited values.
        // The line's own options must live until this is done; they are replaced below.
        splitCombinedOptions(*line.options, areaPart, sectionPart);
        auto sectionLine = makeEntry(*line.area, *line.section, std::make_unique<RDSectionOptions>(sectionPart));
        sectionLine->sectionIndex = line.sectionIndex;
        // Both lines keep the mark, since the change may have been made to the area's part or to
        // the section's.
        sectionLine->changed = line.changed;
        sectionLine->ownedSection = std::move(line.ownedSection);
        line.options = std::make_unique<RDSectionOptions>(areaPart);
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(m_selected) + 1, std::move(sectionLine));
        ++m_selected;
    } else if (isArea) {
        ++m_selected;
    }
    // By now the selection is on the section that the new one follows, whichever kind of line it
    // began on. Shifting before the insertion spares the new line: with sections 0, 1, 2 and an
    // insertion after 0, the later ones become 2 and 3 and the new one is 1.
    shiftLaterSections(m_selected, 1);
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(m_selected) + 1, std::move(added));
    ++m_selected;
    return Status::ok;
}

// Walks up over section lines to the first line of another kind, which is the area's, because an
// area's line stands directly above its sections.
std::size_t VSectionList::areaLineOf(std::size_t index) const
{
    while (index > 0 && entry(index).kind() == SectionEntryKind::section)
        --index;
    return index;
}

// Expects an area's line. A combined line has no lines of its area below it, so it gives false.
bool VSectionList::hasOneSectionLeft(std::size_t areaIndex) const
{
    const RDArea* area = entry(areaIndex).area;
    std::size_t sections = 0;
    for (std::size_t at = areaIndex + 1; at < m_entries.size() && m_entries[at]->area == area; ++at)
        ++sections;
    return sections == 1;
}

// Expects the area's line at the index and its one remaining section right after it, and makes one
// combined line of the two.
void VSectionList::combineSingleSection(std::size_t index)
{
    VSectionListEntry& areaLine = entry(index);
    VSectionListEntry& sectionLine = entry(index + 1);
    // The section left alone gives its page breaks to its area, as the report's area takes them when the command
    // runs; the one line shows them there.
    RDSectionOptions areaOptions(*areaLine.options);
    RDSectionOptions sectionOptions(*sectionLine.options);
    // Just the breaks that the section asks for are taken over; where it asks for none, the area
    // keeps its own setting.
    for (const FormatPropertyId property : lonePageBreaks)
        if (sectionOptions.asksFor(property))
            areaOptions.takeOptionFrom(sectionOptions, property);
    auto combined = makeCombinedEntry(*areaLine.area, areaOptions, sectionOptions, *sectionLine.section);
    combined->sectionIndex = sectionLine.sectionIndex;
    combined->changed = areaLine.changed || sectionLine.changed;
    // Moved before the section's line is erased; otherwise a section owned by that line would be
    // destroyed while the combined line still points to it.
    combined->ownedSection = std::move(sectionLine.ownedSection);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    m_entries[index] = std::move(combined);
    m_selected = index;
}

Status VSectionList::remove()
{
    // Checked here as well as on the button, so the steps below can count on a section's line with
    // its area's line above it.
    if (!buttons().remove || selected().kind() != SectionEntryKind::section)
        return Status::notSupported;
    shiftLaterSections(m_selected, -1);
    record(SectionExpertEdit::Kind::remove, selected());
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_selected));
    const std::size_t areaLine = areaLineOf(m_selected - 1);
    if (hasOneSectionLeft(areaLine))
        combineSingleSection(areaLine);
    else
        --m_selected;
    return Status::ok;
}

Status VSectionList::merge()
{
    if (!buttons().merge || selected().kind() != SectionEntryKind::section)
        return Status::notSupported;
    VSectionListEntry& line = selected();
    // Starts below the section that is merged away: with indexes 0, 1, 2 and the first selected,
    // the third becomes 1 and the second goes.
    shiftLaterSections(m_selected + 1, -1);
    // The next section's page breaks have to be read before its line is erased. The mark then
    // tells the caller that this line's options differ, even if no page touched them.
    line.options->takePageBreakOptionsFrom(*entry(m_selected + 1).options);
    line.changed = true;
    record(SectionExpertEdit::Kind::mergeWithNext, line);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_selected) + 1);
    const std::size_t areaLine = areaLineOf(m_selected);
    if (hasOneSectionLeft(areaLine))
        combineSingleSection(areaLine);
    return Status::ok;
}

void VSectionList::moveUp()
{
    if (!buttons().moveUp)
        return;
    // The button's state guarantees a section of the same area above. The indexes are swapped as
    // well as the lines, so they still run in order and the letters stay with the places. The step
    // records the place before the move: a section going from 2 to 1 is recorded with 2.
    const std::uint16_t former = selected().sectionIndex;
    std::swap(selected().sectionIndex, entry(m_selected - 1).sectionIndex);
    std::swap(m_entries[m_selected], m_entries[m_selected - 1]);
    --m_selected;
    m_changes.push_back({SectionExpertEdit::Kind::moveUp, selected().area, former});
}

void VSectionList::moveDown()
{
    if (!buttons().moveDown)
        return;
    // Read before the swap, as in moveUp: a section going from 0 to 1 is recorded with 0. The
    // selection follows the moved line.
    const std::uint16_t former = selected().sectionIndex;
    std::swap(selected().sectionIndex, entry(m_selected + 1).sectionIndex);
    std::swap(m_entries[m_selected], m_entries[m_selected + 1]);
    ++m_selected;
    m_changes.push_back({SectionExpertEdit::Kind::moveDown, selected().area, former});
}

// Keeps the inherited state of the selected area's section lines in step while its read-only
// option is being changed. A combined line is left alone, as its lock is read from its own
// options. The list must not be empty.
void VSectionList::setAreaReadOnlyOfSections(bool readOnly)
{
    const RDArea* area = selected().area;
    for (const auto& line : m_entries)
        if (line->area == area && line->kind() == SectionEntryKind::section)
            line->options->inheritedReadOnly = readOnly;
}

// Gives one format for each line, changed or not, with the mark passed along. The indexes are
// those after all the edits, so they fit the areas once the recorded steps have been run.
std::vector<SectionExpertFormat> VSectionList::formats() const
{
    std::vector<SectionExpertFormat> formats;
    formats.reserve(m_entries.size());
    for (const auto& line : m_entries) {
        using Target = SectionExpertFormat::Target;
        const SectionEntryKind kind = line->kind();
        const Target target = kind == SectionEntryKind::area      ? Target::area
                              : kind == SectionEntryKind::section ? Target::section
                                                                  : Target::areaAndSection;
        formats.push_back({line->area, line->sectionIndex, *line->options, line->changed, target});
    }
    return formats;
}

} // namespace zentyr::ui
