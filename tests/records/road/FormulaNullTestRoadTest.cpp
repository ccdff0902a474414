// A formula's null test of a text asks only whether the record holds a value: a text that the record keeps in its block
// is there wherever it lies, packed on no boundary, and every other (a null, one beside the record, a record whose
// parts are not loaded) is answered by the whole lookup as ever.
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

namespace zentyr::test {
namespace {

// Texts of several lengths (the empty one among them) and nulls in two text columns behind columns of other sizes, so
// that the texts lie at even and odd places of the records' blocks: one declared long enough for a text kept beside
// the record, whose empty text the lookup tells from the mark, and one short, whose nulls only their bits tell.
const std::string notesSql =
    "CREATE TABLE notes(id INTEGER, flag BOOLEAN, note TEXT, size SMALLINT, remark VARCHAR(20));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 90) "
    "INSERT INTO notes SELECT i, i % 2, "
    "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE substr('abcdefg', 1, i % 7) END, i % 3, "
    "CASE WHEN i % 4 = 0 THEN NULL ELSE 'r' || i END FROM n;";

struct NullTestCase
{
    const wchar_t* formula;
    const char* sql;
};

// The first is a group's order formula as a group on any value has it: the same number either way.
const NullTestCase nullTestCases[] = {
    {L"if IsNull ({notes.note}) then 2 else 2", "SELECT 2 FROM notes ORDER BY id"},
    {L"If IsNull ({notes.note}) Then 1 Else 0", "SELECT note IS NULL FROM notes ORDER BY id"},
    {L"(If IsNull ({notes.note}) Then 1 Else 0) + (If IsNull ({notes.remark}) Then 10 Else 0) + {notes.size}",
     "SELECT (note IS NULL) + 10 * (remark IS NULL) + size FROM notes ORDER BY id"},
    {L"If IsNull ({notes.remark}) Then -1 Else Length ({notes.remark})",
     "SELECT CASE WHEN remark IS NULL THEN -1 ELSE length(remark) END FROM notes ORDER BY id"},
};

TEST(FormulaNullTestRoad, ANullTestOfATextAnswersAsTheSqlDoesWhereverTheTextLies)
{
    const SqliteFixture data(notesSql);
    for (const NullTestCase& each : nullTestCases) {
        SCOPED_TRACE(testing::Message() << each.sql);
        const std::vector<double> expected = data.numbers(each.sql);
        ASSERT_EQ(expected.size(), 90u);
        TestReport report;
        addSqliteTable(report.definition(), data, L"notes");
        report.placeField(report.detail(), report.column(L"notes.id"));
        RDFormulaFieldDefinition& formula = report.addFormula(L"Tested", each.formula);
        report.placeField(report.detail(), formula);
        // Computed while the records are read, and kept with them; then read as the print reads it.
        report->setFormulaText(*report->getRecordSelection(), L"{@Tested} > -100", FormulaSyntax::zentyrScript);
        EXPECT_EQ(printedNumbers(*report.document, formula), expected);
        // The texts as fields of the report too, which moves them in the records' blocks.
        report.placeField(report.detail(), report.column(L"notes.flag"));
        report.placeField(report.detail(), report.column(L"notes.note"));
        EXPECT_EQ(printedNumbers(*report.document, formula), expected);
    }
}

} // namespace
} // namespace zentyr::test
