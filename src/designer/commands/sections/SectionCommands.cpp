/*
 * Inserts, moves, merges, deletes and shows or hides report sections, each as a command that can
 * be reversed. The commands keep indexes and places instead of section pointers and look the
 * section up at each step, because an undo may put a new section object where the old one stood.
 * Merge and delete copy in prepare what the edit will destroy, such as options, guidelines and the
 * places of formatting formulas, and undo rebuilds from those copies. Objects, lines and boxes
 * that reach across sections are handled by child "Move Object" commands: these run before a
 * section leaves its place and are undone after it is back.
 */
#include "designer/commands/sections/SectionCommands.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/sections/SectionCommandMessages.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDDrawingObject.h"
#include "support/files/CSMemFile.h"

#include <algorithm>

namespace zentyr {
namespace {

// Part 1 means the header area of the pair and any other value the footer, as placeOfSection
// writes it. A pair index past the end gives null, which covers the 0xFFFF of a pair that was not
// found.
RDArea* areaAt(const RDReportDefinition& report, const SectionPlace& place)
{
    if (place.pairIndex >= report.areaPairs().size())
        return nullptr;
    return report.areaPairs()[place.pairIndex]->getArea(place.part == 1);
}

// The index counts sections through the whole report, not within an area. A section that is not
// found gives 0xFFFF, since the commands store the index unsigned.
std::uint16_t indexIn(const RDReportDefinition& report, const RDSection* section)
{
    const int index = report.indexOfSection(section);
    return index < 0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(index);
}

/// A "Move Object" that puts a line's or box's end elsewhere and keeps its start.
std::unique_ptr<CSCommand> makeEndMove(RDReportDocument& document, const RDDrawingObject& drawing,
                                       const RDSection& endSection, TwipsPoint end)
{
    // The start is copied from the drawing as it stands now, so the request has to be made before
    // anything else moves that start.
    MoveRequest request{.section = drawing.getSection(),
                        .to = drawing.getPosition(),
                        .endSection = &endSection,
                        .end = end,
                        .placeFlag = true};
    return std::make_unique<RDMoveObjectCommand>(document, drawing, request);
}

// The block is replaced only once the write has succeeded. Merge and delete also read an empty
// block as "nothing was saved", so they clear theirs before deciding whether to store.
Status storeOptions(const RDSectionOptions& options, std::vector<std::byte>& block)
{
    CSMemFile file;
    RETURN_IF_ERROR(options.writeCopy(file));
    block = file.detach();
    return Status::ok;
}

// A null result counts as a failure, so a caller that gets ok may dereference the options. Each
// call makes a new object from the block, which stays usable for the next undo or redo.
Status loadOptions(const std::vector<std::byte>& block, RDReportDefinition& report,
                   std::unique_ptr<RDSectionOptions>& options)
{
    CSMemFile file(block);
    if (failed(RDSectionOptions::readCopy(file, *report.getFieldManager(), options)) || !options)
        return Status::memoryFull;
    return Status::ok;
}

/// An object on one of a section's guidelines, by the edge that hangs there and its place among the guideline's
/// objects.
struct HungObject
{
    // Not owned. The entries live only within one merge, during which the objects change section
    // but are not destroyed.
    RDReportObject* object;
    std::size_t guideline;
    std::size_t place;
    YEdge edge;
};

// The loop ends at the first index without a guideline. Entries come out by guideline and then by
// rising place, the order hangAgain needs. If guideline 0 holds A and B and guideline 1 holds B,
// the result is (A, 0, 0), (B, 0, 1), (B, 1, 0). A connection without an object is left out but
// still counts as a place.
std::vector<HungObject> hungObjects(const RDSection& section)
{
    std::vector<HungObject> hung;
    for (std::size_t index = 0; const RDGuideline* guideline = section.guidelineAt(index); ++index) {
        const auto& connections = guideline->connections();
        for (std::size_t place = 0; place < connections.size(); ++place) {
            if (RDReportObject* object = connections[place]->getObject())
                hung.push_back({object, index, place, connections[place]->yEdge});
        }
    }
    return hung;
}

/// Hangs each object on the guideline that took the place of its own, in its old place among the objects there.
void hangAgain(const std::vector<HungObject>& hung, const std::vector<RDGuideline*>& guidelines)
{
    for (const HungObject& each : hung) {
        // The vector needs one entry for each guideline of the old section, in the same order,
        // because the recorded index is used on it unchecked.
        RDGuideline& guideline = *guidelines[each.guideline];
        // An object that its move has already tied to this guideline keeps that connection; a
        // second one would hang it there twice.
        RDGuidelineConnection* connection = each.object->findConnection(guideline);
        if (!connection) {
            connection = &guideline.connect(each.object);
            connection->yEdge = each.edge;
        }
        // Since places come in rising order, each object is set behind those already settled:
        // place 0 first, then 1, and so on.
        guideline.moveConnection(*connection, each.place);
    }
}

// Goes from the first child to the last and stops at the first failure. Merge runs its children
// from last to first, so for it this is the exact reverse.
Status undoAll(std::vector<std::unique_ptr<CSCommand>>& children)
{
    for (const std::unique_ptr<CSCommand>& child : children)
        RETURN_IF_ERROR(child->undo());
    return Status::ok;
}

} // namespace

// Takes the first section of the area that is not read-only and then leaves sectionInsert as it
// was. If there is none, it appends a new section: an area with two read-only sections gets one at
// position 2, an empty area one at position 0. That insertion is already executed when the
// function returns, so the caller must keep the command to be able to undo it.
Status chooseWritableSection(RDReportDocument& document, RDArea& area, RDSection*& section,
                             std::unique_ptr<CSCommand>& sectionInsert)
{
    for (const auto& each : area.sections()) {
        if (!each->isReadOnly()) {
            section = each.get();
            return Status::ok;
        }
    }
    const auto position = static_cast<std::uint16_t>(area.getSectionCount());
    auto insert = std::make_unique<RDInsertSectionCommand>(document, area, position);
    RETURN_IF_ERROR(insert->prepare());
    RETURN_IF_ERROR(insert->execute());
    section = area.getSection(position);
    // Handed over before the section is tested for null, since the insertion has been made either
    // way and only this command can take it back.
    sectionInsert = std::move(insert);
    return section ? Status::ok : Status::notSupported;
}

// The position counts within the area, unlike the report-wide index of indexIn. The second section
// of the footer area in pair 2 becomes pair 2, part 0, position 1. An unknown pair is marked
// 0xFFFF, which areaAt turns into null.
SectionPlace placeOfSection(const RDReportDefinition& report, const RDSection& section)
{
    SectionPlace place;
    const int pair = report.indexOfAreaPair(section.getAreaPair());
    place.pairIndex = pair < 0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(pair);
    place.part = section.isHeader() ? 1 : 0;
    place.position = section.getSectionIndex();
    return place;
}

// The base

RDSectionCommand::RDSectionCommand(RDReportDocument& document, const RDSection& section, StringId nameId)
    : ReportCommand(document, nameId)
{
    // Stored as a number that stays usable when the section object is replaced. A command that
    // moves the section has to renew it, as the move does in place().
    m_sectionIndex = indexIn(getReport(), &section);
}

// Insert Section

RDInsertSectionCommand::RDInsertSectionCommand(RDReportDocument& document, const RDArea& area, std::uint16_t position)
    : ReportCommand(document, SectionCommandText::insertSection)
{
    if (RDSection* first = area.getSection(0))
        m_place = placeOfSection(getReport(), *first);
    else {
        // An empty area has no section to take a place from, so the area itself is searched for
        // among both halves of each pair.
        const RDReportDefinition& report = getReport();
        for (std::size_t index = 0; index < report.areaPairs().size(); ++index) {
            for (const bool header : {true, false}) {
                if (report.areaPairs()[index]->getArea(header) == &area) {
                    m_place.pairIndex = static_cast<std::uint16_t>(index);
                    m_place.part = header ? 1 : 0;
                }
            }
        }
    }
    // Overrides the position of the first section, which served only to find the pair and the
    // part.
    m_place.position = position;
}

// A position equal to the section count is allowed and appends: an area with 2 sections takes 0, 1
// or 2 and refuses 3. The test is made here and not in the constructor, as the area may have
// changed in between.
Status RDInsertSectionCommand::execute()
{
    RDReportDefinition& report = getReport();
    RDArea* area = areaAt(report, m_place);
    if (!area || m_place.position > area->getSectionCount())
        return Status::notSupported;
    std::unique_ptr<RDSection> section = RDSection::create(*area, m_place.position);
    if (!section)
        return Status::memoryFull;
    report.insertSection(std::move(section));
    return Status::ok;
}

// Deletes whatever section stands at the position, so the area must be as execute left it, with
// later edits already undone.
Status RDInsertSectionCommand::undo()
{
    RDReportDefinition& report = getReport();
    RDArea* area = areaAt(report, m_place);
    RDSection* section = area ? area->getSection(m_place.position) : nullptr;
    if (!section)
        return Status::notSupported;
    // The area had that one section before, with its page breaks.
    report.deleteSection(*section, true, LoneSection::keepsBreaks);
    return Status::ok;
}

// Move Section

RDMoveSectionCommand::RDMoveSectionCommand(RDReportDocument& document, const RDSection& section,
                                           std::uint16_t newPosition)
    : RDSectionCommand(document, section, SectionCommandText::moveSection), m_newPosition(newPosition)
{}

// Pops from the back so that the children go latest first, an order the vector's own destructor
// does not promise.
RDMoveSectionCommand::~RDMoveSectionCommand()
{
    while (!m_children.empty())
        m_children.pop_back();
}

// Makes and prepares the end moves for lines that the new order would turn upside down; the
// sections themselves stay put until execute. The new position counts within the area after the
// move, so it must be below the present section count.
Status RDMoveSectionCommand::prepare()
{
    RDSection* section = getSection();
    if (!section || m_newPosition >= section->getArea()->getSectionCount())
        return Status::notSupported;
    RDReportDefinition& report = getReport();
    RDReportDocument& document = getReportDocument();
    m_oldPosition = section->getSectionIndex();
    // Sections of one area follow one another in the report, so a shift within the area is the
    // same shift in the report-wide index. A section at position 2 and index 7 that goes to
    // position 0 has a shift of -2 and a new index of 5.
    const int shift = static_cast<int>(m_newPosition) - static_cast<int>(m_oldPosition);
    const int newIndex = static_cast<int>(m_sectionIndex) + shift;

    auto fail = [&](Status status) {
        m_children.clear();
        return status;
    };
    // Lines that would start at or below their end end in this section, at its bottom.
    for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
        // The cast leaves out what is neither line nor box. A drawing that ends in its own section
        // travels with it whole and needs no child.
        const auto* drawing = dynamic_cast<const RDDrawingObject*>(object.get());
        if (!drawing || !drawing->getEndSection() || drawing->getEndSection() == section)
            continue;
        // The end stays below as long as the section lands above it. For a section at 3 with a
        // line ending in 5, moving to 4 changes nothing; moving to 5 pushes the end section up to
        // 4, above the start, so the end must move.
        if (newIndex < report.indexOfSection(drawing->getEndSection()))
            continue;
        m_children.push_back(
            makeEndMove(document, *drawing, *section, {drawing->getEndPoint().x, section->getHeight()}));
        if (const Status status = m_children.back()->prepare(); failed(status))
            return fail(status);
    }
    // Lines from above that would end above their start end in their own section, at its bottom.
    for (RDDrawingObject* drawing : std::vector(section->endingDrawingObjects())) {
        // The loop runs over a copy of the list, so it holds even if preparing an end move alters
        // the section's own list.
        RDSection* start = drawing->getSection();
        // The mirror of the test above. For a line from section 2 that ends in this one at 4, a
        // move to 3 keeps it running downward; a move to 2 pushes its start to 3, so it has to end
        // there.
        if (!start || start == section || report.indexOfSection(start) < newIndex)
            continue;
        m_children.push_back(makeEndMove(document, *drawing, *start, {drawing->getEndPoint().x, start->getHeight()}));
        if (const Status status = m_children.back()->prepare(); failed(status))
            return fail(status);
    }
    return Status::ok;
}

