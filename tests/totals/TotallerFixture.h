// A report with groups over generated sales, a data source that serves them, and a plain calculation of every group's
// totals to judge the totallers by.
#pragma once

#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSTempFile.h"
#include "tests/harness/MemoryFileBase.h"
#include "tests/totals/SummaryFixture.h"
#include "totals/totallers/DSTotallerBase.h"

#include <functional>
#include <random>

namespace zentyr::test {

/// A record of generated data. A field that it lacks is null.
class SalesRecord final : public TotallerRecord
{
public:
    template <typename Scalar>
    SalesRecord& with(const RDFieldDefinition& field, Scalar scalar)
    {
        m_values[&field].set(scalar);
        return *this;
    }
    SalesRecord& withText(const RDFieldDefinition& field, std::wstring_view text)
    {
        m_values[&field].setText(text);
        return *this;
    }
    const void* get(const RDFieldDefinition& field) const
    {
        const auto found = m_values.find(&field);
        return found == m_values.end() ? nullptr : found->second.get();
    }

    Status getValueBytes(RDFieldDefinition& field, const void*& bytes) override
    {
        bytes = get(field);
        return Status::ok;
    }
    /// A record lends its values' bytes as a record buffer lends those of its block, unless told not to.
    bool storedBytesAsTheyLie(RDFieldDefinition& field, FieldPlaceHint&,
                              std::span<const std::byte>& bytes) const override
    {
        const void* value = get(field);
        if (!lendsBytes || !value)
            return false;
        bytes = {static_cast<const std::byte*>(value), valueSize(field.getValueType(), value)};
        return true;
    }
    Status setComputedValue(RDFieldDefinition& field, const void* bytes) override
    {
        computed[&field].assign(field.getValueType(), bytes);
        return Status::ok;
    }
    Status setOriginalOrderNumber(std::uint16_t, std::uint16_t, std::uint32_t number) override
    {
        originalOrderNumber = number;
        return Status::ok;
    }

    std::map<const RDFieldDefinition*, ValueBytes> computed;
    std::optional<std::uint32_t> originalOrderNumber;
    bool lendsBytes = true;

private:
    std::map<const RDFieldDefinition*, ValueBytes> m_values;
};

/// A file on a disk that fills up after `room` bytes.
class FillingFile final : public MemoryFileBase
{
public:
    explicit FillingFile(std::uint32_t room) : m_room(room) {}

    Status write(const void* bytes, std::size_t count) override
    {
        if (getPosition() + count > m_room)
            return reportError(FileError::diskFull);
        return MemoryFileBase::write(bytes, count);
    }

private:
    std::uint32_t m_room;
};

/// Serves the records in the order in which the data view delivers them once they are read.
class SalesSource final : public TotallerDataSource
{
public:
    std::vector<SalesRecord> delivered;
    /// Reading a record fails when this is set.
    bool failReads = false;
    /// Spilling goes here when it is set.
    CSFileBase* spillFile = nullptr;

    static std::wstring textOf(const RDFieldDefinition* field, const void* bytes)
    {
        if (!field || !bytes)
            return L"";
        const ValueType type = field->getValueType();
        if (type == ValueType::string)
            return std::wstring(valueAsText(bytes));
        return std::to_wstring(std::llround(valueToNumber(type, bytes) / numberScale));
    }

