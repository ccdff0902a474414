/*
 * Carries out, reverses and repeats the insertion of a report object through one shared sequence,
 * and supplies the builders for pasted data, headings, lines, boxes, OLE objects and cross-tabs.
 * On execute the derived class builds a loose object; the base then settles section and rectangle,
 * makes room, inserts it and records where it stands and which guidelines it hangs on. Undo finds
 * the object by that record and, the first time, stores a copy of it. Redo works from the copy and
 * does not call the builder again, so it depends on an earlier undo. Sections are kept as indices
 * and looked up at each use.
 */
#include "designer/commands/objects/RDInsertObjectCommand.h"

#include "designer/commands/sections/GuidelineSnapshotCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectGeometry.h"
#include "designer/commands/sections/SectionGrowth.h"
#include "fields/FieldCollector.h"
#include "fields/FieldUse.h"
#include "fields/RDFieldManager.h"
#include "fields/SpecialVarType.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/DataObject.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/definition/GridObjects.h"
#include "model/crosstab/CrossTabDescription.h"
#include "model/crosstab/RDCrossTabDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {
namespace {

// Narrows a section index to 16 bits. A negative index, such as -1, becomes
// `RDObjectLocator::none` instead of wrapping round to a large position.
std::uint16_t positionOf(int index)
{
    return index < 0 ? RDObjectLocator::none : static_cast<std::uint16_t>(index);
}

bool isHorizontalPageNumber(const RDReportObject& object)
{
    // The cast gives null both for an object without a field definition and for a field of another
    // kind, so the test below covers both.
    const auto* special = dynamic_cast<const RDSpecialVarFieldDefinition*>(object.getFieldDefinition());
    return object.isField() && special && special->getType() == SpecialVarType::horizontalPageNumber;
}

} // namespace

RDInsertObjectCommand::RDInsertObjectCommand(RDReportDocument& document, StringId nameId, const RDSection& section,
                                             const TwipsRect& rect)
    : ReportCommand(document, nameId), m_sectionIndex(positionOf(indexOfSection(&section))), m_rect(rect)
{}

RDInsertObjectCommand::RDInsertObjectCommand(RDReportDocument& document, StringId nameId, const TwipsRect& rect)
    : ReportCommand(document, nameId), m_sectionIndex(RDObjectLocator::none), m_rect(rect)
{}

void RDInsertObjectCommand::setTargetSection(const RDSection* section)
{
    m_sectionIndex = section ? positionOf(indexOfSection(section)) : RDObjectLocator::none;
}

RDInsertObjectCommand::~RDInsertObjectCommand() = default;

RDSection* RDInsertObjectCommand::getTargetSection() const
{
    return getSectionAt(m_sectionIndex);
}

// Has to run before the target section is looked up for the insertion, since it may change both
// the section index and `m_rect`. It fails when there is no target or no section that can hold the
// object.
Status RDInsertObjectCommand::keepOutOfPageSections()
{
    RDSection* section = getTargetSection();
    if (!section)
        return Status::notSupported;
    RDSection* holder = RDChartObject::sectionToHold(getReport(), *section);
    if (!holder)
        return Status::notSupported;
    // The old top was measured in the section being left, so it is dropped, while the left edge
    // and the size stay. A rectangle at left 300, top 500 goes to left 300, top 0 in the holder.
    if (holder != section) {
        setTargetSection(holder);
        m_rect = TwipsRect::at({m_rect.left, 0}, m_rect.size());
    }
    return Status::ok;
}

RDReportObject* RDInsertObjectCommand::getInsertedObject() const
{
    return findObjectByLocator(m_objectLocator);
}