// Serves both directions. The section is taken out whole and held by the local pointer until it is
// inserted again, so its objects stay with it.
Status RDMoveSectionCommand::place(RDSection& section, std::uint16_t position)
{
    RDReportDefinition& report = getReport();
    std::unique_ptr<RDSection> removed = report.deleteSection(section, false, LoneSection::keepsBreaks);
    if (!removed)
        return Status::notSupported;
    // insertSection is given no position of its own, so the section must carry the new one before
    // it goes in. The index is then read from the report again, or the next getSection would find
    // whichever section now stands at the old one.
    removed->setSectionIndex(position);
    m_sectionIndex = indexIn(report, &report.insertSection(std::move(removed)));
    return Status::ok;
}

// The line ends are moved while the sections still stand in their old order, which is the order
// the children were prepared for.
Status RDMoveSectionCommand::execute()
{
    for (const std::unique_ptr<CSCommand>& child : m_children) {
        if (const Status status = child->execute(); failed(status)) {
            m_children.clear();
            return status;
        }
    }
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    return place(*section, m_newPosition);
}

Status RDMoveSectionCommand::undo()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    // The section returns first, so that the children are undone in the section order in which
    // they were executed.
    Status status = place(*section, m_oldPosition);
    if (succeeded(status))
        status = undoAll(m_children);
    if (failed(status))
        m_children.clear();
    return status;
}

