/*
 * Holds a chart's values built straight from the report's records: conditions that group them,
 * summaries that are drawn, and sorts that order the groups of the first two conditions by those
 * summaries. Sorts and the base's summary list point at summary fields, while m_ownSummaries owns
 * the ones made for this chart, so each change to the summaries has to keep the sorts and the
 * parallel m_summaryOptions in step. The definition is saved in two forms, report records and a
 * copy archive, whose parts come in different orders; in both, sorts name their summary by index
 * and so are read after the summaries. An older layout is parked by setLegacyLayout and converted
 * by resolveAfterLoad.
 */
#include "model/chart/RDDetailValueGridDefinition.h"

#include "fields/FieldCollector.h"
#include "fields/RDFieldManager.h"
#include "fields/StoredFieldRef.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/chart/ChartRecords.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDSortField.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

using ChartRecord::version;
constexpr RecordType detailValueGrid{ChartRecord::ValueGridTag::detail, version, LengthWidth::dword,
                                     ChartRecord::documentEnd};
constexpr RecordType detailValueGridEnd{295, version, LengthWidth::dword, ChartRecord::analysisDefinitionEnd.tag};
// The same pair of records holds both sort lists, and nothing in them says which condition they
// belong to: the first list read is the first condition's.
constexpr RecordType sortFieldList{319, version, LengthWidth::dword, detailValueGridEnd.tag};
constexpr RecordType sortFieldListEnd{320, version, LengthWidth::byte, detailValueGridEnd.tag};
/// Written after the per-record flag; readers pass over it.
constexpr std::uint16_t constantWord = 1;

// Looks through everything that the field refers to, directly or through other fields, and leaves
// the field itself out, so that only what it depends on decides.
bool refersToPrintTime(const RDFieldDefinition& field)
{
    FieldCollector collector;
    collector.add(const_cast<RDFieldDefinition*>(&field));
    return std::ranges::any_of(collector.fields(), [&](const RDFieldDefinition* each) {
        return each != &field && each->isEvaluatedWhilePrintingRecords();
    });
}

/// The records come in the order in which they are read: no record sort, no hierarchical grouping.
bool isInReadOrder(const RDReportDefinition& report)
{
    // Sorts are numbered from 0, so a report without a sort at 0 has none.
    if (report.getRecordSortField(0))
        return false;
    return std::ranges::none_of(report.getGroupAreaPairs(),
                                [](const RDGroupAreaPair* pair) { return pair->getGroupOptions().isHierarchical(); });
}

} // namespace

RDDetailValueGridDefinition::~RDDetailValueGridDefinition()
{
    // Sorts go before the summaries that they point at. The base's list is emptied here because
    // m_ownSummaries, a member, is destroyed only after this body; the list must not outlive the
    // fields.
    deleteAllConditions();
    m_firstSorts.clear();
    m_secondSorts.clear();
    RDStandardValueGridDefinition::clearSummaryFields();
}

bool RDDetailValueGridDefinition::isSingleSeries() const
{
    // One summary with one condition is a single series, and one summary with two conditions is
    // not. With a value for each record the number of conditions does not matter, as
    // setForEachRecord deletes them.
    return getSummaryCount() == 1 && (getConditionCount() == 1 || m_forEachRecord);
}

// Looks only at the field that each summary totals directly; canTotalWhileReading goes deeper,
// through refersToPrintTime.
bool RDDetailValueGridDefinition::usesPrintTimeSummaries() const
{
    for (std::size_t i = 0; i < getSummaryCount(); ++i)
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(i)))
            if (summary->getSummarizedField() && summary->getSummarizedField()->isEvaluatedWhilePrintingRecords())
                return true;
    return false;
}

bool RDDetailValueGridDefinition::hasPercentageSummaries() const
{
    for (std::size_t i = 0; i < getSummaryCount(); ++i)
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(getSummaryField(i)))
            if (summary->isPercentageFlagSet())
                return true;
    return false;
}

