// Answers of the designer interfaces that a host reads to enable its menus (how many summaries of groups the report
// uses, which objects are linked to the repository), what the report expert and the database members keep of the
// host's designers and data object for the dialogs that follow, and the insertion of a picture that a dialog left
// pending.

#include "automation/report/CMReport.h"
#include "database/DBDatabaseDefinition.h"
#include "database/environment/EnvironmentProject.h"
#include "designer/interfaces/HostDesignContext.h"
#include "designer/interfaces/InsertObjectPrompt.h"
#include "document/AutomationSinks.h"
#include "document/RDReportSource.h"
#include "framework/Bstr.h"
#include "interfaces/DesignerReport.h"
#include "interfaces/DesignerReportObject.h"
#include "interfaces/DesignerSection.h"
#include "interfaces/QueryEngine.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/DevelopmentHost.h"
#include "tests/harness/InsertableObject.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/ScriptedGallery.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

class DesignerAnswers : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<IDReport> designer() const { return queryInterface<IDReport>(static_cast<IReport*>(&automation)); }

    static VARIANT_BOOL connected(const RDReportObject& object)
    {
        const auto own = object.getProxyInterface<IDReportObject>();
        VARIANT_BOOL answer = -2;
        EXPECT_TRUE(own);
        if (own)
            EXPECT_EQ(own->isConnectedToRepository(&answer), S_OK);
        return answer;
    }
};

TEST_F(DesignerAnswers, OnlyTheUsedSummariesOfGroupsAreSummariesInAGroup)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSection& groupFooter = report.section(AreaPairKind::group, false, 0);
    report.placeField(groupFooter, report.addSum(amount, &group));
    // A sum of an inner group that nothing shows, and the grand total.
    report.addSum(amount, &report.addGroup(report.column(L"Orders.Date")));
    report.placeField(report.section(AreaPairKind::report, false), report.addSum(amount));
    LONG count = -1;
    ASSERT_EQ(designer()->getNSummaryFieldsInGroup(&count), S_OK);
    EXPECT_EQ(count, 1);
}

