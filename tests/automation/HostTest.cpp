// A host that holds the built server as any program would: through its exports and the interfaces' own tables of
// functions, with no late binding. It makes a report, meets the errors a host can cause, and listens to the report.

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "tests/automation/DispatchEventSink.h"
#include "tests/automation/LoadedServer.h"
#include "tests/automation/MappingHost.h"
#include "tests/automation/OrdersTable.h"
#include "tests/automation/ReportEventSink.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zentyr {
namespace {

using test::takeHostError;

/// Hears the report's events and writes each down; a cancel it is told to give, it gives.
class EventLog final : public test::ReportEventSink
{
public:
    // The server calls this through the sink's IDispatch with the event's number in member. It
    // answers S_OK whatever the number is, so a failing handler can never be the reason why an
    // export in these tests fails.
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*, UINT*) override
    {
        switch (member) {
        case 1:
            heard.push_back(L"NoData");
            // The count and the exact type are checked before the write, because pboolVal is a
            // usable pointer just when the variant holds a boolean by reference. Without
            // cancelsEmptyReport the event is noted and the server's own value is left as it was.
            if (arguments->cArgs == 1 && arguments->rgvarg[0].vt == (VT_BYREF | VT_BOOL) && cancelsEmptyReport)
                *arguments->rgvarg[0].pboolVal = VARIANT_TRUE;
            break;
        case 2:
        case 3:
            // An event that comes with another number of arguments is written down with -1, as in
            // "Before -1", instead of reading an argument that may not be there. A regular one
            // gives "Before 1" or "After 1", which the page test compares word for word.
            heard.push_back((member == 2 ? L"Before " : L"After ") +
                            std::to_wstring(arguments->cArgs == 1 ? arguments->rgvarg[0].lVal : -1));
            break;
        // An unexpected event is logged too, so it breaks the strict sequence that the page test
        // expects and does not pass unseen.
        default: heard.push_back(L"event " + std::to_wstring(member));
        }
        return S_OK;
    }

    std::vector<std::wstring> heard;
    bool cancelsEmptyReport = false;
};

