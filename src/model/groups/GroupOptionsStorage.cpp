// The stored forms of RDGroupOptions.
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/LayoutStorage.h"
#include "model/groups/GroupStorage.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/streams/SlipStreamId.h"

namespace zentyr {
namespace {

constexpr RecordType optionsRecord = layoutRecord(229, LengthWidth::word);

/// Before there were summary sorts, a grid's group was ranked by one summary.
constexpr std::int16_t noSummaryPosition = -1;

using FieldReader = std::function<Status(RDFieldDefinition*&)>;

/// The item that reads a field and gives it to a setter. A field of a class that the setter does not take is refused.
template <class Field>
auto fieldItem(const FieldReader& read, RDGroupOptions& options, void (RDGroupOptions::*set)(Field*))
{
    // The item keeps references to the reader and the options, so both must live until the stream
    // has run it. If the reader leaves the field null, the setter is still called, with null.
    return [&read, &options, set] {
        RDFieldDefinition* field = nullptr;
        RETURN_IF_ERROR(read(field));
        // The class is tested before the cast below, which checks nothing itself.
        if (field && !field->isKindOf<Field>())
            return reportInvalidLayout();
        (options.*set)(static_cast<Field*>(field));
        return Status::ok;
    };
}

// The constness of the list chooses between this overload and the next: a const list is written, a
// changeable one is read. Both must name the direction and the position in the same order and
// widths.
auto summarySortsItem(auto& stream, const std::vector<SummarySort>& sorts)
{
    return listOf<std::uint16_t>(
        sorts, [&](const SummarySort& sort) { return stream.write(asLong(sort.direction), sort.summaryPosition); });
}

auto summarySortsItem(auto& stream, std::vector<SummarySort>& sorts)
{
    return listOf<std::uint16_t>(
        sorts, [&](SummarySort& sort) { return stream.read(asLong(sort.direction), sort.summaryPosition); });
}

Status writeFieldCopy(CSArchive& archive, const RDFieldDefinition* field)
{
    // The mark is true when the field is missing. The reader in readFromArchive() expects it that
    // way round.
    RETURN_IF_ERROR(archive.write(asShort(field == nullptr)));
    return field ? field->store(archive) : Status::ok;
}

Status writeGroupsCopy(CSArchive& archive, const RDValueRangeList* groups)
{
    // No list and an empty list are stored alike, as a count of 0 with no mode after it. An empty
    // list therefore comes back as no list.
    if (!groups || groups->ranges.empty())
        return archive.writeCount<std::uint16_t>(0);
    const auto writeRange = [&](const RDValueRange& range) {
        return archive.write(range.groupName, range.conditionText);
    };
    return archive.write(listOf<std::uint16_t>(groups->ranges, writeRange), asShort(groups->othersMode));
}

Status readGroupsCopy(CSArchive& archive, std::optional<RDValueRangeList>& groups)
{
    // Filled apart from the options, so that a read that fails halfway leaves the caller's list
    // untouched.
    RDValueRangeList loaded;
    const auto readRange = [&](RDValueRange& range) { return archive.read(range.groupName, range.conditionText); };
    RETURN_IF_ERROR(archive.read(listOf<std::uint16_t>(loaded.ranges, readRange)));
    // A count of 0 ends the stored form. Reading on for the mode would take the bytes of the next
    // item.
    if (loaded.ranges.empty())
        return Status::ok;
    RETURN_IF_ERROR(archive.read(knownOthersMode(asShort(loaded.othersMode))));
    groups = std::move(loaded);
    return Status::ok;
}

Status transferGroupsReference(CSArchive& archive, std::optional<RDValueRangeList>& groups)
{
    bool isPresent = groups.has_value();
    RETURN_IF_ERROR(transferReferenceMark(archive, isPresent));
    if (!isPresent)
        return Status::ok;
    // When loading, a new list is made to read into. When storing, the mark came from has_value(),
    // so there is a list to refer to.
    return (archive.isLoading() ? groups.emplace() : *groups).serializeReferences(archive);
}

} // namespace

void RDGroupOptions::repairLoadedValues()
{
    // The field, the condition and the direction must all have been read before this. A Boolean
    // field with condition 3 keeps it only in the original order; with any other direction it
    // becomes 0.
    m_values.condition = validateGroupCondition(m_values.condition, getConditionField(), m_values.direction);
    if (m_values.othersName.empty())
        setOthersName({});
}

// Report files

Status RDGroupOptions::writeGroupRecords(CSRecordStream& stream) const
{
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    const auto field = [&](const FieldUse& slot) {
        return [&] { return fields->writeFieldDefinition(slot.get(), stream); };
    };

    const Values& values = m_values;
    const auto& spare = values.spareWords;
    RETURN_IF_ERROR(stream.beginRecord(optionsRecord));
    // The direction is written twice, and the reader skips the second copy. The place of the
    // single summary position gets -1, which tells the reader to rely on the summary sorts alone.
    // The last item says whether the records of specified groups follow.
    RETURN_IF_ERROR(stream.write(
        field(m_conditionField), asCompact(values.condition), asCompact(values.direction), asCompact(values.direction),
        values.othersName, values.topN, asWord(values.discardOthers), values.topNOthersName, field(m_groupNameField),
        field(m_orderFormula), noSummaryPosition, spare[0], spare[1], asWord(values.specifiedGroups.has_value())));
    // Still the same record. readLaterItems() takes these items, so an item added or moved here
    // needs the same change there.
    RETURN_IF_ERROR(stream.write(spare[2], spare[3], field(m_groupNameFormula), asWord(values.isHierarchical),
                                 field(m_parentIDField), field(m_instanceIDField), asCompact(values.customNameKind),
                                 values.percentage, summarySortsItem(stream, values.summarySorts),
                                 asWord(values.includeTies)));
    RETURN_IF_ERROR(stream.endRecord());

    // The groups have records of their own, written after the options record has ended and before
    // the closing record.
    if (values.specifiedGroups)
        RETURN_IF_ERROR(values.specifiedGroups->writeRecords(stream));
    return stream.writeRecord(closingRecordOf(optionsRecord.tag));
}

Status RDGroupOptions::readGroupRecords(CSRecordStream& stream, RDGroupAreaPair* ownerPair)
{
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(stream.getDocument(), fields));
    const FieldReader read = [&](RDFieldDefinition*& field) { return fields->readFieldRefEx(field, stream); };