    Status readRecordAt(std::uint32_t position, TotallerRecord*& record) override
    {
        if (failReads || position >= delivered.size())
            return Status::notSupported;
        record = &delivered[position];
        return Status::ok;
    }
    Status getGroupNameText(const RDGroupOptions& options, TotallerRecord& record, std::wstring& text) override
    {
        const void* bytes = nullptr;
        if (RDFieldDefinition* field = options.getConditionField())
            RETURN_IF_ERROR(record.getValueBytes(*field, bytes));
        const void* number = nullptr;
        if (RDFieldDefinition* order = options.getOrderFormula();
            order && options.getSortDirection() == SortDirection::specified)
            RETURN_IF_ERROR(record.getValueBytes(*order, number));
        if (number)
            return formatGroupNameText(options, number, bytes, text);
        text = textOf(options.getConditionField(), bytes);
        return Status::ok;
    }
    Status formatGroupNameText(const RDGroupOptions& options, const void* value1, const void* value2,
                               std::wstring& text) override
    {
        text = textOf(options.getConditionField(), value1);
        if (options.getSortDirection() != SortDirection::specified || !value1)
            return Status::ok;
        // Of n named groups the one at index i is numbered i - n - 1; the rest keep their own values.
        const auto& named = options.getSpecifiedGroups()->ranges;
        const long number = std::lround(valueAs<double>(value1) / numberScale);
        const long index = number + static_cast<long>(named.size()) + 1;
        text = number < 0 && index >= 0 ? named[static_cast<std::size_t>(index)].groupName
                                        : textOf(options.getConditionField(), value2);
        return Status::ok;
    }
    Status getGroupNameValue(const RDGroupOptions& options, TotallerRecord& record, RDFieldDefinition* field,
                             std::wstring& text, ValueBytes& value) override
    {
        const void* bytes = nullptr;
        if (field)
            RETURN_IF_ERROR(record.getValueBytes(*field, bytes));
        value.assign(field ? field->getValueType() : ValueType::unknown, bytes);
        return getGroupNameText(options, record, text);
    }
    Status evaluateCondition(RDFormulaFieldDefinition&, TotallerRecord&, bool&) override
    {
        return Status::notSupported;
    }
    // Its records hold no formulas.
    Status evaluateFormulas(std::span<RDFormulaFieldDefinitionBase* const> formulas, TotallerRecord&) override
    {
        return formulas.empty() ? Status::ok : Status::notSupported;
    }
    Status getSpillStream(CSFileBase*& stream) override
    {
        if (spillFile) {
            stream = spillFile;
            return Status::ok;
        }
        if (!m_spill.isOpen())
            RETURN_IF_ERROR(m_spill.openTemp(L"zts"));
        stream = &m_spill;
        return Status::ok;
    }
    bool enciphersStreams() const override { return false; }
    const CipherKey& getStreamKey() const override { return installationStreamKey(); }

private:
    CSTempFile m_spill;
};

class TotallerFixture : public SummaryFixture
{
protected:
    /// The codes of the thread's error chain, newest first.
    static std::string chainOf()
    {
        std::string codes;
        for (const CSErrorInfo* error = getCurrentError().get(); error; error = error->cause().get())
            codes += std::to_string(static_cast<int>(error->code())) + " ";
        return codes;
    }

    RDFieldDefinition& region = addColumn(L"Region", ValueType::string);
    RDFieldDefinition& customer = addColumn(L"Customer", ValueType::string);
    RDFieldDefinition& when = addColumn(L"When", ValueType::date);

    /// The group pairs, outermost first.
    std::vector<RDGroupAreaPair*> groups;
    TotallerLayout layout;

    RDGroupAreaPair& group(RDFieldDefinition& field, GroupCondition condition = 0,
                           SortDirection direction = SortDirection::ascending)
    {
        RDGroupAreaPair& pair = report.addGroup(field);
        pair.setGroupOptions(RDGroupOptions(&field, condition, direction));
        groups.push_back(&pair);
        layout.groups.push_back(&pair);
        layout.levelSummaries.emplace_back();
        return pair;
    }

    /// A summary at `level` (0 for the report), in use.
    RDSummaryFieldDefinition& summary(std::uint16_t level, SummaryKey key)
    {
        key.areaPair = level == 0 ? report->getReportAreaPair() : groups[level - 1u];
        RDSummaryFieldDefinition* field = nullptr;
        EXPECT_OK(report.fields().getSummaryField(key, field));
        layout.levelSummaries[level].push_back(field);
        m_uses.emplace_back().set(field);
        return *field;
    }