// Merge Section

RDMergeSectionCommand::RDMergeSectionCommand(RDReportDocument& document, const RDSection& section, bool takeNextOptions,
                                             bool snapshotGuidelines)
    : RDSectionCommand(document, section, SectionCommandText::mergeSection),
      m_takeNextOptions(takeNextOptions),
      m_snapshotGuidelines(snapshotGuidelines)
{}

RDMergeSectionCommand::~RDMergeSectionCommand() = default;

Status RDMergeSectionCommand::failWith(Status status)
{
    m_children.clear();
    return status;
}

// Copies what both sections are about to lose and makes one move for each object to be carried
// over. The moves are made but not prepared: the section is still too low to hold the objects, so
// merge prepares them after growing it.
Status RDMergeSectionCommand::prepare()
{
    RDSection* section = getSection();
    RDSection* next = section ? section->getArea()->getSection(section->getSectionIndex() + 1u) : nullptr;
    // The last section of its area has nothing to merge with.
    if (!next)
        return Status::notSupported;
    RETURN_IF_ERROR(storeOptions(section->getSectionOptions(), m_ownOptions));
    m_ownHeight = section->getHeight();
    m_nextHeight = next->getHeight();
    // This copy has two uses: undo rebuilds the lower section from it, and merge reads it when the
    // merged section is to take over the lower one's options.
    RETURN_IF_ERROR(storeOptions(next->getSectionOptions(), m_nextOptions));
    RDFieldManager& fields = *getReport().getFieldManager();
    // Options read back from a copy have their formulas made anew, so the places of the present
    // ones are noted while they still exist.
    m_ownFormulaPlaces = formattingFormulaPlaces(section->getSectionOptions(), fields);
    m_nextFormulaPlaces = formattingFormulaPlaces(next->getSectionOptions(), fields);
    m_nextName = next->uniqueName().get();
    m_areaOptions.clear();
    // Only a merge of exactly two sections leaves one alone in its area and so touches the area's
    // options. With three or more the copy stays empty, which tells undo to leave the area as it
    // is.
    if (const RDArea& area = *section->getArea(); area.getSectionCount() == 2) {
        RETURN_IF_ERROR(storeOptions(area.getOptions(), m_areaOptions));
        m_areaReadOnly = area.getOptions().readOnly;
        m_areaFormulaPlaces = formattingFormulaPlaces(area.getOptions(), fields);
    }
    // Both copies are needed, as merge empties the lower section's list and adds to the upper
    // one's. They are taken before any object or guideline moves.
    if (!saveSnapshot([&](CSArchive& archive) { return section->storeGuidelines(archive); }, m_ownGuidelines) ||
        !saveSnapshot([&](CSArchive& archive) { return next->storeGuidelines(archive); }, m_nextGuidelines))
        return Status::memoryFull;
    m_ownGridConnections = RDReportFormatStyleCommand::gridConnectionsOf(section->getRuler());
    m_nextGridConnections = RDReportFormatStyleCommand::gridConnectionsOf(next->getRuler());

    std::vector<RDReportObject*> carried;
    for (const std::unique_ptr<RDReportObject>& object : next->objects())
        carried.push_back(object.get());
    // Lines that start elsewhere but end in the lower section must be carried too, or their end
    // section would vanish. One that both starts and ends there is already listed; the search
    // keeps it from getting two moves.
    for (RDDrawingObject* drawing : next->endingDrawingObjects()) {
        if (std::find(carried.begin(), carried.end(), drawing) == carried.end())
            carried.push_back(drawing);
    }
    const Twips height = section->getHeight();
    RDReportDocument& document = getReportDocument();
    for (RDReportObject* object : carried) {
        MoveRequest request{.section = object->getSection(), .to = object->getPosition(), .placeFlag = true};
        // What stands in the lower section moves down by the height of the upper one: with a
        // height of 500, an object at y 120 goes to 620. A line that starts elsewhere keeps its
        // start, and only its end is treated below.
        if (object->getSection() == next) {
            request.section = section;
            request.to.y += height;
        }
        request.endSection = section;
        if (const auto* drawing = dynamic_cast<const RDDrawingObject*>(object)) {
            // A drawing's end is judged apart from its start. With a height of 500, an end at 80
            // in the lower section becomes 580 in the merged one, while an end in some other
            // section stays where it is.
            request.endSection = drawing->getEndSection();
            request.end = drawing->getEndPoint();
            if (drawing->getEndSection() == next) {
                request.endSection = section;
                request.end.y += height;
            }
        }
        m_children.push_back(std::make_unique<RDMoveObjectCommand>(document, *object, request));
    }
    if (m_snapshotGuidelines) {
        // An extra to the merge: its status is dropped here and in merge, so a failure of it does
        // not stop the sections from being merged.
        m_guidelineCommand = std::make_unique<RDGuidelineNormaliseCommand>(document, *section);
        ignoreStatus(m_guidelineCommand->prepare());
    }
    return Status::ok;
}

