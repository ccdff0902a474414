// A subreport linked to its report by two fields at once, set up together over a selection of its own: each order shows
// the lines that SQL gives it, before and after one of the links is deleted, in both syntaxes of the selection.
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/formatted/PFFormattedSubreportObject.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/errors/ErrorChain.h"
#include "support/files/Storage.h"
#include "support/strings/Strings.h"
#include "tests/harness/TempFolder.h"
#include "tests/pages/formatted/PageReading.h"

#include <fstream>

namespace zentyr::test {
namespace {

// With both links the four orders have 2, 1, 2 and 2 lines; by order alone they have 3, 1, 3 and
// 3. The difference shows whether the condition on the kind is at work.
constexpr char ordersAndLines[] =
    "CREATE TABLE orders(id INTEGER, kind INTEGER); "
    "INSERT INTO orders VALUES (1, 1), (2, 2), (3, 1), (4, 2); "
    "CREATE TABLE lines(id INTEGER, order_id INTEGER, kind INTEGER); "
    "INSERT INTO lines VALUES (1, 1, 1), (2, 1, 2), (3, 1, 1), (4, 2, 2), (5, 3, 2), (6, 3, 1), (7, 3, 1), "
    "(8, 4, 1), (9, 4, 2), (10, 4, 2);";

// Holds a report over orders with a subreport over lines in its detail section, linked by order
// number and by kind. The constructor only sets the links: a test has to call
// buildSubreportLinkFormula before the subreport's selection has their conditions. Results are
// compared with what SQLite counts for the same condition.
class LinkConditionsRoad : public testing::Test
{
protected:
    LinkConditionsRoad()
    {
        addSqliteTable(report.definition(), data, L"orders");
        // Only details get a height, here and in the subreport.
        for (RDSection* section : report->sectionOrder())
            section->setHeight(section->getAreaPairKind() == AreaPairKind::detail ? 1000 : 0);
        EXPECT_OK(subreport.initialise());
        EXPECT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Lines");
        addSqliteTable(subreport, data, L"lines");
        for (RDSection* section : subreport.sectionOrder())
            section->setHeight(section->getAreaPairKind() == AreaPairKind::detail ? 200 : 0);

        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        // The object refers to its subreport by the number of the subdocument.
        auto object =
            std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber());
        subreportObject = &report.place(std::move(object), report.detail(), {500, 100, 6500, 300});
        auto links = std::make_unique<RDSubreportPromptingVarLinkObject>();
        // The order of the columns sets the index of each link: 0 is the order's number, 1 is the
        // kind. The tests that remove link 1 depend on it.
        for (const wchar_t* column : {L"id", L"kind"}) {
            RDPromptingVarFieldDefinition* parameter = nullptr;
            // The mark madeForLink ties the parameter to its link: removing the link deletes it
            // too, unless the selection still uses it.
            EXPECT_OK(subreport.getFieldManager()->addPromptingVarField(
                std::wstring(L"Pm-orders.") + column, {.valueType = ValueType::number, .madeForLink = 1}, parameter));
            // Comparing with a string view compares the characters, where two plain pointers would
            // compare addresses.
            const std::wstring select = column == std::wstring_view(L"id") ? L"lines.order_id" : L"lines.kind";
            EXPECT_TRUE(
                links->addLink(parameter, &report.column(std::wstring(L"orders.") + column), &subColumn(select)));
        }
        subreportObject->setLinks(std::move(links));
    }

    RDDatabaseFieldDefinition& subColumn(std::wstring_view name) const
    {
        RDDatabaseFieldDefinition* field = nullptr;
        EXPECT_OK(subreport.getFieldManager()->findDatabaseField(name, field));
        return *field;
    }