// Settles `m_rect` and gives back in `outer` the same place with the border included. The order
// matters: size first, then column, then border, because each step works on the result of the one
// before. The object itself keeps the rectangle from before the border shift; `execute` passes the
// shifted `m_rect` on when it inserts.
void RDInsertObjectCommand::fitIntoSection(RDReportObject& object, const RDSection& section, TwipsRect& outer)
{
    // Only a rectangle empty both ways takes the natural size. One that is flat in a single
    // direction, as a straight line's may be, keeps its size.
    if (m_rect.width() == 0 && m_rect.height() == 0) {
        if (const std::optional<TwipsSize> size = object.getNaturalSize())
            m_rect = TwipsRect::at(m_rect.topLeft(), *size);
    }
    m_rect = foldIntoFirstColumn(getReport(), section, m_rect);
    // The border is measured on the object where it will stand.
    object.setRect(m_rect);
    outer = object.getOuterRect();
    // A border that sticks out above or to the left pushes the object inwards by just that much.
    // With `outer.top` at -20, both rectangles move down 20 and `outer.top` becomes 0. Both must
    // move together, since `execute` takes the needed height from `outer`.
    if (outer.top < 0) {
        m_rect = m_rect.movedBy({0, -outer.top});
        outer = outer.movedBy({0, -outer.top});
    }
    if (outer.left < 0) {
        m_rect = m_rect.movedBy({-outer.left, 0});
        outer = outer.movedBy({-outer.left, 0});
    }
}

Status RDInsertObjectCommand::execute()
{
    std::unique_ptr<RDReportObject> object;
    // The object is built before the section is looked up: its kind decides whether the target has
    // to change, and a builder may also replace the rectangle, as the cross-tab's does.
    RETURN_IF_ERROR(createObject(object));
    if (object && object->kind().traits.keptOutOfPageSections)
        RETURN_IF_ERROR(keepOutOfPageSections());
    RDSection* section = getTargetSection();
    if (!object || !section)
        return Status::notSupported;
    RDReportDefinition& report = getReport();

    TwipsRect outer;
    fitIntoSection(*object, *section, outer);
    const Twips baseline = object->getBaseline().value_or(unsetTwips);
    // Taken from the fitted rectangle without its border, and kept because `undo` detaches the
    // object at these same positions.
    m_guidelines = guidelinesAtRect(report, *section, m_rect, baseline);

    // The section normally has to reach the bottom of the object with its border. A drawing that
    // ends in another section needs room here only for its start: a box with `outer.top` 100 and a
    // line width of 20 needs 120, while a line that is not horizontal needs 100.
    Twips needed = outer.bottom;
    if (const auto* drawing = dynamic_cast<const RDDrawingObject*>(object.get());
        drawing && drawing->getEndSection() && drawing->getEndSection() != section)
        needed = outer.top + (object->isBox() || isHorizontalLine(*object) ? object->getAdornment().lineWidth : 0);
    // Null stands for nothing to grow. The section grows before the object goes in, so a failure
    // here returns with nothing inserted and no undo to run.
    m_sectionGrow = SectionGrowth::keep(report, *section, needed);
    if (const Status status = m_sectionGrow ? m_sectionGrow->grow(report) : Status::ok; failed(status))
        return reportError(ObjectCommandError::cannotInsertObject, status);

    RDReportObject& inserted = report.insertObject(std::move(object), *section, m_rect);
    // `object` has been moved from, so the code from here on uses `inserted`. The locator is what
    // `undo` and `getInsertedObject` find the object by later.
    ignoreStatus(makeObjectLocator(inserted, m_objectLocator) ? Status::ok : Status::notSupported);
    inserted.attachToGuidelinesAt(m_guidelines);
    m_places = guidelinePlaces(inserted);
    Status status = Status::ok;
    if (!section->getSectionOptions().freeFormPlacement) {
        // Objects of a section that places them on guidelines move their guideline to the room that they need.
        m_guidelinePlacement = makeGuidelineFollowCommand(getReportDocument(), StringId::none, *section, inserted,
                                                          {.targetRect = m_rect,
                                                           .otherRect = outer,
                                                           .targetBaseline = baseline,
                                                           .currentBaseline = baseline,
                                                           .otherHeight = 0});
        if (m_guidelinePlacement) {
            status = m_guidelinePlacement->prepare();
            if (succeeded(status))
                status = m_guidelinePlacement->execute();
            // An object that cannot be placed on its guideline is not inserted at all.
            if (failed(status)) {
                // The caller gets the status of the failed placement; that of the clean-up is
                // dropped.
                ignoreStatus(undo());
                return status;
            }
        }
    }
    // Runs after the guideline step, so the chart or map is checked where it finally stands. On
    // failure `undo` also takes back the guideline placement and the section growth.
    if (RDAnalysisObject* analysis = inserted.asAnalysis()) {
        status = analysis->fixUpPlacement();
        // A chart whose values cannot be found where it went is not inserted.
        if (failed(status)) {
            ignoreStatus(undo());
            return status;
        }
    }
    // Noted while the original object is at hand, for `redo` to write into the link of the object
    // it makes.
    m_repositoryId = inserted.getRepositoryLink().objectId;
    m_repositoryVersion = inserted.getRepositoryLink().version;
    if (isHorizontalPageNumber(inserted)) {
        // A horizontal page number is printed again on each page across.
        RDReportObjectFormat format(inserted.getObjectFormat());
        format.repeatOnHorizontalPages = true;
        ignoreStatus(inserted.setObjectFormat(format)); // A copy of its own format is always taken.
    }
    return status;
}