Status RDMergeSectionCommand::execute()
{
    return merge(true);
}

// The children keep what they recorded when execute prepared them, so they are run again without a
// new prepare.
Status RDMergeSectionCommand::redo()
{
    return merge(false);
}

// The order matters: options and height first, to make room for the objects, then the guidelines,
// then the objects, and the lower section is deleted last. Its objects would otherwise be deleted
// with it.
Status RDMergeSectionCommand::merge(bool prepareChildren)
{
    RDReportDefinition& report = getReport();
    RDSection* section = getSection();
    RDSection* next = section ? section->getArea()->getSection(section->getSectionIndex() + 1u) : nullptr;
    if (!next)
        return failWith(Status::notSupported);
    if (m_takeNextOptions) {
        std::unique_ptr<RDSectionOptions> options;
        // Read from the copy made in prepare, so redo applies the same options as the first run
        // did.
        if (const Status status = loadOptions(m_nextOptions, report, options); failed(status))
            return failWith(status);
        section->setSectionOptions(*options);
    }
    // The height before growing is the offset for whatever comes from below. With heights of 500
    // and 300 the section becomes 800, and a guideline at 100 in the lower section goes to 600.
    const Twips height = section->getHeight();
    section->setHeight(height + m_nextHeight);
    // A step that fails leaves the two sections as they were.
    const auto restore = [&](Status status) {
        section->setHeight(height);
        if (m_takeNextOptions) {
            std::unique_ptr<RDSectionOptions> own;
            if (succeeded(loadOptions(m_ownOptions, report, own)))
                section->setSectionOptions(*own);
        }
        return failWith(status);
    };

    // The children were made before the section grew, and are prepared now that it holds them.
    for (auto child = m_children.rbegin(); prepareChildren && child != m_children.rend(); ++child) {
        if (const Status status = (*child)->prepare(); failed(status))
            return restore(status);
    }
    const std::size_t count = next->guidelineCount();
    std::vector<Twips> positions;
    // Ties and positions are read before the deletion below, after which neither could be had from
    // the lower section.
    const std::vector<HungObject> hung = hungObjects(*next);
    for (std::size_t index = 0; index < count; ++index)
        positions.push_back(next->guidelineAt(index)->getPosition());
    // Index 0 each time, as the rest of the list moves up after a deletion; the loop ends when no
    // guideline is left.
    while (RDGuideline* guideline = next->guidelineAt(0))
        next->deleteGuideline(*guideline);
    // Filled in the order of the old list, one for one, so that entry 2 stands in for the old
    // guideline 2. hangAgain finds its guidelines by that index.
    std::vector<RDGuideline*> moved;
    for (const Twips position : positions)
        moved.push_back(&section->addGuidelineAt(position + height));

    // From last to first, the order in which they were prepared, so that undoAll can take them
    // back from first to last.
    for (std::size_t index = m_children.size(); index-- > 0;) {
        if (const Status status = m_children[index]->execute(); failed(status)) {
            // Those done so far, in the order opposite to theirs.
            for (std::size_t done = index + 1; done < m_children.size(); ++done)
                (void)m_children[done]->undo();
            for (std::size_t line = section->guidelineCount(); line-- > 0;) {
                RDGuideline* guideline = section->guidelineAt(line);
                if (guideline->getPosition() >= height)
                    section->deleteGuideline(*guideline);
            }
            for (const Twips position : positions)
                next->addGuidelineAt(position);
            return restore(status);
        }
    }
    // Waits until the moves are done, when the objects belong to the section that owns the new
    // guidelines. It must also come before the lower section goes, while the recorded objects are
    // known to exist.
    hangAgain(hung, moved);
    // The objects and line ends have left by now, so what is deleted is an emptied section.
    report.deleteSection(*next, true);
    if (m_guidelineCommand)
        ignoreStatus(m_guidelineCommand->execute());
    return Status::ok;
}

