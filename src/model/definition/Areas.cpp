// RDReportDefinition: finding and editing area pairs and sections.
#include "model/RDReportDefinition.h"

#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/changes/SectionChanges.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDReportObject.h"
#include "support/collections/Collections.h"

#include <ranges>

namespace zentyr {
namespace {

using AreaPairs = std::vector<std::unique_ptr<RDAreaPair>>;

// Counts down only on pairs of the wanted kind, because the decrement is not reached for the
// others. With n = 1 the first match lowers it to 0 and the second match is returned; with fewer
// matches the result is null.
RDAreaPair* nthOfKind(const AreaPairs& pairs, AreaPairKind kind, std::size_t n = 0)
{
    for (const auto& pair : pairs) {
        if (pair->getKind() == kind && n-- == 0)
            return pair.get();
    }
    return nullptr;
}

SummaryScope scopeOf(RDAreaPair* pair)
{
    if (!pair)
        return {};
    return {pair, pair->getLongName(), static_cast<std::uint16_t>(pair->getGroupLevel())};
}

} // namespace

RDAreaPair* RDReportDefinition::getPageAreaPair() const
{
    return nthOfKind(m_areaPairs, AreaPairKind::page);
}

RDAreaPair* RDReportDefinition::getReportAreaPair() const
{
    return nthOfKind(m_areaPairs, AreaPairKind::report);
}

RDDetailArea* RDReportDefinition::getDetailArea() const
{
    return objectCast<RDDetailArea>(nthOfKind(m_areaPairs, AreaPairKind::detail));
}

// A list of its own, in the order of the area pairs and so outermost group first. Callers may
// rearrange the area pairs while they walk it.
std::vector<RDGroupAreaPair*> RDReportDefinition::getGroupAreaPairs() const
{
    std::vector<RDGroupAreaPair*> groups;
    for (const auto& pair : m_areaPairs) {
        if (auto* group = objectCast<RDGroupAreaPair>(pair.get()))
            groups.push_back(group);
    }
    return groups;
}

std::uint16_t RDReportDefinition::getGroupCount() const
{
    return static_cast<std::uint16_t>(std::ranges::count(m_areaPairs, AreaPairKind::group, &RDAreaPair::getKind));
}

RDGroupAreaPair* RDReportDefinition::getGroupAreaPair(std::size_t groupNumber) const
{
    return objectCast<RDGroupAreaPair>(nthOfKind(m_areaPairs, AreaPairKind::group, groupNumber));
}

// Level 0 is the report, level 1 is group number 0, and a level past the last group is the detail
// area. With two groups, levels 1 and 2 give groups 0 and 1, and 3 or more gives the detail area.
RDAreaPair* RDReportDefinition::getAreaPairAtLevel(std::size_t level) const
{
    if (level == 0)
        return getReportAreaPair();
    if (RDAreaPair* group = getGroupAreaPair(level - 1))
        return group;
    return getDetailArea();
}

// The field is matched by identity, not by name. Without a condition the first (outermost) group
// on the field is the answer.
RDGroupAreaPair* RDReportDefinition::findGroupAreaPair(const RDFieldDefinition& field,
                                                       std::optional<std::int32_t> condition) const
{
    for (RDGroupAreaPair* group : getGroupAreaPairs()) {
        const RDGroupOptions& options = group->getGroupOptions();
        if (options.getConditionField() == &field && (!condition || *condition == options.getGroupCondition()))
            return group;
    }
    return nullptr;
}

int RDReportDefinition::indexOfAreaPair(const RDAreaPair* pair) const
{
    return indexOfObject(m_areaPairs, pair);
}

RDSection* RDReportDefinition::getSectionAt(std::size_t position) const
{
    return position < m_sectionOrder.size() ? m_sectionOrder[position] : nullptr;
}

// The group number counts only for the group kind and is ignored for the others, of which the
// first pair is taken.
RDSection* RDReportDefinition::getSection(AreaPairKind kind, std::size_t sectionIndex, std::size_t groupNumber,
                                          bool header) const
{
    RDAreaPair* pair = nthOfKind(m_areaPairs, kind, kind == AreaPairKind::group ? groupNumber : 0);
    if (!pair)
        return nullptr;
    return pair->getArea(header)->getSection(sectionIndex);
}

int RDReportDefinition::indexOfSection(const RDSection* section) const
{
    return indexOfObject(m_sectionOrder, section);
}

std::vector<SummaryScope> RDReportDefinition::getSummaryScopes() const
{
    std::vector<SummaryScope> scopes;
    for (const auto& pair : m_areaPairs)
        scopes.push_back(scopeOf(pair.get()));
    return scopes;
}

SummaryScope RDReportDefinition::getSummaryScopeOf(const RDSection& section) const
{
    return scopeOf(section.getAreaPair());
}

// The tree as a whole

void RDReportDefinition::createAreas(bool withPagePair)
{
    if (withPagePair)
        m_areaPairs.push_back(std::make_unique<RDPageAreaPair>(*this));
    // The order in the list is the nesting: page, report, groups, detail. insertGroupAreaPair
    // relies on the detail area being there, since it puts new groups directly before it.
    m_areaPairs.push_back(std::make_unique<RDReportAreaPair>(*this));
    m_areaPairs.push_back(std::make_unique<RDDetailArea>(*this));
    rebuildSectionOrder();
}

void RDReportDefinition::ensureDefaultAreas()
{
    // The detail area stands for the whole tree. createAreas itself does not look for existing
    // pairs, so without this test a second call would add them again.
    if (!getDetailArea())
        createAreas(true);
}

void RDReportDefinition::removeAllAreas()
{
    // The order holds plain pointers to sections that the areas own, so it is emptied before they
    // are deleted.
    m_sectionOrder.clear();
    deleteAll(m_areaPairs);
}

// Builds the printing order anew from the area pairs. It has to run after each change to the pairs
// or their sections, because getSectionAt and indexOfSection read only this list and its pointers
// do not keep a section alive.
void RDReportDefinition::rebuildSectionOrder()
{
    m_sectionOrder.clear();
    const auto append = [this](const RDArea& area) {
        for (const auto& section : area.sections())
            m_sectionOrder.push_back(section.get());
    };

    // Each pair encloses those after it, except that the report's header is printed above the first page's.
    RDAreaPair* report = getReportAreaPair();
    if (report)
        append(*report->getHeaderArea());
    for (const auto& pair : m_areaPairs) {
        if (pair.get() != report)
            append(*pair->getHeaderArea());
    }
    // Backwards, so that the innermost pair closes first. For the pairs page, report and one
    // group, the headers come as report, page, group and the footers as group, report, page.
    for (const auto& pair : m_areaPairs | std::views::reverse)
        append(*pair->getFooterArea());
}

// Editing sections

void RDReportDefinition::setSectionHeight(RDSection& section, Twips height, bool allowBelowObjects)
{
    // Unless the caller allows it, the section does not shrink below its minimum: asked for 400
    // where the minimum is 600, it gets 600. If that is its present height, nothing is announced.
    if (!allowBelowObjects)
        height = std::max(height, section.getMinimumHeight(false));
    if (height == section.getHeight())
        return;
    // Made before the height is set, since it records the old one for the views.
    RDSectionHeightChange change(section, section.getHeight());
    section.setHeight(height);
    announceChange(ViewHint::sectionHeight, &change);
}

// The section must already know its area, as one from RDSection::create does: that area, not an
// argument, decides where it goes. The reference is taken first because the pointer is given away.
RDSection& RDReportDefinition::insertSection(std::unique_ptr<RDSection> section)
{
    RDSection& inserted = *section;
    inserted.getArea()->insertSection(std::move(section));
    rebuildSectionOrder();
    announceChange(ViewHint::sections);
    return inserted;
}

// Appends to each report area a new section for every section of the matching page area, moves the
// objects over, and then deletes the page pair. Without a page or report pair there is nothing to
// do, and that is a success. A failure on the way returns at once: sections already converted stay
// converted and the page pair remains.
Status RDReportDefinition::convertPageSectionsToReportSections()
{
    RDAreaPair* page = getPageAreaPair();
    RDAreaPair* report = getReportAreaPair();
    if (!page || !report)
        return Status::ok;
    for (const bool header : {true, false}) {
        RDArea& from = *page->getArea(header);
        RDArea& to = *report->getArea(header);
        // The page sections are only emptied here and deleted in the second loop. So the index
        // stays valid, and a line that ends in a section whose turn has not come still has that
        // section to end in.
        for (std::size_t index = 0; index < from.getSectionCount(); ++index) {
            RDSection& old = *from.getSection(index);
            std::unique_ptr<RDSection> made = RDSection::create(to, static_cast<std::uint16_t>(to.getSectionCount()));
            if (!made)
                return Status::memoryFull;
            RDSection& added = insertSection(std::move(made));
            setSectionHeight(added, old.getHeight(), false);
            RETURN_IF_ERROR(moveObjectsKeepingPlaces(old, added));
            // Lines and boxes that end in the old section end in the new one.
            for (RDDrawingObject* drawing : std::vector(old.endingDrawingObjects()))
                drawing->setEndSection(&added);
            added.setSectionOptions(old.getSectionOptions());
        }
    }
    markDataStale();
    for (const bool header : {true, false}) {
        RDArea& area = *page->getArea(header);
        while (area.getSectionCount() > 0)
            deleteSection(*area.getSection(area.getSectionCount() - 1), true);
    }
    // This destroys the page pair, so the pointer must not be used afterwards.
    std::erase_if(m_areaPairs, [&](const auto& pair) { return pair.get() == page; });
    rebuildSectionOrder();
    announceChange(ViewHint::sections);
    return Status::ok;
}

// Each round takes the last object out of the old section, by the ordinary move or by force, and
// this is what ends the loop. Objects A, B, C arrive as C, then B, C, then A, B, C. If a move
// fails with an error, the objects not yet moved stay behind.
Status RDReportDefinition::moveObjectsKeepingPlaces(RDSection& from, RDSection& to)
{
    // Last first, each to the front, so that the objects keep their drawing order.
    while (!from.objects().empty()) {
        RDReportObject& object = *from.objects().back();
        auto* drawing = dynamic_cast<RDDrawingObject*>(&object);
        // Section and end point are read before the move, because they are put back after it.
        RDSection* endSection = drawing ? drawing->getEndSection() : nullptr;
        const TwipsPoint endPoint = drawing ? drawing->getEndPoint() : TwipsPoint{};
        RETURN_IF_ERROR(moveObjectTo(object, to, object.getPosition(), 0));
        // A move that the new section refuses (a line or box whose end it cannot hold, a width it cannot take)
        // would lose the object with the old section: it goes over as it is.
        if (object.getSection() == &from)
            to.insertObject(from.removeObject(object), 0);
        // A line or box keeps its end where it was, as it keeps its start: the section it ends in is converted too.
        if (drawing) {
            drawing->setEndSection(endSection == &from ? &to : endSection);
            drawing->setEndPoint(endPoint);
        }
    }
    return Status::ok;
}

// With deleteObjects the section is destroyed on return and the result is null, so the caller's
// reference is dead. Without it the section comes back with its objects and the caller owns it.
std::unique_ptr<RDSection> RDReportDefinition::deleteSection(RDSection& section, bool deleteObjects, LoneSection lone)
{
    // Stops at the first object that cannot be deleted, which would otherwise keep the loop
    // running forever.
    while (deleteObjects && !section.objects().empty() && succeeded(deleteObject(*section.objects().back(), true))) {
    }
    RDSectionChange change(section, deleteObjects);
    // The views are told while the section is still in its area, so that they can still find its
    // place.
    updateViews(ViewHint::sectionDeleted, &change);

    std::unique_ptr<RDSection> removed = section.getArea()->removeSection(section, lone);
    rebuildSectionOrder();
    setModified();
    return deleteObjects ? nullptr : std::move(removed);
}

void RDReportDefinition::toggleSectionSuppress(RDSection& section)
{
    if (section.isBeingFormatted()) {
        RDSectionOptions options(section.getSectionOptions());
        options.visible = !options.visible;
        section.setSectionOptions(options);
    } else {
        // In place: a copy of the options would make their formulas again, at the end of the report's formulas.
        RDSectionOptions& options = section.getSectionOptions();
        options.visible = !options.visible;
    }
    RDSectionChange change(section);
    announceChange(ViewHint::sectionVisibility, &change);
    updateViews(ViewHint::sections);
}

// The permission is read once, before the switch, and decides both the switch and the
// announcement. The views get the option update even when nothing was switched.
void RDReportDefinition::toggleHideForDrillDown(RDArea& area)
{
    RDSectionOptions& options = area.getOptions();
    const bool canHide = options.canEditHide();
    if (canHide)
        options.showArea = !options.showArea;
    RDAreaChange change(area);
    updateViews(ViewHint::areaOption, &change);
    if (canHide)
        announceChange(ViewHint::areas);
}

// Editing groups

RDGroupAreaPair& RDReportDefinition::insertGroupAreaPair(std::unique_ptr<RDGroupAreaPair> pair, bool notify)
{
    RDGroupAreaPair& inserted = *pair;
    // Directly before the detail area, so the new group becomes the innermost. Group numbers are
    // not adjusted here.
    insertAt(m_areaPairs, indexOfAreaPair(getDetailArea()), std::move(pair));
    rebuildSectionOrder();
    if (notify)
        announceChange(ViewHint::areas);
    return inserted;
}

void RDReportDefinition::deleteGroupAreaPair(RDGroupAreaPair& pair)
{
    {
        // The views hear of the deletion while the pair is still in the tree with its old number.
        // The change object refers to the pair and is gone before the pair is.
        RDGroupAreaPairDeletedChange change(pair, pair.getGroupNumber());
        updateViews(ViewHint::groupDeleted, &change);
    }
    std::unique_ptr<RDAreaPair> removed = takeObject(m_areaPairs, &pair);
    // Rebuilt before the pair is destroyed, so that the section order at no time points to dead
    // sections.
    rebuildSectionOrder();
    removed.reset();
    renumberGroups();
    announceChange(ViewHint::areas);
}

// The list must name exactly the present groups, each once, or nothing changes. Each in turn is
// taken out and put back directly before the detail area, so the last one handled is innermost. To
// get C, A, B from A, B, C the steps are A, B, C, then B, C, A, then C, A, B.
Status RDReportDefinition::setGroupOrder(std::span<RDGroupAreaPair* const> groups)
{
    if (!std::ranges::is_permutation(groups, getGroupAreaPairs()))
        return Status::notSupported;
    for (RDGroupAreaPair* group : groups) {
        std::unique_ptr<RDAreaPair> pair = takeObject(m_areaPairs, group);
        insertAt(m_areaPairs, indexOfAreaPair(getDetailArea()), std::move(pair));
    }
    rebuildSectionOrder();
    renumberGroups();
    announceChange(ViewHint::areas);
    return Status::ok;
}

void RDReportDefinition::renumberGroups()
{
    // The dependents hear of it only when every group has its new number.
    std::vector<std::pair<RDGroupAreaPair*, std::uint16_t>> oldNumbers;
    for (std::uint16_t number = 0; RDGroupAreaPair * group : getGroupAreaPairs()) {
        // Only groups whose number differs are touched and remembered. After the second of four
        // groups is deleted, 0, 2, 3 become 0, 1, 2, and only the dependents of the last two are
        // notified, with the old numbers 2 and 3.
        if (group->getGroupNumber() != number) {
            oldNumbers.emplace_back(group, group->getGroupNumber());
            group->setGroupNumber(number);
        }
        ++number;
    }
    for (const auto& [group, oldNumber] : oldNumbers)
        group->notifyDependents(groupNumberChanged, oldNumber);
}

} // namespace zentyr
