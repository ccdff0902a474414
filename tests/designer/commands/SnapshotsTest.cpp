#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectStateRecords.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class Snapshots : public CommandFixture
{};

TEST_F(Snapshots, APairRestoresIndependentEqualCopiesAsOftenAsAsked)
{
    RDFieldObject& field = placeAmount(detail);
    RDReportObjectFormat after(field.getObjectFormat());
    after.canGrow = true;
    after.toolTipText = L"Amount";
    RDObjectSnapshotPair pair(document);
    pair.capture(field.getObjectFormat(), after);

    const std::unique_ptr<RDReportObjectFormat> first = pair.restore<RDReportObjectFormat>(true);
    const std::unique_ptr<RDReportObjectFormat> second = pair.restore<RDReportObjectFormat>(true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first->canGrow);
    EXPECT_EQ(second->toolTipText, L"Amount");
    const std::unique_ptr<RDReportObjectFormat> before = pair.restore<RDReportObjectFormat>(false);
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->canGrow);
}

TEST_F(Snapshots, AFieldSnapshotReadsBackTwiceAndASummaryFindsItsSection)
{
    RDFormulaFieldDefinition& formula = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    HeapSnapshot snapshot;
    ASSERT_TRUE(saveFieldSnapshot(formula, snapshot));
    for (int time = 0; time < 2; ++time) {
        RDFieldDefinition* rebuilt = nullptr;
        ASSERT_OK(loadFieldSnapshot(snapshot, report.fields(), rebuilt));
        EXPECT_EQ(rebuilt, &formula) << "the manager finds the formula of that name";
        EXPECT_FALSE(snapshot.empty());
    }

    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Orders.Amount"), &group);
    CSMemFile file;
    {
        CSArchive archive(file, ArchiveMode::store);
        ASSERT_OK(writeSectionedField(archive, report.definition(), sum));
        ASSERT_OK(writeSectionedField(archive, report.definition(), formula));
        ASSERT_OK(archive.close());
    }
    const std::span<const std::byte> bytes = file.bytes();
    const RDSection& footer = report.section(AreaPairKind::group, false, 0);
    const auto position = static_cast<std::int16_t>(report->indexOfSection(&footer));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(std::to_integer<int>(bytes[0]) | std::to_integer<int>(bytes[1]) << 8, position);

    CSMemFile reading(bytes);
    CSArchive archive(reading, ArchiveMode::load);
    RDFieldDefinition* rebuiltSum = nullptr;
    RDFieldDefinition* rebuiltFormula = nullptr;
    ASSERT_OK(readSectionedField(archive, report.definition(), rebuiltSum));
    ASSERT_OK(readSectionedField(archive, report.definition(), rebuiltFormula));
    EXPECT_EQ(rebuiltSum, &sum);
    EXPECT_EQ(rebuiltFormula, &formula);
}

TEST_F(Snapshots, AFieldObjectsStateWrittenAndReadBackLeavesItAsItWas)
{
    RDFieldObject& field = placeAmount(detail);
    const std::vector<std::byte> before = saved();
    HeapSnapshot state;
    ASSERT_TRUE(saveSnapshot([&](CSArchive& archive) { return writeFieldObjectState(archive, field); }, state));

    RDFieldFormat format(*field.getFieldFormatOptions());
    format.string().leftIndent = 240;
    ASSERT_OK(field.setFieldFormat(format));
    field.setSize({3000, 400});
    ASSERT_NE(saved(), before);

    CSMemFile file(state);
    CSArchive archive(file, ArchiveMode::load);
    ASSERT_OK(readFieldObjectState(archive, report.fields(), field));
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

TEST_F(Snapshots, AGlobalSnapshotIsReadWithoutBeingUsedUp)
{
    GlobalSnapshot snapshot;
    EXPECT_TRUE(snapshot.isEmpty());
    ASSERT_OK(snapshot.write([](CSArchive& archive) { return archive.writeLong(1234); }));
    for (int time = 0; time < 2; ++time) {
        std::int32_t value = 0;
        ASSERT_OK(snapshot.read([&](CSArchive& archive) { return archive.readLong(value); }));
        EXPECT_EQ(value, 1234);
    }
    // A state that cannot be read is reported as such, and stays.
    std::wstring text;
    EXPECT_EQ(snapshot.read([&](CSArchive& archive) { return archive.readString(text); }),
              ObjectCommandError::cannotReadSavedState);
    EXPECT_FALSE(snapshot.isEmpty());
}

} // namespace
} // namespace zentyr::test