// The cross-tab's own sort dialog, closed without a choice, marks the report all the same; a cross-tab with a group in
// specified order, like any other object, goes to the report's group sort expert, which marks it only on a change.
TEST_F(DesignerAnswers, SortingTheGroupsOfACrossTabMarksTheReportUnlessOneOfItsGroupsIsInSpecifiedOrder)
{
    int crossTabDialogs = 0;
    dialogRegistry().install<DesignerDialogRequest>(DialogId::crossTabGroupSortExpert, [&](DesignerDialogRequest&) {
        ++crossTabDialogs;
        return Status::userCancelled;
    });
    RDSection& header = report.section(AreaPairKind::report);
    const auto placeCrossTab = [&](Twips top) -> RDCrossTabObject& {
        RDCrossTabObject& crossTab =
            report.place(std::make_unique<RDCrossTabObject>(header), header, {0, top, 2000, top + 400});
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    };
    RDCrossTabObject& plain = placeCrossTab(0);
    RDCrossTabObject& named = placeCrossTab(500);
    RDGroupOptions byAmount(&report.column(L"Orders.Amount"), 0, SortDirection::ascending);
    byAmount.setSortDirection(SortDirection::specified);
    RDValueRangeList groups;
    groups.ranges = {{L"Small", L"{Orders.Amount} < 100"}};
    byAmount.setSpecifiedGroups(&groups);
    ASSERT_OK(named.addColumnGroup(byAmount));
    RDFieldObject& field = report.placeField(header, report.column(L"Orders.Amount"));
    const struct
    {
        RDReportObject* object;
        bool marks;
    } cases[] = {{&plain, true}, {&named, false}, {&field, false}, {nullptr, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        report.document->setModified(false);
        const ComPtr<IReportObject> proxy = each.object ? each.object->getProxyInterface<IReportObject>() : nullptr;
        ASSERT_EQ(designer()->editGroupSortOrder(0, proxy.get()), S_OK);
        EXPECT_EQ(report.document->isModified(), each.marks);
    }
    EXPECT_FALSE(report.document->history().canUndo()) << "a cancelled dialog records no command";
    EXPECT_EQ(crossTabDialogs, 1) << "the cross-tab's own dialog opened for the plain cross-tab alone";
    dialogRegistry().remove(DialogId::crossTabGroupSortExpert);
}

TEST_F(DesignerAnswers, ATextWithARepositoryIdIsConnectedAndAFieldOrAHeadingWithOneIsNot)
{
    RDSection& details = report.detail();
    RDReportObject& text = report.place(RDTextObject::createTextObject(details, L"Shared"), details, {0, 0, 1440, 220});
    RDReportObject& field = report.placeField(details, report.column(L"Orders.Amount"), {0, 300, 1440, 520});
    RDReportObject& heading = report.place(
        RDFieldHeadingObject::createFieldHeading(field.getName(), details, L"Amount"), details, {0, 600, 1440, 820});
    EXPECT_EQ(connected(text), 0) << "no id yet";
    for (RDReportObject* each : {&text, &field, &heading})
        each->setRepositoryLink({.objectId = L"shared-7", .version = 1});
    EXPECT_EQ(connected(text), VARIANT_TRUE);
    EXPECT_EQ(connected(field), 0) << "the repository holds no field objects";
    EXPECT_EQ(connected(heading), 0);
}

/// A designer that listens to the report, and fills in the designers list when asked.
class DesignersSink final : public AutomationSink
{
public:
    LONG onViewNotification(ViewHint, IUnknown*) override { return 0; }
    LONG onDesignerRequest(LONG request, VARIANT& designers) override
    {
        requests.push_back(request);
        if (request != AutomationSinks::fillDesigners)
            return 0;
        VariantClear(&designers);
        designers.vt = VT_BSTR;
        designers.bstrVal = SysAllocString(L"Form1");
        return answer;
    }

    LONG answer = 1;
    std::vector<LONG> requests;
};

std::wstring keptDesigners()
{
    const VARIANT& kept = HostDesignContext::current().getDesigners();
    return kept.vt == VT_BSTR ? std::wstring(bstrView(kept.bstrVal)) : L"(not a text)";
}

TEST_F(DesignerAnswers, AReportExpertWithoutDesignersAsksTheListeningDesignersAndTellsThemWhenItIsSettled)
{
    const ScriptedGallery cancelling;
    DesignersSink sink;
    report.document->automationSinks().add(sink);
    VARIANT_BOOL cancelled = 0;
    ASSERT_EQ(designer()->reportExpert(0, nullptr, Variant(), &cancelled), S_OK);
    EXPECT_EQ(sink.requests, (std::vector<LONG>{AutomationSinks::fillDesigners, AutomationSinks::designersSettled}));
    EXPECT_EQ(keptDesigners(), L"Form1");

    // A negative answer keeps the list that was there; a host's own list is kept without a question.
    sink.answer = -1;
    sink.requests.clear();
    HostDesignContext::current().setDesigners(Variant(L"Before"));
    ASSERT_EQ(designer()->reportExpert(0, nullptr, Variant(), &cancelled), S_OK);
    EXPECT_EQ(sink.requests.size(), 2u);
    EXPECT_EQ(keptDesigners(), L"Before");
    sink.requests.clear();
    ASSERT_EQ(designer()->reportExpert(0, nullptr, Variant(L"Given"), &cancelled), S_OK);
    EXPECT_TRUE(sink.requests.empty());
    EXPECT_EQ(keptDesigners(), L"Given");
    report.document->automationSinks().remove(sink);
    HostDesignContext::current().clear();
}

// The host tells a report that starts blank by the flag; a gallery that is not installed, and a wizard that is not, are
// refused as not built, after the host's context is kept and the report has its default layout.
TEST_F(DesignerAnswers, TheReportExpertFlagsABlankStartAndRefusesWhatIsNotBuilt)
{
    struct Row
    {
        bool installed;
        std::optional<GalleryChoice> choice; ///< none: the user cancels
        HRESULT answer;
        VARIANT_BOOL cancelled;
        const char* named;
    };
    const Row rows[] = {
        {false, std::nullopt, E_NOTIMPL, 0, "the report gallery"},
        {true, std::nullopt, S_OK, 1, nullptr},
        {true, GalleryChoice::blankReport, S_OK, 1, nullptr},
        {true, GalleryChoice::mailLabelExpert, E_NOTIMPL, 0, "the report creation wizard"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.installed << " " << (row.choice ? int(*row.choice) : -1));
        std::optional<ScriptedGallery> gallery;
        if (row.installed)
            gallery.emplace(row.choice);
        VARIANT_BOOL cancelled = 1;
        EXPECT_EQ(designer()->reportExpert(0, nullptr, Variant(L"Given"), &cancelled), row.answer);
        EXPECT_EQ(cancelled, row.cancelled);
        if (row.named)
            EXPECT_NE(errorChainText().find(row.named), std::string::npos) << errorChainText();
        EXPECT_EQ(keptDesigners(), L"Given");
        if (gallery)
            EXPECT_EQ(gallery->shown, 1);
    }
    HostDesignContext::current().clear();
}

TEST_F(DesignerAnswers, TheDatabaseMembersKeepTheHostsDataObjectAndTheSecondEnvironmentImportsItFirst)
{
    const ComPtr<IDispatch> data = automation.getIDispatch();
    // Set Datasource Location is not installed in this program: the object is kept before the dialog is asked for.
    EXPECT_EQ(designer()->setDatabaseLocation(0, data.get()), E_NOTIMPL);
    EXPECT_EQ(HostDesignContext::current().getDataObject(), data.get());
    HostDesignContext::current().clear();
    // So is the Database Expert: the object is kept before it is asked for.
    EXPECT_EQ(designer()->addDatabase(0, data.get()), E_NOTIMPL);
    EXPECT_EQ(HostDesignContext::current().getDataObject(), data.get());
    HostDesignContext::current().clear();
    ASSERT_EQ(designer()->verifyDatabase(0, data.get()), S_OK);
    EXPECT_EQ(HostDesignContext::current().getDataObject(), nullptr) << "verifying reads no data object";

    // The second environment's data object is its project, which goes to the database drivers first.
    ASSERT_EQ(designer()->setWorkingEnvironment(ztVS7), S_OK);
    HostDesignContext::current().clear();
    EXPECT_EQ(designer()->setDatabaseLocation(0, nullptr), E_NOTIMPL);
    EXPECT_EQ(HostDesignContext::current().getDataObject(), nullptr);
    EXPECT_EQ(designer()->addDatabase(0, data.get()), E_NOTIMPL);
    EXPECT_EQ(HostDesignContext::current().getDataObject(), data.get());
    ComPtr<IQueryEngine> engine;
    ASSERT_OK(DBDatabaseDefinition::getQueryEngineSession(engine));
    Variant project;
    ASSERT_TRUE(engine->properties()->find(environmentProjectProperty));
    ASSERT_EQ(engine->properties()->find(environmentProjectProperty)->getValue(project), S_OK);
    EXPECT_EQ(project.punkVal, static_cast<IUnknown*>(data.get()));
    ASSERT_EQ(designer()->setWorkingEnvironment(ztVB), S_OK);
    HostDesignContext::current().clear();
    ASSERT_OK(setEnvironmentProject(nullptr));
}

TEST_F(DesignerAnswers, AddingTablesWarnsOfAReportThatReadsTablesOfSeveralConnections)
{
    const SqliteFixture sales("CREATE TABLE sales(amount NUMERIC)");
    const SqliteFixture rates("CREATE TABLE rates(rate NUMERIC)");
    addSqliteTable(report.definition(), sales, L"sales");
    // The Database Expert of this program closes at once; the warning follows it.
    int shown = 0;
    dialogRegistry().install<DatabaseExpertRequest>(DialogId::databaseExpert, [&](DatabaseExpertRequest&) {
        ++shown;
        return Status::ok;
    });
    struct Removal
    {
        ~Removal() { dialogRegistry().remove(DialogId::databaseExpert); }
    } removal;
    ScriptedUser user;
    ASSERT_EQ(designer()->addDatabase(0, nullptr), S_OK);
    EXPECT_TRUE(user.messages.empty()) << "one table reads one source";

    addSqliteTable(report.definition(), rates, L"rates");
    ASSERT_EQ(designer()->addDatabase(0, nullptr), S_OK);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, L"Database Warning");
    EXPECT_EQ(user.messages[0].text,
              L"More than one datasource or a stored procedure has been used in this report.\n"
              L"Please make sure that no SQL Expression is added and no server-side group-by is performed.");
    EXPECT_EQ(shown, 2);
}