// True when the chart's totals can be built up in the reading pass: the records must already come
// in their final order, and neither a condition, a summary's inputs nor the label may wait for the
// printing pass. Without a report the test of the order is passed over.
bool RDDetailValueGridDefinition::canTotalWhileReading() const
{
    const RDReportDefinition* report = getReportDefinition();
    if (report && !isInReadOrder(*report))
        return false;
    for (std::size_t i = 0; i < getConditionCount(); ++i)
        if (getConditionField(i) && getConditionField(i)->isEvaluatedWhilePrintingRecords())
            return false;
    for (std::size_t i = 0; i < getSummaryCount(); ++i)
        if (getSummaryField(i) && refersToPrintTime(*getSummaryField(i)))
            return false;
    return !hasPercentageSummaries() && !(m_labelField && m_labelField->isEvaluatedWhilePrintingRecords());
}

void RDDetailValueGridDefinition::collectFields(FieldCollector& collector) const
{
    RDStandardValueGridDefinition::collectFields(collector);
    collector.add(m_labelField.get());
}

void RDDetailValueGridDefinition::setId(std::uint16_t id)
{
    // Gives each id two numbers of its own: id 3 gives 6 and 7, id 4 gives 8 and 9. Id 0 would
    // give 0 as the first number, which attachCondition takes as not numbered yet, and ids above
    // 32767 do not fit the 16 bits once doubled.
    m_firstConditionNumber = static_cast<std::uint16_t>(2 * id);
    m_secondConditionNumber = static_cast<std::uint16_t>(2 * id + 1);
    // Conditions that were added or read before the id was known are attached now.
    for (std::size_t i = 0; i < getConditionCount(); ++i)
        attachCondition(i);
}

void RDDetailValueGridDefinition::attachCondition(std::size_t index)
{
    // Only specified groups need fields of their own: the formula that numbers them for each record. Until the
    // definition has its id, its conditions have no numbers and stay unattached.
    RDGroupOptions& options = getCondition(index);
    if (m_firstConditionNumber == 0 || index >= 2 || options.getSortDirection() != SortDirection::specified)
        return;
    RDReportDefinition* report = getReportDefinition();
    options.attachToGrid(GroupNameKind::detached, index == 0 ? m_firstConditionNumber : m_secondConditionNumber, report,
                         report != nullptr);
}

// Summaries

void RDDetailValueGridDefinition::dropSortsOf(const RDFieldDefinition* summary)
{
    // Has to run before a summary leaves the list: writing a sort whose summary findSummaryField
    // no longer finds fails, and the chart could not be saved.
    for (SortFields* sorts : {&m_firstSorts, &m_secondSorts})
        std::erase_if(*sorts, [&](const auto& sort) { return sort->getField() == summary; });
}

void RDDetailValueGridDefinition::setSummaryField(std::size_t index, RDFieldDefinition* field)
{
    // Setting the same field again keeps its sorts. The old field is asked for before the base
    // call replaces it.
    if (getSummaryField(index) != field)
        dropSortsOf(getSummaryField(index));
    RDStandardValueGridDefinition::setSummaryField(index, field);
}

void RDDetailValueGridDefinition::addSummaryField(RDFieldDefinition* field)
{
    RDStandardValueGridDefinition::addSummaryField(field);
    // Pads with a loop, since the options may be several short: a record with three summaries may
    // hold one option, and adding a fourth summary then appends three zeros.
    while (m_summaryOptions.size() < getSummaryCount())
        m_summaryOptions.push_back(0);
}

