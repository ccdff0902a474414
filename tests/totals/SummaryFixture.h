// A report with a column of each type, and short ways to describe summaries and to feed them rows.
#pragma once

#include "support/strings/Strings.h"
#include "tests/harness/TestReport.h"
#include "totals/summaries/DSSummaryValues.h"

#include <map>

namespace zentyr::test {

/// A field that is not in it is null.
class Row final : public SummaryRecord
{
public:
    // The scalar's own type decides what is stored, so a caller casts to the type the column
    // holds, as for an int16. Returning the row lets calls be chained.
    template <typename Scalar>
    Row& with(const RDFieldDefinition& field, Scalar scalar)
    {
        m_values[&field].set(scalar);
        return *this;
    }
    Row& withText(const RDFieldDefinition& field, std::wstring_view text)
    {
        m_values[&field].setText(text);
        return *this;
    }

    Status getValueBytes(RDFieldDefinition& field, const void*& bytes) override
    {
        // Looking up a field that was not set adds an empty entry for it, so reading changes the
        // row and cannot be const.
        bytes = m_values[&field].get();
        return &field == unreadable ? Status::userCancelled : Status::ok;
    }

    // Compared by address. While it is null no field matches, and each read succeeds.
    const RDFieldDefinition* unreadable = nullptr;

private:
    std::map<const RDFieldDefinition*, ValueBytes> m_values;
};

class SummaryFixture : public testing::Test
{
protected:
    static int matchCase(const wchar_t* a, const wchar_t* b, const void*) { return std::wcscmp(a, b); }
    static int ignoreCase(const wchar_t* a, const wchar_t* b, const void*) { return compareStringsNoCase(a, b); }

    // The new column is looked up again by its qualified name, such as Sales.Amount, and m_columns
    // keeps a reference to the definition that is returned.
    RDFieldDefinition& addColumn(const std::wstring& name, ValueType type)
    {
        const auto length = static_cast<std::int32_t>(type == ValueType::string ? 200 : fixedValueSize(type));
        report.database.columns.push_back({L"Sales", name, type, length});
        RDFieldDefinition& column = report.column(L"Sales." + name);
        m_columns.emplace_back().set(&column);
        return column;
    }

    RefPtr<DSSummaryInfo> describe(SummaryKey key)
    {
        key.areaPair = report->getReportAreaPair();
        RDSummaryFieldDefinition* summary = nullptr;
        EXPECT_OK(report.fields().getSummaryField(key, summary));
        return DSSummaryInfo::create(*summary, strings);
    }
    RefPtr<DSSummaryInfo> describe(SummaryOperation operation, RDFieldDefinition& field, std::uint16_t parameter = 0)
    {
        return describe({.field = &field, .operation = operation, .parameter = parameter});
    }

    static RefPtr<DSSummaryInfoList> listOf(std::initializer_list<RefPtr<DSSummaryInfo>> infos)
    {
        RefPtr<DSSummaryInfoList> list = DSSummaryInfoList::create();
        for (const auto& info : infos)
            list->add(info);
        return list;
    }

    // The row is taken by value because reading it can add entries, so a const or temporary row
    // can be passed too. A failed assertion leaves only this function, and the calling test runs
    // on.
    static void feed(DSSummaryValues& values, Row row)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            ASSERT_OK(values.addRecord(i, row));
    }
    /// In whole units.
    void feedAmounts(DSSummaryValues& values, std::initializer_list<double> amounts) const
    {
        for (const double each : amounts)
            feed(values, Row().with(amount, each * numberScale));
    }

    /// The result so far, in whole units.
    static std::optional<double> shown(const DSSummaryValues& values, std::size_t index = 0)
    {
        FieldValueRef value;
        EXPECT_OK(values.getResultDataValue(*values.getSummaryField(index), value));
        if (!value)
            return std::nullopt;
        const void* bytes = nullptr;
        EXPECT_OK(value->getValue(bytes));
        // The division applies to counts and int16 results too, since valueToNumber scales them
        // like amounts.
        return valueToNumber(value->getValueType(), bytes) / numberScale;
    }

    TestReport report;

private:
    // Must stay declared, like report, ahead of amount, units and name: members are initialised in
    // order of declaration, and those three call addColumn, which uses both.
    std::vector<FieldRef<>> m_columns;

protected:
    StringComparison strings{ignoreCase};
    RDFieldDefinition& amount = addColumn(L"Amount", ValueType::currency);
    RDFieldDefinition& units = addColumn(L"Units", ValueType::int16);
    RDFieldDefinition& name = addColumn(L"Name", ValueType::string);
};

} // namespace zentyr::test
