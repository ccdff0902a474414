/*
 * Lays a report out in a format style and keeps what is needed to go back and forth between the
 * two layouts. The layout is captured before and after the style is applied, the two captures are
 * compared, and the differences become two mirrored changes, one for undo and one for redo. One
 * routine plays either change, so both directions follow the same order: objects go and come, then
 * states, options, heights and guidelines are set, and the formulas are put in their places last.
 * Sections, objects and areas are named by index, so a change fits only a report that stands on
 * the side it starts from.
 */
#include "designer/commands/report/RDReportFormatStyleCommand.h"

#include "designer/commands/format/FormulaPlaces.h"
#include "designer/commands/objects/ObjectStateRecords.h"
#include "designer/layout/ReportFormatStyle.h"
#include "document/RDReportDocument.h"
#include "fields/FieldRef.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "framework/DataObject.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

// What the report's layout is at one moment: each section's height, options, guidelines and objects with their
// states, each area's options, and the report's vertical guidelines.
struct RDReportFormatStyleCommand::Capture
{
    // `states`, `rects` and `formulaPlaces` run in parallel, with one entry for each object at the
    // object's index in the section.
    struct Section
    {
        Twips height = 0;
        HeapSnapshot options;
        std::vector<std::uint16_t> optionsFormulaPlaces;
        HeapSnapshot guidelines;
        GridConnections gridConnections;
        std::vector<HeapSnapshot> states;
        std::vector<TwipsRect> rects;
        std::vector<std::vector<std::uint16_t>> formulaPlaces;
    };

    // An object that the style deletes. `shownField` holds the field's definition while the
    // command is still working; the `AddedObject` that stays in the undo change only watches it.
    // The hold ends when `execute` drops the capture.
    struct Removal
    {
        std::uint16_t sectionIndex = 0;
        AddedObject object; ///< As it was, at its index before the style.
        FieldRef<RDFieldDefinition> shownField{nullptr, FieldCount::hold};
    };

    std::vector<Section> sections;
    std::vector<HeapSnapshot> areaOptions;
    std::vector<std::vector<std::uint16_t>> areaFormulaPlaces;
    HeapSnapshot verticalGuidelines;
    GridConnections verticalGridConnections;
    /// Where each object stood; an object leaves it when the style deletes it.
    std::unordered_map<const RDReportObject*, std::pair<std::uint16_t, std::uint16_t>> places;
    std::vector<std::unique_ptr<Removal>> removals;
    // The first failure met while copying deleted objects. The callback that makes the copies
    // returns nothing, so `execute` reads the status here once the layout is done.
    Status removalStatus = Status::ok;
};

namespace {

// Lists the areas pair by pair, the header before the footer, leaving out those that a pair lacks.
// An `AreaChange` index counts in this list: if the first of two pairs has no footer, the second
// pair's header is 1 and its footer 2. Capturing and applying must both use this order.
std::vector<RDArea*> areasOf(const RDReportDefinition& report)
{
    std::vector<RDArea*> areas;
    for (const auto& pair : report.areaPairs()) {
        for (const bool header : {true, false}) {
            if (RDArea* area = pair->getArea(header))
                areas.push_back(area);
        }
    }
    return areas;
}

// The record starts with the rectangle, followed by the part for the object's kind.
// `readObjectState` must test the kinds and read the values in the same order, since the record
// does not say which kind it was written for.
Status writeObjectState(CSArchive& archive, const RDReportDefinition& report, const RDReportObject& object)
{
    RETURN_IF_ERROR(archive.write(object.getRect()));
    if (const auto* field = dynamic_cast<const RDFieldObject*>(&object))
        return writeFieldObjectState(archive, *field);
    if (const auto* text = dynamic_cast<const RDTextObject*>(&object))
        return writeTextObjectState(archive, *text);
    if (const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object)) {
        // The end section goes in as its index in the report, because a pointer would mean nothing
        // when the record is read back.
        const int end = report.indexOfSection(drawing->getEndSection());
        RETURN_IF_ERROR(archive.write(static_cast<std::int32_t>(end), drawing->getEndPoint(),
                                      asWord(drawing->isExtendToBottomOfSection())));
    }
    return writeCommonObjectState(archive, object);
}