void RDDetailValueGridDefinition::removeSummaryField(std::int16_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= getSummaryCount())
        return;
    // The pointer is kept because the base call takes the field out of the list, and the ownership
    // test below still needs it.
    RDFieldDefinition* removed = getSummaryField(static_cast<std::size_t>(index));
    dropSortsOf(removed);
    RDStandardValueGridDefinition::removeSummaryField(index);
    // The option at the same place goes too, or the options of all later summaries would shift by
    // one. The list may be shorter than the summaries, hence the test.
    if (static_cast<std::size_t>(index) < m_summaryOptions.size())
        m_summaryOptions.erase(m_summaryOptions.begin() + index);
    // A summary of the definition's own goes with its place, and with it the use of the field that it summarizes,
    // which the report would otherwise go on reading and saving.
    const auto own = std::ranges::find(m_ownSummaries, removed, &std::unique_ptr<RDFieldDefinition>::get);
    // A field that is not in m_ownSummaries belongs to someone else and is not deleted here. One
    // that stands at a second place in the list lives on until that place goes too.
    if (own == m_ownSummaries.end() || findSummaryField(removed) >= 0)
        return;
    (*own)->announceRemoval();
    // Erasing destroys the field, so the announcement has to come first, while those who use it
    // can still let go of it.
    m_ownSummaries.erase(own);
}

void RDDetailValueGridDefinition::clearSummaryFields()
{
    m_firstSorts.clear();
    m_secondSorts.clear();
    RDStandardValueGridDefinition::clearSummaryFields();
    m_summaryOptions.clear();
}

void RDDetailValueGridDefinition::moveSummaryField(std::size_t from, std::size_t to)
{
    if (from >= getSummaryCount() || to >= getSummaryCount() || from == to)
        return;
    RDStandardValueGridDefinition::moveSummaryField(from, to);
    // Only the options are moved along. Sorts point at the field and not at its place, so they
    // need no change.
    if (from < m_summaryOptions.size() && to < m_summaryOptions.size())
        moveEntry(m_summaryOptions, from, to);
}

Status RDDetailValueGridDefinition::addSummaryOf(RDFieldDefinition& field, SummaryOperation operation)
{
    RDReportDefinition* report = getReportDefinition();
    if (!report || !report->getFieldManager())
        return reportError(Status::notSupported);
    auto summary = std::make_unique<RDSummaryFieldDefinition>(report->getFieldManager(), *this,
                                                              SummaryKey{.field = &field, .operation = operation});
    // Refreshed before it is added: if this fails, the summary is deleted here and no list points
    // at it.
    RETURN_IF_ERROR(summary->refresh());
    addSummaryField(summary.get());
    // Ownership moves into m_ownSummaries, but the field stays where it is in memory, so the
    // pointer just given to the list remains valid.
    m_ownSummaries.push_back(std::move(summary));
    return Status::ok;
}

// The older layout

void RDDetailValueGridDefinition::setLegacyLayout(RDFieldDefinition* condition,
                                                  std::span<RDFieldDefinition* const> fields,
                                                  std::vector<std::unique_ptr<CSObject>> kept)
{
    // Only parks the parts; nothing is converted until resolveAfterLoad. The kept objects stay
    // alive until the parked fields have been turned into summaries.
    m_legacyConditionField.reset(condition);
    m_legacyFields.clear();
    for (RDFieldDefinition* field : fields)
        m_legacyFields.emplace_back(field);
    m_legacyObjects = std::move(kept);
}