TEST_F(DesignerAnswers, AHostsDataEnvironmentCommandBecomesATableOfTheReport)
{
    const SqliteFixture data("CREATE TABLE sales(amount DECIMAL(10,2)); INSERT INTO sales VALUES (12.5), (30)");
    report->setFieldDatabase(nullptr);
    const Variant designerObject = hostDesigner(
        {.name = L"Shop",
         .connections = {{L"Main", L"Provider=SQLite;Data Source=" + data.path()}},
         .commands = {{.name = L"Sales", .connectionName = L"Main", .shapeText = L"select * from sales"}}});
    ASSERT_EQ(designer()->addDataEnvironment(dispatchOf(designerObject), Bstr(L"Shop.Sales").get()), S_OK);
    EXPECT_TRUE(report->getDatabaseDefinition()->findTableByAlias(L"Sales"));
    EXPECT_TRUE(report.document->isModified());
    EXPECT_EQ(designer()->addDataEnvironment(dispatchOf(designerObject), Bstr(L"Shop.Stock").get()), E_INVALIDARG);
    EXPECT_EQ(designer()->addDataEnvironment(nullptr, Bstr(L"Shop.Sales").get()), E_INVALIDARG);
}

/// As the picture dialog leaves it. The report has no storage for OLE items here, so the insertion is judged by the
/// section's objects, not by saves.
TEST_F(DesignerAnswers, APendingPictureIsInsertedOnceAndTheInsertionUndoesAndRedoes)
{
    auto item = std::make_unique<RDOleItem>(*report.document);
    ASSERT_OK(item->createFromPictureFile(fixturePath(L"pictures\\colour.bmp")));
    report->setPendingOleItem(std::move(item));

    RDSection& detail = report.detail();
    const ComPtr<IDSection> section = detail.getProxyInterface<IDSection>();
    ASSERT_TRUE(section);
    ASSERT_EQ(section->insertOleObject(100, 200), S_OK);
    EXPECT_EQ(report->getPendingOleItem(), nullptr) << "the insertion took the item";
    ASSERT_EQ(detail.getObjectCount(), 1u);
    const auto* placed = dynamic_cast<const RDOleObject*>(detail.getObjectAt(0));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->getRect().topLeft(), (TwipsPoint{100, 200}));
    EXPECT_GT(placed->getWidth(), 0);
    EXPECT_GT(placed->getHeight(), 0);
    const TwipsRect rect = placed->getRect();

    VARIANT_BOOL canUndo = 0;
    Bstr name;
    ASSERT_EQ(designer()->canUndo(&canUndo, name.put()), S_OK);
    EXPECT_TRUE(canUndo);
    EXPECT_EQ(name.str(), L"Insert Object");
    ASSERT_EQ(designer()->performUndo(), S_OK);
    EXPECT_EQ(detail.getObjectCount(), 0u);
    ASSERT_EQ(designer()->performRedo(), S_OK);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_TRUE(dynamic_cast<const RDOleObject*>(detail.getObjectAt(0)));
    EXPECT_EQ(detail.getObjectAt(0)->getRect(), rect);

    // Nothing pending any more: a second insertion is refused and changes nothing.
    EXPECT_EQ(section->insertOleObject(0, 0), E_INVALIDARG);
    EXPECT_EQ(detail.getObjectCount(), 1u);
}