// Reads what `writeObjectState` wrote into an object that already exists and is of the same kind.
// A drawing object reads its end section, end point and extend flag first, then the common state
// like any other object.
Status readObjectState(CSArchive& archive, RDReportDefinition& report, RDReportObject& object)
{
    TwipsRect rect{};
    RETURN_IF_ERROR(archive.read(rect));
    RDFieldManager& fields = *report.getFieldManager();
    if (auto* field = dynamic_cast<RDFieldObject*>(&object)) {
        RETURN_IF_ERROR(readFieldObjectState(archive, fields, *field));
    } else if (auto* text = dynamic_cast<RDTextObject*>(&object)) {
        RETURN_IF_ERROR(readTextObjectState(archive, fields, *text));
    } else {
        if (auto* drawing = dynamic_cast<RDDrawingObject*>(&object)) {
            std::int32_t end = -1;
            TwipsPoint endPoint{};
            bool toBottom = false;
            RETURN_IF_ERROR(archive.read(end, endPoint, asWord(toBottom)));
            // A negative index stands for no end section.
            drawing->setEndSection(end < 0 ? nullptr : report.getSectionAt(static_cast<std::size_t>(end)));
            drawing->setEndPoint(endPoint);
            drawing->setExtendToBottomOfSection(toBottom);
        }
        RETURN_IF_ERROR(readCommonObjectState(archive, fields, object));
    }
    // The rectangle is read first but set last, so that the captured one stands whatever the
    // setters above do to the object's bounds.
    object.setRect(rect);
    return Status::ok;
}

} // namespace

// Walks each guideline's connections and keeps only those whose object lies inside a grid. If
// connection 0 of guideline 2 ties such an object, the list gets {2, 0, its place}. Without a
// ruler the list is empty. The fixed walking order also lets two lists be compared with `==`.
RDReportFormatStyleCommand::GridConnections
RDReportFormatStyleCommand::gridConnectionsOf(const RDRulerDefinition* ruler)
{
    GridConnections found;
    if (!ruler)
        return found;
    const auto& guidelines = ruler->guidelines();
    for (std::size_t guideline = 0; guideline < guidelines.size(); ++guideline) {
        const auto& connections = guidelines[guideline]->connections();
        for (std::size_t connection = 0; connection < connections.size(); ++connection) {
            const RDObjectLocator place = locateInReport(connections[connection]->getObject());
            if (place.isInsideGrid())
                found.push_back({static_cast<std::uint16_t>(guideline), static_cast<std::uint16_t>(connection), place});
        }
    }
    return found;
}

// Call it after the guidelines are loaded and the objects are back, because it finds both by
// position. A tie whose guideline, connection or object is not there ends the work with
// `notSupported`. An empty list succeeds even without a ruler.
Status RDReportFormatStyleCommand::reconnectInGrids(const RDReportDefinition& report, const RDRulerDefinition* ruler,
                                                    const GridConnections& connections)
{
    for (const GridConnection& tie : connections) {
        if (!ruler || tie.guideline >= ruler->guidelines().size())
            return Status::notSupported;
        const auto& ties = ruler->guidelines()[tie.guideline]->connections();
        RDReportObject* object = report.findObjectByLocator(tie.place);
        if (tie.connection >= ties.size() || !object)
            return Status::notSupported;
        ties[tie.connection]->setObject(object);
    }
    return Status::ok;
}

RDReportFormatStyleCommand::RDReportFormatStyleCommand(RDReportDocument& document, ReportFormatStyle style)
    : ReportCommand(document), m_style(style)
{}

// Defined here because `Capture` is complete only in this file, and the `unique_ptr` needs the
// whole type to delete it.
RDReportFormatStyleCommand::~RDReportFormatStyleCommand() = default;