    /// How many lines each order's frame shows on page 1.
    std::vector<double> printedCounts() { return printedCounts(*report.document); }
    // Makes page 1 of a document from its data source and gives the number of lines in each
    // subreport frame, in the order of the frames. It takes the document so that a report opened
    // from a file can be printed the same way.
    static std::vector<double> printedCounts(RDReportDocument& document)
    {
        DataSourceManager& manager = document.savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
        // The failure is already recorded, and an empty result fails the caller's comparison as
        // well.
        if (!dataSource)
            return {};
        // Tests print the same document again after changing its selection or data, so the data
        // source that the manager gives is checked for changes before it is used.
        EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        PFFormattingContext context(&document, dataSource, nullptr);
        EXPECT_OK(context.initialise());
        std::unique_ptr<PFPageGenerator> generator;
        EXPECT_OK(PFPageGenerator::create(*dataSource, nullptr, nullptr, context, noMargins, nullptr, generator));
        std::uint32_t number = 1;
        // The page is tall enough for the rows of all orders, so no frame is missed by reading
        // page 1 alone.
        EXPECT_OK(generator->getPage(number, {12000, 20000}));
        std::vector<double> counts;
        if (const PFFormattedPage* page = context.getPage(1))
            for (const auto& section : page->sections())
                for (const auto& object : section->objects())
                    if (auto* frame = dynamic_cast<PFFormattedInPlaceSubreportObject*>(object.get()))
                        counts.push_back(detailsOf(*frame));
        // The generator was made with the context and is let go before it.
        generator.reset();
        return counts;
    }

    // Counts the detail sections in a frame, one for each line, and leaves out extra ones. A frame
    // without a page counts 0. The count is a double to compare with the numbers that SQLite
    // returns.
    static double detailsOf(const PFFormattedInPlaceSubreportObject& frame)
    {
        double count = 0;
        if (const PFFormattedPage* page = frame.getPage())
            for (const auto& section : page->sections())
                count += !section->isExtra() && section->getReportSection()->getAreaPairKind() == AreaPairKind::detail;
        return count;
    }

    // The condition goes into a subquery that runs for each order: orders.id is the outer row,
    // while a bare order_id or kind is the line's. Sorting by id gives the order in which the
    // frames print.
    std::vector<double> countsBySql(const std::string& condition) const
    {
        return data.numbers("SELECT (SELECT count(*) FROM lines WHERE " + condition + ") FROM orders ORDER BY id");
    }

    RDFormulaFieldDefinition& selection() const { return *subreport.getRecordSelection(); }

    // Members are made in this order and destroyed in reverse: the database outlives the report
    // that reads it, and each reference below is taken from the member before it.
    SqliteFixture data{ordersAndLines};
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    RDSubreportObject* subreportObject = nullptr;
};

TEST_F(LinkConditionsRoad, DeletingOneOfTwoLinksSetUpTogetherTakesOutItsConditionAlone)
{
    const struct
    {
        // The selection before the links are built in, and below it the exact text expected after
        // link 1 is removed. The brackets keep the two sides of the own "or" together as one
        // operand of the added "and".
        const wchar_t* own;
        FormulaSyntax syntax;
        const wchar_t* left;
    } cases[] = {
        {L"{lines.id} > 1 or {lines.id} < 0", FormulaSyntax::zentyrScript,
         L"({lines.order_id} = {?Pm-orders.id}) and\r\n({lines.id} > 1 or {lines.id} < 0\r\n)"},
        {L"Formula = {lines.id} > 1 Or {lines.id} < 0", FormulaSyntax::dedudOvovoz,
         L"Formula = ({lines.id} > 1 Or {lines.id} < 0) and _\r\n({lines.order_id} = {?Pm-orders.id})"},
    };
    for (const auto& [own, syntax, left] : cases) {
        SCOPED_TRACE(toUtf8(own));
        // Replaces all that the case before left in the selection, its link condition included, so
        // the links are built around the new text alone.
        subreport.setFormulaText(selection(), own, syntax);
        ASSERT_OK(buildSubreportLinkFormula(subreport, *subreportObject->getLinks()));
        EXPECT_EQ(selection().getSyntax(), syntax);
        EXPECT_EQ(printedCounts(),
                  countsBySql("order_id = orders.id AND kind = orders.kind AND (lines.id > 1 OR lines.id < 0)"));

        // Found before the removal, so that its absence afterwards is known to come from the
        // removal.
        ASSERT_NE(subreport.getFieldManager()->findPromptingVarField(L"Pm-orders.kind"), nullptr);
        subreportObject->removeLink(1);
        EXPECT_EQ(selection().getText(), left);
        EXPECT_EQ(subreport.getFieldManager()->findPromptingVarField(L"Pm-orders.kind"), nullptr)
            << "the parameter made for the link goes with it";
        EXPECT_EQ(printedCounts(), countsBySql("order_id = orders.id AND (lines.id > 1 OR lines.id < 0)"));

        // The other link for the next case.
        RDPromptingVarFieldDefinition* parameter = nullptr;
        // The parameter was deleted with its link, so a new one is made. The new link takes index
        // 1 again, which the next turn removes.
        ASSERT_OK(subreport.getFieldManager()->addPromptingVarField(
            L"Pm-orders.kind", {.valueType = ValueType::number, .madeForLink = 1}, parameter));
        ASSERT_TRUE(
            subreportObject->getLinks()->addLink(parameter, &report.column(L"orders.kind"), &subColumn(L"lines.kind")));
    }
}

TEST_F(LinkConditionsRoad, SubreportDataSourcesMadeWhileTheDocumentHasVariablesStartWithThem)
{
    ASSERT_OK(buildSubreportLinkFormula(subreport, *subreportObject->getLinks()));
    // Holds a reference of its own, so the values live through the print while the document uses
    // them.
    const RefPtr<FLFormulaVariableValues> given = makeRef<FLFormulaVariableValues>();
    sub.setFormulaVariableManager(given.get());
    EXPECT_EQ(printedCounts(), countsBySql("order_id = orders.id AND kind = orders.kind"));
    // Taken away before the check, so variables found below were given to the data sources while
    // they were made.
    sub.setFormulaVariableManager(nullptr);

    DataSourceManager& manager = sub.savedData().manager();
    ASSERT_EQ(manager.getDataSourceCount(), 4u) << "one for each order";
    for (std::uint16_t index = 0; index < manager.getDataSourceCount(); ++index) {
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSourceAt(dataSource, index));
        EXPECT_NE(dataSource->getParameters().getFormulaVariables(), nullptr);
    }
}

