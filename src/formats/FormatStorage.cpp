// The stored forms that every format has, as its table lays them out.
#include "formats/ConditionFormulas.h"
#include "formats/RDFormatOptionsBase.h"
#include "support/streams/CSArchive.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

/// Gives `transfer` the stream item for a number of this type. Only records have compact forms.
template <class Stream, class Transfer>
Status transferNumber(OptionType type, std::int64_t& number, Transfer transfer)
{
    // Reading and writing both come through here, so an option has the same width in both
    // directions. Outside records a choice takes a short, and a compactLong falls through to the
    // default, a long.
    if constexpr (std::same_as<Stream, CSRecordStream>) {
        if (type == OptionType::choice)
            return transfer(asCompact(number));
        if (type == OptionType::compactLong)
            return transfer(asCompactLong(number));
    }
    switch (type) {
    // A flag takes a whole word in the stream, not a byte.
    case OptionType::flag:
    case OptionType::word: return transfer(asWord(number));
    case OptionType::choice: return transfer(asShort(number));
    case OptionType::unsignedLong: return transfer(asDWord(number));
    default: return transfer(asLong(number));
    }
}

template <class Stream>
Status writeOption(Stream& stream, const OptionAccess& access, const RDFormatOptionsBase& format)
{
    const OptionValue value = access.get(format);
    if (access.type == OptionType::text)
        return stream.write(value.text);

    // The cast drops a fraction, so 2.75 is written as 2. Going through 64 bits leaves room for
    // unsigned values up to 4294967295.
    auto number = static_cast<std::int64_t>(value.number);
    return transferNumber<Stream>(access.type, number, [&](const auto& item) { return stream.write(item); });
}

template <class Stream>
Status readOption(Stream& stream, const OptionAccess& access, RDFormatOptionsBase& format)
{
    std::wstring text;
    std::int64_t number = 0;
    if (access.type == OptionType::text)
        RETURN_IF_ERROR(stream.read(text));
    else
        RETURN_IF_ERROR(transferNumber<Stream>(access.type, number, [&](auto item) { return stream.read(item); }));

    // Reached only after a successful read, so a failure leaves the option alone. Whichever of
    // number and text was not read is still 0 or empty.
    access.assign(format, {static_cast<double>(number), text});
    return Status::ok;
}

// An explicit archive list is used as it stands. Only the fallback to the option rows leaves out
// those marked never.
std::vector<OptionAccess> archiveOptionsOf(const FormatTable& table)
{
    std::vector<OptionAccess> options(table.archiveOptions.begin(), table.archiveOptions.end());
    if (options.empty()) {
        for (const OptionRow& row : table.options) {
            if (row.stored != Stored::never)
                options.push_back(row.access);
        }
    }
    return options;
}

} // namespace

Status RDFormatOptionsBase::writeOptionValues(CSRecordStream& stream) const
{
    for (const OptionRow& row : m_table->options) {
        // Rows marked ifMore are written without condition, so a new record holds them all; only
        // the reader has to cope with shorter ones.
        if (row.stored != Stored::never)
            RETURN_IF_ERROR(writeOption(stream, row.access, *this));
    }
    return Status::ok;
}

Status RDFormatOptionsBase::writeRecords(CSRecordStream& stream) const
{
    const auto instanceRecord = [&] {
        return stream.writeRecord(m_table->instanceRecord, [&] { return writeOptionValues(stream); });
    };
    const ConditionFormulas* conditions = getConditions();
    // A format without conditions writes its instance record bare. Otherwise that record is nested
    // as the first part of the condition record, ahead of the formula references.
    if (!conditions)
        return instanceRecord();
    return stream.writeRecord(m_table->conditionRecord, instanceRecord,
                              [&] { return conditions->writeReferences(stream); });
}

Status RDFormatOptionsBase::readInstanceRecord(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(m_table->instanceRecord));
    for (const OptionRow& row : m_table->options) {
        // This leans on the order of Stored: all that stands before ifMore is required, and never,
        // which stands after it, fails both tests. Rows marked ifMore belong at the end of the
        // options, since a required row behind them would find no bytes in an older record.
        if (row.stored < Stored::ifMore || (row.stored == Stored::ifMore && stream.moreInRecord()))
            RETURN_IF_ERROR(readOption(stream, row.access, *this));
    }
    // Repair waits until all options are in, so that it sees the complete set.
    repairLoadedOptions();
    return stream.closeRecord();
}

Status RDFormatOptionsBase::readRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    // The object decides which form is expected, not the stream, so it must be of the same kind as
    // the one that was written.
    ConditionFormulas* conditions = getConditions();
    if (!conditions)
        return readInstanceRecord(stream);
    return stream.readRecord(
        m_table->conditionRecord, [&] { return readInstanceRecord(stream); },
        [&] { return conditions->readReferences(stream, fields); });
}

// Writes bare values, options first and then formulas, with no version or length. Loading
// therefore depends on the same table in the same order.
Status RDFormatOptionsBase::storeToArchive(CSArchive& archive) const
{
    for (const OptionAccess& access : archiveOptionsOf(*m_table))
        RETURN_IF_ERROR(writeOption(archive, access, *this));
    return getConditions() ? getConditions()->store(archive) : Status::ok;
}

Status RDFormatOptionsBase::loadFromArchive(CSArchive& archive, RDFieldManager& fields)
{
    for (const OptionAccess& access : archiveOptionsOf(*m_table))
        RETURN_IF_ERROR(readOption(archive, access, *this));
    repairLoadedOptions();
    return getConditions() ? getConditions()->load(archive, fields) : Status::ok;
}

// Reads the legacy form in fixed order: the base version word if the table has one, the class's
// own version word, the options, and then the formulas, which open with a version word of their
// own.
Status RDFormatOptionsBase::serialize(CSArchive& archive)
{
    if (m_table->hasLegacyBaseVersion)
        RETURN_IF_ERROR(archive.readLegacyVersion(formatLegacyVersion));

    Stored newest = Stored::always;
    // Only option rows count here; loadLegacy makes the same test on the formula rows. So the
    // options may come as 0x0501 while the formulas accept only 0x0500.
    const bool hasSecond = std::ranges::count(m_table->options, Stored::sinceSecondLegacy, &OptionRow::stored) > 0;
    RETURN_IF_ERROR(readFormatLegacyVersion(archive, hasSecond, newest));
    for (const OptionRow& row : m_table->options) {
        if (row.stored <= newest)
            RETURN_IF_ERROR(readOption(archive, row.access, *this));
    }
    repairLoadedOptions();
    return getConditions() ? getConditions()->loadLegacy(archive) : Status::ok;
}

Status readFormatLegacyVersion(CSArchive& archive, bool hasSecondVersion, Stored& newest)
{
    // The legacy form is only read, so a storing archive is turned away here.
    if (!archive.isLoading())
        return Status::notSupported;

    std::uint16_t version = 0;
    RETURN_IF_ERROR(archive.read(version));
    // The second version is 0x0500 + 1 = 0x0501, and a table without rows from that version
    // rejects it as a bad version. On failure newest keeps the caller's value.
    const bool isSecond = hasSecondVersion && version == formatLegacyVersion + 1;
    if (version != formatLegacyVersion && !isSecond)
        return StreamError::badVersion;
    newest = isSecond ? Stored::sinceSecondLegacy : Stored::always;
    return Status::ok;
}

} // namespace zentyr