// Works backwards through `execute`: guideline placement, guidelines, object, section height. The
// copy has to be taken before `deleteObject`, while there is still an object to read.
Status RDInsertObjectCommand::undo()
{
    RDReportObject* object = getInsertedObject();
    if (!object)
        return Status::notSupported;
    if (m_guidelinePlacement)
        ignoreStatus(m_guidelinePlacement->undo());
    object->detachAtPositions(m_guidelines);
    // The copy and the ids that go with it are taken at the first undo only. Later undos keep
    // them, so repeated undo and redo do not make copies of copies.
    if (!m_dataSaved) {
        const auto data = makeComObject<DataObject>();
        RETURN_IF_ERROR(copyToClipboard(*object, *data));
        m_objectData = ComPtr<IDataObject>(data.get());
        m_dataSaved = true;
        // The fields are collected from the live grid, in the collector's order, and only database
        // fields are kept.
        if (const auto* grid = object->asGrid()) {
            m_gridId = grid->getGridId();
            FieldCollector collector;
            grid->collectKeptFields(collector);
            for (RDFieldDefinition* field : collector.fields()) {
                if (field->isDatabaseField())
                    m_gridDatabaseFields.emplace_back(field);
            }
        }
        m_itemNumber = itemNumberOfCopy(*object);
        if (const auto* analysis = object->asAnalysis(); analysis && analysis->getAnalysisDefinition())
            m_analysisId = analysis->getAnalysisDefinition()->getId();
    }
    RDReportDefinition& report = getReport();
    RETURN_IF_ERROR(report.deleteObject(*object, true));
    // The section shrinks only after the object is gone, the reverse of growing before the
    // insertion.
    return m_sectionGrow ? m_sectionGrow->shrink(report) : Status::ok;
}