// Rebuilds the lower section empty, inserts it, and lets the children carry its objects back.
// Heights, options, formula places and guidelines are set after that, because undoing the children
// can change them. Each later step relies on the earlier ones, so a failure ends the undo at once.
Status RDMergeSectionCommand::undo()
{
    RDReportDefinition& report = getReport();
    RDSection* section = getSection();
    if (!section)
        return failWith(Status::notSupported);
    std::unique_ptr<RDSectionOptions> options;
    std::unique_ptr<RDSection> next = section->createSibling(section->getSectionIndex() + 1u);
    if (!next)
        return failWith(Status::memoryFull);
    if (const Status status = loadOptions(m_nextOptions, report, options); failed(status))
        return failWith(status);
    next->setSectionOptions(*options);
    // The merged section may have grown past the two heights to hold what it carried: it takes back its own.
    const Twips height = m_ownHeight;
    // The height noted in prepare is used, not the present height less the lower one. With 500 and
    // 300 merged and then grown to 900, the subtraction would give 600 where 500 is right.
    section->setHeight(height);
    next->setHeight(m_nextHeight);
    // Goes in before the moves are undone, so that the objects have a section to return to and the
    // section indexes are those from before the merge.
    RDSection& restored = report.insertSection(std::move(next));
    // A new section takes the lowest number free, which need not be the one that the merged section had.
    if (!m_nextName.empty() && restored.uniqueName().current() != m_nextName)
        (void)restored.uniqueName().setName(m_nextName);

    if (const Status status = undoAll(m_children); failed(status))
        return failWith(status);
    // The children give the section back the height that it had when they were prepared, which was the merged one.
    section->setHeight(height);
    // The children were prepared on the merged section, whose options a chart carried in may have changed: the section
    // takes back its own only now. Left alone in its area, the section gave the area its page breaks: both take back
    // what they had.
    const bool ownChanged = m_takeNextOptions || !m_areaOptions.empty();
    if (ownChanged) {
        if (const Status status = loadOptions(m_ownOptions, report, options); failed(status))
            return failWith(status);
        // The two read-only flags stay as the section has them now; the rest comes from the copy.
        options->readOnly = section->getSectionOptions().readOnly;
        options->inheritedReadOnly = section->getSectionOptions().inheritedReadOnly;
        section->setSectionOptions(*options);
    }
    RDArea& area = *section->getArea();
    if (!m_areaOptions.empty()) {
        if (const Status status = loadOptions(m_areaOptions, report, options); failed(status))
            return failWith(status);
        // For the area the flag comes from the value noted in prepare, not from its present
        // options.
        options->readOnly = m_areaReadOnly;
        area.getOptions().assign(*options);
    }
    // Collects the places first and applies them in one go, since a place counts the other
    // formulas too and is right only when those are back. Options that were not replaced are left
    // out, as their formulas never went.
    FormulaPlaceRestore places;
    RDFieldManager& fields = *report.getFieldManager();
    if (ownChanged)
        places.add(section->getSectionOptions(), m_ownFormulaPlaces, fields);
    if (!m_areaOptions.empty())
        places.add(area.getOptions(), m_areaFormulaPlaces, fields);
    places.add(restored.getSectionOptions(), m_nextFormulaPlaces, fields);
    places.apply(fields);

    // Has to come before the guideline copies are loaded, or it would change lists that are
    // already right.
    if (m_guidelineCommand)
        RETURN_IF_ERROR(m_guidelineCommand->undo());
    // Each section takes back its own guidelines, in their places and with what hung on them, now that its objects are
    // back; a ruler that either had, even without guidelines, comes back, and one that the merge made goes.
    RETURN_IF_ERROR(
        loadSnapshot(m_ownGuidelines, [&](CSArchive& archive) { return section->loadGuidelines(archive); }));
    RETURN_IF_ERROR(
        loadSnapshot(m_nextGuidelines, [&](CSArchive& archive) { return restored.loadGuidelines(archive); }));
    // Works on the rulers that the loading has just brought back, so both copies must be in before
    // either call.
    RETURN_IF_ERROR(RDReportFormatStyleCommand::reconnectInGrids(report, section->getRuler(), m_ownGridConnections));
    return RDReportFormatStyleCommand::reconnectInGrids(report, restored.getRuler(), m_nextGridConnections);
}