// Runs once before the style and once after it, and only reads the report. If a snapshot cannot be
// made it returns `memoryFull` with `layout` partly filled, so a failed capture must not be
// compared.
Status RDReportFormatStyleCommand::capture(Capture& layout) const
{
    const RDReportDefinition& report = getReport();
    const auto& order = report.sectionOrder();
    layout.sections.resize(order.size());
    for (std::size_t sectionIndex = 0; sectionIndex < order.size(); ++sectionIndex) {
        const RDSection& section = *order[sectionIndex];
        Capture::Section& saved = layout.sections[sectionIndex];
        saved.height = section.getHeight();
        if (!saveSnapshot([&](CSArchive& archive) { return section.getSectionOptions().storeToArchive(archive); },
                          saved.options) ||
            !saveSnapshot([&](CSArchive& archive) { return section.storeGuidelines(archive); }, saved.guidelines))
            return Status::memoryFull;
        saved.gridConnections = gridConnectionsOf(section.getRuler());
        saved.optionsFormulaPlaces = formattingFormulaPlaces(section.getSectionOptions(), *report.getFieldManager());
        for (std::size_t index = 0; index < section.getObjectCount(); ++index) {
            const RDReportObject& object = *section.getObjectAt(index);
            HeapSnapshot state;
            if (!saveSnapshot([&](CSArchive& archive) { return writeObjectState(archive, report, object); }, state))
                return Status::memoryFull;
            saved.states.push_back(std::move(state));
            saved.rects.push_back(object.getRect());
            saved.formulaPlaces.push_back(formattingFormulaPlaces(object, *report.getFieldManager()));
            // Keyed by the object's address, which is how `keepChanges` later tells an object that
            // was there before from one that the style made.
            layout.places[&object] = {static_cast<std::uint16_t>(sectionIndex), static_cast<std::uint16_t>(index)};
        }
    }
    for (const RDArea* area : areasOf(report)) {
        HeapSnapshot options;
        if (!saveSnapshot([&](CSArchive& archive) { return area->getOptions().storeToArchive(archive); }, options))
            return Status::memoryFull;
        layout.areaOptions.push_back(std::move(options));
        layout.areaFormulaPlaces.push_back(formattingFormulaPlaces(area->getOptions(), *report.getFieldManager()));
    }
    if (!saveSnapshot([&](CSArchive& archive) { return report.storeVerticalGuidelines(archive); },
                      layout.verticalGuidelines))
        return Status::memoryFull;
    layout.verticalGridConnections = gridConnectionsOf(report.getRuler());
    return Status::ok;
}

// Takes the picture of the layout before the style. It has to run while the report is still
// untouched, and `execute` calls it itself when nobody has.
Status RDReportFormatStyleCommand::prepare()
{
    m_before = std::make_unique<Capture>();
    return capture(*m_before);
}

// Applies the style, captures the result and turns the two captures into the undo and redo
// changes. The first failure among the copies, the second capture and the comparison skips the
// steps after it and is returned.
Status RDReportFormatStyleCommand::execute()
{
    if (!m_before)
        RETURN_IF_ERROR(prepare());
    RDReportDefinition& report = getReport();
    Capture& before = *m_before;
    // Handed to the layout code, to be called with an object while it can still be read. An object
    // missing from `places` was not there before the style, so undo has nothing to bring back and
    // it is passed over.
    const auto removing = [&](RDReportObject& object) {
        const auto place = before.places.find(&object);
        if (place == before.places.end())
            return;
        auto removal = std::make_unique<Capture::Removal>();
        removal->sectionIndex = place->second.first;
        removal->object.index = place->second.second;
        // The rectangle and formula places come from the first capture, not from the object, which
        // the style may already have moved or changed by now.
        removal->object.rect = before.sections[place->second.first].rects[place->second.second];
        removal->object.formulaPlaces = before.sections[place->second.first].formulaPlaces[place->second.second];
        removal->shownField.set(object.getFieldDefinition());
        removal->object.shownField.reset(object.getFieldDefinition());
        const auto data = makeComObject<DataObject>();
        // Only the first failure is kept; later objects are still copied and recorded.
        if (const Status status = copyToClipboard(object, *data); failed(status) && succeeded(before.removalStatus))
            before.removalStatus = status;
        removal->object.data = ComPtr<IDataObject>(data.get());
        removal->object.itemNumber = itemNumberOfCopy(object);
        removal->object.repositoryVersion = object.getRepositoryLink().version;
        // Once the object is deleted, a new one may be given the same address. Without this erase
        // it would be taken for the old object and be missing from the additions.
        before.places.erase(place);
        before.removals.push_back(std::move(removal));
    };

    // The old style has to be read before the setting is overwritten two lines below.
    m_undo.style = report.settings().reportFormatStyle;
    m_redo.style = m_style;
    report.settings().reportFormatStyle = m_style;
    applyReportFormatStyle(getReportDocument(), removing);

    Capture after;
    Status status = before.removalStatus;
    if (succeeded(status))
        status = capture(after);
    if (succeeded(status))
        status = keepChanges(before, after);
    // `keepChanges` has moved parts out of this capture, so it cannot serve again. Dropping it
    // also ends the holds on the fields of deleted objects, and makes another `execute` start from
    // a fresh capture.
    m_before.reset();
    // Without its snapshot the change cannot be taken back, and the history does not keep it.
    RETURN_IF_ERROR(status);
    m_done = true;
    report.setModified();
    report.announceChange(ViewHint::sectionsLaidOut);
    return Status::ok;
}