// Pastes the object back from the copy that the first `undo` stored; without one it returns
// `notSupported`. The rectangle and guideline places are those that `execute` settled, so nothing
// is fitted or measured again.
Status RDInsertObjectCommand::redo()
{
    RDReportDefinition& report = getReport();
    if (m_sectionGrow)
        RETURN_IF_ERROR(m_sectionGrow->grow(report));
    RDSection* section = getTargetSection();
    if (!section || !m_objectData)
        return Status::notSupported;
    std::unique_ptr<RDReportObject> object;
    GridObjects& grids = report.gridObjects();
    // These holds must last until the copy has been read, since it names the grid's database
    // fields by their place among the fields in use. They are added in the order in which `undo`
    // collected them.
    std::vector<FieldHold> copiedFields;
    copiedFields.reserve(m_gridDatabaseFields.size());
    for (const FieldWatch& field : m_gridDatabaseFields)
        copiedFields.emplace_back(field.get());
    grids.offerNextGridId(m_gridId);
    const Status made = recreateFromClipboardData(*m_objectData, *section, m_itemNumber, object);
    // The offer is withdrawn and the holds are released before the status is looked at, so a
    // failed paste leaves neither behind.
    grids.offerNextGridId(std::nullopt);
    copiedFields.clear();
    RETURN_IF_ERROR(made);
    if (auto* grid = object->asGrid(); grid && m_gridId)
        grid->restoreGridId(*m_gridId);
    // A chart or map pasted back would otherwise take a new id, as a pasted copy does.
    if (auto* analysis = object->asAnalysis(); analysis && analysis->getAnalysisDefinition() && m_analysisId)
        analysis->getAnalysisDefinition()->restoreId(*m_analysisId);
    // The locator is not made afresh here. It stays valid because the object returns to the index
    // that it records, which lets the next `undo` find it.
    RDReportObject& inserted = report.reinsertObject(std::move(object), *section, m_rect, m_objectLocator.object);
    rejoinGuidelines(inserted, m_places);
    restoreGuidelinePlaces(inserted, m_places);
    // Comes after the object is back on its guidelines, as `undo` takes the placement back before
    // it detaches the object.
    if (m_guidelinePlacement)
        ignoreStatus(m_guidelinePlacement->redo());
    // An empty id means that the object had no repository link to restore. Otherwise only the id
    // and version are replaced, and the rest of the link stays as the copy gave it.
    if (!m_repositoryId.empty()) {
        RepositoryLink link = inserted.getRepositoryLink();
        link.objectId = m_repositoryId;
        link.version = m_repositoryVersion;
        inserted.setRepositoryLink(std::move(link));
    }
    return Status::ok;
}

// RDInsertDataObjectCommand

RDInsertDataObjectCommand::RDInsertDataObjectCommand(RDReportDocument& document, IDataObject& data,
                                                     const RDSection& section, const TwipsRect& rect,
                                                     const RDSection* endSection, TwipsPoint end)
    : RDInsertObjectCommand(document, ObjectCommandText::insertObject, section, rect),
      m_data(&data),
      m_endSectionIndex(endSection ? indexOfSection(endSection) : -1),
      m_end(end)
{}

// Pastes the object for the target section and then, for drawings only, sets where it ends. Other
// objects need nothing more.
Status RDInsertDataObjectCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section)
        return Status::notSupported;
    RETURN_IF_ERROR(createFromClipboardData(*m_data, *section, object));
    auto* drawing = dynamic_cast<RDDrawingObject*>(object.get());
    if (!drawing)
        return Status::ok;
    // Index 0 is a real section, so only a negative index means that no end was given.
    if (m_endSectionIndex >= 0) {
        drawing->setEndSection(getSectionAt(static_cast<std::size_t>(m_endSectionIndex)));
        drawing->setEndPoint(m_end);
    } else {
        // The copy names the end section of the place that it came from; told no end, it ends with its rectangle
        // here, and the section grows to hold it.
        drawing->setEndSection(section);
        drawing->setEndPoint(getRect().bottomRight());
    }
    return Status::ok;
}

// Picks out new fields by ordinal: with `firstNew` at 12, fields 12 and 13 are noted and field 11
// is not. The list is emptied first, so it describes the latest paste alone, and its order is the
// order in which `undo` tries to remove the fields.
void RDInsertDataObjectCommand::noteFieldsMade(std::uint32_t firstNew)
{
    // A formula first, since it may be what uses a function or an expression that the paste made with it.
    m_fieldsMade.clear();
    RDFieldManager& fields = *getReport().getFieldManager();
    for (const FieldKind kind : {FieldKind::formula, FieldKind::runningTotal, FieldKind::sqlExpression,
                                 FieldKind::customFunction, FieldKind::parameter}) {
        for (RDFieldDefinition* field : fields.fieldsOfKind(kind)) {
            if (field->ordinal() >= firstNew)
                m_fieldsMade.emplace_back(field);
        }
    }
}

