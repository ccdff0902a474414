// The window layer's one install call: every folder's install file is a row of it, so that each door up the tiers is
// filled at the module's start-up, and each is emptied again at its shut-down.

#include "database/commands/AddCommandPrompt.h"
#include "database/connections/LogonPrompt.h"
#include "database/definition/QueryFilePrompt.h"
#include "database/location/MapFieldsPrompt.h"
#include "designer/commands/formulas/ParameterFieldPrompt.h"
#include "designer/interfaces/InsertObjectPrompt.h"
#include "designer/interfaces/ShowSqlQueryPrompt.h"
#include "designer/links/SubreportDialogs.h"
#include "designer/search/FindTextPrompt.h"
#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "export/job/ExportDialog.h"
#include "pages/printers/PrinterDialogs.h"
#include "parameters/ParameterValuesPrompt.h"
#include "support/com/RepositoryPublicationPrompt.h"
#include "support/user/DialogRegistry.h"
#include "support/user/PromptRunners.h"
#include "tests/harness/TestReport.h"
#include "ui/UiDialogs.h"
#include "ui/location/ReplacementTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zentyr {
namespace {

/// Whether a door that holds a pointer is filled: taken out and put back as it was.
template <class Door>
bool filled(Door* (*install)(Door*))
{
    // Relies on the install function handing back the pointer it replaces, so passing null both
    // reads the door and empties it. Until the next line puts the pointer back the door is empty,
    // so nothing that needs the dialog may run between the two calls.
    Door* held = install(nullptr);
    // The call that puts the pointer back stands on the left of &&, so it runs whatever was held.
    // With p installed, the first call gave p, this one finds the slot empty and returns null, and
    // the result is true. With nothing installed both calls return null, and the null `held` makes
    // the result false.
    return install(held) == nullptr && held;
}

// Builds the check for a door that is reached through a prompt object: the door counts as filled
// when the runners have an entry for that prompt. The entry is only compared with null and not
// called, so the check starts no prompt.
template <class Prompt>
std::function<bool()> answered(Prompt prompt)
{
    // std::function accepts only callables that can be copied. Holding the prompt through a
    // shared_ptr keeps the lambda copyable even for a prompt type that can only be moved, and
    // copies of the check share one prompt. It also lets find receive a non-const prompt, which a
    // prompt captured by value in this lambda would not be.
    return [prompt = std::make_shared<Prompt>(std::move(prompt))] { return promptRunners().find(*prompt) != nullptr; };
}

// Builds the check for a door that is a row of the dialog registry, known by its id alone, so no
// prompt or dialog object has to be constructed for it.
std::function<bool()> registered(DialogId id)
{
    // The registry is asked at each call, not when the check is built. The same check can
    // therefore answer true after the start-up and false after the shut-down.
    return [id] { return dialogRegistry().has(id); };
}

// A newly installed registry dialog needs two entries here: a row in `doors`, which checks that it
// is filled and emptied, and its id in `installedIds`, which only exempts it from the check that
// the remaining rows stay empty.
TEST(DialogInstalls, TheStartUpFillsEveryDoorAndTheShutDownEmptiesThem)
{
    // Declared before the table because some rows hold on to the report or its document. Locals
    // are destroyed in reverse order, so the checks go first and the report after them.
    test::TestReport report;
    RDReportDocument& document = *report.document;
    // Local to the test and unrelated to the template parameter of the same name above, which
    // stands for the type that an install function holds.
    struct Door
    {
        const char* name;
        // One signature for unlike checks: a pointer swapped out and back, a runner looked up, a
        // registry id asked for, a tree made. It is called once in each pass, so a check must
        // leave its door as it found it.
        std::function<bool()> isFilled;
    };
    // The prompts are constructed while the table is built, before the first install call, but no
    // door is looked at until the loop below. The row for the lower tree is the one that makes the
    // real object, and takes a null result to mean an empty door.
    const Door doors[] = {
        {"printers", [] { return filled(installPrinterDialogs); }},
        {"export dialog", [] { return filled(installExportDialog); }},
        {"subreport dialogs", [] { return filled(installSubreportDialogs); }},
        {"report file", answered(ReportFilePrompt())},
        {"insert object", answered(InsertObjectPrompt())},
        {"logon", answered(LogonPrompt())},
        {"parameter field", answered(ParameterFieldPrompt(document, nullptr))},
        {"parameter values", answered(ParameterValuesPrompt(&document, {}))},
        {"find", answered(FindTextPrompt(document, nullptr))},
        {"map fields", answered(MapFieldsPrompt())},
        {"publication", answered(RepositoryPublicationPrompt(nullptr, L""))},
        {"query file", answered(QueryFilePrompt())},
        {"locate query file", answered(LocateQueryFilePrompt())},
        {"command", answered(AddCommandPrompt(AddCommandMode::add, L""))},
        {"show SQL query", answered(ShowSqlQueryPrompt(L"", nullptr))},
        {"link update progress", registered(DialogId::linkUpdateProgress)},
        {"printing progress", registered(DialogId::printingProgress)},
        {"exporting progress", registered(DialogId::exportingProgress)},
        {"set datasource location", registered(DialogId::setDatasourceLocation)},
        {"data explorer's logon", registered(DialogId::dataExplorerLogon)},
        {"options sheet", registered(DialogId::fileOptions)},
        {"set datasource location's lower tree",
         [&] { return ui::makeReplacementTree(*report->getDatabaseDefinition()) != nullptr; }},
        {"section expert", registered(DialogId::sectionExpert)},
        {"format editor", registered(DialogId::formatObjects)},
        {"set css class", registered(DialogId::cssClass)},
        {"text format", registered(DialogId::textFormat)},
        {"formula workshop", registered(DialogId::formulaWorkshop)},
        {"record selection formula", registered(DialogId::recordSelectionFormula)},
        {"group selection formula", registered(DialogId::groupSelectionFormula)},
        {"new formula name", registered(DialogId::newFormulaName)},
        {"new SQL expression name", registered(DialogId::newSqlExpressionName)},
        {"page setup", registered(DialogId::pageSetup)},
        {"print date and time", registered(DialogId::printDateAndTime)},
        {"record sort expert", registered(DialogId::recordSortExpert)},
        {"running total expert", registered(DialogId::runningTotalExpert)},
        {"document properties", registered(DialogId::documentProperties)},
        {"insert group", registered(DialogId::insertGroup)},
        {"hierarchical group options", registered(DialogId::hierarchicalGroupOptions)},
        {"group expert", registered(DialogId::groupExpert)},
        {"highlighting expert", registered(DialogId::highlightingExpert)},
        {"cross-tab expert", registered(DialogId::crossTabExpert)},
        {"format cross-tab", registered(DialogId::crossTabFormat)},
        {"chart expert", registered(DialogId::chartExpert)},
        {"chart expert on a chart", registered(DialogId::chartFormat)},
        {"select expert", registered(DialogId::selectExpert)},
        {"insert summary", registered(DialogId::insertSummary)},
        {"edit summary", registered(DialogId::editSummary)},
        {"group sort expert", registered(DialogId::groupSortExpert)},
        {"create alerts", registered(DialogId::reportAlerts)},
        {"database expert", registered(DialogId::databaseExpert)},
        {"report gallery", registered(DialogId::reportGallery)},
        {"report creation wizard", registered(DialogId::reportWizard)},
        {"report options", registered(DialogId::reportOptions)},
    };
    // The dialogs of the registry that no folder installs yet stay empty, so that a new row is named above.
    const DialogId installedIds[] = {DialogId::linkUpdateProgress,
                                     DialogId::printingProgress,
                                     DialogId::exportingProgress,
                                     DialogId::setDatasourceLocation,
                                     DialogId::reportGallery,
                                     DialogId::reportWizard,
                                     DialogId::dataExplorerLogon,
                                     DialogId::fileOptions,
                                     DialogId::sectionExpert,
                                     DialogId::formulaWorkshop,
                                     DialogId::recordSelectionFormula,
                                     DialogId::groupSelectionFormula,
                                     DialogId::newFormulaName,
                                     DialogId::newSqlExpressionName,
                                     DialogId::formatObjects,
                                     DialogId::cssClass,
                                     DialogId::textFormat,
                                     DialogId::embeddedFieldFormat,
                                     DialogId::pageSetup,
                                     DialogId::printDateAndTime,
                                     DialogId::recordSortExpert,
                                     DialogId::runningTotalExpert,
                                     DialogId::documentProperties,
                                     DialogId::insertGroup,
                                     DialogId::hierarchicalGroupOptions,
                                     DialogId::groupExpert,
                                     DialogId::highlightingExpert,
                                     DialogId::crossTabExpert,
                                     DialogId::crossTabFormat,
                                     DialogId::chartExpert,
                                     DialogId::chartFormat,
                                     DialogId::selectExpert,
                                     DialogId::insertSummary,
                                     DialogId::editSummary,
                                     DialogId::groupSortExpert,
                                     DialogId::crossTabGroupSortExpert,
                                     DialogId::reportAlerts,
                                     DialogId::databaseExpert,
                                     DialogId::reportOptions,
                                     DialogId::olapCubeLocation};

    // The order matters: the shut-down pass shows that doors are emptied only because the start-up
    // pass has filled them first. The flag is also the expected answer of each check in its pass.
    for (const bool on : {true, false}) {
        ui::installDialogs(on);
        // EXPECT_EQ carries on after a failure, so one run names each door that is wrong, for
        // example "printers after the start-up".
        for (const Door& door : doors)
            EXPECT_EQ(door.isFilled(), on) << door.name << (on ? " after the start-up" : " after the shut-down");
        // Runs in both passes. An id outside the list that is registered by the start-up call
        // fails here in the first pass, under the name its row carries.
        for (const DialogRow& row : dialogRows)
            if (std::find(std::begin(installedIds), std::end(installedIds), row.id) == std::end(installedIds))
                EXPECT_FALSE(dialogRegistry().has(row.id)) << row.name;
    }
}

} // namespace
} // namespace zentyr