// Compares the captures section by section, matching them by index, so the style must leave the
// sections' number and order alone. What differs is moved, not copied, into `back` for undo and
// `forth` for redo, which leaves both captures unusable. The report must still be in its laid-out
// state, as the new objects are read from it.
Status RDReportFormatStyleCommand::keepChanges(Capture& before, Capture& after)
{
    const RDReportDefinition& report = getReport();
    m_undo.sections.clear();
    m_redo.sections.clear();
    for (std::size_t sectionIndex = 0; sectionIndex < after.sections.size(); ++sectionIndex) {
        Capture::Section& old = before.sections[sectionIndex];
        Capture::Section& now = after.sections[sectionIndex];
        const RDSection& section = *report.getSectionAt(sectionIndex);
        SectionChange back{.sectionIndex = static_cast<std::uint16_t>(sectionIndex)};
        SectionChange forth{.sectionIndex = static_cast<std::uint16_t>(sectionIndex)};
        if (old.height != now.height) {
            back.height = old.height;
            forth.height = now.height;
        }
        // The formula places travel with the options: they matter only when the options are loaded
        // again, which makes their formulas anew.
        if (old.options != now.options) {
            back.options = std::move(old.options);
            forth.options = std::move(now.options);
            back.optionsFormulaPlaces = std::move(old.optionsFormulaPlaces);
            forth.optionsFormulaPlaces = std::move(now.optionsFormulaPlaces);
        }
        // Removals count on the side being left, additions and states on the side being reached.
        // Say A, B, C becomes A, C, D. Undo removes 2 (D) and adds B at 1; redo removes 1 (B) and
        // adds D at 2. If C changed, its state is kept at 2 for undo and at 1 for redo.
        for (std::size_t index = 0; index < section.getObjectCount(); ++index) {
            const RDReportObject& object = *section.getObjectAt(index);
            const auto place = before.places.find(&object);
            const auto afterIndex = static_cast<std::uint16_t>(index);
            if (place == before.places.end() || place->second.first != sectionIndex) {
                // A new object: undo takes it away, redo brings it back as it is now.
                back.removals.push_back(afterIndex);
                const auto data = makeComObject<DataObject>();
                RETURN_IF_ERROR(copyToClipboard(object, *data));
                forth.additions.push_back({afterIndex, object.getRect(), ComPtr<IDataObject>(data.get()),
                                           std::move(now.formulaPlaces[index])});
                forth.additions.back().shownField.reset(object.getFieldDefinition());
                forth.additions.back().repositoryVersion = object.getRepositoryLink().version;
                continue;
            }
            const std::uint16_t former = place->second.second;
            // The records are compared whole, and each begins with the rectangle, so a move alone
            // counts as a change.
            if (old.states[former] != now.states[index]) {
                back.states.push_back({former, std::move(old.states[former]), std::move(old.formulaPlaces[former])});
                forth.states.push_back({afterIndex, std::move(now.states[index]), std::move(now.formulaPlaces[index])});
            }
        }
        // Deleted objects were recorded in the order in which the style dropped them, for all
        // sections together; here each section picks out its own.
        for (auto& removal : before.removals) {
            if (removal->sectionIndex != sectionIndex)
                continue;
            forth.removals.push_back(removal->object.index);
            back.additions.push_back(std::move(removal->object));
        }
        // A guideline names what hangs on it by the object's index in the section: where objects went or came, the
        // same names may be other objects, and the guidelines go back whole, after the objects are in their places.
        if (old.guidelines != now.guidelines || old.gridConnections != now.gridConnections || !back.removals.empty() ||
            !back.additions.empty()) {
            back.guidelines = std::move(old.guidelines);
            forth.guidelines = std::move(now.guidelines);
            back.gridConnections = std::move(old.gridConnections);
            forth.gridConnections = std::move(now.gridConnections);
        }
        const auto byIndex = [](const AddedObject& one, const AddedObject& other) { return one.index < other.index; };
        // `apply` inserts from the lowest index up and deletes from the highest down, and both
        // need ascending lists. The other lists are already in order, as the loop over the objects
        // filled them.
        std::sort(back.additions.begin(), back.additions.end(), byIndex);
        std::sort(forth.removals.begin(), forth.removals.end());
        // `back` and `forth` are filled in pairs, a removal in one answering an addition in the
        // other, so looking at `back` decides for both. An unchanged section is left out of both
        // changes.
        const bool changed = back.height || !back.options.empty() || !back.guidelines.empty() || !back.states.empty() ||
                             !back.removals.empty() || !back.additions.empty();
        if (changed) {
            m_undo.sections.push_back(std::move(back));
            m_redo.sections.push_back(std::move(forth));
        }
    }
    m_undo.areaOptions.clear();
    m_redo.areaOptions.clear();
    for (std::size_t index = 0; index < before.areaOptions.size() && index < after.areaOptions.size(); ++index) {
        if (before.areaOptions[index] != after.areaOptions[index]) {
            m_undo.areaOptions.push_back(
                {index, std::move(before.areaOptions[index]), std::move(before.areaFormulaPlaces[index])});
            m_redo.areaOptions.push_back(
                {index, std::move(after.areaOptions[index]), std::move(after.areaFormulaPlaces[index])});
        }
    }
    m_undo.verticalGuidelines.clear();
    m_redo.verticalGuidelines.clear();
    m_undo.verticalGridConnections.clear();
    m_redo.verticalGridConnections.clear();
    // The grid ties are compared as well, since a tie that passes from one object to another in
    // the same grid leaves the guidelines' snapshot equal. Both are then kept, because ties are
    // put back only on guidelines that have just been loaded.
    if (before.verticalGuidelines != after.verticalGuidelines ||
        before.verticalGridConnections != after.verticalGridConnections) {
        m_undo.verticalGuidelines = std::move(before.verticalGuidelines);
        m_redo.verticalGuidelines = std::move(after.verticalGuidelines);
        m_undo.verticalGridConnections = std::move(before.verticalGridConnections);
        m_redo.verticalGridConnections = std::move(after.verticalGridConnections);
    }
    return Status::ok;
}