// The links are made to the columns of lines and have to find those of items after the refresh.
TEST_F(LinkConditionsRoad, ASubreportReadAgainFromItsFileKeepsItsLinksWhateverItsTableIsCalledThere)
{
    // The file that the subreport is read again from names the table of lines otherwise.
    const TempFolder folder;
    const std::wstring path = folder.file(L"items.rpt");
    {
        TestReport source;
        addSqliteTable(source.definition(), data, L"lines");
        // Only the alias changes. The records still come from the same table, so the counts by SQL
        // stay valid.
        ASSERT_OK(source->getDatabaseDefinition()->renameTableAlias(L"lines", L"items"));
        for (RDSection* section : source->sectionOrder())
            section->setHeight(section->getAreaPairKind() == AreaPairKind::detail ? 200 : 0);
        ASSERT_OK(source.document->saveDocument(path));
        ASSERT_OK(source->getDatabaseDefinition()->closeConnections(false));
        source.document->closeDocument();
    }
    // Tells the refresh which file to read.
    sub.sourceRef() = RDReportSourceRef(path);
    // Printed once, the report holds the subreport's data sources of that print when the subreport goes.
    ASSERT_OK(buildSubreportLinkFormula(subreport, *subreportObject->getLinks()));
    ASSERT_EQ(printedCounts(), countsBySql("order_id = orders.id AND kind = orders.kind"));

    RDReportDocument::SubreportRefresh result;
    ASSERT_OK(report.document->refreshSubreport(*subreportObject, ReimportOccasion::onRequest, result));
    EXPECT_TRUE(result.refreshed);
    EXPECT_FALSE(result.linksDropped);
    ASSERT_EQ(subreportObject->getLinkCount(), 2u);
    // Asked of the object again, as the refresh brings in another definition. The fixture's own
    // references to the subreport are not used from here on.
    RDReportDefinition& fresh = *subreportObject->getSubreportDefinition();
    EXPECT_EQ(fresh.getRecordSelection()->getText(),
              L"({items.order_id} = {?Pm-orders.id})\r\nand\r\n({items.kind} = {?Pm-orders.kind})");
    EXPECT_EQ(printedCounts(), countsBySql("order_id = orders.id AND kind = orders.kind"));

    // A file that is not a report, and a report file whose report cannot be read, leave the subreport as it was.
    for (const bool isStorage : {false, true}) {
        if (isStorage) {
            ComPtr<IStorage> storage;
            ComPtr<IStream> contents;
            ASSERT_OK(createCompoundFile(path, storage));
            // A compound file with a Contents stream of seven bytes opens as a storage but holds
            // no report that can be read.
            ASSERT_OK(createStream(*storage, L"Contents", contents));
            ASSERT_EQ(contents->Write("garbled", 7, nullptr), S_OK);
        } else {
            // The temporary stream is closed at the end of this statement, so the text is on disk
            // before the refresh opens the file.
            std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << "not a report";
        }
        EXPECT_EQ(report.document->refreshSubreport(*subreportObject, ReimportOccasion::onRequest, result),
                  isStorage ? FileError::sharingViolation : FileError::generic);
        // Clears the error of the failed refresh, so that it is not carried into the print and the
        // next turn.
        clearCurrentError();
        // The same result said true after the first refresh, so false shows that the failed call
        // set it.
        EXPECT_FALSE(result.refreshed);
        EXPECT_EQ(subreportObject->getSubreportDefinition(), &fresh);
        EXPECT_EQ(subreportObject->getLinkCount(), 2u);
        EXPECT_EQ(printedCounts(), countsBySql("order_id = orders.id AND kind = orders.kind"));
    }
}