    // Starts at -1, the value that means no former position.
    std::int16_t summaryPosition = noSummaryPosition;
    bool hasSpecifiedGroups = false;
    RETURN_IF_ERROR(stream.openRecord(optionsRecord));
    // The condition goes into m_values as read, whether or not it suits the field;
    // repairLoadedValues() settles that once the direction is known too.
    RETURN_IF_ERROR(stream.read(fieldItem(read, *this, &RDGroupOptions::setConditionField),
                                asCompact(m_values.condition), knownDirection(asCompact(m_values.direction)),
                                unused<Compact16>(), m_values.othersName, m_values.topN, asWord(m_values.discardOthers),
                                m_values.topNOthersName, fieldItem(read, *this, &RDGroupOptions::setGroupNameField),
                                fieldItem(read, *this, &RDGroupOptions::setOrderFormula), summaryPosition,
                                m_values.spareWords[0], m_values.spareWords[1], asWord(hasSpecifiedGroups)));
    repairLoadedValues();
    if (ownerPair)
        setOwnerPair(ownerPair);
    RETURN_IF_ERROR(readLaterItems(stream, *fields, summaryPosition));
    RETURN_IF_ERROR(stream.closeRecord());

    // The flag comes from inside the options record, but the groups' records can be read only
    // after that record is closed.
    if (hasSpecifiedGroups)
        RETURN_IF_ERROR(m_values.specifiedGroups.emplace().readRecords(stream));
    // Read with or without specified groups, since the writer ends with this record in both cases.
    return stream.readRecord(closingRecordOf(optionsRecord.tag));
}

