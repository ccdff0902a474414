// A section's objects: their orders, and the room that they need.
#include "model/areas/RDSection.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDLineObject.h"
#include "support/collections/Collections.h"

namespace zentyr {
namespace {

bool isInSameLayer(const RDReportObject& a, const RDReportObject& b)
{
    return a.isLine() == b.isLine() && a.isBox() == b.isBox();
}

Twips leftOf(const RDReportObject* object)
{
    return object->getPosition().x;
}

} // namespace

RDReportObject* RDSection::getObjectAt(std::size_t index) const
{
    return index < m_objects.size() ? m_objects[index].get() : nullptr;
}

int RDSection::indexOfObject(const RDReportObject* object) const
{
    return zentyr::indexOfObject(m_objects, object);
}

RDReportObject* RDSection::objectByPositionOrder(std::size_t index) const
{
    return index < m_objectsByPosition.size() ? m_objectsByPosition[index] : nullptr;
}

RDReportObject* RDSection::findObject(const ObjectTest& fits) const
{
    const auto found = std::ranges::find_if(m_objects, [&](const auto& object) { return fits(*object); });
    return found == m_objects.end() ? nullptr : found->get();
}

// Adding and removing

RDReportObject& RDSection::addObject(std::unique_ptr<RDReportObject> object)
{
    return insertObject(std::move(object), m_objects.size());
}

RDReportObject& RDSection::insertObject(std::unique_ptr<RDReportObject> object, std::size_t index)
{
    // An object that does not suit its new place is in it all the same; checkReportStructure finds it there.
    static_cast<void>(object->setContainerSection(this));
    RDReportObject& inserted = *insertAt(m_objects, static_cast<std::ptrdiff_t>(index), std::move(object));
    enterByPosition(inserted);
    // It may bring the run-time values that it was given in another section.
    m_mayHoldRuntimeOverrides = true;
    return inserted;
}

std::unique_ptr<RDReportObject> RDSection::removeObject(const RDReportObject& object)
{
    std::erase(m_objectsByPosition, &object);
    return takeObject(m_objects, &object);
}

void RDSection::deleteObject(RDReportObject& object)
{
    if (const auto removed = removeObject(object)) {
        removed->releaseResources();
        removed->notifyDependents(Notice::senderDestroyed);
    }
}

void RDSection::deleteChartObjects()
{
    for (std::size_t index = m_objects.size(); index-- > 0;) {
        if (RDReportObject* object = getObjectAt(index); object && object->isChart())
            deleteObject(*object);
    }
}

void RDSection::addEndingDrawingObject(RDDrawingObject& object)
{
    if (findIndex(m_endingDrawingObjects, &object) == notInList)
        m_endingDrawingObjects.push_back(&object);
}

// The order from left to right

void RDSection::enterByPosition(RDReportObject& object)
{
    m_objectsByPosition.push_back(&object);
    // Others may have been moved without a word, so that the list is not fit for a binary search.
    if (!std::ranges::is_sorted(m_objectsByPosition, {}, leftOf))
        std::ranges::stable_sort(m_objectsByPosition, {}, leftOf);
}

void RDSection::objectMoved(RDReportObject& object)
{
    // An object inside a grid is in neither list.
    if (std::erase(m_objectsByPosition, &object) != 0)
        enterByPosition(object);
}

// The drawing order

std::size_t RDSection::nextOfSameLayer(const RDReportObject& object) const
{
    const int own = indexOfObject(&object);
    for (std::size_t index = own + 1; own != notInList && index < m_objects.size(); ++index) {
        if (isInSameLayer(*m_objects[index], object))
            return index;
    }
    return noIndex;
}

std::size_t RDSection::previousOfSameLayer(const RDReportObject& object) const
{
    for (int index = indexOfObject(&object) - 1; index >= 0; --index) {
        if (isInSameLayer(*m_objects[index], object))
            return index;
    }
    return noIndex;
}

std::size_t RDSection::moveInDrawingOrder(RDReportObject& object, DrawingOrderMove move)
{
    if (indexOfObject(&object) == notInList)
        return noIndex;

    std::size_t target = noIndex;
    switch (move) {
    case DrawingOrderMove::forward: target = nextOfSameLayer(object); break;
    case DrawingOrderMove::toFront: target = m_objects.size() - 1; break;
    case DrawingOrderMove::backward: target = previousOfSameLayer(object); break;
    case DrawingOrderMove::toBack: target = 0; break;
    }
    if (target != noIndex)
        insertAt(m_objects, static_cast<std::ptrdiff_t>(target), takeObject(m_objects, &object));
    return target;
}

// Locators

bool RDSection::locateObject(const RDReportObject& object, RDObjectLocator& locator) const
{
    const int index =
        indexWhere(m_objects, [&](const auto& own) { return own.get() == &object || own->containsObject(object); });
    if (index == notInList)
        return false;
    locator = {.section = locator.section, .object = static_cast<std::uint16_t>(index)};
    return m_objects[index].get() == &object || m_objects[index]->locateObject(object, locator);
}

RDReportObject* RDSection::objectFromLocator(const RDObjectLocator& locator) const
{
    RDReportObject* object = getObjectAt(locator.object);
    return object && locator.isInsideGrid() ? object->findNested(locator) : object;
}

// Calls that are passed on

void RDSection::collectFieldReferences(FieldCollector& collector) const
{
    getSectionOptions().collectFieldReferences(collector);
    for (const auto& object : m_objects)
        object->collectFieldReferences(collector);
}

void RDSection::refreshTextLayouts()
{
    for (const auto& object : m_objects)
        object->refreshTextLayout();
}

void RDSection::refreshDefaultFormats()
{
    for (const auto& object : m_objects)
        object->refreshDefaultFormats();
}

void RDSection::makeObjectNamesUnique()
{
    for (const auto& object : m_objects)
        object->uniqueName().get();
}

// The room that the content needs

Twips RDSection::getLowestObjectBottom() const
{
    Twips lowest = 0;
    for (const auto& object : m_objects) {
        const auto* line = objectCast<RDLineObject>(object.get());
        const auto* drawing = objectCast<RDDrawingObject>(object.get());
        // A line or box that ends in a lower section reaches this section's bottom whatever its height, and its height
        // counts the sections below: it needs room only for its top.
        const bool runsOn = drawing && drawing->getEndSection() && drawing->getEndSection() != this;
        lowest = std::max(lowest, (line && line->isHorizontal()) || runsOn ? object->getPosition().y
                                                                           : object->getRect().bottom);
    }
    return lowest;
}

Twips RDSection::getMinimumHeight(bool includeAllGuidelines) const
{
    Twips height = 0;
    for (const auto& object : m_objects)
        height = std::max(height, object->isDrawing() ? object->getPosition().y : object->getOuterRect().bottom);
    for (const RDDrawingObject* object : m_endingDrawingObjects)
        height = std::max(height, object->getEndPoint().y);
    for (std::size_t index = 0; const RDGuideline* guideline = guidelineAt(index); ++index) {
        if (includeAllGuidelines || guideline->hasAttachedObjects())
            height = std::max(height, guideline->getPosition());
    }
    return height;
}

void RDSection::growToFitObjects()
{
    for (const auto& object : m_objects) {
        if (const Twips bottom = object->getOuterRect().bottom; !object->isDrawing() && bottom > getHeight())
            setHeight(bottom);
    }
}

} // namespace zentyr