Status RDDetailValueGridDefinition::resolveAfterLoad()
{
    // The exchange leaves the member empty, so a second call adds no summaries again.
    for (const FieldHold& entry : std::exchange(m_legacyFields, {})) {
        RDFieldDefinition* field = entry.get();
        // A plain field is summed. A field that is itself a summary is replaced by one of the
        // chart's own, with the same operation on the same summarized field; a summary without
        // such a field is passed over.
        SummaryOperation operation = SummaryOperation::sum;
        if (const auto* summary = objectCast<RDSummaryFieldDefinition>(field)) {
            field = summary->getSummarizedField();
            operation = summary->getOperation();
        }
        if (field)
            RETURN_IF_ERROR(addSummaryOf(*field, operation));
    }
    m_legacyObjects.clear();
    const FieldHold condition = std::exchange(m_legacyConditionField, FieldHold());
    RDReportDefinition* report = getReportDefinition();
    // Without a condition the summaries are all there is to convert.
    if (!condition || !report)
        return Status::ok;

    const RDGroupAreaPair* group = nullptr;
    // The first report group on the condition's field wins; the loop ends as soon as group is set.
    for (std::size_t index = 0; index < report->getGroupCount() && !group; ++index)
        if (RDGroupAreaPair* pair = report->getGroupAreaPair(index);
            pair && pair->getGroupOptions().getConditionField() == condition.get())
            group = pair;
    // A group named by a formula names it for its first record, which the chart's own groups do not read.
    const auto isNamedByFormula = [](GroupNameSource source) {
        return source == GroupNameSource::nameFormula || source == GroupNameSource::orderAndNameFormula;
    };
    std::unique_ptr<RDGroupOptions> options;
    if (group && !isNamedByFormula(group->getGroupOptions().getGroupNameSource())) {
        options = std::make_unique<RDGroupOptions>(group->getGroupOptions());
        // The copy belongs to the chart, so it must not keep pointing at the report's group as its
        // owner.
        options->setOwnerPair(nullptr);
    } else {
        // Reached without a matching group, or with one that is named by a formula. In the second
        // case group is still set, so its sorts are carried over below.
        options = std::make_unique<RDGroupOptions>(condition.get(), GroupCondition{}, SortDirection::original);
    }

    // The report's sorts on the group's summaries order the chart's groups by its own summaries of the same.
    if (group) {
        // Group numbers start at 0 and summary levels at 1 for the groups, so group 0 is matched
        // by summaries of level 1.
        const int groupLevel = static_cast<int>(group->getGroupNumber()) + 1;
        for (const auto& sort : report->recordSortFields()) {
            const auto* sorted = objectCast<RDSummaryFieldDefinition>(sort->getField());
            if (!sorted || sorted->getGroupLevel() != groupLevel)
                continue;
            for (std::size_t index = 0; index < getSummaryCount(); ++index) {
                auto* own = objectCast<RDSummaryFieldDefinition>(getSummaryField(index));
                // The report's summary and the chart's are different objects, so they are matched
                // by field and operation, not by pointer. The sorts are added in the report's
                // order, and the direction is kept.
                if (own && own->getSummarizedField() == sorted->getSummarizedField() &&
                    own->getOperation() == sorted->getOperation())
                    addFirstConditionSortField(std::make_unique<RDSortField>(own, sort->getDirection()));
            }
        }
    }
    // If no sort could be carried over, the copied options must not go on ordering or limiting
    // groups by summaries of the report, so these settings are reset.
    if (m_firstSorts.empty()) {
        options->setGroupSortOptions(0, false, false);
        options->setSummarySorts({});
    }
    return addCondition(*options);
}

// Conditions

Status RDDetailValueGridDefinition::addCondition(const RDGroupOptions& options)
{
    // At the limit nothing is added and the result is still ok, so a caller that needs to know has
    // to compare getConditionCount.
    if (getConditionCount() >= conditionLimit)
        return Status::ok;
    // The options are copied; the caller keeps its own object.
    conditions().push_back(std::make_unique<RDGroupOptions>(options));
    attachCondition(getConditionCount() - 1);
    return Status::ok;
}

Status RDDetailValueGridDefinition::replaceCondition(std::size_t index, const RDGroupOptions& options)
{
    // Only the first two conditions are numbered, and so replaced.
    if (index >= getConditionCount() || index >= 2)
        return Status::ok;
    // The old options object is destroyed, so a reference taken earlier from getCondition is no
    // longer valid. The condition's sorts stay.
    conditions()[index] = std::make_unique<RDGroupOptions>(options);
    attachCondition(index);
    return Status::ok;
}