Status RDInsertDataObjectCommand::execute()
{
    // Must be read before the paste. Read afterwards, the limit would already count the new
    // fields, and none would be noted.
    const std::uint32_t firstNew = getReport().getFieldManager()->getOrdinalLimit();
    RETURN_IF_ERROR(RDInsertObjectCommand::execute());
    noteFieldsMade(firstNew);
    return Status::ok;
}

Status RDInsertDataObjectCommand::undo()
{
    // The object goes first, because while it stands its own use of the fields would keep them
    // from being removed.
    RETURN_IF_ERROR(RDInsertObjectCommand::undo());
    // Those that nothing uses now that the object is gone.
    RDFieldManager& fields = *getReport().getFieldManager();
    // A watch that is empty belongs to a field already gone and is skipped. A field that something
    // else has come to use stays in the report. The use is checked field by field, so removing a
    // formula can free a function noted after it.
    for (const FieldWatch& field : m_fieldsMade) {
        if (field && !field->isUsedOrHeld())
            fields.removeField(*field.get());
    }
    m_fieldsMade.clear();
    return Status::ok;
}

Status RDInsertDataObjectCommand::redo()
{
    // The paste in `redo` may make fields anew, so the limit is read again; the one from `execute`
    // would no longer mark where the new ones start.
    const std::uint32_t firstNew = getReport().getFieldManager()->getOrdinalLimit();
    RETURN_IF_ERROR(RDInsertObjectCommand::redo());
    noteFieldsMade(firstNew);
    return Status::ok;
}

// RDInsertTextObjectCommand

RDInsertTextObjectCommand::RDInsertTextObjectCommand(RDReportDocument& document, const RDSection& section,
                                                     std::wstring fieldObjectName, const TwipsRect& rect,
                                                     std::wstring text, HorizontalAlignment headingAlignment)
    : RDInsertObjectCommand(document, ObjectCommandText::insertTextObject, section, rect),
      m_text(std::move(text)),
      m_headingAlignment(headingAlignment),
      m_fieldObjectName(std::move(fieldObjectName))
{}

// The heading is handed over only once its alignment has been set, so `object` stays untouched on
// failure.
Status RDInsertTextObjectCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section)
        return Status::notSupported;
    auto heading = RDFieldHeadingObject::createFieldHeading(m_fieldObjectName, *section, m_text);
    if (!heading)
        return Status::memoryFull;
    RETURN_IF_ERROR(heading->setHorAlignment(m_headingAlignment));
    object = std::move(heading);
    return Status::ok;
}

// RDInsertLineCommand

RDInsertLineCommand::RDInsertLineCommand(RDReportDocument& document, const RDSection& section, const TwipsRect& rect,
                                         const RDSection& endSection, TwipsPoint end, const LineStyleValues& style)
    : RDInsertObjectCommand(document, ObjectCommandText::insertLine, section, rect),
      m_endSectionIndex(positionOf(indexOfSection(&endSection))),
      m_end(end),
      m_style(style)
{}

// The line runs from the top left of the rectangle to `m_end`, in a section that may differ from
// the starting one; the rectangle's own bottom right is not used. Both sections must be found at
// the time of the call.
Status RDInsertLineCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    RDSection* end = getSectionAt(m_endSectionIndex);
    if (!section || !end)
        return Status::notSupported;
    object = std::make_unique<RDLineObject>(DrawingLayout{.section = section,
                                                          .start = getRect().topLeft(),
                                                          .endSection = end,
                                                          .end = m_end,
                                                          .lineStyle = static_cast<LineStyle>(m_style.style),
                                                          .lineWidth = m_style.width,
                                                          .lineColour = m_style.colour,
                                                          .extendToBottomOfSection = m_style.flag != 0});
    return Status::ok;
}

