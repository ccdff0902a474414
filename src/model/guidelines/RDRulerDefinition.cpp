/*
 * Holds guidelines in a list and answers questions about their position by scanning it with one
 * bounded search, so a guideline may move without the list being sorted again. New, read and
 * loaded guidelines come from createGuideline, which takes the kind from the derived ruler's
 * makeGuideline and links the guideline back to its ruler. The older form in serialize fills the
 * list directly, so it checks the kinds and sets those links afterwards. The derived rulers add
 * their owner, their record tag and, for sections, insertion by order.
 */
#include "model/guidelines/RDRulerDefinition.h"

#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "support/collections/ArchivedLists.h"
#include "support/collections/Collections.h"

namespace zentyr {
namespace {

constexpr RecordType rulerRecord = layoutRecord(263);
constexpr std::uint16_t horizontalRulerTag = 264;
constexpr std::uint16_t verticalRulerTag = 266;

/// Of the guidelines from `lowest` to `highest`, the one whose position comes first in the order.
template <class Order>
RDGuideline* findExtreme(const RDRulerDefinition::Guidelines& guidelines, std::int64_t lowest, std::int64_t highest,
                         Order comesBefore)
{
    RDGuideline* found = nullptr;
    for (const auto& guideline : guidelines) {
        const Twips position = guideline->getPosition();
        // The comparison is strict, so the first of equals is kept: of positions 300, 100, 100 in
        // ascending order the result is the first 100. If `lowest` is beyond `highest`, nothing
        // matches and the result is null.
        if (position >= lowest && position <= highest && (!found || comesBefore(position, found->getPosition())))
            found = guideline.get();
    }
    return found;
}

} // namespace

RDGuideline* RDRulerDefinition::guidelineAt(std::size_t index) const
{
    return index < m_guidelines.size() ? m_guidelines[index].get() : nullptr;
}

int RDRulerDefinition::indexOfGuideline(const RDGuideline* guideline) const
{
    return indexOfObject(m_guidelines, guideline);
}

RDGuideline& RDRulerDefinition::createGuideline(Twips position, std::size_t index)
{
    // The list owns the guideline through a pointer, so the reference stays good when later
    // insertions move the list's elements.
    RDGuideline& guideline = *insertAt(m_guidelines, static_cast<std::ptrdiff_t>(index), makeGuideline());
    // Set before the position, so that setPosition already works on a guideline that knows its
    // ruler.
    guideline.m_ruler = this;
    guideline.setPosition(position);
    return guideline;
}

void RDRulerDefinition::deleteGuideline(const RDGuideline& guideline)
{
    // Pointers and references to the guideline, the argument included, are dead after this.
    takeObject(m_guidelines, &guideline);
}

// By position

RDGuideline* RDRulerDefinition::findGuidelineAt(Twips position) const
{
    return findExtreme(m_guidelines, position, position, std::less());
}

RDGuideline* RDRulerDefinition::getFirstGuideline() const
{
    return findExtreme(m_guidelines, unsetTwips, unboundedTwips, std::less());
}

RDGuideline* RDRulerDefinition::getLastGuideline() const
{
    // Starting from 1 leaves out a guideline at 0, where createGuideline puts one by default. A
    // ruler with nothing but such guidelines has no last one.
    return findExtreme(m_guidelines, 1, unboundedTwips, std::greater());
}

RDGuideline* RDRulerDefinition::getGuidelineBefore(Twips position) const
{
    // Widened before the subtraction, so that it cannot overflow. For position 0 the range is 0 to
    // -1, which is empty and gives null.
    return findExtreme(m_guidelines, 0, std::int64_t{position} - 1, std::greater());
}

RDGuideline* RDRulerDefinition::getGuidelineAfter(Twips position) const
{
    return findExtreme(m_guidelines, std::int64_t{position} + 1, unboundedTwips, std::less());
}

RDGuideline* RDRulerDefinition::getGuidelineByOrder(std::size_t order) const
{
    if (order == 0)
        return getFirstGuideline();
    // Counted back from the last. With four guidelines, order 1 takes two steps, for `later` 2 and
    // 3. An order past the end takes no step and gives the last, which insertGuidelineAt then uses
    // as the one above.
    RDGuideline* guideline = getLastGuideline();
    for (std::size_t later = order + 1; guideline && later < m_guidelines.size(); ++later)
        guideline = guideline->getPreviousGuideline();
    return guideline;
}

// Stored forms

Status RDRulerDefinition::writeRecords(CSRecordStream& stream) const
{
    return stream.writeRecord(rulerRecord, [&] { return stream.writeCount<std::uint16_t>(m_guidelines.size()); });
}

Status RDRulerDefinition::writeRuler(CSRecordStream& stream, std::uint16_t tag) const
{
    // The class is named to bypass virtual dispatch: the derived writeRecords calls writeRuler, so
    // a virtual call here would go round without end.
    RETURN_IF_ERROR(stream.writeRecord(layoutRecord(tag), [&] { return RDRulerDefinition::writeRecords(stream); }));
    for (const auto& guideline : m_guidelines)
        RETURN_IF_ERROR(guideline->writeRecords(stream));
    return stream.writeRecord(closingRecordOf(tag));
}

Status RDRulerDefinition::readRuler(CSRecordStream& stream, std::uint16_t tag)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readRecord(layoutRecord(tag), [&] { return stream.readRecord(rulerRecord, count); }));
    // Counts what the list holds, not what was read, so the ruler has to be empty at the start.
    // Both static read methods call this on a new one.
    while (m_guidelines.size() < count)
        RETURN_IF_ERROR(createGuideline().readRecords(stream));
    return stream.readRecord(closingRecordOf(tag));
}

