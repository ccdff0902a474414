// The one command that a table of bindings makes over several report objects: the rows that OK changed go to every
// object as one step of the history, a row whose objects differed and that was left so changes none of them, and the
// undo and redo give the saved form back byte for byte.

#include "database/DBDatabaseDefinition.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "document/RDReportDocument.h"
#include "model/NewObjectOptions.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/FontManager.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/commands/CommandHistory.h"
#include "tests/harness/TestReport.h"
#include "ui/dialogs/BoundObjectsCommand.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

enum : int { onDemandId = 201, suppressBlankId };

using Subreport = RDSubreportObject;
constexpr ControlBinding<Subreport> rows[] = {
    {onDemandId, ControlKind::check, bound<Subreport, &Subreport::isOnDemand, &Subreport::setOnDemand>},
    {suppressBlankId, ControlKind::check,
     bound<Subreport, &Subreport::isSuppressBlankSubreport, &Subreport::setSuppressBlankSubreport>},
};

struct BoundObjectsCommandTest : testing::Test
{
    Subreport& placeSubreport()
    {
        RDReportDocument& sub = *report.document->addSubreportDocument();
        EXPECT_EQ(sub.getReportDefinition()->initialise(), Status::ok);
        sub.setReportName(L"Order details");
        Subreport& object = report.place(
            std::make_unique<Subreport>(&report.detail(),
                                        getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field),
                                        RGB(0, 0, 0), sub.getSubdocumentNumber()),
            report.detail());
        object.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
        return object;
    }

    /// The definition's records; the save's session of the database is ended, so that the report saves again.
    std::vector<std::byte> saved() const
    {
        std::vector<std::byte> bytes = report.records();
        report.definition().getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    test::TestReport report;
    Subreport& first = placeSubreport();
    Subreport& second = placeSubreport();
    Subreport* objects[2] = {&first, &second};
    BoundControls<Subreport> controls{rows};
};

TEST_F(BoundObjectsCommandTest, TheChangedRowsGoToEveryObjectAsOneStepThatUndoesToEachObjectsOwnValues)
{
    first.setOnDemand(true);
    const std::vector<std::byte> before = saved();
    controls.load(objects);
    ASSERT_TRUE(controls.isIndeterminate(onDemandId));
    controls.set(suppressBlankId, {.number = 1});

    std::unique_ptr<CSCommand> command =
        makeBoundCommand(*report.document, ObjectCommandText::formatObject, controls, objects);
    ASSERT_TRUE(command);
    ASSERT_EQ(report.document->history().doCommand(std::move(command)), Status::ok);
    for (const Subreport* object : objects)
        EXPECT_TRUE(object->isSuppressBlankSubreport());
    EXPECT_TRUE(first.isOnDemand()) << "a row left indeterminate keeps each object's own value";
    EXPECT_FALSE(second.isOnDemand());
    const std::vector<std::byte> after = saved();
    EXPECT_NE(after, before);

    ASSERT_TRUE(report.document->history().canUndo());
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(first.isSuppressBlankSubreport());
    ASSERT_EQ(report.document->history().redo(), Status::ok);
    EXPECT_EQ(saved(), after);
}

TEST_F(BoundObjectsCommandTest, AnOKThatChangesNothingMakesNoCommand)
{
    second.setSuppressBlankSubreport(true);
    controls.load(objects);
    EXPECT_FALSE(makeBoundCommand(*report.document, ObjectCommandText::formatObject, controls, objects));
    // A value that one object has already changes the others.
    controls.set(suppressBlankId, {.number = 1});
    ASSERT_TRUE(makeBoundCommand(*report.document, ObjectCommandText::formatObject, controls, objects));
}

} // namespace
} // namespace zentyr::ui