// Delete Section

RDDeleteSectionCommand::RDDeleteSectionCommand(RDReportDocument& document, const RDSection& section)
    : ReportCommand(document, SectionCommandText::deleteSection),
      m_place(placeOfSection(getReport(), section)),
      m_sectionIndex(indexIn(getReport(), &section))
{}

RDDeleteSectionCommand::~RDDeleteSectionCommand() = default;

// Looks the section up by area and position, which hold again after an undo although the section
// object is a new one. Gives null when the area or the position is no longer there.
RDSection* RDDeleteSectionCommand::findSection() const
{
    RDArea* area = areaAt(getReport(), m_place);
    return area ? area->getSection(m_place.position) : nullptr;
}

Status RDDeleteSectionCommand::failWith(Status status)
{
    m_children.clear();
    return status;
}

// Saves something only when the deletion will leave one section alone in the area. The copies are
// cleared first, so that empty ones tell restoreAreaOptions there is nothing to put back.
Status RDDeleteSectionCommand::prepareAreaOptions(const RDSection& section)
{
    RDArea& area = *section.getArea();
    m_areaHadTwo = area.getSectionCount() == 2;
    m_areaOptions.clear();
    m_otherOptions.clear();
    if (!m_areaHadTwo)
        return Status::ok;
    // The deletion shows the area, and the section left alone gives it its page breaks: both come back on undo.
    const RDSectionOptions& options = area.getOptions();
    RETURN_IF_ERROR(storeOptions(options, m_areaOptions));
    m_areaReadOnly = options.readOnly;
    // Of two sections, the one that stays is 1 when 0 is deleted, and 0 when 1 is.
    const RDSection& other = *area.getSection(section.getSectionIndex() == 0 ? 1 : 0);
    const RDSectionOptions& otherOptions = other.getSectionOptions();
    RETURN_IF_ERROR(storeOptions(otherOptions, m_otherOptions));
    m_otherReadOnly = otherOptions.readOnly;
    m_otherInheritedReadOnly = otherOptions.inheritedReadOnly;
    RDFieldManager& fields = *getReport().getFieldManager();
    m_otherFormulaPlaces = formattingFormulaPlaces(otherOptions, fields);
    m_areaFormulaPlaces = formattingFormulaPlaces(options, fields);
    return Status::ok;
}

// Must run after the deleted section is back, because the count has to be 2 again. It only adds to
// the formula places; the caller applies them together with those of the section and its objects.
Status RDDeleteSectionCommand::restoreAreaOptions(RDArea& area, FormulaPlaceRestore& places)
{
    if (m_areaOptions.empty() || m_otherOptions.empty() || area.getSectionCount() != 2)
        return Status::ok;
    RDReportDefinition& report = getReport();
    RDFieldManager& fields = *report.getFieldManager();
    std::unique_ptr<RDSectionOptions> options;
    RETURN_IF_ERROR(loadOptions(m_areaOptions, report, options));
    options->readOnly = m_areaReadOnly;
    area.getOptions().assign(*options);
    places.add(area.getOptions(), m_areaFormulaPlaces, fields);
    RETURN_IF_ERROR(loadOptions(m_otherOptions, report, options));
    options->readOnly = m_otherReadOnly;
    options->inheritedReadOnly = m_otherInheritedReadOnly;
    RDSection& other = *area.getSection(m_place.position == 0 ? 1 : 0);
    other.setSectionOptions(*options);
    places.add(other.getSectionOptions(), m_otherFormulaPlaces, fields);
    return Status::ok;
}

// Skips sections that are to be deleted along with this one, so that a line is not given an end
// that is about to go as well. From index 5, with 4 and 3 also being deleted, the answer is 2;
// from index 0 it is -1.
int RDDeleteSectionCommand::nearestRemainingSectionAbove(int index) const
{
    while (--index >= 0) {
        if (std::find(m_beingDeleted.begin(), m_beingDeleted.end(), index) == m_beingDeleted.end())
            return index;
    }
    return -1;
}

// Finds a new end for lines and boxes that come from another section and end in this one. If 5 is
// deleted and 4 stays, a line from 2 gets a child that ends it at the bottom of 4, while a line
// from 4 gets only an entry in m_endChanges. With no section left above, nothing is made.
Status RDDeleteSectionCommand::prepareEndingObjects(const RDSection& section)
{
    RDReportDefinition& report = getReport();
    const int above = nearestRemainingSectionAbove(m_sectionIndex);
    RDSection* target = above < 0 ? nullptr : report.getSectionAt(static_cast<std::size_t>(above));
    for (RDDrawingObject* drawing : std::vector(section.endingDrawingObjects())) {
        RDSection* start = drawing->getSection();
        // What starts here is kept by the stored section.
        if (!start || start == &section || !target)
            continue;
        if (report.indexOfSection(start) < above) {
            m_children.push_back(
                makeEndMove(getReportDocument(), *drawing, *target, {drawing->getEndPoint().x, target->getHeight()}));
            if (const Status status = m_children.back()->prepare(); failed(status))
                return failWith(status);
            continue;
        }
        // It starts in the section that it is to end in: only its end section changes, and undo changes it back.
        RDObjectLocator locator;
        // A locator names the drawing without holding a pointer, so execute and undo can each look
        // it up again.
        if (!makeObjectLocator(*drawing, locator))
            return failWith(Status::notSupported);
        m_endChanges.push_back({locator, m_sectionIndex, static_cast<std::uint16_t>(above)});
    }
    return Status::ok;
}

