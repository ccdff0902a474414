/*
 * Turns group options and summarized fields into byte blocks and back, and keeps the lists of them
 * that make up a cross-tab description. Storing writes to a memory file whose bytes the element
 * then takes; restoring opens a memory file on the block and finds the fields through the field
 * manager passed in. A group's colour, value and alias stay outside the block as plain members.
 * The adders store an element before they append it, so a failed write leaves the lists as they
 * were.
 */
#include "support/errors/ErrorChain.h"
#include "model/crosstab/CrossTabDescription.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/groups/RDGroupOptions.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"

namespace zentyr {

namespace {

/// The buffer of the archive that a summary's block is written through.
constexpr std::uint32_t summaryArchiveBuffer = 4096;

Status writeReference(CSArchive& archive, const RDFieldDefinition& field)
{
    return field.store(archive);
}

} // namespace

// A group

Status CrossTabGroupDescription::storeGroupOptions(const RDGroupOptions& options)
{
    CSMemFile file;
    RETURN_IF_ERROR(options.writeSnapshot(file));
    // Reached only after the snapshot has been written, so a failure above leaves the earlier
    // block in place.
    m_block = file.detach();
    return Status::ok;
}

Status CrossTabGroupDescription::restoreGroupOptions(RDFieldManager& fields, RDGroupOptions& target) const
{
    if (m_block.empty())
        return Status::ok;
    CSMemFile file(m_block);
    // Read into a separate object first, so a failed read leaves `target` unchanged.
    std::unique_ptr<RDGroupOptions> loaded;
    RETURN_IF_ERROR(RDGroupOptions::readSnapshot(file, fields, loaded));
    target = *loaded;
    return Status::ok;
}

// A summarized field

Status CrossTabSummarizedField::store(const SummarizedFieldValues& values)
{
    // The first field is required, because restore reads its reference unconditionally; only the
    // second has a flag to say whether it is there.
    if (!values.field)
        return reportError(Status::notSupported);
    CSMemFile file;
    {
        // The inner scope ends the archive before the file's bytes are taken, and the explicit
        // close lets an error while closing reach the caller.
        CSArchive archive(file, ArchiveMode::store, summaryArchiveBuffer);
        RETURN_IF_ERROR(writeReference(archive, *values.field));
        // Tells restore whether a second reference follows. With a second field the block holds
        // field, operation, parameter, 1, second field, percentage, percentageOf; without one it
        // holds 0 and goes straight on to the percentage. restore reads in this same order, so the
        // two must change together.
        const std::uint16_t hasSecond = values.secondField ? 1 : 0;
        RETURN_IF_ERROR(archive.write(asShort(values.operation), values.parameter, hasSecond));
        if (values.secondField)
            RETURN_IF_ERROR(writeReference(archive, *values.secondField));
        RETURN_IF_ERROR(archive.write(asShort(values.percentage), values.percentageOf));
        RETURN_IF_ERROR(archive.close());
    }
    m_block = file.detach();
    return Status::ok;
}

Status CrossTabSummarizedField::restore(RDFieldManager& fields, SummarizedFieldValues& values) const
{
    if (m_block.empty())
        return Status::ok;
    CSMemFile file(m_block);
    CSArchive archive(file, ArchiveMode::load, summaryArchiveBuffer);
    // Filled apart from `values`, which keeps its content until the whole read has succeeded.
    SummarizedFieldValues read;
    std::uint16_t hasSecond = 0;
    RETURN_IF_ERROR(fields.readFieldDefinition(archive, read.field));
    RETURN_IF_ERROR(archive.read(asShort(read.operation), read.parameter, hasSecond));
    if (hasSecond)
        RETURN_IF_ERROR(fields.readFieldDefinition(archive, read.secondField));
    RETURN_IF_ERROR(archive.read(asShort(read.percentage), read.percentageOf));
    // The uses are handed out only once the whole block has been read, so a failure leaves none behind.
    for (RDFieldDefinition* field : {read.field, read.secondField}) {
        // The second field may be null. When both are the same definition it gains two uses, and
        // the caller has two to give back.
        if (field)
            field->incrementUseCount();
    }
    // Overwrites the caller's pointers without giving back uses held through them, so those are
    // the caller's to release beforehand.
    values = read;
    return Status::ok;
}

// The description

CrossTabDescription& CrossTabDescription::operator=(const CrossTabDescription& other)
{
    // Assigning a description to itself would otherwise clear the lists before they could be
    // copied.
    if (this == &other)
        return *this;
    clear();
    for (const auto& group : other.m_columnGroups)
        m_columnGroups.push_back(std::make_unique<CrossTabGroupDescription>(*group));
    for (const auto& group : other.m_rowGroups)
        m_rowGroups.push_back(std::make_unique<CrossTabGroupDescription>(*group));
    for (const auto& summary : other.m_summaries)
        m_summaries.push_back(std::make_unique<CrossTabSummarizedField>(*summary));
    // Also brings over the three format lists that clear has just emptied.
    m_options = other.m_options;
    return *this;
}

void CrossTabDescription::clear()
{
    m_columnGroups.clear();
    m_rowGroups.clear();
    m_summaries.clear();
    m_options.rowGroupFormats.clear();
    m_options.columnGroupFormats.clear();
    m_options.cellFormats.clear();
}

namespace {

// Shared by the column and row adders. `group` is set only once the options are stored; on failure
// the half-made group is destroyed here.
Status makeGroup(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias, std::int32_t groupValue,
                 std::unique_ptr<CrossTabGroupDescription>& group)
{
    auto made = std::make_unique<CrossTabGroupDescription>();
    made->colour = colour;
    made->groupValue = groupValue;
    made->alias = alias;
    RETURN_IF_ERROR(made->storeGroupOptions(options));
    group = std::move(made);
    return Status::ok;
}

} // namespace

Status CrossTabDescription::addColumnGroup(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias,
                                           std::int32_t groupValue)
{
    std::unique_ptr<CrossTabGroupDescription> group;
    RETURN_IF_ERROR(makeGroup(options, colour, alias, groupValue, group));
    appendColumnGroup(std::move(group));
    return Status::ok;
}

Status CrossTabDescription::addRowGroup(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias,
                                        std::int32_t groupValue)
{
    std::unique_ptr<CrossTabGroupDescription> group;
    RETURN_IF_ERROR(makeGroup(options, colour, alias, groupValue, group));
    appendRowGroup(std::move(group));
    return Status::ok;
}

Status CrossTabDescription::addSummarizedField(const SummarizedFieldValues& values)
{
    auto summary = std::make_unique<CrossTabSummarizedField>();
    RETURN_IF_ERROR(summary->store(values));
    appendSummarizedField(std::move(summary));
    return Status::ok;
}

// `group` must not be null, since copying a description dereferences each entry; the same holds
// for the two appenders below.
void CrossTabDescription::appendColumnGroup(std::unique_ptr<CrossTabGroupDescription> group)
{
    m_columnGroups.push_back(std::move(group));
}

void CrossTabDescription::appendRowGroup(std::unique_ptr<CrossTabGroupDescription> group)
{
    m_rowGroups.push_back(std::move(group));
}

void CrossTabDescription::appendSummarizedField(std::unique_ptr<CrossTabSummarizedField> summary)
{
    m_summaries.push_back(std::move(summary));
}

} // namespace zentyr