Status RDRulerDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    const Status status = serializeObjects(archive, m_guidelines);
    // Done before the status is looked at, so that even a failed read leaves no null for the other
    // methods to trip over.
    std::erase(m_guidelines, nullptr);
    RETURN_IF_ERROR(status);
    for (const auto& guideline : m_guidelines) {
        // The archive decides what objects it makes here, not makeGuideline. A horizontal ruler
        // accepts only guidelines that are vertical and not horizontal, and the reverse holds for
        // a vertical ruler.
        if (guideline->isVertical() != isHorizontal() || guideline->isHorizontal() != isVertical())
            return reportInvalidLayout();
        guideline->m_ruler = this;
    }
    return Status::ok;
}

Status RDRulerDefinition::store(CSArchive& archive) const
{
    return archive.write(
        listOf<std::uint16_t>(m_guidelines, [&](const auto& guideline) { return guideline->store(archive); }));
}

Status RDRulerDefinition::load(CSArchive& archive)
{
    // Unlike readRuler this counts down what was stored, so the loaded guidelines are added after
    // those already in the list.
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    for (; count > 0; --count)
        RETURN_IF_ERROR(createGuideline().load(archive));
    return Status::ok;
}

// The report's ruler

Status RDHorizontalRulerDefinition::writeRecords(CSRecordStream& stream) const
{
    return writeRuler(stream, horizontalRulerTag);
}

Status RDHorizontalRulerDefinition::read(CSRecordStream& stream, std::unique_ptr<RDHorizontalRulerDefinition>& ruler)
{
    // Emptied first and filled last, so that after a failure the caller has no ruler instead of a
    // half-read one.
    ruler.reset();
    auto loaded = std::make_unique<RDHorizontalRulerDefinition>();
    // Comes before the guidelines, so that getReportDefinition already answers while they are
    // read.
    RETURN_IF_ERROR(reportOf(stream.getDocument(), loaded->m_report));
    RETURN_IF_ERROR(loaded->readRuler(stream, horizontalRulerTag));
    ruler = std::move(loaded);
    return Status::ok;
}

Status RDHorizontalRulerDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDRulerDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.readObject(m_report);
}

// A section's ruler

RDReportDefinition* RDVerticalRulerDefinition::getReportDefinition() const
{
    return m_section ? m_section->getReportDefinition() : nullptr;
}

RDGuideline& RDVerticalRulerDefinition::insertGuidelineAt(int order)
{
    const RDGuideline* above = nullptr;
    // Order 0 has nothing above it, and a negative one follows the last. An order beyond the count
    // also follows the last, and its index then appends.
    if (order != 0)
        above = order < 0 ? getLastGuideline() : getGuidelineByOrder(order - 1);

    // It begins right beneath the one above, so that moving it to its place pushes everything else down.
    RDGuideline& guideline = createGuideline(above ? above->getPosition() + 1 : 1, order < 0 ? atEnd : order);
    guideline.moveTo(above ? guideline.getDefaultSpacing() : guideline.getUpperExtent());
    return guideline;
}

RDGuideline& RDVerticalRulerDefinition::appendGuideline(Twips position, bool realign)
{
    RDGuideline& guideline = createGuideline(position);
    if (realign)
        guideline.realign();
    return guideline;
}

Status RDVerticalRulerDefinition::writeRecords(CSRecordStream& stream) const
{
    return writeRuler(stream, verticalRulerTag);
}

Status RDVerticalRulerDefinition::read(CSRecordStream& stream, RDSection& section,
                                       std::unique_ptr<RDVerticalRulerDefinition>& ruler)
{
    ruler.reset();
    // The section is handed over at once, since the guidelines read next may ask their ruler for
    // it.
    auto loaded = std::make_unique<RDVerticalRulerDefinition>(&section);
    RETURN_IF_ERROR(loaded->readRuler(stream, verticalRulerTag));
    ruler = std::move(loaded);
    return Status::ok;
}

Status RDVerticalRulerDefinition::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(RDRulerDefinition::serialize(archive));
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    return archive.readObject(m_section);
}

} // namespace zentyr