void RDDetailValueGridDefinition::removeCondition(std::size_t index)
{
    if (index >= getConditionCount())
        return;
    conditions().erase(conditions().begin() + static_cast<std::ptrdiff_t>(index));
    // The second condition moves up and brings its sorts along. With sorts A and B, removing
    // condition 0 leaves B as the first list and an empty second; removing condition 1 leaves A;
    // removing a later one changes neither list.
    if (index == 0)
        m_firstSorts = std::move(m_secondSorts);
    if (index <= 1)
        m_secondSorts.clear();
}

void RDDetailValueGridDefinition::deleteAllConditions()
{
    // The sorts order the groups of the conditions, so they go with them.
    RDStandardValueGridDefinition::deleteAllConditions();
    clearConditionSortFields();
}

void RDDetailValueGridDefinition::swapFirstConditions()
{
    if (getConditionCount() < 2)
        return;
    std::swap(conditions()[0], conditions()[1]);
    // Each sort list belongs to a position, so it has to be swapped together with its condition.
    std::swap(m_firstSorts, m_secondSorts);
}

void RDDetailValueGridDefinition::clearConditionSortFields()
{
    m_firstSorts.clear();
    m_secondSorts.clear();
}

void RDDetailValueGridDefinition::setForEachRecord(bool forEachRecord)
{
    m_forEachRecord = forEachRecord;
    // Conditions and their sorts are deleted at every call, even when the value does not change,
    // so set this before adding conditions.
    deleteAllConditions();
}

// Records

Status RDDetailValueGridDefinition::writeSortFields(CSRecordStream& stream, const SortFields& sorts) const
{
    RETURN_IF_ERROR(stream.beginRecord(sortFieldList));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(sorts.size())));
    // All indexes come first and then all sort fields, not in pairs; readSortFields relies on this
    // order.
    for (const auto& sort : sorts) {
        const int index = findSummaryField(sort->getField());
        if (index < 0)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(index)));
    }
    // The sort fields are written without their summary, which the index names.
    for (const auto& sort : sorts) {
        RDSortField copy(nullptr, sort->getDirection());
        RETURN_IF_ERROR(copy.writeRecords(stream));
    }
    RETURN_IF_ERROR(stream.endRecord());
    return stream.writeRecord(sortFieldListEnd);
}

Status RDDetailValueGridDefinition::writeRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    // The header record holds the counts, flags, options and label; summaries, conditions and both
    // sort lists follow as records of their own. The reader takes everything after the two counts
    // only while the record has data left, so the order within the header must stay.
    RETURN_IF_ERROR(stream.beginRecord(detailValueGrid));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(getSummaryCount())));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(getConditionCount())));
    RETURN_IF_ERROR(stream.writeWord(m_forEachRecord ? 1 : 0));
    RETURN_IF_ERROR(stream.writeWord(constantWord));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_summaryOptions.size())));
    for (const std::int32_t option : m_summaryOptions)
        RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(option)));
    RETURN_IF_ERROR(stream.writeWord(getSummariesAsGroups() ? 1 : 0));
    RETURN_IF_ERROR(fields->writeFieldDefinition(m_labelField.get(), stream));
    RETURN_IF_ERROR(stream.endRecord());
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        const RDFieldDefinition* summary = getSummaryField(i);
        // A gap in the summaries fails the save, since the count already written promises a record
        // for each.
        if (!summary)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(summary->writeRecords(stream));
    }
    for (std::size_t i = 0; i < getConditionCount(); ++i)
        RETURN_IF_ERROR(getCondition(i).writeGroupRecords(stream));
    RETURN_IF_ERROR(writeSortFields(stream, m_firstSorts));
    RETURN_IF_ERROR(writeSortFields(stream, m_secondSorts));
    return stream.writeRecord(detailValueGridEnd);
}