// This step already changes the report: objects that leave by their own command are cleared here,
// not in execute. A command that was prepared but will not be executed therefore needs
// takeBackPrepare. The copy of the section is written after the clear, and the lists made next
// count the objects that remain.
Status RDDeleteSectionCommand::prepare()
{
    RDSection* section = findSection();
    if (!section)
        return Status::notSupported;
    RETURN_IF_ERROR(prepareAreaOptions(*section));
    // Taken before anything leaves, which is how the undo leaves the report.
    RDFieldManager& fields = *getReport().getFieldManager();
    m_sectionFormulaPlaces = formattingFormulaPlaces(section->getSectionOptions(), fields);

    std::vector<RDReportObject*> leaving;
    m_objectFormulaPlaces.clear();
    for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
        // One entry for each object, as the section holds them again once the clear is undone. What leaves by its own
        // command is given back by it at places that count the formulas of the copy, which come back before it: only
        // once both are back can either take back its places.
        if (object->kind().traits.clearedOnItsOwn)
            leaving.push_back(object.get());
        m_objectFormulaPlaces.push_back(formattingFormulaPlaces(*object, fields));
    }
    if (!leaving.empty()) {
        // Run before the copy is written, so that these objects are held by the clear command
        // alone and do not come back twice on undo.
        m_clearCommand = std::make_unique<RDClearObjectsCommand>(getReportDocument(), std::move(leaving));
        (void)m_clearCommand->prepare();
        (void)m_clearCommand->execute();
    }

    CSMemFile file;
    // If the copy fails, the clear is undone, as a failed prepare should leave the objects in the
    // section.
    if (const Status status = section->writeCopy(file, m_savedObjects); failed(status)) {
        if (m_clearCommand)
            (void)m_clearCommand->undo();
        return status;
    }
    m_snapshot = file.detach();

    RDReportDefinition& report = getReport();
    // m_endSections and m_analysisIds get one entry for each object, even when there is nothing to
    // note, so entry i belongs to object i. A text followed by a line ending in section 6 gives
    // {0xFFFF, 6}; without the first entry undo would give the end to the text.
    for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
        const auto* drawing = dynamic_cast<const RDDrawingObject*>(object.get());
        m_endSections.push_back(drawing ? indexIn(report, drawing->getEndSection()) : std::uint16_t{0xFFFF});
        // The identity is noted because undo makes the analysis object anew from the copy and has
        // to give it back its number and group level.
        const auto* analysis = object->asAnalysis();
        m_analysisIds.push_back(analysis && analysis->getAnalysisDefinition()
                                    ? std::optional(AnalysisIdentity{analysis->getAnalysisDefinition()->getId(),
                                                                     analysis->getAreaPairGroupNumber()})
                                    : std::nullopt);
        for (const GuidelinePlace& place : guidelinePlaces(*object)) {
            // The object's own entry was pushed just above, so its index is the size less one.
            // Each vertical guideline that the object hangs on gets an entry of its own.
            if (place.isVertical)
                m_verticalPlaces.push_back({m_endSections.size() - 1, place});
        }
    }
    // Given back lowest first, each object goes back to its place among a guideline's objects.
    std::ranges::stable_sort(m_verticalPlaces, {}, [](const VerticalPlace& each) { return each.place.place; });
    const Status status = prepareEndingObjects(*section);
    if (failed(status) && m_clearCommand)
        (void)m_clearCommand->undo();
    return status;
}

// Reverses the clear that prepare has already run, for a command that is not going to be executed.
// Dropping the clear command afterwards keeps a later undo or redo from running it a second time.
void RDDeleteSectionCommand::takeBackPrepare()
{
    if (m_clearCommand)
        ignoreStatus(m_clearCommand->undo());
    m_clearCommand.reset();
    m_children.clear();
}

// Relies on prepare, or on redo, for having cleared the objects that leave on their own. What ends
// in the section is turned away first, then the area is shown, and the section goes last.
Status RDDeleteSectionCommand::execute()
{
    RDReportDefinition& report = getReport();
    RDSection* section = findSection();
    if (!section)
        return failWith(Status::notSupported);
    // The drawings are looked up before anything changes, so one that is missing fails the command
    // with the report still untouched.
    std::vector<RDDrawingObject*> endChanging;
    for (const EndChange& change : m_endChanges) {
        auto* drawing = dynamic_cast<RDDrawingObject*>(findObjectByLocator(change.object));
        if (!drawing)
            return failWith(Status::notSupported);
        endChanging.push_back(drawing);
    }
    for (std::size_t index = 0; index < m_children.size(); ++index) {
        if (const Status status = m_children[index]->execute(); failed(status)) {
            // The children done so far are undone, latest first, so that the failure leaves the report as it was.
            while (index-- > 0)
                ignoreStatus(m_children[index]->undo());
            return failWith(status);
        }
    }
    // The indexes count the section that is being deleted, so they are used before it goes.
    for (std::size_t index = 0; index < endChanging.size(); ++index)
        endChanging[index]->setEndSection(getSectionAt(m_endChanges[index].newEnd));
    if (m_areaHadTwo) {
        // The section that is left is always shown.
        RDArea& area = *section->getArea();
        // The change is made on a copy of the options and then assigned. The visibility formula
        // has to go as well, since it could still hide the area when the plain flag says visible.
        RDSectionOptions options(area.getOptions());
        options.visible = true;
        area.getOptions().assign(options);
        area.setConditionFormula(nullptr, FormatPropertyId::sectionVisibility);
    }
    report.deleteSection(*section, true);
    return Status::ok;
}