/// Answers the message boxes that the server shows this process's user with OK, as a person would, and notes what
/// each said: a host that loads the server has no way to script its user.
class MessageBoxAnswerer
{
public:
    MessageBoxAnswerer()
        : m_watcher([this] {
              // The thread polls: it looks through the top-level windows, sleeps 20 milliseconds
              // and starts again. A box is therefore answered a moment after it appears, and the
              // flag is read once a round.
              while (!m_stop) {
                  // Handles of closed windows are dropped before the next look, since Windows can
                  // give the same handle value to a later window. A new box under a remembered
                  // handle would be taken for an answered one, and the thread that shows it would
                  // wait without end.
                  std::erase_if(m_answered, [](HWND window) { return !IsWindow(window); });
                  EnumWindows(&MessageBoxAnswerer::answer, reinterpret_cast<LPARAM>(this));
                  Sleep(20);
              }
          })
    {}
    // The flag goes first and the join second, as the join would otherwise wait for a loop that
    // does not end. The join must be over before the members are destroyed, because the thread
    // reads them through this.
    ~MessageBoxAnswerer()
    {
        m_stop = true;
        m_watcher.join();
    }
    // The running thread holds the address of this object, so a copy would have no thread of its
    // own to fill its lists.
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    /// Only once the watcher has ended, or between boxes.
    std::vector<std::wstring> said() const
    {
        const std::lock_guard lock(m_mutex);
        return m_said;
    }

private:
    // EnumWindows calls this for the top-level windows, with the answerer passed through the
    // LPARAM as a static callback has no this. TRUE is returned on every path, since FALSE would
    // end the enumeration before later windows are seen.
    static BOOL CALLBACK answer(HWND window, LPARAM self)
    {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t type[16]{};
        GetClassNameW(window, type, 16);
        // #32770 is the window class of dialogs, message boxes among them. The process check
        // leaves other programs' dialogs alone, and a box that is not visible yet is skipped
        // without being remembered, so a later round finds it.
        if (process != GetCurrentProcessId() || std::wstring_view(type) != L"#32770" || !IsWindowVisible(window))
            return TRUE;
        // Once: a box that has been answered can stay on the screen for a while before it goes, for as long as its
        // thread is busy, and is not a new box.
        auto& answerer = *reinterpret_cast<MessageBoxAnswerer*>(self);
        // insert reports false in second when the handle is already in the set, so one test both
        // remembers the box and recognises it.
        if (!answerer.m_answered.insert(window).second)
            return TRUE;
        std::wstring text;
        // The box has several child windows, such as its button and its message. The callback
        // keeps the longest text among them, which is taken as what the box said.
        EnumChildWindows(window, &MessageBoxAnswerer::longestText, reinterpret_cast<LPARAM>(&text));
        {
            // The text is stored before OK is posted. The call that shows the box returns after
            // the answer, so a test that reads said() behind that call finds the text there. The
            // block ends the lock before the message is posted.
            const std::lock_guard lock(answerer.m_mutex);
            answerer.m_said.push_back(text);
        }
        // This is the message that a press on OK sends to its dialog. It is posted, not sent, so
        // the watcher does not wait for the box's thread to handle it.
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    static BOOL CALLBACK longestText(HWND child, LPARAM text)
    {
        // A text of more than 511 characters is cut to fit, so tests should look for words near
        // the start of a message.
        wchar_t words[512]{};
        GetWindowTextW(child, words, 512);
        auto& longest = *reinterpret_cast<std::wstring*>(text);
        // The comparison is strict, so of two texts of the same length the first stays. With
        // children "OK" and a whole sentence, the sentence wins in whichever order they come.
        if (std::wcslen(words) > longest.size())
            longest = words;
        return TRUE;
    }

    // It is mutable so that the const said() can lock it. It guards m_said alone, which the
    // watcher writes and the test's thread reads.
    mutable std::mutex m_mutex;
    std::vector<std::wstring> m_said;
    std::set<HWND> m_answered; ///< the boxes still there that have been answered; the watcher's own
    // The destructor sets it on one thread while the watcher reads it on another, hence the
    // atomic.
    std::atomic<bool> m_stop = false;
    // Declared last on purpose: members are constructed in the order of their declaration, and the
    // thread starts running as soon as this one is. The mutex, both collections and the flag must
    // exist by then.
    std::thread m_watcher;
};

// Gives each test its own loaded server, application and report. The report has the Orders table
// and shows Orders.Amount in its first detail section, which details points to. Its five orders
// are what the event tests count on.
class Host : public testing::Test
{
protected:
    // A failed ASSERT here makes the framework skip the test's body but still run TearDown, which
    // is why TearDown asks again whether the server was loaded.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isLoaded());
        ASSERT_EQ(m_server.createApplication(application), S_OK);
        ASSERT_EQ(application->NewReport(report.put()), S_OK);
        ASSERT_EQ(test::addOrdersTable(*report), S_OK) << takeHostError();
        ASSERT_EQ(firstSection(L"D", details.put()), S_OK);
        ComPtr<IFieldObject> field;
        ASSERT_EQ(details->AddFieldObject(Variant(L"{Orders.Amount}"), 0, 0, field.put()), S_OK) << takeHostError();
    }

    void TearDown() override
    {
        // The pointers are emptied here and not left to the destructors, because canUnloadNow must
        // be asked after the last release. m_server is also declared after them and so is
        // destroyed before them, when they must no longer point into the server.
        details = nullptr;
        report = nullptr;
        application = nullptr;
        // The locals of the test's body are gone by now, so an answer other than S_OK means that
        // some reference to a server object was not given back.
        if (m_server.isLoaded())
            EXPECT_EQ(m_server.canUnloadNow(), S_OK) << "the host has released everything";
    }

    /// Writes the report as a PDF file without asking anything.
    HRESULT exportPdf(const std::wstring& path)
    {
        ComPtr<IExportOptions> options;
        if (const HRESULT result = report->get_ExportOptions(options.put()); FAILED(result))
            return result;
        // The results of these three settings are not looked at; the caller gets the result of
        // Export alone. The false passed to Export is what keeps it from asking the user.
        options->put_FormatType(ztEFTPortableDocFormat);
        options->put_DestinationType(ztEDTDiskFile);
        options->put_DiskFileName(Bstr(path).get());
        return report->Export(Variant(false));
    }

    /// The first section of the area that the name gives.
    HRESULT firstSection(const wchar_t* area, ISection** section)
    {
        // Goes from the report to its areas, to the named area and to that area's sections, and
        // returns the first failure on the way. Collections count from 1, so Variant(1) is the
        // first section; for "D" that is the first detail section.
        ComPtr<IAreas> areas;
        RETURN_IF_FAILED(report->get_Areas(areas.put()));
        ComPtr<IArea> found;
        RETURN_IF_FAILED(areas->get_Item(Variant(area), found.put()));
        ComPtr<ISections> sections;
        RETURN_IF_FAILED(found->get_Sections(sections.put()));
        return sections->get_Item(Variant(1), section);
    }

