/*
 * Collects a cross-tab's column groups, row groups, summaries and options, and replays them into a
 * CrossTabDescription through makeDetached. Groups and summaries are owned here through pointers,
 * so copying a description makes a new object for each. A summary's settings travel as
 * SummarizedFieldValues: values() gives them out, and the constructor takes them in.
 */
#include "model/crosstab/VCrossTabDescription.h"

namespace zentyr {

VCrossTabSummarizedField::VCrossTabSummarizedField(const SummarizedFieldValues& values)
    : operation(values.operation),
      parameter(values.parameter),
      percentage(values.percentage),
      percentageOf(values.percentageOf),
      m_field(values.field),
      m_secondField(values.secondField)
{}

SummarizedFieldValues VCrossTabSummarizedField::values() const
{
    return {.field = m_field.get(),
            .operation = operation,
            .parameter = parameter,
            .secondField = m_secondField.get(),
            .percentage = percentage,
            .percentageOf = percentageOf};
}

VCrossTabDescription::VCrossTabDescription(const VCrossTabDescription& other)
    : CSObject(other), m_options(other.m_options), m_placementWords(other.m_placementWords)
{
    for (const auto& group : other.m_columnGroups)
        m_columnGroups.push_back(std::make_unique<VCrossTabGroupDescription>(*group));
    for (const auto& group : other.m_rowGroups)
        m_rowGroups.push_back(std::make_unique<VCrossTabGroupDescription>(*group));
    for (const auto& summary : other.m_summaries)
        m_summaries.push_back(std::make_unique<VCrossTabSummarizedField>(summary->values()));
}

// The three format lists go along with the groups and summaries; any other options and
// m_placementWords stay as they are.
void VCrossTabDescription::clear()
{
    m_columnGroups.clear();
    m_rowGroups.clear();
    m_summaries.clear();
    m_options.rowGroupFormats.clear();
    m_options.columnGroupFormats.clear();
    m_options.cellFormats.clear();
}

// `target` decides whether this becomes a row or a column group; it goes at the end of that list.
Status VCrossTabDescription::appendGroupDescription(const RDGroupOptions& options, std::int32_t colour,
                                                    std::wstring_view alias, std::int32_t groupValue, Groups& target)
{
    target.push_back(std::make_unique<VCrossTabGroupDescription>(options, colour, alias, groupValue));
    return Status::ok;
}

Status VCrossTabDescription::addSummarizedField(const SummarizedFieldValues& values)
{
    m_summaries.push_back(std::make_unique<VCrossTabSummarizedField>(values));
    return Status::ok;
}

void VCrossTabDescription::setRowGroupFormats(std::span<const GroupInGridFmtOptions> formats)
{
    // Replaces the whole list with copies, so an empty span empties it. The span must not point
    // into this same list.
    m_options.rowGroupFormats.assign(formats.begin(), formats.end());
}

void VCrossTabDescription::setColumnGroupFormats(std::span<const GroupInGridFmtOptions> formats)
{
    m_options.columnGroupFormats.assign(formats.begin(), formats.end());
}

void VCrossTabDescription::setCellFormats(std::span<const ObjectInGridFmtOptions> formats)
{
    m_options.cellFormats.assign(formats.begin(), formats.end());
}

// Adds to what the target already holds instead of clearing it first. The first failure ends the
// work: what was added until then stays in the target, and the options are not handed over.
Status VCrossTabDescription::makeDetached(CrossTabDescription& target) const
{
    for (const auto& group : m_columnGroups)
        RETURN_IF_ERROR(target.addColumnGroup(group->groupOptions, group->colour, group->alias, group->groupValue));
    for (const auto& group : m_rowGroups)
        RETURN_IF_ERROR(target.addRowGroup(group->groupOptions, group->colour, group->alias, group->groupValue));
    for (const auto& summary : m_summaries)
        RETURN_IF_ERROR(target.addSummarizedField(summary->values()));
    // Assigned whole and last, so that the target's options, format lists included, end up the
    // same as here.
    target.options() = m_options;
    return Status::ok;
}

} // namespace zentyr
