/*
 * Takes the conditions of a value grid from the report's own groups, starting at the grid's level,
 * and keeps a summary made for the innermost of them. The conditions are copies of group options,
 * so the grid also registers as a dependent of the groups they match. A notice from such a group,
 * or a change of level, rebuilds the conditions first and the summary second, because the
 * condition count decides which group the summary is made for. The stored forms hold the number of
 * conditions but not their options: reading leaves a pending count, which resolveAfterLoad turns
 * into conditions from the report's groups.
 */
#include "model/chart/RDGroupValueGridDefinition.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/chart/ChartRecords.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "support/streams/CSArchive.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <utility>

namespace zentyr {

namespace {

constexpr RecordType groupValueGrid{ChartRecord::ValueGridTag::group, ChartRecord::version, LengthWidth::dword,
                                    ChartRecord::documentEnd};
// Written without a body straight after the group record and read back in the same place, so
// writeRecords and readRecordBody must change together.
constexpr RecordType groupValueGridEnd{288, ChartRecord::version, LengthWidth::dword,
                                       ChartRecord::analysisDefinitionEnd.tag};

} // namespace

RDGroupValueGridDefinition::~RDGroupValueGridDefinition()
{
    unwatchAreaPairs();
}

// A null pair is stored too: entry i belongs to condition i, and removeCondition erases both lists
// by the same index.
void RDGroupValueGridDefinition::watchAreaPair(RDAreaPair* pair)
{
    m_conditionAreaPairs.push_back(pair);
    if (pair)
        pair->addDependent(*this);
}

void RDGroupValueGridDefinition::unwatchAreaPairs()
{
    for (RDAreaPair* pair : m_conditionAreaPairs)
        if (pair && std::ranges::count(m_conditionAreaPairs, pair) == 1)
            pair->removeDependent(*this);
    m_conditionAreaPairs.clear();
}

Status RDGroupValueGridDefinition::addCondition(const RDGroupOptions& options)
{
    conditions().push_back(std::make_unique<RDGroupOptions>(options));
    // The condition is the report's group on the same field: the one whose options were copied.
    RDAreaPair* pair = nullptr;
    // The first group on the same field wins. With no report or no match the pair stays null, and
    // the condition is kept without a group to watch.
    if (RDReportDefinition* report = getReportDefinition())
        for (RDGroupAreaPair* group : report->getGroupAreaPairs())
            if (group->getGroupOptions().getConditionField() == options.getConditionField()) {
                pair = group;
                break;
            }
    watchAreaPair(pair);
    return Status::ok;
}

Status RDGroupValueGridDefinition::replaceCondition(std::size_t index, const RDGroupOptions& options)
{
    if (index >= getConditionCount())
        return Status::ok;
    conditions()[index] = std::make_unique<RDGroupOptions>(options);
    return Status::ok;
}

void RDGroupValueGridDefinition::removeCondition(std::size_t index)
{
    if (index >= getConditionCount())
        return;
    conditions().erase(conditions().begin() + static_cast<std::ptrdiff_t>(index));
    if (index < m_conditionAreaPairs.size()) {
        RDAreaPair* pair = m_conditionAreaPairs[index];
        m_conditionAreaPairs.erase(m_conditionAreaPairs.begin() + static_cast<std::ptrdiff_t>(index));
        // Two conditions may share one group. The definition stays its dependent until the last
        // entry for it is gone, or the remaining condition would miss its notices.
        if (pair && std::ranges::count(m_conditionAreaPairs, pair) == 0)
            pair->removeDependent(*this);
    }
}

void RDGroupValueGridDefinition::deleteAllConditions()
{
    RDStandardValueGridDefinition::deleteAllConditions();
    unwatchAreaPairs();
}

// Takes the conditions again from consecutive groups: at level 1 with two conditions, groups 1 and
// 2. A group the report does not return is skipped, so the count can shrink, and a later rebuild
// starts from the smaller count.
Status RDGroupValueGridDefinition::rebuildConditions()
{
    RDReportDefinition* report = getReportDefinition();
    // Must be read before deleteAllConditions, which brings the condition count to zero.
    const std::size_t count = report ? std::min<std::size_t>(getConditionCount(), report->getGroupCount()) : 0;
    deleteAllConditions();
    for (std::size_t i = 0; i < count; ++i)
        if (RDGroupAreaPair* pair = report->getGroupAreaPair(static_cast<std::size_t>(getLevel()) + i))
            RETURN_IF_ERROR(addCondition(pair->getGroupOptions()));
    return Status::ok;
}

Status RDGroupValueGridDefinition::recreateSummary()
{
    // While conditions are pending none exist yet, so recreateSummaryFrom would count zero groups
    // and drop the summaries just read.
    if (m_pendingConditionCount != 0 || getSummaryCount() == 0)
        return Status::ok;
    const auto* first = dynamic_cast<const RDSummaryFieldDefinition*>(getSummaryField(0));
    if (!first) {
        clearSummaryFields();
        return Status::ok;
    }
    // The first summary alone gives the key; any others are cleared and not made again.
    return recreateSummaryFrom(first->getKey());
}

// Replaces all summaries by one for the innermost group of the conditions. The key comes by value
// because clearing may destroy the summary it was read from. Without conditions, groups or a field
// manager the grid ends with no summary, and that still counts as ok.
Status RDGroupValueGridDefinition::recreateSummaryFrom(SummaryKey key)
{
    // The first percentage base is remembered, with -1 for none yet, since a base cut down for
    // fewer groups would otherwise stay cut. With a first base of 2 and group 2 the base becomes
    // 1; when the group is later 3, a key holding 1 goes back to 2.
    if (key.isPercentage && m_percentageBaseLevel == -1)
        m_percentageBaseLevel = key.percentageLevel;
    // The summarized field must outlive the old summary, which may go with its last use.
    const FieldHold summarized(key.field);
    clearSummaryFields();
    RDReportDefinition* report = getReportDefinition();
    const std::size_t count = report ? std::min<std::size_t>(getConditionCount(), report->getGroupCount()) : 0;
    if (count == 0)
        return Status::ok;
    // Level plus count less one is the last group the conditions reach: level 1 with two
    // conditions gives group 2.
    auto* pair = report->getGroupAreaPair(static_cast<std::size_t>(getLevel()) + count - 1);
    RDFieldManager* fields = report->getFieldManager();
    if (!pair || !fields)
        return Status::ok;
    const std::int16_t group = static_cast<std::int16_t>(pair->getGroupNumber() + 1);
    if (key.isPercentage) {
        // The base of a percentage lies outside the innermost group, and never inside the first base met.
        std::int16_t base = key.percentageLevel;
        if (base >= group)
            base = static_cast<std::int16_t>(std::max(group - 1, 0));
        else if (base < m_percentageBaseLevel) {
            base = m_percentageBaseLevel;
            // The remembered base may itself lie too deep: with group 2, a first base of 3 and a
            // key of 1, the base is first raised to 3 and then cut to 1.
            if (group <= base)
                base = static_cast<std::int16_t>(group - 1);
        }
        key.percentageLevel = base;
    }
    key.areaPair = pair;
    key.crossTab = nullptr;
    key.field = summarized.get();
    RDSummaryFieldDefinition* made = nullptr;
    RETURN_IF_ERROR(fields->getSummaryField(key, made));
    if (made)
        addSummaryField(made);
    return Status::ok;
}

void RDGroupValueGridDefinition::setAreaPair(const RDAreaPair* pair)
{
    // Read before the base class takes the new pair, to tell a real change of level. A move that
    // leaves the level alone keeps conditions and summaries as they are.
    const std::int16_t before = getLevel();
    const bool hadPair = m_hasAreaPair;
    m_hasAreaPair = pair != nullptr;
    RDValueGridDefinitionBase::setAreaPair(pair);
    if (!pair) {
        // An object taken out of its area loses what its groups gave it. A definition made for an object that is
        // not placed yet keeps what it was given: the object is given its area next.
        if (hadPair) {
            clearSummaryFields();
            deleteAllConditions();
        }
        return;
    }
    if (getLevel() != before) {
        ignoreStatus(rebuildConditions());
        ignoreStatus(recreateSummary());
    }
}

void RDGroupValueGridDefinition::onDependencyChanged(CSObject& sender, Notice notice, NoticeData data)
{
    const bool watched = std::ranges::find(m_conditionAreaPairs, &sender) != m_conditionAreaPairs.end();
    if (!watched ||
        (notice != Notice::senderDestroyed && notice != groupNumberChanged && notice != Notice::groupOptionsChanged)) {
        // Notices from other senders, and other kinds from a watched group, go to the base class;
        // those handled below do not.
        RDStandardValueGridDefinition::onDependencyChanged(sender, notice, data);
        return;
    }
    if (notice == Notice::senderDestroyed)
        for (RDAreaPair*& pair : m_conditionAreaPairs)
            if (pair == &sender) {
                pair->removeDependent(*this);
                // The entry is nulled before the rebuild, whose unwatchAreaPairs would otherwise
                // call into the group being destroyed.
                pair = nullptr;
            }
    // A group deleted, moved or changed: the groups inside the placement are taken again.
    ignoreStatus(rebuildConditions());
    ignoreStatus(recreateSummary());
}

// Finishes a load once the report's groups can be asked for. The conditions come first, since the
// stored summary is made for the innermost of them.
Status RDGroupValueGridDefinition::resolveAfterLoad()
{
    RDReportDefinition* report = getReportDefinition();
    for (std::uint16_t i = 0; report && i < m_pendingConditionCount; ++i)
        if (RDGroupAreaPair* pair = report->getGroupAreaPair(static_cast<std::size_t>(getLevel()) + i))
            RETURN_IF_ERROR(addCondition(pair->getGroupOptions()));
    // Zero lets recreateSummary work again and keeps a second call from adding the same conditions
    // twice.
    m_pendingConditionCount = 0;
    if (!m_storedSummary)
        return Status::ok;
    // The stored summary gives only its field and operation: the report's own summary is made for the groups.
    SummaryKey key = *std::exchange(m_storedSummary, std::nullopt);
    // The hold moves to a local so that the field lives until recreateSummaryFrom has taken its
    // own. A key without a field makes no summary.
    const FieldHold held = std::exchange(m_storedSummaryField, FieldHold());
    key.field = held.get();
    return key.field ? recreateSummaryFrom(key) : Status::ok;
}

// Keeps the key until resolveAfterLoad; the hold beside it keeps the key's field alive meanwhile.
void RDGroupValueGridDefinition::setStoredSummary(const SummaryKey& key)
{
    m_storedSummary = key;
    m_storedSummaryField = FieldHold(key.field);
}

// Stored forms

Status RDGroupValueGridDefinition::writeRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(stream.beginRecord(groupValueGrid));
    // A negative level survives the unsigned word: -1 is written as 0xFFFF and cast back to -1 on
    // reading.
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(getLevel())));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(getSummaryCount())));
    for (std::size_t i = 0; i < getSummaryCount(); ++i)
        RETURN_IF_ERROR(fields->writeFieldDefinition(getSummaryField(i), stream));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(getConditionCount())));
    RETURN_IF_ERROR(stream.endRecord());
    return stream.writeRecord(groupValueGridEnd);
}