    /// Advises a sink on the details section's events; the caller unadvises it through the point.
    void adviseDetails(test::EventSink<>& sink, ComPtr<IConnectionPoint>& point, DWORD& cookie)
    {
        // ASSERT macros need a function that returns void, so a failure here ends this helper
        // alone. Callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well, or they would
        // go on with an empty point.
        const auto container = queryInterface<IConnectionPointContainer>(details.get());
        ASSERT_EQ(container->FindConnectionPoint(DIID_ISectionEvent, point.put()), S_OK);
        ASSERT_EQ(point->Advise(sink.identity(), &cookie), S_OK);
    }

    ComPtr<IApplication> application;
    ComPtr<IReport> report;
    ComPtr<ISection> details;

private:
    test::LoadedServer m_server;
};

TEST_F(Host, MeetsTheErrorsOfAWrongIndexTypeFormulaAndADeletedObject)
{
    ComPtr<IAreas> areas;
    ASSERT_EQ(report->get_Areas(areas.put()), S_OK);
    ComPtr<IArea> area;
    LONG count = 0;
    ASSERT_EQ(areas->get_Count(&count), S_OK);
    // The error object belongs to the thread and outlives the call that set it. Clearing it first
    // makes sure that "none" afterwards speaks of the next call and not of an earlier one.
    SetErrorInfo(0, nullptr);
    // Indexes run from 1 to count, so count + 1 is the first one past the end.
    EXPECT_EQ(areas->get_Item(Variant(count + 1), area.put()), DISP_E_BADINDEX);
    EXPECT_EQ(takeHostError(), L"none");
    EXPECT_FALSE(area);

    SetErrorInfo(0, nullptr);
    // An object is neither a position nor a code, so the answer is a type mismatch and not a bad
    // index.
    EXPECT_EQ(areas->get_Item(Variant(static_cast<IDispatch*>(areas.get())), area.put()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(takeHostError(), L"none");

    SetErrorInfo(0, nullptr);
    // The compiler's message, under its own number, for the report's interface.
    constexpr std::uint16_t valueExpected = 29133;
    // The server adds 0x200 to the compiler's number, as COM keeps the lower codes of FACILITY_ITF
    // for itself. Here 29133 + 512 = 29645, or 0x73CD, which makes the result 0x800473CD.
    EXPECT_EQ(report->put_RecordSelectionFormula(Bstr(L"{Orders.Amount} >=").get()),
              MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, valueExpected + 0x200));
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands the error object over and clears it for the thread, so it is fetched once
    // and both description and interface are read from it.
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    Bstr description;
    info->GetDescription(description.put());
    EXPECT_EQ(description.view(),
              L"A number, currency amount, boolean, date, time, date-time, or string is expected here.");
    GUID source{};
    info->GetGUID(&source);
    EXPECT_EQ(source, IID_IReport);
    Bstr kept;
    ASSERT_EQ(report->get_RecordSelectionFormula(kept.put()), S_OK);
    EXPECT_EQ(kept.view(), L"{Orders.Amount} >=") << "the text stays although it does not compile";

    ComPtr<ITextObject> text;
    ASSERT_EQ(details->AddTextObject(Bstr(L"Gone").get(), 0, 400, Variant::missing(), text.put()), S_OK);
    ASSERT_EQ(details->DeleteObject(Variant(static_cast<IDispatch*>(text.get()))), S_OK);
    LONG left = 0;
    SetErrorInfo(0, nullptr);
    // The host's reference keeps the automation object alive after the deletion, but there is no
    // text object behind it. It has to answer with an error and not reach for the deleted one.
    EXPECT_EQ(text->get_Left(&left), E_POINTER);
    EXPECT_EQ(takeHostError(), L"none");
    EXPECT_EQ(details->DeleteObject(Variant(static_cast<IDispatch*>(text.get()))), E_INVALIDARG)
        << "what it stood for is no report object now";

    const auto support = queryInterface<ISupportErrorInfo>(report.get());
    ASSERT_TRUE(support);
    // S_FALSE is a success code, so the two answers must be compared exactly; a mere check for
    // success could not tell them apart. They match the calls above: a failing IAreas member left
    // no error object, a failing IReport member did.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReport), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IAreas), S_FALSE);
}

TEST_F(Host, AnExportToAFileThatAnotherHoldsSaysThatItIsInUse)
{
    const test::TempFolder folder;
    const std::wstring path = folder.file(L"held.pdf");
    // The share mode of 0 refuses every other open of the file while the handle lives, even from
    // this same process. As held is declared after folder, it is closed before folder is
    // destroyed.
    const KernelHandle held(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_TRUE(FAILED(exportPdf(path)));
    EXPECT_THAT(takeHostError(), testing::HasSubstr(L"The file is in use by another application."));
}

TEST_F(Host, HearsThePageEventsOfAnExportAndNoneWhileRecordsAreRead)
{
    // The log lives on the stack, so the report must have let go of it before the test returns.
    // The Unadvise and the count of references at the end check that.
    EventLog log;
    const auto container = queryInterface<IConnectionPointContainer>(report.get());
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_IReportEvent, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(&log), &cookie), S_OK);

    ASSERT_EQ(report->ReadRecords(), S_OK) << takeHostError();
    EXPECT_THAT(log.heard, testing::IsEmpty()) << "reading formats no page";

    const test::TempFolder folder;
    ASSERT_EQ(exportPdf(folder.file(L"orders.pdf")), S_OK) << takeHostError();
    ASSERT_THAT(log.heard, testing::Not(testing::IsEmpty()));
    EXPECT_EQ(log.heard.front(), L"Before 1");
    EXPECT_EQ(log.heard.back().substr(0, 6), L"After ");
    // Pages come as strict pairs, so the page is index / 2 + 1 and the parity gives the event.
    // Index 0 is "Before 1", 1 is "After 1", 2 is "Before 2" and 3 is "After 2".
    for (std::size_t index = 0; index < log.heard.size(); ++index) {
        const std::wstring page = std::to_wstring(index / 2 + 1);
        EXPECT_EQ(log.heard[index], (index % 2 ? L"After " : L"Before ") + page) << index;
    }

    // A report without records asks the host first; its cancel leaves no page to format.
    log.heard.clear();
    log.cancelsEmptyReport = true;
    // No order has a negative amount, so the selection leaves the report without records.
    ASSERT_EQ(report->put_RecordSelectionFormula(Bstr(L"{Orders.Amount} < 0").get()), S_OK) << takeHostError();
    // What a cancelled export returns is left open here; the events alone are checked.
    static_cast<void>(exportPdf(folder.file(L"none.pdf")));
    ASSERT_THAT(log.heard, testing::Not(testing::IsEmpty()));
    EXPECT_EQ(log.heard.front(), L"NoData");
    EXPECT_THAT(log.heard, testing::Not(testing::Contains(L"Before 1")));

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(log.references(), 0U) << "the report lets the host's sink go";
}