// Expects a report with a field manager, which readRecordBody has checked.
Status RDDetailValueGridDefinition::readOwnSummary(CSRecordStream& stream)
{
    RDFieldManager* fields = getReportDefinition()->getFieldManager();
    auto summary = std::make_unique<RDSummaryFieldDefinition>(fields, *this, SummaryKey{});
    PendingFieldRefs pending;
    RETURN_IF_ERROR(summary->readRecords(stream, pending));
    // References to other fields are resolved before the refresh, so that the summary is worked
    // out with the fields that it names.
    RETURN_IF_ERROR(fields->resolvePendingFieldRefs(pending));
    RETURN_IF_ERROR(summary->refresh());
    // The base's version is called on purpose: the class's own would pad m_summaryOptions, which
    // readRecordBody has already filled.
    RDStandardValueGridDefinition::addSummaryField(summary.get());
    m_ownSummaries.push_back(std::move(summary));
    return Status::ok;
}

Status RDDetailValueGridDefinition::readSortFields(CSRecordStream& stream, SortFields& sorts)
{
    sorts.clear();
    // The status is kept rather than returned at once, because a missing record is an accepted
    // result here and any other failure is not.
    const Status opening = stream.openRecord(sortFieldList);
    // A list that the file does not hold is empty.
    if (opening == FileError::recordNotFound)
        return Status::ok;
    RETURN_IF_ERROR(opening);
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readWord(count));
    std::vector<std::int16_t> indexes(count);
    for (std::int16_t& index : indexes) {
        RETURN_IF_ERROR(stream.read(index));
        // Indexes are checked against the summaries read so far, so all summaries must be in place
        // before this runs. With two summaries, 0 and 1 are accepted; 2 and -1 are refused.
        if (index < 0 || static_cast<std::size_t>(index) >= getSummaryCount())
            return reportError(Status::notSupported);
    }
    for (const std::int16_t index : indexes) {
        auto sort = std::make_unique<RDSortField>();
        RETURN_IF_ERROR(sort->readRecords(stream));
        sort->setField(getSummaryField(static_cast<std::size_t>(index)));
        sorts.push_back(std::move(sort));
    }
    RETURN_IF_ERROR(stream.closeRecord());
    return stream.readRecord(sortFieldListEnd);
}

Status RDDetailValueGridDefinition::readRecordBody(CSRecordStream& stream)
{
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    std::uint32_t summaries = 0;
    std::uint32_t conditionCount = 0;
    // Summaries and conditions read below are appended to what is there, so the definition should
    // be empty when reading starts.
    RETURN_IF_ERROR(stream.read(summaries, conditionCount));
    // No chart holds more than a heading index counts; a larger count is damage.
    if (summaries > 0xFFFF || conditionCount > conditionLimit)
        return reportError(Status::notSupported);
    // From here on each part is optional, so a shorter record still loads: the flag keeps its
    // value, the options become one zero for each summary, and there is no label.
    if (stream.moreInRecord() > 0) {
        std::uint16_t forEachRecord = 0;
        std::uint16_t constant = 0;
        RETURN_IF_ERROR(stream.read(forEachRecord, constant));
        m_forEachRecord = forEachRecord != 0;
    }
    m_summaryOptions.clear();
    if (stream.moreInRecord() > 0) {
        std::uint16_t count = 0;
        RETURN_IF_ERROR(stream.readWord(count));
        for (std::uint16_t i = 0; i < count; ++i) {
            std::uint32_t option = 0;
            RETURN_IF_ERROR(stream.readLong(option));
            m_summaryOptions.push_back(static_cast<std::int32_t>(option));
        }
    } else {
        m_summaryOptions.assign(summaries, 0);
    }
    // Marks the setting as not stored until a value is found, which keeps a missing value apart
    // from a stored 0.
    setSummariesAsGroupsUnset(true);
    if (stream.moreInRecord() > 0) {
        std::uint16_t asGroups = 0;
        RETURN_IF_ERROR(stream.readWord(asGroups));
        setSummariesAsGroups(asGroups != 0);
        setSummariesAsGroupsUnset(false);
    }
    if (stream.moreInRecord() > 0) {
        RDFieldDefinition* label = nullptr;
        RETURN_IF_ERROR(fields->readFieldRefEx(label, stream));
        m_labelField.reset(label);
    }
    RETURN_IF_ERROR(stream.closeRecord());
    for (std::uint32_t i = 0; i < summaries; ++i)
        RETURN_IF_ERROR(readOwnSummary(stream));
    for (std::uint32_t i = 0; i < conditionCount; ++i) {
        auto options = std::make_unique<RDGroupOptions>();
        RETURN_IF_ERROR(options->readGroupRecords(stream, nullptr));
        // Goes past addCondition, so the condition is not attached here; setId does that later for
        // all of them.
        conditions().push_back(std::move(options));
    }
    RETURN_IF_ERROR(readSortFields(stream, m_firstSorts));
    RETURN_IF_ERROR(readSortFields(stream, m_secondSorts));
    return stream.readRecord(detailValueGridEnd);
}