Status RDGroupOptions::readLaterItems(CSRecordStream& stream, RDFieldManager& fields,
                                      std::int16_t formerSummaryPosition)
{
    const FieldReader read = [&](RDFieldDefinition*& field) { return fields.readFieldRefEx(field, stream); };
    // Makes one item of the flag and its two fields, so that they are taken together.
    const auto readHierarchy = [&] {
        return stream.read(asWord(m_values.isHierarchical), fieldItem(read, *this, &RDGroupOptions::setParentIDField),
                           fieldItem(read, *this, &RDGroupOptions::setInstanceIDField));
    };
    RETURN_IF_ERROR(stream.read(ifMore(m_values.spareWords[2], m_values.spareWords[3],
                                       fieldItem(read, *this, &RDGroupOptions::setGroupNameFormula), readHierarchy,
                                       asCompact(m_values.customNameKind), m_values.percentage,
                                       summarySortsItem(stream, m_values.summarySorts), asWord(m_values.includeTies))));

    // A hierarchy needs two different fields, one for the parent and one for the instance. If
    // either is missing, or both are the same field, the group is loaded as a flat one.
    if (!m_parentIDField || !m_instanceIDField || m_parentIDField == m_instanceIDField)
        m_values.isHierarchical = false;
    // A custom name kind is kept only with a formula that has text. The null test comes first
    // because the text is asked of the formula itself.
    if (!m_groupNameFormula || getGroupNameFormula()->getText().empty())
        m_values.customNameKind = CustomGroupNameKind::none;
    // The number is taken as signed 16 bits: 5 selects groups, while 65535 counts as -1 and does
    // not.
    const bool selects = static_cast<std::int16_t>(m_values.topN) > 0 || m_values.percentage > 0;
    // Turns the single former position into a summary sort. With topN 5, no sorts and position 2,
    // the result is one sort by summary 2 in the group's own direction. Records from
    // writeGroupRecords() hold -1 and pass by.
    if (selects && m_values.summarySorts.empty() && formerSummaryPosition >= 0)
        m_values.summarySorts.push_back({m_values.direction, formerSummaryPosition});
    return Status::ok;
}

// The archive of a document

Status RDGroupOptions::serializeDocument(CSArchive& archive)
{
    RDFieldManager* fields = nullptr;
    RETURN_IF_ERROR(fieldManagerOf(archive.getDocument(), fields));
    // The version comes first and the side archives last, in both directions. Only the middle part
    // has separate code for storing and loading.
    RETURN_IF_ERROR(transferLayoutVersion(archive));
    RETURN_IF_ERROR(archive.isStoring() ? storeInDocument(archive, *fields) : loadFromDocument(archive, *fields));
    return transferSideArchives(archive);
}

Status RDGroupOptions::storeInDocument(CSArchive& archive, RDFieldManager& fields)
{
    // Fields are stored as references that the field manager resolves, not as copies. The order
    // must match loadFromDocument(). Neither the hierarchy nor the summary sorts are part of this
    // form; the records and the snapshots carry them.
    RETURN_IF_ERROR(fields.writeFieldRef(getConditionField(), archive));
    RETURN_IF_ERROR(archive.write(asShort(m_values.condition), asShort(m_values.direction), unused<std::uint16_t>()));
    RETURN_IF_ERROR(writeOwnerPair(archive));
    RETURN_IF_ERROR(transferGroupsReference(archive, m_values.specifiedGroups));
    RETURN_IF_ERROR(transferOthers(archive));
    RETURN_IF_ERROR(fields.writeFieldRef(getGroupNameField(), archive));
    return fields.writeFieldRef(getOrderFormula(), archive);
}

Status RDGroupOptions::loadFromDocument(CSArchive& archive, RDFieldManager& fields)
{
    const FieldReader read = [&](RDFieldDefinition*& field) { return fields.readFieldRefByIndex(field, archive); };
    // Set before the owner pair is read, because readOwnerPair() looks the pair up in this report.
    m_report = fields.getReportDefinition();
    RETURN_IF_ERROR(archive.read(fieldItem(read, *this, &RDGroupOptions::setConditionField),
                                 asShort(m_values.condition), knownDirection(asShort(m_values.direction)),
                                 unused<std::uint16_t>()));
    RETURN_IF_ERROR(readOwnerPair(archive, m_report));
    RETURN_IF_ERROR(transferGroupsReference(archive, m_values.specifiedGroups));
    RETURN_IF_ERROR(transferOthers(archive));
    // Waits for transferOthers(), since it also looks at the name of the others.
    repairLoadedValues();
    return archive.read(fieldItem(read, *this, &RDGroupOptions::setGroupNameField),
                        fieldItem(read, *this, &RDGroupOptions::setOrderFormula));
}

