// RDReportDefinition: finding and editing report objects.
#include "model/RDReportDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldDefinition.h"
#include "model/areas/RDSection.h"
#include "model/changes/ObjectChanges.h"
#include "model/areas/RDAreaPair.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "model/objects/picture/RDGraphicObject.h"
#include "support/changes/CSSnapshotChangeData.h"
#include "support/collections/Collections.h"

#include <optional>
#include <ranges>

namespace zentyr {
namespace {

// Finds report objects by test, name, field or locator, and carries out edits on them. Sections
// own their objects, so changing an object's section or order means taking the owning pointer out
// of one list and putting it into another place. Searches walk the sections in report order and
// give back plain pointers, which hold only until the object is deleted. Edits such as moves and
// format changes pair the change with a record that is handed to the views, and setObjectRect and
// moveObjectTo both rely on moveObject for the geometry.
constexpr Twips narrowestObject = 2;

using ObjectTest = std::function<bool(const RDReportObject&)>;

std::vector<RDReportObject*> objectsWhere(const RDReportDefinition& report, const ObjectTest& test)
{
    // The result is a separate list, so a caller may delete objects while going through it,
    // provided it checks that later entries still exist.
    std::vector<RDReportObject*> objects = report.collectAllObjects();
    std::erase_if(objects, [&](const RDReportObject* object) { return !test(*object); });
    return objects;
}

RDReportObject* firstObjectWhere(const RDReportDefinition& report, const ObjectTest& test)
{
    // The search stops at the first match, so with several matches the earliest section in report
    // order wins.
    for (const RDSection* section : report.sectionOrder()) {
        if (RDReportObject* object = section->findObject(test))
            return object;
    }
    return nullptr;
}

bool usesField(const RDReportObject& object, const RDFieldDefinition& field)
{
    FieldCollector collector;
    object.collectFieldReferences(collector);
    // Fields are matched by address, so another definition with the same name does not count.
    return indexOfObject(collector.fields(), &field) != notInList;
}

/// Deleting one object can take another with it, as a field takes its heading, so each is looked for afresh.
void deleteObjectsWhere(RDReportDefinition& report, const ObjectTest& test)
{
    // The list is taken once and worked from the back. If it holds heading H and then field F,
    // deleting F may take H along, and H's turn must then be skipped.
    for (RDReportObject* object : objectsWhere(report, test) | std::views::reverse) {
        // Only the address of the listed object is compared until it is found in the report, since
        // the pointer may already dangle.
        if (firstObjectWhere(report, [object](const RDReportObject& present) { return &present == object; }))
            report.reportError(report.deleteObject(*object, true));
    }
}

/// False for an object that cannot be made to fit.
bool fitIntoWidth(TwipsRect& rect, Twips width, bool isResizable)
{
    if (rect.right <= width)
        return true;
    if (!isResizable) {
        // An object of fixed width is shifted left. With a width of 1000, a rect from 800 to 1100
        // becomes 700 to 1000, while one from 0 to 1100 would start at -100 and is refused.
        rect = rect.movedBy({width - rect.right, 0});
        return rect.left >= 0;
    }
    rect.right = width;
    // A rect that starts beyond the edge keeps a sliver inside. With a width of 1000, one from
    // 1200 to 1500 becomes 998 to 1000.
    rect.left = std::min(rect.left, width - narrowestObject);
    return true;
}

/// Where a line or a box ends that covers `rect`, which is measured from the top of its first section.
struct DrawingEnd
{
    RDSection* section;
    // Measured from the top of section, not from where the drawing starts.
    Twips y;
};

DrawingEnd findDrawingEnd(const RDReportDefinition& report, RDSection& start, const TwipsRect& rect)
{
    // Walks down until the remaining depth fits. With section heights of 300, 200 and 400, a
    // bottom of 450 passes the first and ends in the second at 150. If the sections run out, y
    // stays greater than the last height, which moveObject takes as no room.
    DrawingEnd end{&start, rect.bottom};
    for (std::size_t next = report.indexOfSection(&start) + 1;
         end.y > end.section->getHeight() && report.getSectionAt(next); ++next)
        end = {report.getSectionAt(next), end.y - end.section->getHeight()};
    return end;
}

} // namespace

std::vector<RDReportObject*> RDReportDefinition::collectAllObjects() const
{
    // The order is that of the sections and, within each, of its own list. The pointers do not own
    // the objects.
    std::vector<RDReportObject*> objects;
    for (const RDSection* section : m_sectionOrder) {
        for (const auto& object : section->objects())
            objects.push_back(object.get());
    }
    return objects;
}

std::vector<RDReportObject*> RDReportDefinition::collectAllLines() const
{
    return objectsWhere(*this, &RDReportObject::isLine);
}

std::vector<RDReportObject*> RDReportDefinition::collectAllBoxes() const
{
    return objectsWhere(*this, &RDReportObject::isBox);
}

ObjectKindsPresent RDReportDefinition::collectObjectKinds() const
{
    const auto has = [this](const ObjectTest& test) { return firstObjectWhere(*this, test) != nullptr; };
    // Each kind is searched for separately and stops at its first match, so no list of all objects
    // is built.
    return {has(&RDReportObject::isSubreport), has(&RDReportObject::isGrid), has(&RDReportObject::isAnalysisObject)};
}

bool RDReportDefinition::anyObjectHasLink() const
{
    return firstObjectWhere(*this, &RDReportObject::usesFieldLinks) != nullptr;
}

bool RDReportDefinition::makeObjectLocator(const RDReportObject& object, RDObjectLocator& locator) const
{
    // The locator is cleared first, so a caller never reads an old position from it after a
    // failure.
    locator = {};
    const RDSection* section = object.getSection();
    const int position = indexOfSection(section);
    if (position == notInList)
        return false;
    locator.section = static_cast<std::uint16_t>(position);
    return section->locateObject(object, locator);
}

RDReportObject* RDReportDefinition::findObjectByLocator(const RDObjectLocator& locator) const
{
    const RDSection* section = getSectionAt(locator.section);
    // A locator may name a section that is no longer there, and the answer is then null.
    return section ? section->objectFromLocator(locator) : nullptr;
}

RDReportObject* RDReportDefinition::findObjectByName(std::wstring_view name) const
{
    return firstObjectWhere(*this, [&](const RDReportObject& object) { return equalsNoCase(object.getName(), name); });
}

RDReportObject* RDReportDefinition::findObjectShowingField(const RDFieldDefinition& field) const
{
    // This matches only an object whose own field definition is this one, a narrower test than
    // usesField, which looks at all the references collected from the object.
    return firstObjectWhere(*this, [&](const RDReportObject& object) { return object.getFieldDefinition() == &field; });
}

RDTextObject* RDReportDefinition::findColumnHeadingText(const RDFieldObject& object) const
{
    const RDFieldDefinition* field = object.getFieldDefinition();
    // Only database fields are looked up; other fields give null.
    if (!field || !field->isDatabaseField())
        return nullptr;
    const std::wstring heading = field->getHeading();
    // The field and its heading are tied by a shared vertical guideline. Each guideline the field
    // is connected to is searched for texts connected to it as well.
    for (std::size_t index = 0; const RDVerticalGuideline* column = getVerticalGuideline(index); ++index) {
        if (!object.findConnection(*column))
            continue;
        for (const auto& connection : column->connections()) {
            auto* text = objectCast<RDTextObject>(connection->getObject());
            const RDSection* section = text ? text->getSection() : nullptr;
            // The text must lie in the page area pair but outside its first section, and must
            // equal the heading exactly, so a heading that was reworded is not found.
            if (section && section->getAreaPairKind() == AreaPairKind::page &&
                section != section->getAreaPair()->getFirstSection() && text->getText() == heading)
                return text;
        }
    }
    return nullptr;
}

Twips RDReportDefinition::getLowestObjectBottom() const
{
    // A report without objects gives 0. The sections' values are compared and not added up.
    Twips lowest = 0;
    for (const RDSection* section : m_sectionOrder)
        lowest = std::max(lowest, section->getLowestObjectBottom());
    return lowest;
}

// Placing and deleting

RDReportObject& RDReportDefinition::insertObject(std::unique_ptr<RDReportObject> object, RDSection& section,
                                                 const TwipsRect& rect, std::size_t index)
{
    // The reference is taken before the pointer is moved away and stays good, as only the
    // ownership passes to the section.
    RDReportObject& inserted = *object;
    RDObjectPlacementChange change(inserted, section, rect);
    inserted.setRect(rect);
    section.insertObject(std::move(object), index);
    announceChange(ViewHint::objectPlaced, &change);
    return inserted;
}

RDReportObject& RDReportDefinition::reinsertObject(std::unique_ptr<RDReportObject> object, RDSection& section,
                                                   const TwipsRect& rect, std::size_t index)
{
    const auto* graphic = dynamic_cast<const RDGraphicObject*>(object.get());
    // The cropping is read before insertObject sets the rect, and is put back afterwards so that
    // the insertion cannot change it.
    const std::optional<CSPictureCropping> cropping = graphic ? std::optional(graphic->getCropping()) : std::nullopt;
    RDReportObject& inserted = insertObject(std::move(object), section, rect, index);
    // The cast needs no check, because there is a cropping only if the dynamic cast above
    // succeeded.
    if (cropping)
        static_cast<RDGraphicObject&>(inserted).putBackCropping(*cropping);
    return inserted;
}

Status RDReportDefinition::setObjectOrder(RDReportObject& object, std::size_t index)
{
    RDSection* section = object.getSection();
    // Taking the object out hands over its ownership, and null means that nothing was removed. The
    // index therefore counts positions without the object: in A, B, C, moving A to 1 gives B, A,
    // C.
    std::unique_ptr<RDReportObject> taken = section ? section->removeObject(object) : nullptr;
    if (!taken)
        return Status::notSupported;
    section->insertObject(std::move(taken), index);
    RDObjectPlacementChange change(object, *section, object.getRect());
    announceChange(ViewHint::objectPlaced, &change);
    return Status::ok;
}

Status RDReportDefinition::deleteObject(RDReportObject& object, bool keepForUndo)
{
    RDSection* section = object.getSection();
    // The object must really be in its section's list. One that merely names a section is turned
    // away before its guidelines are touched.
    if (!section || indexOfObject(section->objects(), &object) == notInList)
        return Status::notSupported;
    object.detachVerticalGuidelines();
    object.detachHorizontalGuidelines();
    {
        // The views hear of the deletion while the object still exists. The record refers to it,
        // so the block ends the record's life before the object goes.
        RDObjectRemoveChange change(object, keepForUndo);
        updateViews(ViewHint::objectDeleted, &change);
    }
    // The section destroys the object here, so the reference passed in must not be used after this
    // call.
    section->deleteObject(object);
    setModified();
    return Status::ok;
}

void RDReportDefinition::deleteObjectsUsing(const RDFieldDefinition& field)
{
    // This takes out whole objects for a mere reference to the field, unlike
    // removeFieldFromObjects.
    deleteObjectsWhere(*this, [&](const RDReportObject& object) { return usesField(object, field); });
}

void RDReportDefinition::deleteCrossTabsUsing(const RDFieldDefinition& field)
{
    deleteObjectsWhere(*this,
                       [&](const RDReportObject& object) { return object.isCrossTab() && usesField(object, field); });
}

void RDReportDefinition::removeFieldFromObjects(RDFieldDefinition& field)
{
    // Any other object hears of the field's removal, and loses only the part that used it.
    deleteCrossTabsUsing(field);
    deleteObjectsWhere(*this, [&](const RDReportObject& object) { return object.getFieldDefinition() == &field; });
}

// Moving

Status RDReportDefinition::moveObject(RDReportObject& object, RDSection& section, TwipsRect rect, bool redraw)
{
    RDSection* oldSection = object.getSection();
    if (!oldSection)
        return Status::notSupported;
    // Nothing changes and nothing is announced for a move to the same place, so the report is not
    // marked as modified.
    if (oldSection == &section && object.getRect() == rect)
        return Status::ok;

    // Whether the object can go there is settled before anything is changed.
    if (m_settings.reportKind != ReportKind::columnar &&
        !fitIntoWidth(rect, section.getWidth(), object.allowsWidthChange()))
        return Status::ok;
    auto* drawing = objectCast<RDDrawingObject>(&object);
    // A line or box may end in a later section, so its end is looked up across sections. For other
    // objects the end is simply the bottom in the target section.
    const DrawingEnd end = drawing ? findDrawingEnd(*this, section, rect) : DrawingEnd{&section, rect.bottom};
    // A drawing that would run past the last section stays where it was, and the result is still
    // ok.
    if (drawing && end.y > end.section->getHeight())
        return Status::ok;

    // The record takes the old section and rect, so it must be made before either changes.
    RDObjectRectChange change(object, *oldSection, drawing ? object.getOuterRect() : object.getRect(), redraw,
                              object.isLayoutVariable());
    if (oldSection != &section) {
        // Between the removal and addObject, this local pointer is the only owner of the object.
        std::unique_ptr<RDReportObject> taken = oldSection->removeObject(object);
        if (!taken)
            return Status::notSupported;
        section.addObject(std::move(taken));
    }
    // Drawings that do not fit have returned above, so an overhang here means that end.section is
    // the target itself. A section 300 high grows to 450 for an object whose bottom is at 450.
    if (!object.hasRuntimePosition() && end.y > end.section->getHeight())
        section.setHeight(end.y);
    object.setRect(rect);
    section.objectMoved(object);
    if (drawing && !object.isBeingFormatted()) {
        // The new end section goes into the record before the drawing takes it over, together with
        // the end point measured from that section's top.
        change.endSection = drawing->getEndSection();
        drawing->setEndSection(end.section);
        drawing->setEndPoint({rect.right, end.y});
    }
    // Moves made while the object is being formatted reach neither the views nor the modified
    // flag.
    if (!object.isBeingFormatted())
        announceMove(object, change);
    return Status::ok;
}

void RDReportDefinition::announceMove(RDReportObject& object, CSChangeData& change) const
{
    updateViews(ViewHint::objectRect, &change);
    // Moving a subreport object concerns the report inside it too, so the definition behind it,
    // where there is one, is told as well.
    const SubreportRole* subreport =
        m_subreportObjects.find([&](SubreportRole& role) { return &role.asReportObject() == &object; });
    if (const RDReportDefinition* definition = subreport ? definitionOf(*subreport) : nullptr)
        definition->announceChange(ViewHint::subreportObjectMoved);
    setModified();
}

Status RDReportDefinition::setObjectRect(RDReportObject& object, const TwipsRect& rect, bool redraw)
{
    RDSection* section = object.getSection();
    return section ? moveObject(object, *section, rect, redraw) : Status::notSupported;
}

Status RDReportDefinition::moveObjectTo(RDReportObject& object, RDSection& section, TwipsPoint position,
                                        std::size_t index, bool redraw)
{
    // Only the position changes; the size is the one the object has now.
    const TwipsRect rect = TwipsRect::at(position, object.getSize());
    RDObjectPlacementChange change(object, section, rect, redraw);
    RETURN_IF_ERROR(moveObject(object, section, rect, redraw));
    // anyIndex leaves the object at the place moveObject gave it. A smaller index asks for a
    // definite one.
    if (index < anyIndex) {
        // moveObject can return ok without having moved the object into this section, and then
        // there may be nothing to take out.
        if (std::unique_ptr<RDReportObject> taken = section.removeObject(object))
            section.insertObject(std::move(taken), index);
    }
    object.refreshTextLayout();
    announceChange(ViewHint::objectPlaced, &change);
    return Status::ok;
}

// Formats and contents

Status RDReportDefinition::setObjectAdornment(RDReportObject& object, const RDAdornmentType& adornment)
{
    // The record is made before the format changes. If the change fails, the function returns and
    // the views hear nothing.
    RDObjectFormatChange change(object, object.isLayoutVariable());
    RETURN_IF_ERROR(object.setAdornment(adornment));
    announceChange(ViewHint::objectFormat, &change);
    return Status::ok;
}

Status RDReportDefinition::setObjectFormat(RDReportObject& object, const RDReportObjectFormat& format)
{
    RDObjectFormatChange change(object, object.isLayoutVariable());
    RETURN_IF_ERROR(object.setObjectFormat(format));
    announceChange(ViewHint::objectFormat, &change);
    return Status::ok;
}

Status RDReportDefinition::setFieldFormat(RDReportObject& fieldObject, const std::function<Status()>& change)
{
    // The caller's function does the actual change. Only its success leads to a record, and then
    // only outside formatting.
    RETURN_IF_ERROR(change());
    if (!fieldObject.isBeingFormatted()) {
        RDFieldFormatChange record(fieldObject);
        announceChange(ViewHint::fieldFormat, &record);
    }
    return Status::ok;
}

Status RDReportDefinition::setObjectProperty(RDReportObject& object, const std::function<Status()>& change)
{
    RETURN_IF_ERROR(change());
    CSOwnedChangeData record(object);
    announceChange(ViewHint::objectProperty, &record);
    return Status::ok;
}

Status RDReportDefinition::setTextAlignment(RDReportObject& textObject, const std::function<Status()>& change)
{
    RETURN_IF_ERROR(change());
    CSOwnedChangeData record(textObject);
    announceChange(ViewHint::textAlignment, &record);
    return Status::ok;
}

Status RDReportDefinition::updateGraphicObject(RDReportObject& object, const std::function<Status()>& change)
{
    RETURN_IF_ERROR(change());
    // The record is made after the change, so it is built from the new contents.
    CSSnapshotChangeData record(object);
    announceChange(ViewHint::objectContent, &record);
    return Status::ok;
}

void RDReportDefinition::refreshObjects()
{
    for (RDReportObject* object : collectAllObjects())
        object->refreshDefaultFormats();
}

Status RDReportDefinition::checkObjects()
{
    for (RDReportObject* object : collectAllObjects())
        RETURN_IF_ERROR(object->validate());
    return Status::ok;
}

} // namespace zentyr