TEST_F(LinkConditionsRoad, ASubreportDeletedAfterAPrintLeavesTheReportWithoutIt)
{
    ASSERT_OK(buildSubreportLinkFormula(subreport, *subreportObject->getLinks()));
    ASSERT_EQ(printedCounts(), countsBySql("order_id = orders.id AND kind = orders.kind"));
    // The object is destroyed here, and its subdocument with it: neither the pointer nor the
    // fixture's references to the subreport may be used after this.
    ASSERT_OK(report->deleteObject(*subreportObject, false));
    EXPECT_EQ(report.document->getSubdocumentCount(), 0u);
    EXPECT_EQ(printedCounts(), std::vector<double>()) << "no frames";
}

TEST_F(LinkConditionsRoad, ADeletedLinkLeavesItsParameterToTheSelectionThatStillUsesIt)
{
    subreport.setFormulaText(selection(), L"{lines.id} > {?Pm-orders.kind}", FormulaSyntax::zentyrScript);
    ASSERT_OK(buildSubreportLinkFormula(subreport, *subreportObject->getLinks()));
    ASSERT_EQ(printedCounts(), countsBySql("order_id = orders.id AND kind = orders.kind AND lines.id > orders.kind"));

    subreportObject->removeLink(1);
    EXPECT_EQ(selection().getText(),
              L"({lines.order_id} = {?Pm-orders.id}) and\r\n({lines.id} > {?Pm-orders.kind}\r\n)");
    ASSERT_NE(subreport.getFieldManager()->findPromptingVarField(L"Pm-orders.kind"), nullptr)
        << "the rest of the selection names it";
    // Compiling would fail if the parameter that the text names had gone with the link.
    EXPECT_OK(selection().compile());
    // No link gives the parameter an order's kind any more, so only the number of frames is
    // checked, not the lines in them.
    EXPECT_EQ(printedCounts().size(), 4u) << "the subreport still runs";
}

TEST_F(LinkConditionsRoad, AReportOpenedWithItsSavedDataShowsTheSubreportsSavedRecordsAndSavedNone)
{
    // An order whose frame shows no line until the report has been saved.
    data.execute("INSERT INTO orders VALUES (5, 1)");
    ASSERT_OK(buildSubreportLinkFormula(subreport, *subreportObject->getLinks()));
    const std::vector<double> before = countsBySql("order_id = orders.id AND kind = orders.kind");
    // Printing first gives the report and its subreports the records that are then saved: 2, 1, 2,
    // 2 and 0 lines.
    ASSERT_EQ(printedCounts(), before);
    const TempFolder folder;
    const std::wstring path = folder.file(L"saved.rpt");
    ASSERT_OK(report.document->saveDocument(path));
    // Added after saving, one line each for order 1 and order 5. A subreport that read the
    // database again would show 3 and 1 for them in place of 2 and 0.
    data.execute("INSERT INTO lines VALUES (11, 1, 1), (12, 5, 1)");

    TestReport opened(false);
    ASSERT_OK(opened.document->openDocument(path));
    EXPECT_TRUE(opened.document->savedData().manager().hasData());
    // The 0 of order 5 matters most: having saved no records must not be taken for having no saved
    // data.
    EXPECT_EQ(printedCounts(*opened.document), before) << "the saved records, without the new line";

    // The saved data of the report and of its subreports are both dropped, so the next print has
    // to query the database for each.
    ASSERT_OK(opened.document->savedData().manager().discardSavedData(true));
    opened.document->discardSavedData(Subreports::include);
    EXPECT_EQ(printedCounts(*opened.document), countsBySql("order_id = orders.id AND kind = orders.kind"))
        << "read afresh, with the new line";
}

} // namespace
} // namespace zentyr::test