Status RDGroupOptions::serialize(CSArchive& archive)
{
    // Here the archive holds the fields, the pair and the groups as objects, so no field manager
    // is needed. This method only reads.
    const FieldReader read = [&](RDFieldDefinition*& field) { return archive.readObject(field); };
    RETURN_IF_ERROR(archive.readLegacyVersion(layoutArchiveVersion));
    RETURN_IF_ERROR(archive.read(fieldItem(read, *this, &RDGroupOptions::setConditionField),
                                 asShort(m_values.condition), knownDirection(asShort(m_values.direction)),
                                 unused<std::uint16_t>()));

    RDGroupAreaPair* pair = nullptr;
    RETURN_IF_ERROR(archive.readObject(pair));
    if (pair)
        setOwnerPair(pair);
    RDValueRangeList* groups = nullptr;
    RETURN_IF_ERROR(archive.readObject(groups));
    // The options take a copy of the list and do not keep the pointer that the archive gave.
    if (groups)
        m_values.specifiedGroups = *groups;

    RETURN_IF_ERROR(transferOthers(archive));
    repairLoadedValues();
    RETURN_IF_ERROR(archive.read(fieldItem(read, *this, &RDGroupOptions::setGroupNameField),
                                 fieldItem(read, *this, &RDGroupOptions::setOrderFormula)));
    return transferSideArchives(archive);
}

/// What becomes of the records outside the named groups, and of the groups outside the selection.
Status RDGroupOptions::transferOthers(CSArchive& archive)
{
    // Serves both directions. readFromArchive() uses it as well, so writeToArchive() must write
    // these four items in this order.
    return archive.transfer(m_values.othersName, m_values.topN, asShort(m_values.discardOthers),
                            m_values.topNOthersName);
}

Status RDGroupOptions::transferSideArchives(CSArchive& archive)
{
    CSArchive* positions = archive.getSlipArchive(SlipStreamId::summaryPositions);
    CSArchive* spares = archive.getSlipArchive(SlipStreamId::spareWords);
    // Storing needs both side archives, and this is tested before either is written. When loading,
    // either may be absent: the position is then not skipped, or the spare words keep their
    // values.
    if (archive.isStoring() && (!positions || !spares))
        return Status::memoryFull;
    // The position is not kept: storing puts -1 here, and loading passes over whatever stands in
    // its place.
    if (positions)
        RETURN_IF_ERROR(positions->transfer(unused<std::int16_t>(noSummaryPosition)));
    return spares ? spares->transfer(m_values.spareWords[0], m_values.spareWords[1]) : Status::ok;
}

Status RDGroupOptions::writeOwnerPair(CSArchive& archive) const
{
    RETURN_IF_ERROR(archive.write(asShort(m_ownerPair != nullptr)));
    if (!m_ownerPair)
        return Status::ok;
    // The pair is stored as its index in its own report, so it must belong to one.
    return archive.write(asWord(m_ownerPair->getReportDefinition()->indexOfAreaPair(m_ownerPair)));
}

/// The group may have been deleted since; the options then have no pair.
Status RDGroupOptions::readOwnerPair(CSArchive& archive, const RDReportDefinition* report)
{
    bool hasPair = false;
    RETURN_IF_ERROR(archive.read(asShort(hasPair)));
    if (!hasPair)
        return Status::ok;

    std::uint16_t position = 0;
    // Read before the report is looked at, so that the archive stands at the next item even when
    // no pair can be found.
    RETURN_IF_ERROR(archive.read(position));
    // An index past the end is no error. In a report with 4 pairs, position 4 leaves the options
    // without a pair.
    if (!report || position >= report->areaPairs().size())
        return Status::ok;
    // The pair at this position may be of another kind; the cast then gives null and no owner is
    // set.
    if (auto* pair = objectCast<RDGroupAreaPair>(report->areaPairs()[position].get()))
        setOwnerPair(pair);
    return Status::ok;
}

// Snapshots