/// The sizes a member asks for, as a host passes them in.
struct AskedSize
{
    LONG width = 1;
    LONG height = 2;
    VARIANT_BOOL cancel = -1;
};

/// Asks through `ask`, whose dialog the script answers with a choice: the choice is pending at the size given, of the
/// kind given. Then asks again with no answer left: the dialog is cancelled, and the sizes and what was pending stay.
/// Gives the sizes last asked for, and what is pending.
template <class Ask>
const RDOleItem* expectChosenThenCancelled(const RDReportDefinition& report, AskedSize& asked, Ask ask, LONG width,
                                           LONG height, OleItemType kind)
{
    EXPECT_EQ(ask(asked), S_OK);
    EXPECT_EQ(asked.cancel, 0);
    EXPECT_EQ(asked.width, width);
    EXPECT_EQ(asked.height, height);
    const RDOleItem* pending = report.getPendingOleItem();
    if (!pending) {
        ADD_FAILURE() << "nothing pending";
        return nullptr;
    }
    EXPECT_EQ(pending->getType(), kind);

    asked = {5, 6, -1};
    EXPECT_EQ(ask(asked), S_OK);
    EXPECT_EQ(asked.cancel, 1);
    EXPECT_EQ(asked.width, 5) << "sizes untouched";
    EXPECT_EQ(asked.height, 6);
    EXPECT_EQ(report.getPendingOleItem(), pending);
    return pending;
}

