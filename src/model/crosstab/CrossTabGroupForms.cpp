/*
 * Carries out the work that CrossTabGroup hands on for both axes: record and archive input and
 * output, label selectors, label layout and the text of group headings. It works on the group
 * through a reference and owns only the labels, so cells, margins, headings and condition are read
 * from the group at each call. In report files the label count travels inside the group's record
 * and the labels follow it, so writing and reading must keep the same order. For layout, labels
 * take sizes and positions from the objects in the group's first cell, so that cell has to be laid
 * out first.
 */
#include "model/crosstab/CrossTabGroupForms.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "formats/valuetext/PeriodValue.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObject.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <cmath>

namespace zentyr {

RDCrossTabGroupCondition& CrossTabGroupParts::condition() const
{
    // The cast is unchecked. It holds because both CrossTabGroup constructors install an
    // RDCrossTabGroupCondition; a group given no condition or one of another class would break
    // every caller.
    return static_cast<RDCrossTabGroupCondition&>(*m_group.getCondition());
}

bool CrossTabGroupParts::getObjectRef(const RDReportObject& object, std::uint16_t& selector) const
{
    const std::optional<std::size_t> index = m_labels.indexOf(object);
    if (!index)
        return false;
    // Label 2 gets firstLabelSelector + 2, and getObjectByRef subtracts the same base to find it
    // again.
    selector = static_cast<std::uint16_t>(firstLabelSelector + *index);
    return true;
}

RDReportObject* CrossTabGroupParts::getObjectByRef(std::uint16_t selector) const
{
    // The comparison comes first because the subtraction would wrap for a smaller selector. Null
    // makes CrossTabGroup::getObjectByRef ask the grid base, which knows the heading objects.
    return selector < firstLabelSelector ? nullptr : m_labels.getLabel(selector - firstLabelSelector);
}

Status CrossTabGroupParts::setSection(RDSection* section)
{
    // Stops at the first label that fails, with the labels before it already moved; CrossTabGroup
    // then leaves the base's section alone.
    for (const auto& label : m_labels.all())
        RETURN_IF_ERROR(label->setContainerSection(section));
    return Status::ok;
}

Status CrossTabGroupParts::writeLabels(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(condition().writeRecords(stream));
    // A heading object that the group lacks is skipped and leaves nothing in its place in the
    // stream.
    for (const RDReportObject* object : {m_group.getLabel(), m_group.getTotalLabel()}) {
        if (object)
            RETURN_IF_ERROR(object->writeRecords(stream));
    }
    return m_labels.writeRecords(stream);
}

Status CrossTabGroupParts::writeRecords(CSRecordStream& stream, const RecordType& start, const RecordType& end,
                                        const BaseWriter& writeBase) const
{
    RETURN_IF_ERROR(stream.beginRecord(start));
    RETURN_IF_ERROR(writeBase(stream));
    // The count follows the base's data inside the still open record, where readRecords looks for
    // it. The labels themselves go between this record and the closing one.
    RETURN_IF_ERROR(stream.write(static_cast<std::uint16_t>(m_labels.getLabelCount())));
    RETURN_IF_ERROR(stream.endRecord());
    RETURN_IF_ERROR(writeLabels(stream));
    return stream.writeRecord(end);
}

Status CrossTabGroupParts::readRecords(CSRecordStream& stream, const RecordType& start, const RecordType& end,
                                       const BaseWriter& readBase)
{
    RETURN_IF_ERROR(stream.openRecord(start));
    RETURN_IF_ERROR(readBase(stream));
    // Files written before labels existed have no count.
    std::uint16_t labelCount = 0;
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.read(labelCount));
    // The group's record must be closed before the condition, headings and labels, which are
    // records of their own.
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readLabels(stream, labelCount));
    return stream.readRecord(end);
}

Status CrossTabGroupParts::readLabels(CSRecordStream& stream, std::size_t count)
{
    // These records stand in the stream even when there are no labels, so they are read before the
    // count is looked at.
    RETURN_IF_ERROR(m_group.readObjects(stream));
    if (count == 0)
        return Status::ok;
    // Only labels need the grid object, so a group without labels can be read with no grid.
    RDGridObject* grid = m_group.getGridObject();
    if (!grid)
        return reportError(Status::notSupported);
    return m_labels.readRecords(stream, *grid, count);
}

Status CrossTabGroupParts::loadLabels(CSArchive& archive)
{
    // Unlike readLabels, this has no count in hand beforehand, so the grid is required in every
    // case.
    RDGridObject* grid = m_group.getGridObject();
    if (!grid)
        return reportError(Status::notSupported);
    return m_labels.load(archive, *grid);
}

RDReportObject* CrossTabGroupParts::firstCellObject(std::size_t index) const
{
    // Null covers three cases: a group with no cells, a null first cell, and an index past the
    // cell's last object.
    const RDGridCell* cell = m_group.cells().empty() ? nullptr : m_group.cells().front();
    return cell && index < cell->getFieldObjectCount() ? cell->getFieldObject(index) : nullptr;
}

