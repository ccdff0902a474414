// Showing a designer the query of a report: the dialog is given the text that the database would run, judged by
// running it in SQLite; the values of a parameter are asked for first, and asking is no edit of the report.

#include "designer/interfaces/ReportSqlQuery.h"
#include "designer/interfaces/ShowSqlQueryPrompt.h"
#include "database/DBDatabaseDefinition.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/ValueType.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "records/manager/DataSourceManager.h"
#include "support/system/Utf8.h"
#include "tests/export/job/OrdersReport.h"
#include "tests/harness/ScriptedUser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zentyr::test {
namespace {

/// The query engine compares a value of the report as the number that a rowset gives for it: for SQLite, the value as
/// a real.
void asReal(sqlite3_context* context, int, sqlite3_value** values)
{
    sqlite3_result_double(context, sqlite3_value_double(values[0]));
}

class ReportSqlQuery : public testing::Test
{
protected:
    ReportSqlQuery()
    {
        report.document->setModified(false);
        EXPECT_EQ(sqlite3_create_function(orders.data.handle(), "report_number", 1, SQLITE_UTF8, nullptr, &asReal,
                                          nullptr, nullptr),
                  SQLITE_OK);
    }

    /// Shows the query; the dialog's text, or "(no dialog)". Prompts queued before it are answered first.
    std::string shown(Status expected = Status::ok)
    {
        std::string text = "(no dialog)";
        user.willAnswer<UserPrompt>([&](UserPrompt& prompt) {
            if (const auto* dialog = dynamic_cast<ShowSqlQueryPrompt*>(&prompt)) {
                text = toUtf8(dialog->text);
                EXPECT_NE(dialog->dataSource, nullptr) << "the dialog can build the text again";
            }
            return Status::ok;
        });
        EXPECT_EQ(showQueryOfReport(*report.document, nullptr), expected);
        return text;
    }

    void willGiveLeast(double value)
    {
        user.willAnswer<ParameterValuesPrompt>([value](ParameterValuesPrompt& prompt) {
            if (prompt.values.size() != 1)
                return Status::notSupported;
            const double scaled = value * numberScale;
            prompt.values[0]->setDiscreteValue(&scaled);
            return Status::ok;
        });
    }

    static std::vector<double> sorted(std::vector<double> numbers)
    {
        std::ranges::sort(numbers);
        return numbers;
    }

    void select(const wchar_t* text) const
    {
        report->setFormulaText(*report->getRecordSelection(), text, FormulaSyntax::zentyrScript);
        report.document->setModified(false);
    }

    ScriptedUser user;
    OrdersReport orders{20};
    TestReport& report = orders.report;
};

// The text selects in SQLite what the report's selection selects, and showing it reads no record and leaves the
// report unmodified.
TEST_F(ReportSqlQuery, TheDialogShowsAQueryThatSelectsWhatTheReportSelects)
{
    select(L"{orders.amount} > 15 and {orders.amount} < 24");
    const std::string text = shown();
    ASSERT_NE(text.find("WHERE"), std::string::npos) << text;
    EXPECT_EQ(sorted(orders.data.numbers(text)),
              orders.data.numbers("SELECT id FROM orders WHERE amount > 15 AND amount < 24 ORDER BY id"));
    EXPECT_EQ(user.prompts, std::vector<std::string>{"the Show SQL Query dialog"});
    EXPECT_FALSE(report.document->isModified());
    EXPECT_FALSE(report.document->savedData().manager().hasData()) << "nothing was read";

    // A selection changed since is in the next text: the data source caught up with the report first.
    select(L"{orders.amount} in [2.5, 6.25]");
    EXPECT_EQ(sorted(orders.data.numbers(shown())), (std::vector<double>{2, 5}));
}

// The values of a parameter of the selection are asked for first and are in the text; giving them is no edit.
TEST_F(ReportSqlQuery, AParameterOfTheSelectionIsAskedForFirst)
{
    RDPromptingVarFieldDefinition* least = nullptr;
    ASSERT_EQ(report.fields().addPromptingVarField(L"Least", {.valueType = ValueType::number}, least), Status::ok);
    select(L"{orders.amount} >= {?Least}");
    willGiveLeast(22.5);
    const std::string text = shown();
    EXPECT_EQ(user.prompts, (std::vector<std::string>{"parameter values", "the Show SQL Query dialog"}));
    EXPECT_EQ(sorted(orders.data.numbers(text)), (std::vector<double>{18, 19, 20})) << text;
    EXPECT_FALSE(report.document->isModified()) << "giving the values is no edit";
}

// A user who cancels the values sees no dialog, and no error.
TEST_F(ReportSqlQuery, CancellingTheParametersValuesShowsNothing)
{
    RDPromptingVarFieldDefinition* least = nullptr;
    ASSERT_EQ(report.fields().addPromptingVarField(L"Least", {.valueType = ValueType::number}, least), Status::ok);
    select(L"{orders.amount} >= {?Least}");
    user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt&) { return Status::userCancelled; });
    EXPECT_EQ(showQueryOfReport(*report.document, nullptr), Status::ok);
    EXPECT_EQ(user.prompts, std::vector<std::string>{"parameter values"});
    EXPECT_FALSE(report.document->isModified());
    // The next asks again.
    willGiveLeast(23.75);
    EXPECT_EQ(sorted(orders.data.numbers(shown())), (std::vector<double>{19, 20}));
}

// A selection that does not compile keeps the data sources from catching up: its error, and no dialog.
TEST_F(ReportSqlQuery, ASelectionThatDoesNotCompileIsTheFailureAndShowsNothing)
{
    select(L"{orders.amount} >");
    EXPECT_NE(showQueryOfReport(*report.document, nullptr), Status::ok);
    EXPECT_TRUE(user.prompts.empty());
}

// The check before the query verifies the database once: a table that has gone is the user's to remove. One who
// declines keeps it, and the check does not fail; the text is built from the report, and no query runs to show it.
TEST_F(ReportSqlQuery, ATableThatHasGoneIsTheUsersToRemoveAndKeptItIsInTheText)
{
    orders.data.execute("DROP TABLE orders;");
    user.willPress(IDNO);
    const std::string text = shown();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              L"The database table \"orders\" cannot be found. Proceed to remove this table from the report?");
    EXPECT_NE(text.find("FROM \"orders\""), std::string::npos) << text;
    EXPECT_EQ(report->getDatabaseDefinition()->getTableCount(), 1u);
}

} // namespace
} // namespace zentyr::test