// Puts the section back from its copy, then its guideline ties, line ends, cleared objects and
// formula places. Until the clear is undone, the section holds just the objects of the copy, so
// the lists from prepare can be used by object index.
Status RDDeleteSectionCommand::undo()
{
    RDReportDefinition& report = getReport();
    RDArea* area = areaAt(report, m_place);
    if (!area)
        return failWith(Status::notSupported);
    std::unique_ptr<RDSection> loaded;
    CSMemFile file(m_snapshot);
    if (failed(RDSection::readCopy(file, *area, m_savedObjects, loaded)) || !loaded)
        return failWith(Status::memoryFull);
    RDSection& section = report.insertSection(std::move(loaded));
    // Both bounds are tested, so a restored section with more objects than recorded entries does
    // not read past the list.
    for (std::size_t index = 0; index < section.getObjectCount() && index < m_analysisIds.size(); ++index) {
        auto* analysis = section.getObjectAt(index)->asAnalysis();
        if (analysis && analysis->getAnalysisDefinition() && m_analysisIds[index]) {
            analysis->getAnalysisDefinition()->restoreId(m_analysisIds[index]->id);
            analysis->setAreaPairGroupNumber(report, m_analysisIds[index]->pairLevel);
        }
    }

    // Each object hangs again on the very guidelines that it hung on, by its edges there: by their positions alone it
    // would also hang on another guideline at the same place.
    for (std::size_t index = 0; index < section.getObjectCount(); ++index) {
        // Gathers the places of one object from the list, which is sorted by place and not by
        // object.
        std::vector<GuidelinePlace> places;
        for (const VerticalPlace& each : m_verticalPlaces) {
            if (each.object == index)
                places.push_back(each.place);
        }
        rejoinGuidelines(*section.getObjectAt(index), places);
    }
    // A second pass, made when each object hangs again. Going from the lowest place up, an object
    // set at place 0 is not pushed aside by the one set at place 1 after it.
    for (const VerticalPlace& each : m_verticalPlaces) {
        if (each.object < section.getObjectCount())
            restoreGuidelinePlaces(*section.getObjectAt(each.object), {each.place});
    }

    if (const Status status = undoAll(m_children); failed(status))
        return failWith(status);
    // The section indexes were noted before the deletion and are right again now that the section
    // is inserted. This must precede the clear's undo, which brings back objects that have no
    // entry in the list.
    for (std::size_t index = 0; index < section.getObjectCount() && index < m_endSections.size(); ++index) {
        if (auto* drawing = dynamic_cast<RDDrawingObject*>(section.getObjectAt(index)))
            drawing->setEndSection(getSectionAt(m_endSections[index]));
    }
    // The old end is the index of the deleted section, so the drawings now end in its newly made
    // successor.
    for (const EndChange& change : m_endChanges) {
        if (auto* drawing = dynamic_cast<RDDrawingObject*>(findObjectByLocator(change.object)))
            drawing->setEndSection(getSectionAt(change.oldEnd));
    }
    if (m_clearCommand)
        RETURN_IF_ERROR(m_clearCommand->undo());
    // The formatting formulas made again, from the copies and by the clear's undo, take back their places among the
    // formulas all at once.
    RDFieldManager& fields = *report.getFieldManager();
    FormulaPlaceRestore places;
    // Possible only now, with the section back and the area holding two again.
    RETURN_IF_ERROR(restoreAreaOptions(*area, places));
    places.add(section.getSectionOptions(), m_sectionFormulaPlaces, fields);
    // Unlike the lists above, this one was made before the clear and has an entry for each object
    // the section then held, so it fits only after the clear's undo.
    for (std::size_t index = 0; index < section.getObjectCount() && index < m_objectFormulaPlaces.size(); ++index)
        places.add(*section.getObjectAt(index), m_objectFormulaPlaces[index], fields);
    places.apply(fields);
    return Status::ok;
}

// Prepare is not run again, so the clear that it did must be repeated here before execute deletes
// the section. The copy and lists from the first prepare stay in use for the next undo.
Status RDDeleteSectionCommand::redo()
{
    if (m_clearCommand)
        RETURN_IF_ERROR(m_clearCommand->redo());
    return execute();
}

// Show or Hide Section

RDShowHideSectionCommand::RDShowHideSectionCommand(RDReportDocument& document, const RDSection& section)
    : RDSectionCommand(document, section, SectionCommandText::showHideSection)
{}

// Stores no earlier state: the report is asked to switch whatever state the section is in at the
// time of the call.
Status RDShowHideSectionCommand::toggle()
{
    RDSection* section = getSection();
    if (!section)
        return Status::notSupported;
    getReport().toggleSectionSuppress(*section);
    return Status::ok;
}

} // namespace zentyr