void CrossTabGroupParts::sizeLabels() const
{
    const bool rows = m_axis == LabelAxis::rows;
    // The first pass finds the shared size, the second applies it: row labels 900 and 1200 wide
    // both become 1200. It starts from the labels' present sizes, so a second run changes nothing,
    // but the shared size does not shrink by itself.
    Twips largest = 0;
    for (const auto& label : m_labels.all())
        largest = std::max(largest, rows ? label->getWidth() : label->getHeight());
    for (std::size_t i = 0; i < m_labels.getLabelCount(); ++i) {
        SummaryLabels::Label& label = *m_labels.getLabel(i);
        // Without an object to match, the label keeps its own size in the other direction.
        const RDReportObject* shown = firstCellObject(i);
        if (rows) {
            label.setWidth(largest);
            if (shown)
                label.setHeight(shown->getHeight());
        } else {
            label.setHeight(largest);
            if (shown)
                label.setWidth(shown->getWidth());
        }
    }
}

void CrossTabGroupParts::positionLabels(Twips across) const
{
    const RDGridCell* cell = m_group.cells().empty() ? nullptr : m_group.cells().front();
    for (std::size_t i = 0; i < m_labels.getLabelCount(); ++i) {
        const RDReportObject* shown = firstCellObject(i);
        if (m_axis == LabelAxis::rows) {
            // A cell at y 1000 whose object lies 240 down puts the label at 1240, level with its
            // summary. With no cell or object the group's top edge stands in, so labels without a
            // summary object share one y.
            const Twips y =
                cell && shown ? cell->getPosition().y + cell->getObjectOffset(*shown).height : m_group.getRect().top;
            m_labels.getLabel(i)->setPosition({across + m_group.getHorizontalMargin(), y});
        } else {
            const Twips x =
                cell && shown ? cell->getPosition().x + cell->getObjectOffset(*shown).width : m_group.getRect().left;
            m_labels.getLabel(i)->setPosition({x, across + m_group.getVerticalMargin()});
        }
    }
}

Twips CrossTabGroupParts::getLabelExtent(std::size_t index) const
{
    const SummaryLabels::Label* label = m_labels.getLabel(index);
    if (!label)
        return 0;
    // A row label 1200 wide in a group with a horizontal margin of 80 takes 1360.
    return m_axis == LabelAxis::rows ? label->getWidth() + 2 * m_group.getHorizontalMargin()
                                     : label->getHeight() + 2 * m_group.getVerticalMargin();
}

bool CrossTabGroupParts::hasOwnTotal(std::size_t index) const
{
    const RDGridObjectDefinition* definition = m_group.getDefinition();
    if (!definition)
        return m_group.getTotalLabel() != nullptr;
    const std::size_t entries = m_axis == LabelAxis::rows ? definition->getRowCount() : definition->getColumnCount();
    // With three entries, 0 and 1 have totals and 2 has none; with a single entry, 0 has one.
    // Adding to the index rather than subtracting from the count keeps an empty definition from
    // wrapping.
    return index + 1 != entries || entries < 2;
}

ValueBytes CrossTabGroupParts::makeGroupValue(const ValueBytes& value, bool others, const ValueBytes& own) const
{
    const RDGroupOptions& options = condition().getGroupOptions();
    const RDReportObject* label = m_group.getLabel();
    const RDFieldDefinition* shown = label ? label->getFieldDefinition() : nullptr;
    const bool specified = options.getSortDirection() == SortDirection::specified;
    // A group's name field shows a text, whatever the type of the field that the group is on: the name that a
    // report group gives the same value. A period of dates is named by its first date, or by its last one where the
    // options ask for it.
    const auto nameOf = [&](const ValueBytes& held) {
        // A null value stays null here, as does any value whose heading is not a group name field.
        if (!shown || !shown->isGroupNameField() || held.isNull())
            return held;
        const RDFieldDefinition* field = options.getConditionField();
        if (!field || isTextType(field->getValueType()))
            return held;
        const auto period = static_cast<Period>(options.getGroupCondition());
        // The last-date option counts only for date periods; any other period is named by its
        // first end.
        const PeriodEnd end = options.printsLastDate() && isDatePeriod(period) ? PeriodEnd::last : PeriodEnd::first;
        ValueBytes named;
        named.setText(groupValueText(held.get(), field->getValueType(), period, end));
        return named;
    };
    // Only specified order or the heading of the others, shown in a text field, goes on to look up
    // a name. For the others in a field that is not text, the value takes the ordinary path.
    if ((!specified && !others) || !shown || !isTextType(shown->getValueType()))
        return nameOf(value);
    // The heading of the others keeps this number without looking at its value, which may be null.
    int number = GroupOrderValue::topNOthers;
    if (!others) {
        if (value.isNull())
            return value;
        // Order values are held multiplied by numberScale, so 3 * numberScale gives group number
        // 3.
        number = static_cast<int>(std::trunc(valueAs<double>(value.get()) / numberScale));
        if (number == GroupOrderValue::ownGroup && options.keepsOthersInOwnGroups())
            return nameOf(own);
    }
    // A number without a name falls back to the order value itself, unchanged.
    const std::optional<std::wstring> name = options.nameOfOrderValue(number);
    if (!name)
        return value;
    ValueBytes named;
    named.setText(*name);
    return named;
}

} // namespace zentyr