Status RDGroupValueGridDefinition::readRecordBody(CSRecordStream& stream)
{
    RDFieldManager* fields = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    if (!fields)
        return reportError(Status::notSupported);
    std::uint16_t level = 0;
    std::uint32_t summaries = 0;
    RETURN_IF_ERROR(stream.read(level, summaries));
    setLevel(static_cast<std::int16_t>(level));
    for (std::uint32_t i = 0; i < summaries; ++i) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(fields->readFieldRefEx(field, stream));
        addSummaryField(field);
    }
    std::uint32_t conditions = 0;
    RETURN_IF_ERROR(stream.readLong(conditions));
    // No report has more groups than a level can name.
    m_pendingConditionCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(conditions, 0xFFFF));
    RETURN_IF_ERROR(stream.closeRecord());
    return stream.readRecord(groupValueGridEnd);
}

Status RDGroupValueGridDefinition::storeToArchive(CSArchive& archive) const
{
    // Both counts precede the summaries, unlike in the record form, because loadFromArchive needs
    // the level and condition count to find the innermost group before it reads a summary.
    RETURN_IF_ERROR(archive.write(static_cast<std::uint16_t>(getLevel()),
                                  static_cast<std::uint16_t>(getConditionCount()),
                                  static_cast<std::uint16_t>(getSummaryCount())));
    for (std::size_t i = 0; i < getSummaryCount(); ++i) {
        const RDFieldDefinition* summary = getSummaryField(i);
        if (!summary)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(summary->store(archive));
    }
    return Status::ok;
}

Status RDGroupValueGridDefinition::loadFromArchive(CSArchive& archive)
{
    std::uint16_t level = 0;
    std::uint16_t summaries = 0;
    RETURN_IF_ERROR(archive.read(level, m_pendingConditionCount, summaries));
    setLevel(static_cast<std::int16_t>(level));
    if (m_pendingConditionCount == 0)
        return Status::ok;
    RDReportDefinition* report = getReportDefinition();
    RDGroupAreaPair* innermost =
        report ? report->getGroupAreaPair(static_cast<std::size_t>(level) + m_pendingConditionCount - 1u) : nullptr;
    // The groups that the copy was drawn from are gone.
    if (!innermost || !report->getFieldManager())
        return Status::userCancelled;
    // The summaries are read against the first section of the innermost group's header, or against
    // null when that group has no header area.
    const RDSection* section = innermost->getHeaderArea() ? innermost->getHeaderArea()->getSection(0) : nullptr;
    for (std::uint16_t i = 0; i < summaries; ++i) {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(report->getFieldManager()->readFieldDefinition(archive, field, section));
        addSummaryField(field);
    }
    // The groups were found above, so the pending conditions are taken at once.
    return resolveAfterLoad();
}

} // namespace zentyr