    RefPtr<DSTotallerInfo> describeTotals(TotallerBuildOptions options = {})
    {
        layout.strings = strings;
        RefPtr<DSTotallerInfo> info;
        EXPECT_OK(DSTotallerInfo::build(info, layout, options));
        return info;
    }

    /// Saves the totals and reads them back, as saved data does; null where either step fails.
    static std::unique_ptr<DSTotallerBase> saveAndLoad(std::unique_ptr<DSTotallerBase>& totaller, SalesSource& source)
    {
        CSMemFile saved;
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        EXPECT_OK(storeTotaller(totaller, saved, start, length, nullptr));
        std::unique_ptr<DSTotallerBase> loaded;
        EXPECT_OK(createSpilledTotaller(loaded, totaller->getInfoRef(), source, saved, start, length, nullptr));
        return loaded;
    }

    /// Feeds the records in the given order; the source then serves them as the data view would.
    std::unique_ptr<DSTotallerBase> total(const std::vector<SalesRecord>& records, bool inGroupOrder,
                                          SalesSource& source, RefPtr<DSTotallerInfo> info = nullptr)
    {
        if (!info)
            info = describeTotals();
        std::unique_ptr<DSTotallerBase> totaller;
        EXPECT_OK(createReportTotaller(totaller, info, {.dataSource = &source, .recordsInGroupOrder = inGroupOrder}));
        if (!totaller)
            return nullptr;
        // The data view holds the records by the time the totals are finished.
        source.delivered = inGroupOrder ? records : inGroupOrderOf(records);
        std::vector<SalesRecord> fed = records;
        for (SalesRecord& record : fed)
            EXPECT_OK(totaller->addRecord(record));
        EXPECT_OK(totaller->finishTotalling(nullptr)) << chainOf();
        return totaller;
    }

    /// Stably sorted by the groups' values, as the data view delivers records that came in no order.
    std::vector<SalesRecord> inGroupOrderOf(std::vector<SalesRecord> records) const
    {
        std::ranges::stable_sort(records, [&](const SalesRecord& a, const SalesRecord& b) {
            for (const RDGroupAreaPair* pair : groups) {
                const RDGroupOptions& options = pair->getGroupOptions();
                const ValueOrder order{.condition = options.getGroupCondition(),
                                       .descending = options.getSortDirection() == SortDirection::descending,
                                       .strings = strings};
                RDFieldDefinition& field = *options.getConditionField();
                if (const int c = compareTypedValues(a.get(field), b.get(field), field.getValueType(), order))
                    return c < 0;
            }
            return false;
        });
        return records;
    }

    /// Generated sales with nulls, ties and mixed case, in no order.
    std::vector<SalesRecord> sales(std::size_t count, unsigned seed = 11)
    {
        static const std::wstring_view regions[] = {L"north", L"North", L"south", L"SOUTH", L"east", L"West", L""};
        static const std::wstring_view customers[] = {L"ada", L"Ada", L"bob", L"cy", L"CY", L"dee"};
        std::mt19937 random(seed);
        std::vector<SalesRecord> records(count);
        for (SalesRecord& record : records) {
            if (random() % 9 != 0)
                record.withText(region, regions[random() % std::size(regions)]);
            if (random() % 7 != 0)
                record.withText(customer, customers[random() % std::size(customers)]);
            if (random() % 11 != 0)
                record.with(when, dateToDayNumber(2026, 1 + static_cast<int>(random() % 5), 1 + random() % 28));
            if (random() % 6 != 0)
                record.with(amount, static_cast<double>(random() % 40) * 250.0);
            record.with(units, static_cast<std::int16_t>(random() % 9) - 3);
        }
        return records;
    }

private:
    std::vector<FieldRef<>> m_uses;
};

} // namespace zentyr::test