// Brings the report from one side of the style to the other, for undo and redo alike. All sections
// get their objects first, and only then are states and guidelines set, because those name objects
// and sections by their final positions.
Status RDReportFormatStyleCommand::apply(LayoutChange& change)
{
    RDReportDefinition& report = getReport();
    RDFieldManager& fields = *report.getFieldManager();
    // The formulas of the objects that come back, and of those whose formats are set again, come last among the
    // formulas; once all are there they go back to their places.
    FormulaPlaceRestore formulaPlaces;
    // The objects that go, from the last; those that come, from the first, each at its index.
    for (const SectionChange& section : change.sections) {
        RDSection* target = getSectionAt(section.sectionIndex);
        if (!target)
            return Status::notSupported;
        // Going from the last index keeps the remaining ones true: with removals 1 and 3, deleting
        // 1 first would move the object at 3 to 2.
        for (auto index = section.removals.rbegin(); index != section.removals.rend(); ++index) {
            RDReportObject* object = target->getObjectAt(*index);
            if (!object)
                return Status::notSupported;
            RETURN_IF_ERROR(report.deleteObject(*object, true));
        }
        for (const AddedObject& added : section.additions) {
            std::unique_ptr<RDReportObject> object;
            if (!added.data)
                return Status::memoryFull;
            RETURN_IF_ERROR(recreateFromClipboardData(*added.data, *target, added.itemNumber, object));
            // A watch whose field is gone tests false, and the object then keeps the field that
            // its copy found.
            if (auto* field = dynamic_cast<RDFieldObject*>(object.get());
                field && added.shownField && field->getFieldDefinition() != added.shownField.get())
                RETURN_IF_ERROR(field->setFieldDefinition(added.shownField.get()));
            // The link is replaced as a whole, so it is copied, given the version and set back.
            RepositoryLink link = object->getRepositoryLink();
            link.version = added.repositoryVersion;
            object->setRepositoryLink(std::move(link));
            const RDReportObject& inserted = report.reinsertObject(std::move(object), *target, added.rect, added.index);
            formulaPlaces.add(inserted, added.formulaPlaces, fields);
        }
    }
    // State indices count the section as it stands after its removals and additions, hence a
    // second pass. The sections need no null check here, as the first pass has already looked each
    // one up.
    for (SectionChange& section : change.sections) {
        RDSection& target = *getSectionAt(section.sectionIndex);
        for (ObjectState& state : section.states) {
            RDReportObject* object = target.getObjectAt(state.index);
            if (!object)
                return Status::notSupported;
            RETURN_IF_ERROR(loadSnapshot(
                state.state, [&](CSArchive& archive) { return readObjectState(archive, report, *object); }));
            formulaPlaces.add(*object, state.formulaPlaces, fields);
        }
        if (!section.options.empty()) {
            // Loaded into a copy, so the section keeps its present options when the snapshot
            // cannot be read.
            RDSectionOptions options(target.getSectionOptions());
            RETURN_IF_ERROR(loadSnapshot(section.options,
                                         [&](CSArchive& archive) { return options.loadFromArchive(archive, fields); }));
            target.setSectionOptions(options);
            // The section's own options are registered, not the local copy, which is gone before
            // the formulas are put in their places.
            formulaPlaces.add(target.getSectionOptions(), section.optionsFormulaPlaces, fields);
        }
        if (section.height)
            report.setSectionHeight(target, *section.height, true);
        // An empty snapshot means that the guidelines stay. Otherwise they are loaded whole, which
        // ties them to the grids only, and the ties to objects inside the grids follow.
        if (!section.guidelines.empty()) {
            RETURN_IF_ERROR(
                loadSnapshot(section.guidelines, [&](CSArchive& archive) { return target.loadGuidelines(archive); }));
            RETURN_IF_ERROR(reconnectInGrids(report, target.getRuler(), section.gridConnections));
        }
    }
    // Built by the same walk as in the capture, so an area's index means the same area in both.
    const std::vector<RDArea*> areas = areasOf(report);
    for (AreaChange& area : change.areaOptions) {
        if (area.index >= areas.size())
            return Status::notSupported;
        RDSectionOptions& options = areas[area.index]->getOptions();
        RETURN_IF_ERROR(
            loadSnapshot(area.options, [&](CSArchive& archive) { return options.loadFromArchive(archive, fields); }));
        formulaPlaces.add(options, area.formulaPlaces, fields);
    }
    // These guidelines belong to the report and not to one section, so they wait until the objects
    // of all sections are in place.
    if (!change.verticalGuidelines.empty()) {
        RETURN_IF_ERROR(loadSnapshot(change.verticalGuidelines,
                                     [&](CSArchive& archive) { return report.loadVerticalGuidelines(archive); }));
        RETURN_IF_ERROR(reconnectInGrids(report, report.getRuler(), change.verticalGridConnections));
    }
    formulaPlaces.apply(fields);
    report.settings().reportFormatStyle = change.style;
    report.setModified();
    report.announceChange(ViewHint::sectionsLaidOut);
    return Status::ok;
}

Status RDReportFormatStyleCommand::undo()
{
    return apply(m_undo);
}

// After a completed `execute` the recorded change is replayed and the style is not worked out
// again, so redo gives the very objects and indices that the next undo expects. Before that there
// is nothing to replay, and the style is applied for the first time.
Status RDReportFormatStyleCommand::redo()
{
    return m_done ? apply(m_redo) : execute();
}

// An estimate for the history's accounting. Index lists count two bytes an entry, so three
// removals add 6, and an added object counts as the size of its record.
std::size_t RDReportFormatStyleCommand::LayoutChange::size() const
{
    std::size_t bytes = verticalGuidelines.size();
    for (const AreaChange& area : areaOptions)
        bytes += area.options.size() + area.formulaPlaces.size() * sizeof(std::uint16_t);
    for (const SectionChange& section : sections) {
        bytes += section.options.size() + section.guidelines.size() + section.removals.size() * sizeof(std::uint16_t) +
                 section.additions.size() * sizeof(AddedObject);
        for (const ObjectState& state : section.states)
            bytes += state.state.size();
    }
    return bytes;
}

std::size_t RDReportFormatStyleCommand::getSnapshotSize() const
{
    return m_undo.size() + m_redo.size();
}

} // namespace zentyr