// The copy form

Status RDDetailValueGridDefinition::storeSortFields(CSArchive& archive, const SortFields& sorts) const
{
    // Same arrangement as the record form, all indexes before all sort fields, but without a
    // closing mark, so the count alone tells the reader where the list ends.
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(sorts.size())));
    for (const auto& sort : sorts) {
        const int index = findSummaryField(sort->getField());
        if (index < 0)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(index)));
    }
    for (const auto& sort : sorts) {
        RDSortField copy(nullptr, sort->getDirection());
        RETURN_IF_ERROR(copy.writeToArchive(archive));
    }
    return Status::ok;
}

Status RDDetailValueGridDefinition::loadSortFields(CSArchive& archive, SortFields& sorts)
{
    sorts.clear();
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.read(count));
    std::vector<std::int16_t> indexes(count);
    for (std::int16_t& index : indexes) {
        RETURN_IF_ERROR(archive.read(index));
        // The summaries must be loaded before the sorts, as in the record form.
        if (index < 0 || static_cast<std::size_t>(index) >= getSummaryCount())
            return reportError(Status::notSupported);
    }
    for (const std::int16_t index : indexes) {
        std::unique_ptr<RDSortField> sort;
        RETURN_IF_ERROR(RDSortField::readFromArchive(archive, *fields, sort));
        sort->setField(getSummaryField(static_cast<std::size_t>(index)));
        sorts.push_back(std::move(sort));
    }
    return Status::ok;
}

Status RDDetailValueGridDefinition::storeToArchive(CSArchive& archive) const
{
    // Here the conditions come before the summaries, the reverse of the record form;
    // loadFromArchive follows this order step by step.
    RETURN_IF_ERROR(
        archive.write(static_cast<std::uint16_t>(getLevel()), static_cast<std::uint32_t>(getConditionCount())));
    for (std::size_t i = 0; i < getConditionCount(); ++i)
        RETURN_IF_ERROR(getCondition(i).writeToArchive(archive));
    RETURN_IF_ERROR(archive.write(static_cast<std::uint32_t>(getSummaryCount())));
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        const RDFieldDefinition* summary = getSummaryField(i);
        if (!summary)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(summary->store(archive));
    }
    RETURN_IF_ERROR(archive.write(static_cast<std::int16_t>(m_forEachRecord)));
    RETURN_IF_ERROR(storeSortFields(archive, m_firstSorts));
    RETURN_IF_ERROR(storeSortFields(archive, m_secondSorts));
    // Options beyond the last summary are left out: five options with three summaries are written
    // as three.
    const std::size_t options = std::min(m_summaryOptions.size(), getSummaryCount());
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(options)));
    for (std::size_t i = 0; i < options; ++i)
        RETURN_IF_ERROR(archive.write(static_cast<std::uint32_t>(m_summaryOptions[i])));
    // The second flag is inverted: 1 says that no label follows, 0 that the label's field comes
    // next.
    RETURN_IF_ERROR(
        archive.write(static_cast<std::int16_t>(getSummariesAsGroups()), static_cast<std::int16_t>(!m_labelField)));
    return m_labelField ? m_labelField->store(archive) : Status::ok;
}