TEST_F(Host, HearsTheFormatEventOfEachDetailAndHasTheDesignBackAfterTheRun)
{
    ASSERT_EQ(report->AddReportVariable(ztRVNumber, Bstr(L"Seen").get(), 0, Variant::missing()), S_OK)
        << takeHostError();
    const auto sink = makeComObject<test::EventSink<>>();
    std::vector<double> seen;
    // The handler refers to locals of the test, so the sink is unadvised before they go.
    sink->onEvent = [&](DISPID, DISPPARAMS&) {
        // Each handler counts on what the one before it left in the report's variable.
        Variant value;
        EXPECT_EQ(report->GetReportVariableValue(Bstr(L"Seen").get(), value.put()), S_OK) << takeHostError();
        // The value is read before it is replaced by the new size of seen. The first call finds
        // the variable's starting value, which the test leaves open, and writes 1; the second
        // reads 1 and writes 2; the fifth reads 4. A value that is no double is noted as -1.
        seen.push_back(value.vt == VT_R8 ? value.dblVal : -1);
        EXPECT_EQ(report->SetReportVariableValue(Bstr(L"Seen").get(), Variant(static_cast<double>(seen.size()))), S_OK);
        EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), S_OK) << "for this formatting";
        // Suppressing is a setting that a handler may change for one formatting, while a name
        // belongs to the design and is refused during the run.
        EXPECT_EQ(details->put_Name(Bstr(L"Renamed").get()), E_ACCESSDENIED);
    };
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(adviseDetails(*sink, point, cookie));

    const test::TempFolder folder;
    ASSERT_EQ(exportPdf(folder.file(L"orders.pdf")), S_OK) << takeHostError();
    EXPECT_THAT(seen, testing::ElementsAre(testing::_, 1, 2, 3, 4)) << "once for each of the five orders";
    Variant outside;
    EXPECT_EQ(report->GetReportVariableValue(Bstr(L"Seen").get(), outside.put()), E_ACCESSDENIED);

    // The variable starts with the opposite of the expected value, so a call that wrote nothing
    // would fail the check.
    VARIANT_BOOL suppressed = VARIANT_TRUE;
    ASSERT_EQ(details->get_Suppress(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_FALSE) << "what the handlers changed is gone";
    EXPECT_EQ(details->put_Suppress(VARIANT_TRUE), S_OK) << "and the section can be changed again";
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

// A cross-tab in the report footer is not being formatted while the details are, yet the report runs: a detail's
// Format handler may neither add, delete nor change its groups, and once the job is over a script may again.
TEST_F(Host, LeavesACrossTabsGroupsAsTheyAreWhileTheReportRuns)
{
    ComPtr<ISection> section;
    ASSERT_EQ(firstSection(L"RF", section.put()), S_OK);
    ComPtr<ICrossTabObject> added;
    ASSERT_EQ(section->AddCrossTabObject(0, 0, added.put()), S_OK) << takeHostError();
    const auto crossTab = queryInterface<ICrossTabObjectMembers>(added.get());
    ComPtr<ICrossTabGroups> rows;
    ComPtr<ICrossTabGroups> columns;
    ASSERT_EQ(crossTab->get_RowGroups(rows.put()), S_OK);
    ASSERT_EQ(crossTab->get_ColumnGroups(columns.put()), S_OK);
    ComPtr<ICrossTabGroup> region;
    ASSERT_EQ(rows->Add(Variant(L"{Orders.Region}"), region.put()), S_OK) << takeHostError();
    ComPtr<IObjectSummaryFieldDefinitions> summaries;
    ASSERT_EQ(crossTab->get_SummaryFields(summaries.put()), S_OK);
    ASSERT_EQ(summaries->Add(Variant(L"{Orders.Amount}")), S_OK) << takeHostError();

    const auto sink = makeComObject<test::EventSink<>>();
    std::vector<HRESULT> midRun;
    sink->onEvent = [&](DISPID, DISPPARAMS&) {
        // The detail section is formatted once for each order, but the attempts are made the first
        // time alone. This keeps midRun at four results.
        if (!midRun.empty())
            return;
        ComPtr<ICrossTabGroup> group;
        midRun.push_back(rows->Add(Variant(L"{Orders.Customer}"), group.put()));
        midRun.push_back(columns->Add(Variant(L"{Orders.Customer}"), group.put()));
        midRun.push_back(rows->Delete(1));
        midRun.push_back(region->put_SortDirection(ztDescendingOrder));
    };
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(adviseDetails(*sink, point, cookie));
    const test::TempFolder folder;
    ASSERT_EQ(exportPdf(folder.file(L"orders.pdf")), S_OK) << takeHostError();
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_THAT(midRun, testing::Each(E_ACCESSDENIED));
    // Each also holds for an empty list, so without this size check the test would pass even if
    // the handler had not run.
    EXPECT_EQ(midRun.size(), 4u);
    LONG count = -1;
    ASSERT_EQ(rows->get_Count(&count), S_OK);
    EXPECT_EQ(count, 1) << "the row groups are as designed";
    ASSERT_EQ(columns->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);

    ComPtr<ICrossTabGroup> customer;
    EXPECT_EQ(columns->Add(Variant(L"{Orders.Customer}"), customer.put()), S_OK) << takeHostError();
    EXPECT_EQ(region->put_SortDirection(ztDescendingOrder), S_OK) << takeHostError();
}

TEST_F(Host, ToldWhereInItsGroupEachFormattedDetailLies)
{
    ComPtr<IDatabaseFieldDefinition> customer;
    ASSERT_EQ(test::findOrdersField(*report, L"Customer", customer.put()), S_OK);
    ASSERT_EQ(report->AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();

    const auto sink = makeComObject<test::EventSink<>>();
    std::vector<std::wstring> places;
    sink->onEvent = [&](DISPID, DISPPARAMS& arguments) {
        const auto information = queryInterface<IFormattingInfo>(arguments.rgvarg[0].pdispVal);
        VARIANT_BOOL start = VARIANT_FALSE;
        VARIANT_BOOL end = VARIANT_FALSE;
        // Preset to true, as false is what is expected; start and end begin as false for the same
        // reason.
        VARIANT_BOOL repeated = VARIANT_TRUE;
        EXPECT_EQ(information->get_IsStartOfGroup(&start), S_OK) << takeHostError();
        EXPECT_EQ(information->get_IsEndOfGroup(&end), S_OK);
        EXPECT_EQ(information->get_IsRepeatedGroupHeader(&repeated), S_OK);
        EXPECT_EQ(repeated, VARIANT_FALSE);
        // The two words are joined without a space, so the sole order of a customer, which both
        // opens and closes its group, reads "startend". An order in the middle of a group would
        // give an empty string.
        places.push_back(std::wstring(start ? L"start" : L"") + (end ? L"end" : L""));
    };
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(adviseDetails(*sink, point, cookie));

    const test::TempFolder folder;
    ASSERT_EQ(exportPdf(folder.file(L"orders.pdf")), S_OK) << takeHostError();
    // Abbott's two orders, Baker's two and Carter's one.
    EXPECT_THAT(places, testing::ElementsAre(L"start", L"end", L"start", L"end", L"startend"));
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(Host, MapsTheFieldsOfAChangedTableItselfThroughTheFieldMappingEvent)
{
    test::SqliteFixture data("CREATE TABLE Orders(Id INTEGER, Amount NUMERIC); INSERT INTO Orders VALUES (1, 10)");
    ComPtr<IReport> mapped;
    ASSERT_EQ(application->NewReport(mapped.put()), S_OK);
    ComPtr<IDatabase> database;
    ASSERT_EQ(mapped->get_Database(database.put()), S_OK);
    ComPtr<IDatabaseTables> tables;
    ASSERT_EQ(database->get_Tables(tables.put()), S_OK);
    const Variant none = Variant::missing();
    ASSERT_EQ(tables->Add(Bstr(data.path()).get(), Variant(L"Orders"), none, none, none, none, none, none, none, none),
              S_OK)
        << takeHostError();
    ComPtr<ISections> sections;
    ASSERT_EQ(mapped->get_Sections(sections.put()), S_OK);
    ComPtr<ISection> section;
    ASSERT_EQ(sections->get_Item(Variant(L"D"), section.put()), S_OK);
    ComPtr<IFieldObject> field;
    ASSERT_EQ(section->AddFieldObject(Variant(L"{Orders.Amount}"), 0, 0, field.put()), S_OK) << takeHostError();
    // Set before the table changes, so that Verify asks the host through its event how the old
    // fields go with the new ones.
    ASSERT_EQ(mapped->put_FieldMappingType(ztEventFieldMapping), S_OK);

    test::MappingHost host;
    const auto container = queryInterface<IConnectionPointContainer>(mapped.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_IReportEvent, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IDispatch*>(&host), &cookie), S_OK);

    // The report already knows the column as Amount while the database now calls it Total. That
    // difference is what Verify has to find.
    data.execute("ALTER TABLE Orders RENAME COLUMN Amount TO Total");
    std::vector<std::wstring> said;
    {
        // Verify shows message boxes and does not return until they are answered, so the answerer
        // must be running before the call. The block ends it right after.
        const MessageBoxAnswerer user;
        EXPECT_EQ(database->Verify(), S_OK) << takeHostError();
        said = user.said();
    }
    EXPECT_THAT(said,
                testing::ElementsAre(testing::HasSubstr(L"\"Orders\" has changed"), testing::HasSubstr(L"up to date")))
        << "the user hears of the change";
    EXPECT_THAT(host.reportNames, testing::Contains(L"Amount"));
    // The match is exact and in order: the host is shown the columns as they are in the database
    // now, without the old name.
    EXPECT_THAT(host.databaseNames, testing::ElementsAre(L"Id", L"Total"));
    ComPtr<IDispatch> shown;
    // The definition is asked for through the field object made before the change, so this shows
    // that the object itself was moved to the new field.
    ASSERT_EQ(field->get_Field(shown.put()), S_OK);
    const auto definition = queryInterface<IFieldDefinition>(shown.get());
    ASSERT_TRUE(definition);
    Bstr name;
    ASSERT_EQ(definition->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"{Orders.Total}") << "the field object shows the field the host chose";

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(host.references(), 0U);
}

} // namespace
} // namespace zentyr