Status RDGroupOptions::writeToArchive(CSArchive& archive) const
{
    const Values& values = m_values;
    const auto& spare = values.spareWords;
    // The class goes first, because readSnapshot() creates the object from it before
    // readFromArchive() reads the rest.
    RETURN_IF_ERROR(archive.writeClass(getRuntimeClass()));
    RETURN_IF_ERROR(writeFieldCopy(archive, getConditionField()));
    RETURN_IF_ERROR(archive.write(asShort(values.condition), asShort(values.direction)));
    RETURN_IF_ERROR(writeGroupsCopy(archive, getSpecifiedGroups()));
    // Three spare words stand here and the fourth follows the owner pair. The reader splits them
    // the same way.
    RETURN_IF_ERROR(archive.write(values.othersName, values.topN, asShort(values.discardOthers), values.topNOthersName,
                                  spare[0], spare[1], spare[2]));
    RETURN_IF_ERROR(writeOwnerPair(archive));
    RETURN_IF_ERROR(archive.write(spare[3]));
    RETURN_IF_ERROR(RDFieldDefinition::writeOptionalField(archive, getGroupNameFormula()));
    RETURN_IF_ERROR(archive.write(asShort(values.isHierarchical)));
    RETURN_IF_ERROR(writeFieldCopy(archive, getParentIDField()));
    RETURN_IF_ERROR(writeFieldCopy(archive, getInstanceIDField()));
    return archive.write(asShort(values.customNameKind), values.percentage,
                         summarySortsItem(archive, values.summarySorts), asShort(values.includeTies));
}

Status RDGroupOptions::readFromArchive(CSArchive& archive, RDFieldManager& fields)
{
    // Counterpart of writeFieldCopy(). A missing field leaves the pointer null, and the setter
    // then receives null.
    const FieldReader read = [&](RDFieldDefinition*& field) {
        bool isMissing = false;
        RETURN_IF_ERROR(archive.read(asShort(isMissing)));
        return isMissing ? Status::ok : fields.readFieldDefinition(archive, field);
    };
    // Declared outside the reader below, so that the reference still exists when the setter is
    // given the bare pointer.
    FieldRef<> nameFormula;
    const FieldReader readOptional = [&](RDFieldDefinition*& field) {
        RETURN_IF_ERROR(RDFieldDefinition::readOptionalField(archive, nameFormula, fields));
        field = nameFormula.get();
        return Status::ok;
    };

    auto& spare = m_values.spareWords;
    RETURN_IF_ERROR(archive.read(fieldItem(read, *this, &RDGroupOptions::setConditionField),
                                 asShort(m_values.condition), knownDirection(asShort(m_values.direction))));
    RETURN_IF_ERROR(readGroupsCopy(archive, m_values.specifiedGroups));
    RETURN_IF_ERROR(transferOthers(archive));
    repairLoadedValues();
    RETURN_IF_ERROR(archive.read(spare[0], spare[1], spare[2]));
    // The stored index is looked up in the report of the given field manager, which need not be
    // the one the snapshot was taken from.
    RETURN_IF_ERROR(readOwnerPair(archive, fields.getReportDefinition()));
    return archive.read(spare[3], fieldItem(readOptional, *this, &RDGroupOptions::setGroupNameFormula),
                        asShort(m_values.isHierarchical), fieldItem(read, *this, &RDGroupOptions::setParentIDField),
                        fieldItem(read, *this, &RDGroupOptions::setInstanceIDField), asShort(m_values.customNameKind),
                        m_values.percentage, summarySortsItem(archive, m_values.summarySorts),
                        asShort(m_values.includeTies));
}

Status RDGroupOptions::writeSnapshot(CSFileBase& file) const
{
    return writeThroughArchive(file, [this](CSArchive& archive) { return writeToArchive(archive); });
}

Status RDGroupOptions::readSnapshot(CSFileBase& file, RDFieldManager& fields, std::unique_ptr<RDGroupOptions>& options)
{
    // Emptied first and filled only after a complete read, so the caller gets either whole options
    // or null.
    options.reset();
    CSArchive archive(file, ArchiveMode::load);
    std::unique_ptr<RDGroupOptions> loaded;
    RETURN_IF_ERROR(createArchivedClass(archive, loaded));
    RETURN_IF_ERROR(loaded->readFromArchive(archive, fields));
    options = std::move(loaded);
    return Status::ok;
}

} // namespace zentyr