Status RDDetailValueGridDefinition::loadFromArchive(CSArchive& archive)
{
    RDReportDefinition* report = getReportDefinition();
    RDFieldManager* fields = report ? report->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    std::uint16_t level = 0;
    std::uint32_t conditionCount = 0;
    RETURN_IF_ERROR(archive.read(level, conditionCount));
    // Checked before the loop, because addCondition would drop conditions over the limit without
    // an error.
    if (conditionCount > conditionLimit)
        return reportError(Status::notSupported);
    setLevel(static_cast<std::int16_t>(level));
    for (std::uint32_t i = 0; i < conditionCount; ++i) {
        // Each condition's copy opens with its class, as the group options write it.
        std::unique_ptr<RDGroupOptions> options;
        RETURN_IF_ERROR(createArchivedClass(archive, options));
        RETURN_IF_ERROR(options->readFromArchive(archive, *fields));
        RETURN_IF_ERROR(addCondition(*options));
    }
    std::uint32_t summaries = 0;
    RETURN_IF_ERROR(archive.read(summaries));
    if (summaries > 0xFFFF)
        return reportError(Status::notSupported);
    for (std::uint32_t i = 0; i < summaries; ++i) {
        // The count before the read shows whether the read made a new summary in the report: 4
        // before and 5 after means that it did, while 4 and 4 means that an existing one was found
        // and must stay.
        const std::size_t reportSummaries = fields->fieldsOfKind(FieldKind::summary).size();
        RDFieldDefinition* summary = nullptr;
        RETURN_IF_ERROR(fields->readFieldDefinition(archive, summary));
        const auto* read = objectCast<RDSummaryFieldDefinition>(summary);
        if (!read) {
            // A field of another kind is used as it is and is not put into m_ownSummaries, so this
            // definition never deletes it.
            addSummaryField(summary);
            continue;
        }
        // The copy holds the summary as the report's field manager reads one, which makes it a summary of the report's
        // where it had none: the chart's summaries are its own, as a chart read from a report file has them, and the
        // report's summary made for the copy goes again.
        auto own = std::make_unique<RDSummaryFieldDefinition>(fields, *this, read->getKey());
        if (fields->fieldsOfKind(FieldKind::summary).size() > reportSummaries && !summary->isUsedOrHeld())
            fields->removeField(*summary);
        RETURN_IF_ERROR(own->refresh());
        addSummaryField(own.get());
        m_ownSummaries.push_back(std::move(own));
    }
    std::int16_t forEachRecord = 0;
    RETURN_IF_ERROR(archive.read(forEachRecord));
    m_forEachRecord = forEachRecord != 0;
    // Read only now, since the indexes in both lists refer to the summaries loaded above.
    RETURN_IF_ERROR(loadSortFields(archive, m_firstSorts));
    RETURN_IF_ERROR(loadSortFields(archive, m_secondSorts));
    std::uint16_t options = 0;
    RETURN_IF_ERROR(archive.read(options));
    // addSummaryField has padded the list with zeros while the summaries were loaded; these make
    // way for the stored options.
    m_summaryOptions.clear();
    for (std::uint16_t i = 0; i < options; ++i) {
        std::uint32_t option = 0;
        RETURN_IF_ERROR(archive.read(option));
        m_summaryOptions.push_back(static_cast<std::int32_t>(option));
    }
    // Brings the list back to one option for each summary: one stored option with three summaries
    // gains two zeros, and surplus options are cut off.
    m_summaryOptions.resize(getSummaryCount(), 0);
    std::int16_t asGroups = 0;
    std::int16_t noLabel = 1;
    RETURN_IF_ERROR(archive.read(asGroups, noLabel));
    setSummariesAsGroups(asGroups != 0);
    if (noLabel == 0) {
        RDFieldDefinition* label = nullptr;
        RETURN_IF_ERROR(fields->readFieldDefinition(archive, label));
        m_labelField.reset(label);
    }
    return Status::ok;
}

} // namespace zentyr