// RDInsertBoxCommand

RDInsertBoxCommand::RDInsertBoxCommand(RDReportDocument& document, const RDSection& section, const TwipsRect& rect,
                                       const RDSection& endSection, TwipsPoint end, const BoxStyleValues& style)
    : RDInsertObjectCommand(document, ObjectCommandText::insertBox, section, rect),
      m_endSectionIndex(positionOf(indexOfSection(&endSection))),
      m_end(end),
      m_style(style)
{}

// Takes start and end as the line does. When the end section differs from the target, `execute`
// makes room in the target only for the top edge.
Status RDInsertBoxCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    RDSection* end = getSectionAt(m_endSectionIndex);
    if (!section || !end)
        return Status::notSupported;
    // A box is drawn in single lines whatever style it is given.
    const DrawingLayout layout{.section = section,
                               .start = getRect().topLeft(),
                               .endSection = end,
                               .end = m_end,
                               .lineStyle = LineStyle::singleLine,
                               .lineWidth = m_style.lineWidth,
                               .lineColour = m_style.lineColour,
                               .extendToBottomOfSection = m_style.drawingFlag != 0};
    // The value 0xFFFFFFFF, which is also the default, means no fill. Any other value is passed on
    // as the colour, so 0 gives a black fill and not an empty one.
    const std::optional<COLORREF> fill =
        m_style.fillColour == 0xFFFFFFFF ? std::nullopt : std::optional<COLORREF>(m_style.fillColour);
    object = std::make_unique<RDBoxObject>(layout, m_style.borderOption != 0, fill, m_style.boxFlag);
    return Status::ok;
}

// RDInsertPictureCommand

RDInsertPictureCommand::RDInsertPictureCommand(RDReportDocument& document, std::unique_ptr<RDOleItem> oleItem,
                                               const RDSection& section, const TwipsRect& rect)
    : RDInsertObjectCommand(document, ObjectCommandText::insertObject, section, rect), m_oleItem(std::move(oleItem))
{}

RDInsertPictureCommand::~RDInsertPictureCommand() = default;

// Can succeed only once, since the OLE item moves into the new object and a second call finds
// none. `redo` does not come through here; it pastes the stored copy.
Status RDInsertPictureCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section || !m_oleItem)
        return Status::notSupported;
    object = std::make_unique<RDOleObject>(section, std::move(m_oleItem));
    return Status::ok;
}

// RDInsertCrossTabCommand

RDInsertCrossTabCommand::RDInsertCrossTabCommand(RDReportDocument& document, const CrossTabDescription& description,
                                                 const RDSection& section, const TwipsRect& rect)
    : RDInsertObjectCommand(document, ObjectCommandText::insertCrossTab, section, rect),
      m_description(std::make_unique<CrossTabDescription>(description))
{}

RDInsertCrossTabCommand::~RDInsertCrossTabCommand() = default;

// Works on the command's own copy of the description. A description that cannot be applied leaves
// `object` and the rectangle unchanged.
Status RDInsertCrossTabCommand::createObject(std::unique_ptr<RDReportObject>& object)
{
    RDSection* section = getTargetSection();
    if (!section)
        return Status::notSupported;
    auto crossTab = std::make_unique<RDCrossTabObject>(*section);
    RETURN_IF_ERROR(crossTab->crossTabDefinition().applyDescription(*m_description));
    crossTab->recalcLayout();
    // The cross-tab's size comes from its layout, so it can be read only after `recalcLayout`. Of
    // the rectangle asked for, only the corner counts: 1000 by 500 at (200, 100) becomes, for a
    // layout of 3000 by 1200, that size at (200, 100). The base then fits this rectangle into the
    // section.
    setRect(TwipsRect::at(getRect().topLeft(), crossTab->getSize()));
    object = std::move(crossTab);
    return Status::ok;
}

} // namespace zentyr