// The file chosen in the open dialog becomes the pending picture, at its size: 30 x 32 pixels at 300 dots per inch are
// 254 x 271 hundredths of a millimetre, 144 x 153 twips. A dialog closed without a file, or a file that holds no
// picture, leaves what was pending.
TEST_F(DesignerAnswers, TheChosenPictureIsPendingAtItsSizeAndACancelOrAFileWithoutAPictureKeepsWhatWasPending)
{
    ScriptedUser user;
    const auto choose = [&](std::wstring path) {
        user.willAnswer<ReportFilePrompt>([path](ReportFilePrompt& prompt) {
            EXPECT_EQ(prompt.operation, FileOperation::open);
            EXPECT_EQ(prompt.defaultExtension, L"");
            EXPECT_EQ(prompt.filter.rfind(L"All Image Files|*.bmp;*.dib;", 0), 0u) << prompt.filter;
            prompt.path = path;
            return Status::ok;
        });
    };
    choose(fixturePath(L"pictures\\colour.bmp"));
    AskedSize asked;
    const auto ask = [&](AskedSize& size) {
        return designer()->getPictureSize(0, &size.width, &size.height, &size.cancel);
    };
    const RDOleItem* pending =
        expectChosenThenCancelled(report.definition(), asked, ask, 144, 153, OleItemType::staticPicture);
    ASSERT_TRUE(pending);
    LONG& width = asked.width;
    LONG& height = asked.height;
    VARIANT_BOOL& cancel = asked.cancel;

    TempFolder folder;
    const std::wstring text = folder.file(L"notes.bmp");
    const std::string notAPicture = "not a picture";
    writeFileBytes(text, {reinterpret_cast<const std::uint8_t*>(notAPicture.data()), notAPicture.size()});
    choose(text);
    EXPECT_TRUE(FAILED(designer()->getPictureSize(0, &width, &height, &cancel)));
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(report->getPendingOleItem(), pending);

    // The section places what is pending.
    RDSection& detail = report.detail();
    ASSERT_EQ(detail.getProxyInterface<IDSection>()->insertOleObject(100, 200), S_OK);
    EXPECT_EQ(report->getPendingOleItem(), nullptr);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_EQ(detail.getObjectAt(0)->getRect(), (TwipsRect{100, 200, 244, 353}));
}

// The object chosen in the Insert Object dialog is made and becomes the pending item, at its size; a cancelled dialog,
// or a class that makes no object, leaves the sizes and what was pending, and the second tells the user.
TEST_F(DesignerAnswers, TheObjectChosenForInsertionIsPendingAtItsSizeAndACancelOrAFailedCreationKeepsWhatWasPending)
{
    const OfferedClass offered;
    ScriptedUser user;
    const auto choose = [&](const CLSID& classId) {
        user.willAnswer<InsertObjectPrompt>([classId](InsertObjectPrompt& prompt) {
            EXPECT_EQ(prompt.source, InsertedObjectSource::newObject) << "the dialog opens on Create New";
            EXPECT_EQ(prompt.owner, nullptr);
            prompt.classId = classId;
            return Status::ok;
        });
    };
    choose(insertableClassId);
    AskedSize asked;
    const auto ask = [&](AskedSize& size) { return designer()->getOleSize(&size.width, &size.height, &size.cancel); };
    const RDOleItem* pending =
        expectChosenThenCancelled(report.definition(), asked, ask, 1440, 720, OleItemType::embedded);
    ASSERT_TRUE(pending);
    LONG& width = asked.width;
    LONG& height = asked.height;
    VARIANT_BOOL& cancel = asked.cancel;
    EXPECT_TRUE(user.messages.empty());

    // {6B1E3C52-41D7-4E0A-9C3B-5D2F1A7E0B62}: a class that nothing offers.
    choose({0x6b1e3c52, 0x41d7, 0x4e0a, {0x9c, 0x3b, 0x5d, 0x2f, 0x1a, 0x7e, 0x0b, 0x62}});
    cancel = -1;
    ASSERT_EQ(designer()->getOleSize(&width, &height, &cancel), S_OK);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 6);
    EXPECT_EQ(report->getPendingOleItem(), pending);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              L"Failed to create object.  Make sure the application is entered in the system registry.");

    // The section places what is pending.
    RDSection& detail = report.detail();
    ASSERT_EQ(detail.getProxyInterface<IDSection>()->insertOleObject(100, 200), S_OK);
    EXPECT_EQ(report->getPendingOleItem(), nullptr);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_EQ(detail.getObjectAt(0)->getRect(), (TwipsRect{100, 200, 1540, 920}));
}

} // namespace
} // namespace zentyr::test
