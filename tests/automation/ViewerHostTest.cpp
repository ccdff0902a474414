// A viewer of its own, as a host program writes one against the built server: it loads the module, makes a report of
// orders by region, and then pages through it in any order, opens the group tree, drills into a region, searches,
// asks through the report-source requests whose answers come to its sink, and embeds the report through a stream.
// Every page is judged against the same page of a straight run, and every view's orders against SQL.

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Handles.h"
#include "framework/ResourceStrings.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/automation/DispatchEventSink.h"
#include "tests/automation/LoadedServer.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/pages/formatted/PageReading.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace zentyr {
namespace {

using Bytes = std::vector<std::byte>;

using test::takeHostError;

/// The bytes of a rendering, which must be a byte array.
Bytes bytesOf(const VARIANT& rendered)
{
    // The function has to return a value, so the check is an EXPECT and the test goes on. A result
    // of another type, such as the VT_EMPTY that a refused call leaves, then becomes no bytes
    // instead of being read as an array that it is not.
    EXPECT_EQ(rendered.vt, VT_ARRAY | VT_UI1);
    if (rendered.vt != (VT_ARRAY | VT_UI1) || !rendered.parray)
        return {};
    // With one dimension, cElements is the length of the whole array and pvData points at its
    // first byte. The bytes are copied, so they can outlive the VARIANT that held them.
    const auto* data = static_cast<const std::byte*>(rendered.parray->pvData);
    return Bytes(data, data + rendered.parray->rgsabound[0].cElements);
}

/// The records of a page without those that describe its view, the moment at which it was written, and how far the
/// formatting of the report had got then (its geometry says which page was the last so far).
Bytes withoutDescription(const Bytes& page)
{
    Bytes kept;
    // After next has read a record, position stands at its end while start still holds the end of
    // the record before. The two enclose the whole record, which is copied unchanged, so the
    // result can be walked again with an EpfRecordReader, as differenceOf does.
    EpfRecordReader records(page);
    std::size_t start = 0;
    for (EpfRecord record; records.next(record); start = records.position()) {
        const auto tag = static_cast<EpfTag>(record.tag);
        if (tag != EpfTag::pageHeader && tag != EpfTag::pageHeaderEx && tag != EpfTag::documentInformation &&
            tag != EpfTag::documentInformationEx && tag != EpfTag::pageGeometry)
            kept.insert(kept.end(), page.begin() + static_cast<std::ptrdiff_t>(start),
                        page.begin() + static_cast<std::ptrdiff_t>(records.position()));
    }
    return kept;
}

/// Where two pages differ first, and what they hold there; empty when they show the same.
std::string differenceOf(const Bytes& whole, const Bytes& expectedWhole)
{
    const Bytes page = withoutDescription(whole);
    const Bytes expected = withoutDescription(expectedWhole);
    // Two empty renderings would compare as equal, so a page must first have some substance before
    // sameness means anything.
    EXPECT_GT(page.size(), 100u) << "a page of records";
    // The number is read from the whole rendering, because the stripped bytes lack the header
    // records. It is compared first: when the pages are different ones, a dump of bytes would only
    // distract from that.
    const std::uint32_t number = test::readPage(whole).pageNumber;
    if (number != test::readPage(expectedWhole).pageNumber)
        return "page " + std::to_string(number);
    const auto [mine, theirs] = std::ranges::mismatch(page, expected);
    if (mine == page.end() && theirs == expected.end())
        return {};
    // The offset counts in the stripped bytes, not in the rendering as it was received. The two
    // sizes beside it show at once whether one page is merely longer than the other.
    const auto at = static_cast<std::size_t>(mine - page.begin());
    std::string text =
        "at byte " + std::to_string(at) + " of " + std::to_string(page.size()) + "/" + std::to_string(expected.size());
    EpfRecordReader records(page);
    // The first record that ends beyond the offset holds it. With records ending at 40 and 90, a
    // difference at byte 40 lies in the second, since 40 > 40 fails and 90 > 40 holds. When the
    // page is only the shorter one, the offset is its size and no record is named.
    for (EpfRecord record; records.next(record);)
        if (records.position() > at) {
            text += " in record " + std::to_string(record.tag);
            break;
        }
    text += ":";
    // Up to eight bytes before the difference and twenty-four from it on are printed, so a
    // difference at 100 shows bytes 92 to 123. The choice of the start matters because the type is
    // unsigned: at - 8 would wrap to a huge index for an offset below eight.
    for (std::size_t index = at >= 8 ? at - 8 : 0; index < at + 24; ++index) {
        char pair[16];
        // A side that has already ended gives -1, which %02x prints as ffffffff, so it cannot be
        // taken for a byte of the page.
        std::snprintf(pair, sizeof pair, " %02x/%02x", index < page.size() ? static_cast<int>(page[index]) : -1,
                      index < expected.size() ? static_cast<int>(expected[index]) : -1);
        text += pair;
    }
    return text;
}

/// A VARIANT holding an array of 32-bit integers.
Variant pathVariant(std::initializer_list<LONG> path)
{
    // A path without entries still becomes an array, one of zero elements, and that is how the
    // tests name the whole report. An empty Variant is something else: the calls that take a path
    // refuse VT_EMPTY with DISP_E_TYPEMISMATCH.
    Variant result;
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(path.size()));
    std::copy(path.begin(), path.end(), static_cast<LONG*>(array->pvData));
    result.vt = VT_ARRAY | VT_I4;
    result.parray = array;
    return result;
}

// An empty array and a value of another type both come back as an empty path. A test that must
// tell them apart, as for the containing path of a view drilled from the whole report, looks at vt
// itself.
std::vector<LONG> pathOf(const VARIANT& path)
{
    if (path.vt != (VT_ARRAY | VT_I4))
        return {};
    const auto* numbers = static_cast<const LONG*>(path.parray->pvData);
    return std::vector<LONG>(numbers, numbers + path.parray->rgsabound[0].cElements);
}

/// The amounts that the details of pages show, in the order shown: the lines that are numbers.
std::vector<std::string> amountsOn(const std::vector<Bytes>& pages)
{
    // Only the first character decides, so 6.25 is taken while East is passed over; an empty line
    // is ruled out before that character is read. The text stays as the report shows it, with two
    // decimals, and can be compared directly with SQL's printf('%.2f', Amount).
    std::vector<std::string> amounts;
    for (const Bytes& page : pages)
        for (const test::ReadPage::Field& field : test::readPage(page).fields)
            for (const std::wstring& line : field.lines)
                if (!line.empty() && iswdigit(line[0]))
                    amounts.push_back(toUtf8(line));
    return amounts;
}

/// Where the group header of the `index`th region on a page stands, a little inside it.
bool groupHeaderPoint(const Bytes& page, std::size_t index, LONG& x, LONG& y)
{
    const test::ReadPage read = test::readPage(page);
    std::size_t seen = 0;
    for (const test::ReadPage::Section& section : read.sections) {
        // The kind is held in the low seven bits of the flags. The mask removes what stands above
        // them, which would otherwise make a group header compare unequal to its kind.
        const auto kind = static_cast<std::uint8_t>(section.flags & 0x7F);
        // The right side of && runs only for a group header, so seen counts those alone. With
        // index 0 the first header matches; with index 1 the first is merely counted and the
        // second matches.
        if (kind == static_cast<std::uint8_t>(EpfSectionFlag::groupHeader) && seen++ == index) {
            x = section.x + 100;
            y = section.y + 60;
            return true;
        }
    }
    // With fewer headers on the page than asked for, x and y keep what they held, so the callers
    // assert the result before they use the point.
    return false;
}

/// A sink of one plain interface: its identity and its count of references, which the report gives back.
template <class Interface>
class PlainSink : public Interface
{
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        // COM callers rely on both outcomes: an accepted id gives a pointer that is already
        // counted, a refused one sets the pointer to null. Asked for anything but IUnknown or its
        // one interface, the sink answers E_NOINTERFACE.
        if (!object)
            return E_POINTER;
        if (id == IID_IUnknown || id == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    // Reaching zero deletes nothing, because the sinks are local variables of the tests. The count
    // starts at 0 and should be 0 again after Unadvise, which is how a test sees that the report
    // gave back what it took.
    STDMETHODIMP_(ULONG) Release() override { return --m_references; }
    ULONG references() const { return m_references; }

private:
    ULONG m_references = 0;
};

/// Hears the answers of report-source requests and writes each down.
class SourceSink final : public PlainSink<IZentyrReportSourceSink>
{
public:
    // The numbers of a start or an end go into the text of call; the three values are filled only
    // for a result. In the answers tested here kind 1 carries rendered bytes, 2 a page number or
    // count, 3 the path of a drilled view with its name in extra, 4 an HRESULT with its message in
    // extra, and 5 the page that a formula search found.
    struct Heard
    {
        std::wstring call;
        Variant kind, value, extra;
    };

    STDMETHODIMP OnRequestStart(LONG value) override
    {
        // The start is noted first, then onStart runs while the request that raised this call is
        // still under way. A test can use it to try something in the middle of a request.
        heard.push_back({L"start " + std::to_wstring(value), {}, {}, {}});
        if (onStart)
            onStart();
        return S_OK;
    }
    STDMETHODIMP OnRequestEnd(LONG value, LONG value2) override
    {
        heard.push_back({L"end " + std::to_wstring(value) + L" " + std::to_wstring(value2), {}, {}, {}});
        return S_OK;
    }
    STDMETHODIMP OnResult(VARIANT kind, VARIANT value, VARIANT extra) override
    {
        // The arguments belong to the caller and last only for this call, while the tests look at
        // them after the request has returned. Each is therefore put into a Variant of the list's
        // own.
        heard.push_back({L"result", Variant(kind), Variant(value), Variant(extra)});
        return S_OK;
    }

    std::vector<std::wstring> calls() const
    {
        // A result is written with its kind, so a whole exchange reads as start 0, result 2, end 0
        // 0. Comparing that list checks the order and the number of calls as well as the outcome.
        std::vector<std::wstring> names;
        for (const Heard& each : heard)
            names.push_back(each.call == L"result" ? L"result " + std::to_wstring(each.kind.lVal) : each.call);
        return names;
    }
    /// The one result heard.
    const Heard& result() const
    {
        // When no result was heard, a static empty entry is returned, so a caller may look into it
        // without asking first. Otherwise the reference points into heard and is stale once the
        // list is cleared or grows.
        static const Heard none;
        for (const Heard& each : heard)
            if (each.call == L"result")
                return each;
        return none;
    }

    // The list grows until a test clears it. Since result returns the first result it meets, a
    // test that makes several requests clears the list before the next one whose answer it reads.
    std::vector<Heard> heard;
    std::function<void()> onStart;
};

/// Hears how exports of a view end.
class ExportSink final : public PlainSink<IZentyrReportExportSink>
{
public:
    STDMETHODIMP OnExportCancelled() override { return note(L"cancelled"); }
    STDMETHODIMP OnExportFailed() override { return note(L"failed"); }
    STDMETHODIMP OnExportCompleted(LONG, LONG) override { return note(L"completed"); }

    std::vector<std::wstring> heard;

private:
    // Each outcome adds one entry, so a list of exactly one word shows how the export ended and
    // also that the sink was told of it once.
    HRESULT note(const wchar_t* what)
    {
        heard.push_back(what);
        return S_OK;
    }
};

// The regions are dealt out by id % 4, so each gets 60 orders: 1, 5, ... 237 go to East, 2, 6, ...
// 238 to South, 3, 7, ... 239 to West, and the multiples of 4 to North. Sorted by name, East is
// group 0, North 1, South 2 and West 3. An amount is id * 1.25, so the report opens with 1.25 and
// closes with order 239's 298.75, while the highest amount, 300.00, belongs to North's order 240.
constexpr int orderCount = 240;

// Holds the database, the loaded server and one report of its orders, built anew for each test. A
// test usually goes from report to a generator with wholeReport, and from there to bytes with
// renderPage. It compares them with straightRun, which formats a second report of the same build,
// or compares the amounts with what SQL gives from data.
class ViewerHost : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use application and
    // report unchecked. An ASSERT inside makeReport ends only makeReport itself;
    // ASSERT_NO_FATAL_FAILURE is what passes the failure on to SetUp.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isLoaded());
        ASSERT_EQ(m_server.createApplication(application), S_OK);
        ASSERT_NO_FATAL_FAILURE(makeReport(report));
    }

    // Runs after the test body has ended and its local pointers are gone, so the two members are
    // the last references the test holds. They are released before the server is asked whether it
    // may unload, and before m_server goes: as the last member declared it is the first destroyed.
    // The guard is for a SetUp that failed to load the server, after which TearDown still runs.
    void TearDown() override
    {
        report = nullptr;
        application = nullptr;
        if (m_server.isLoaded())
            EXPECT_EQ(m_server.canUnloadNow(), S_OK) << "the viewer has let everything go";
    }

    /// Adds the table of orders to a report's database; the report's tables.
    ComPtr<IDatabaseTables> addOrdersTable(IReport& to) const
    {
        // The function returns a value, so it cannot use ASSERT, which needs a void function. Each
        // step is guarded by the result of the one before instead, and a failure on the way to the
        // tables gives back a null pointer that the caller has to check.
        ComPtr<IDatabase> database;
        EXPECT_EQ(to.get_Database(database.put()), S_OK);
        ComPtr<IDatabaseTables> tables;
        if (database)
            EXPECT_EQ(database->get_Tables(tables.put()), S_OK);
        const Variant none = Variant::missing();
        if (tables)
            EXPECT_EQ(tables->Add(Bstr(data.path()).get(), Variant(L"Orders"), none, none, none, none, none, none, none,
                                  none),
                      S_OK)
                << takeHostError();
        return tables;
    }

    /// Orders by region: the region in each group header, the amount in each detail.
    void makeReport(ComPtr<IReport>& made)
    {
        ASSERT_EQ(application->NewReport(made.put()), S_OK);
        // The table must be there first, because both the group and the two fields are made from
        // its columns. Collections of the object model count from 1, so item 1 is the table just
        // added.
        const ComPtr<IDatabaseTables> tables = addOrdersTable(*made);
        ASSERT_TRUE(tables);
        ComPtr<IDatabaseFieldDefinitions> fields;
        ComPtr<IDatabaseTable> orders;
        ASSERT_EQ(tables->get_Item(1, orders.put()), S_OK);
        ASSERT_EQ(orders->get_Fields(fields.put()), S_OK);
        ComPtr<IDatabaseFieldDefinition> region;
        ASSERT_EQ(fields->GetItemByName(Bstr(L"Region").get(), region.put()), S_OK);
        // The group has to exist before the loop below: its header area GH1 comes with it and is
        // not among the five areas of a new report. Ascending order is what makes East the first
        // group and West the last.
        ASSERT_EQ(made->AddGroup(0, region.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
        // The deduced pairs hold pointers, not arrays, so the two entries have one type although
        // their texts differ in length.
        for (const auto& [area, field] : {std::pair{L"GH1", L"{Orders.Region}"}, std::pair{L"D", L"{Orders.Amount}"}}) {
            ComPtr<ISection> section;
            ASSERT_NO_FATAL_FAILURE(sectionOf(*made, area, section));
            ComPtr<IFieldObject> object;
            ASSERT_EQ(section->AddFieldObject(Variant(field), 0, 0, object.put()), S_OK) << takeHostError();
        }
    }

    static void sectionOf(IReport& of, const wchar_t* area, ComPtr<ISection>& section)
    {
        // Areas are named by their short names, RH, PH, GH1, D and PF in these tests, and the
        // section taken is the first of the area. The result goes through a parameter because
        // ASSERT needs a void function; callers wrap the call in ASSERT_NO_FATAL_FAILURE so that
        // they do not go on with a null section.
        ComPtr<IAreas> areas;
        ASSERT_EQ(of.get_Areas(areas.put()), S_OK);
        ComPtr<IArea> found;
        ASSERT_EQ(areas->get_Item(Variant(area), found.put()), S_OK);
        ComPtr<ISections> sections;
        ASSERT_EQ(found->get_Sections(sections.put()), S_OK);
        ASSERT_EQ(sections->get_Item(Variant(1), section.put()), S_OK);
    }

    /// A subreport "Notes" in the report header of `to` (the fixture's report when none), opened as a report.
    void addNotes(ComPtr<IReport>& subreport, IReport* to = nullptr) const
    {
        IReport& of = to ? *to : *report;
        ComPtr<ISection> header;
        ASSERT_NO_FATAL_FAILURE(sectionOf(of, L"RH", header));
        ComPtr<ISubreportObject> notes;
        // The object that shows the subreport is placed first, and only then can the subreport be
        // opened, by the name just given. The caller gets the IReport, through which it can be
        // filled like any other report.
        ASSERT_EQ(header->AddSubreportObject(Bstr(L"Notes").get(), 0, 0, notes.put()), S_OK) << takeHostError();
        ASSERT_EQ(of.OpenSubreport(Bstr(L"Notes").get(), subreport.put()), S_OK) << takeHostError();
    }

    /// An in-place subreport "Notes" of every order's amount in the report header of `to` (the fixture's report when
    /// none); the subreport goes to `notes` when one is given.
    void addEveryOrder(IReport* to = nullptr, ComPtr<IReport>* notes = nullptr) const
    {
        // The subreport has a database of its own, so the table is added to it again; the one of
        // the containing report does not serve it. It gets no group, so its orders come in the
        // order of their ids, not region by region.
        ComPtr<IReport> subreport;
        ASSERT_NO_FATAL_FAILURE(addNotes(subreport, to));
        if (notes)
            *notes = subreport;
        (void)addOrdersTable(*subreport);
        ComPtr<ISection> details;
        ASSERT_NO_FATAL_FAILURE(sectionOf(*subreport, L"D", details));
        ComPtr<IFieldObject> amount;
        ASSERT_EQ(details->AddFieldObject(Variant(L"{Orders.Amount}"), 0, 0, amount.put()), S_OK) << takeHostError();
    }

    /// Connects a sink of the answers of report-source requests to the report.
    void connect(SourceSink& sink, ComPtr<IConnectionPoint>& point, DWORD& cookie) const
    {
        // The cookie has two uses: it ends the connection in Unadvise, and it is the first
        // argument of each request, telling the report which sink is to hear the answer. The sink
        // is no heap object that references keep alive, so the connection has to be ended before
        // the sink goes out of scope.
        const auto container = queryInterface<IConnectionPointContainer>(report.get());
        ASSERT_EQ(container->FindConnectionPoint(IID_IZentyrReportSourceSink, point.put()), S_OK);
        ASSERT_EQ(point->Advise(static_cast<IZentyrReportSourceSink*>(&sink), &cookie), S_OK);
    }

    /// The page on which a search of the report-source requests finds `text`, as `sink` hears it; minus the kind of
    /// any other answer.
    LONG pageFound(SourceSink& sink, DWORD cookie, const std::wstring& text, LONG from, LONG instance,
                   ZTSearchDirection direction) const
    {
        // What earlier requests left is cleared first, so that result finds this search's answer.
        // The argument instance says how many occurrences on the page from are passed over: 0
        // accepts the first one there, 1 the second.
        sink.heard.clear();
        const Variant none = Variant::missing();
        EXPECT_EQ(queryInterface<IZentyrReportSourceEx>(report.get())
                      ->FindText(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, none, from, instance,
                                 Bstr(text).get(), direction, none),
                  S_OK);
        // A page number is positive, so a negative return cannot be confused with one. A text that
        // is not found is answered with kind 4, and the tests compare with -4.
        return sink.result().kind.lVal == 2 ? sink.result().value.lVal : -sink.result().kind.lVal;
    }

    // The empty path and the missing level stand for the report as a whole, not for a group in it.
    // Each call makes an engine and a generator of its own, and the result is null when no engine
    // was to be had.
    static ComPtr<IPageGenerator> wholeReport(IReport& of)
    {
        ComPtr<IPageEngine> engine;
        EXPECT_EQ(of.get_PageEngine(engine.put()), S_OK) << takeHostError();
        ComPtr<IPageGenerator> generator;
        if (engine)
            EXPECT_EQ(engine->CreatePageGenerator(pathVariant({}), Variant::missing(), generator.put()), S_OK);
        return generator;
    }

    // Pages count from 1. The collection and the page are fetched anew on every call, so what
    // carries over from one call to the next is only what the generator and its report keep. If
    // the page cannot be had, rendered stays empty and bytesOf records a further failure.
    static Bytes renderPage(IPageGenerator& generator, LONG number)
    {
        ComPtr<IPages> pages;
        EXPECT_EQ(generator.get_Pages(pages.put()), S_OK);
        ComPtr<IPage> page;
        EXPECT_EQ(pages->get_Item(number, page.put()), S_OK) << number << ": " << takeHostError();
        Variant rendered;
        if (page)
            EXPECT_EQ(page->RenderEPF(ztUISafeArrayType, rendered.put()), S_OK) << takeHostError();
        return bytesOf(rendered);
    }

    /// A page as an HTML page without links, as the text of the page.
    static std::string plainHtmlPage(IPageGenerator& generator, LONG number)
    {
        ComPtr<IPages> pages;
        EXPECT_EQ(generator.get_Pages(pages.put()), S_OK);
        ComPtr<IPage> page;
        EXPECT_EQ(pages->get_Item(number, page.put()), S_OK);
        Variant html;
        if (page)
            EXPECT_EQ(
                page->RenderHTML(FALSE, ztPlainPageStyle, ztToolbarSearchBox, nullptr, ztUISafeArrayType, html.put()),
                S_OK)
                << takeHostError();
        // The page comes as an array of bytes without a terminator, so the string is built from
        // its length.
        const Bytes bytes = bytesOf(html);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    // The loops over pages ask for this in their condition, so the count is taken again before
    // each page and not only once at the start.
    static LONG countPages(IPageGenerator& generator)
    {
        ComPtr<IPages> pages;
        EXPECT_EQ(generator.get_Pages(pages.put()), S_OK);
        LONG count = 0;
        EXPECT_EQ(pages->get_Count(&count), S_OK) << takeHostError();
        return count;
    }

    /// The pages of a report formatted one after the other, from the first.
    std::vector<Bytes> straightRun()
    {
        // A report of its own is formatted here, so the fixture's report has not yet produced a
        // page when a test asks it for one out of turn. The result counts from 0: page 3 is
        // element 2.
        ComPtr<IReport> straight;
        makeReport(straight);
        const ComPtr<IPageGenerator> generator = wholeReport(*straight);
        std::vector<Bytes> pages;
        for (LONG number = 1; number <= countPages(*generator); ++number)
            pages.push_back(renderPage(*generator, number));
        return pages;
    }

    // Id 1 takes regions[1], East; id 4 takes regions[0], North. The amount is worked out by
    // SQLite, and a whole one such as 4 * 1.25 may be stored as the integer 5, which is why the
    // queries format it with printf to get 5.00 as the report shows it.
    test::SqliteFixture data{[] {
        std::string sql = "CREATE TABLE Orders(Id INTEGER, Region TEXT, Amount NUMERIC);";
        const char* regions[] = {"North", "East", "South", "West"};
        for (int id = 1; id <= orderCount; ++id)
            sql += "INSERT INTO Orders VALUES (" + std::to_string(id) + ", '" + regions[id % 4] + "', " +
                   std::to_string(id) + " * 1.25);";
        return sql;
    }()};
    ComPtr<IApplication> application;
    ComPtr<IReport> report;

private:
    test::LoadedServer m_server;
};

TEST_F(ViewerHost, GetsPagesInAnyOrderEachAsAStraightRunGivesIt)
{
    const std::vector<Bytes> straight = straightRun();
    // With at least four pages, the last, the one before it, and pages 2 and 1 asked for below are
    // four different ones.
    ASSERT_GE(straight.size(), 4u);
    // The SQL sorts by region and then by id, as the groups and the records in them stand in the
    // report. The comparison takes the whole list, so a lost, doubled or misplaced order at a page
    // break would show.
    EXPECT_EQ(amountsOn(straight), data.rows("SELECT printf('%.2f', Amount) FROM Orders ORDER BY Region, Id"))
        << "every order once, region by region";

    const ComPtr<IPageGenerator> generator = wholeReport(*report);
    const auto last = static_cast<LONG>(straight.size());
    // Starting with the last page leaves no earlier page rendered before it. The sequence then
    // goes back, forward and back again, and asks for page 2 twice, so a page must not depend on
    // what was rendered before it.
    for (const LONG number : {last, 2L, 1L, last - 1, 3L, 2L})
        EXPECT_EQ(differenceOf(renderPage(*generator, number), straight[static_cast<std::size_t>(number - 1)]), "")
            << "page " << number;
    EXPECT_EQ(countPages(*generator), last);

    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> page;
    // Only 1 to last are pages. One past the end and anything below 1 are refused with the same
    // DISP_E_BADINDEX.
    EXPECT_EQ(pages->get_Item(last + 1, page.put()), DISP_E_BADINDEX);
    EXPECT_EQ(pages->get_Item(-1, page.put()), DISP_E_BADINDEX);
    EXPECT_EQ(pages->get_Item(0, page.put()), DISP_E_BADINDEX);
    for (const LONG number : {1L, last}) {
        ASSERT_EQ(pages->get_Item(number, page.put()), S_OK);
        // Each answer fills the whole of the host's 32-bit BOOL.
        BOOL isLast = 0x55555555;
        ASSERT_EQ(page->get_IsLastPage(&isLast), S_OK);
        // VARIANT_TRUE is -1, all 32 bits set once widened to int. Had the call written only a
        // 16-bit value, the low half would be right but the BOOL would read 0x5555FFFF, and the
        // comparison would fail; for VARIANT_FALSE it would read 0x55550000.
        EXPECT_EQ(isLast, number == last ? VARIANT_TRUE : VARIANT_FALSE) << number;
        BOOL missing = 0x55555555;
        ASSERT_EQ(page->get_IsMissingTotalPageCount(&missing), S_OK) << takeHostError();
        EXPECT_EQ(missing, VARIANT_FALSE) << "the report shows no total page count";
    }

    // For Each visits every page in order.
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(pages->get__NewEnum(unknown.put()), S_OK);
    const auto enumerator = queryInterface<IEnumVARIANT>(unknown.get());
    ASSERT_TRUE(enumerator);
    std::vector<LONG> visited;
    Variant item;
    // Next may be given no place for the count because it is asked for one item at a time. It
    // answers something other than S_OK once the pages are used up, which ends the loop.
    while (enumerator->Next(1, item.put(), nullptr) == S_OK) {
        const auto visitedPage = queryInterface<IPage>(item.pdispVal);
        LONG number = 0;
        ASSERT_EQ(visitedPage->get_PageNumber(&number), S_OK);
        visited.push_back(number);
    }
    std::vector<LONG> all(static_cast<std::size_t>(last));
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(visited, all);
}

TEST_F(ViewerHost, GetsThePagesOfASubreportThatRunsOverPagesInAnyOrderWithTheCountItShares)
{
    // Every order in the report header's subreport, each counted in a variable that the subreport shares with the
    // report, whose details then show the count. The frame runs over the first pages: a page asked for out of turn
    // must start the frame, and the count, where the straight run had them.
    const auto addFormula = [](IReport& to, const wchar_t* area, const wchar_t* name, const wchar_t* text) {
        // The formula is added under its plain name but placed as a field under {@name}. At 3000
        // from the left it stands beside the amounts, which are placed at 0.
        ComPtr<IFormulaFieldDefinitions> formulas;
        ASSERT_EQ(to.get_FormulaFields(formulas.put()), S_OK);
        ComPtr<IFormulaFieldDefinition> formula;
        ASSERT_EQ(formulas->Add(Bstr(name).get(), Bstr(text).get(), formula.put()), S_OK) << takeHostError();
        ComPtr<ISection> section;
        ASSERT_NO_FATAL_FAILURE(sectionOf(to, area, section));
        ComPtr<IFieldObject> field;
        const std::wstring shown = std::wstring(L"{@") + name + L"}";
        ASSERT_EQ(section->AddFieldObject(Variant(shown.c_str()), 3000, 0, field.put()), S_OK) << takeHostError();
    };
    // The build is put into a lambda because the test needs it twice: one report is rendered from
    // the first page on, the other out of turn. Both must be built alike for their pages to be
    // compared.
    const auto build = [&](ComPtr<IReport>& made) {
        ASSERT_NO_FATAL_FAILURE(makeReport(made));
        ComPtr<IReport> notes;
        ASSERT_NO_FATAL_FAILURE(addEveryOrder(made.get(), &notes));
        ASSERT_NO_FATAL_FAILURE(addFormula(*notes, L"D", L"Counted",
                                           L"WhilePrintingRecords; Shared NumberVar counted := counted + 1; counted"));
        ASSERT_NO_FATAL_FAILURE(addFormula(
            *made, L"D", L"Seen", L"WhilePrintingRecords; Shared NumberVar counted; 'seen ' & ToText(counted, 0)"));
    };
    ComPtr<IReport> first;
    ASSERT_NO_FATAL_FAILURE(build(first));
    const ComPtr<IPageGenerator> inTurn = wholeReport(*first);
    std::vector<Bytes> straight;
    for (LONG number = 1; number <= countPages(*inTurn); ++number)
        straight.push_back(renderPage(*inTurn, number));
    // Six pages at least make the six requests below reach well separated pages, with some of them
    // inside the frame of the subreport and some after it.
    ASSERT_GE(straight.size(), 6u);
    std::vector<std::string> seen;
    for (const Bytes& page : straight)
        for (const test::ReadPage::Field& field : test::readPage(page).fields)
            for (const std::wstring& line : field.lines)
                if (line.starts_with(L"seen "))
                    seen.push_back(toUtf8(line));
    // The report header comes before the details, so the subreport's formula has run for all 240
    // orders by the time the first detail of the report is printed. Each of the report's own 240
    // details must therefore say seen 240; a lower number would mean that a detail was printed
    // with an unfinished count.
    EXPECT_EQ(seen, std::vector<std::string>(static_cast<std::size_t>(orderCount),
                                             "seen " + data.rows("SELECT count(*) FROM Orders").front()))
        << "each order of the report after the subreport has counted them all";

    // A second report is needed, because the first has already been formatted in turn and could
    // answer from what it then learned.
    ComPtr<IReport> second;
    ASSERT_NO_FATAL_FAILURE(build(second));
    const ComPtr<IPageGenerator> generator = wholeReport(*second);
    const auto last = static_cast<LONG>(straight.size());
    for (const LONG number : {last, 3L, 1L, 2L, last - 1, 3L})
        EXPECT_EQ(differenceOf(renderPage(*generator, number), straight[static_cast<std::size_t>(number - 1)]), "")
            << "page " << number;
}

TEST_F(ViewerHost, KeepsTheViewsOfOneReportApartWhenItsPagesAreAskedForInTurn)
{
    const std::vector<Bytes> straight = straightRun();
    // The pages of the first region's view, one after the other, of a report of its own.
    ComPtr<IReport> other;
    ASSERT_NO_FATAL_FAILURE(makeReport(other));
    ComPtr<IPageEngine> otherEngine;
    ASSERT_EQ(other->get_PageEngine(otherEngine.put()), S_OK);
    ComPtr<IPageGenerator> otherEast;
    // Path 0 is the first group, East, and level 2 is the level that a view drilled into one group
    // reports of itself. The same pair of arguments makes East's view of the fixture's report
    // below.
    ASSERT_EQ(otherEngine->CreatePageGenerator(pathVariant({0}), Variant(2), otherEast.put()), S_OK);
    std::vector<Bytes> eastStraight;
    for (LONG number = 1; number <= countPages(*otherEast); ++number)
        eastStraight.push_back(renderPage(*otherEast, number));
    ASSERT_FALSE(eastStraight.empty());

    // Both views come from one engine of one report, so whatever the report keeps for formatting
    // serves them both. The expected pages come from two other reports, each asked for a single
    // view, so nothing of one view can have got into them.
    const ComPtr<IPageGenerator> whole = wholeReport(*report);
    ComPtr<IPageEngine> engine;
    ASSERT_EQ(whole->get_Parent(engine.put()), S_OK);
    ComPtr<IPageGenerator> east;
    ASSERT_EQ(engine->CreatePageGenerator(pathVariant({0}), Variant(2), east.put()), S_OK);
    const auto lastWhole = static_cast<LONG>(straight.size());
    const auto lastEast = static_cast<LONG>(eastStraight.size());
    // Each pair is a view, 0 for the whole report and 1 for East, and a page of it. The views
    // mostly take turns, each request leaving one view at another place than the next one needs;
    // East's last page is asked for twice, with other requests in between.
    for (const auto [view, number] :
         {std::pair{0, 3L}, {1, lastEast}, {0, 1L}, {1, 1L}, {0, lastWhole}, {0, 2L}, {1, lastEast}}) {
        const bool isEast = view == 1;
        const Bytes page = renderPage(isEast ? *east : *whole, number);
        const Bytes& expected = (isEast ? eastStraight : straight)[static_cast<std::size_t>(number - 1)];
        EXPECT_EQ(differenceOf(page, expected), "") << (isEast ? "East's page " : "page ") << number;
    }
    // The counts are asked for again after all the turns, so that neither view can have taken over
    // the length of the other.
    EXPECT_EQ(countPages(*east), lastEast);
    EXPECT_EQ(countPages(*whole), lastWhole);
}

TEST_F(ViewerHost, DrillsIntoARegionWhoseViewShowsItsOrdersAsSqlSays)
{
    const ComPtr<IPageGenerator> generator = wholeReport(*report);
    const Bytes first = renderPage(*generator, 1);
    LONG x = 0;
    LONG y = 0;
    // Index 0 is the first group header on the page, which is East's. Its point is used for
    // drilling just as a click there would be.
    ASSERT_TRUE(groupHeaderPoint(first, 0, x, y)) << "East heads page 1";

    ComPtr<IPageGenerator> east;
    ASSERT_EQ(generator->DrillOnGraph(1, x, y, east.put()), S_OK) << takeHostError();
    Variant path;
    ASSERT_EQ(east->get_GroupPath(path.put()), S_OK);
    // A view has the path of the group it was drilled into, counted from 0. One index means one
    // group deep, for which the level is 2.
    EXPECT_THAT(pathOf(path), testing::ElementsAre(0));
    short level = 0;
    ASSERT_EQ(east->get_DrillDownLevel(&level), S_OK);
    EXPECT_EQ(level, 2);
    Bstr name;
    ASSERT_EQ(east->get_GroupName(name.put()), S_OK);
    EXPECT_THAT(std::wstring(name.view()), testing::HasSubstr(L"[East]"));
    LONG containing = 0;
    LONG xOffset = 0;
    ASSERT_EQ(east->get_ContainingPageNumber(&containing), S_OK);
    ASSERT_EQ(east->get_xOffset(&xOffset), S_OK);
    EXPECT_EQ(containing, 1);
    // The view remembers the page and the point from which it was drilled. For a view drilled from
    // the whole report the containing path is left VT_EMPTY, not an array of no elements, so vt is
    // tested and not pathOf.
    EXPECT_EQ(xOffset, x);
    Variant containingPath;
    ASSERT_EQ(east->get_ContainingGroupPath(containingPath.put()), S_OK);
    EXPECT_EQ(containingPath.vt, VT_EMPTY) << "drilled from the whole report";

    std::vector<Bytes> eastPages;
    for (LONG number = 1; number <= countPages(*east); ++number)
        eastPages.push_back(renderPage(*east, number));
    EXPECT_EQ(amountsOn(eastPages),
              data.rows("SELECT printf('%.2f', Amount) FROM Orders WHERE Region = 'East' ORDER BY Id"));

    // The same view made from its path; and the page on which each region starts in the whole report.
    ComPtr<IPageEngine> engine;
    ASSERT_EQ(generator->get_Parent(engine.put()), S_OK);
    ComPtr<IPageGenerator> made;
    ASSERT_EQ(engine->CreatePageGenerator(pathVariant({0}), Variant(2), made.put()), S_OK);
    EXPECT_EQ(differenceOf(renderPage(*made, 1), eastPages[0]), "");
    // Another view beside the drilled one keeps where that one was drilled from, not its names.
    ComPtr<IPageGenerator> south;
    // The path counts from the top of the report although the call is made on East's view: 2 is
    // South, the third region, and not something below East. The containing page and offset that
    // the new view answers are those of East's.
    ASSERT_EQ(east->CreateSubreportPageGenerator(pathVariant({2}), Variant(static_cast<short>(2)), south.put()), S_OK)
        << takeHostError();
    ASSERT_EQ(south->get_GroupPath(path.put()), S_OK);
    EXPECT_THAT(pathOf(path), testing::ElementsAre(2));
    ASSERT_EQ(south->get_ContainingPageNumber(&containing), S_OK);
    ASSERT_EQ(south->get_xOffset(&xOffset), S_OK);
    EXPECT_EQ(containing, 1);
    EXPECT_EQ(xOffset, x);
    ASSERT_EQ(south->get_GroupName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"");
    std::vector<Bytes> southPages;
    for (LONG number = 1; number <= countPages(*south); ++number)
        southPages.push_back(renderPage(*south, number));
    EXPECT_EQ(amountsOn(southPages),
              data.rows("SELECT printf('%.2f', Amount) FROM Orders WHERE Region = 'South' ORDER BY Id"));
    // Starting from -1 shows that the call wrote an answer. A group that does not exist is no
    // error: the call succeeds and answers page 0, which no real page has.
    LONG startsOn = -1;
    ASSERT_EQ(generator->GetPageNumberForGroup(pathVariant({0}), &startsOn), S_OK) << takeHostError();
    EXPECT_EQ(startsOn, 1);
    ASSERT_EQ(generator->GetPageNumberForGroup(pathVariant({3}), &startsOn), S_OK);
    EXPECT_GT(startsOn, 2) << "West comes last";
    ASSERT_EQ(generator->GetPageNumberForGroup(pathVariant({7}), &startsOn), S_OK);
    EXPECT_EQ(startsOn, 0) << "no eighth region";
    EXPECT_EQ(generator->GetPageNumberForGroup(Variant(), &startsOn), DISP_E_TYPEMISMATCH);

    // Nothing to drill into below the last section of a page, nor before its first page.
    ComPtr<IPageGenerator> nothing;
    // Both refusals have the same code and leave the pointer null. The first asks at a height
    // where no section stands, the second on page 0.
    EXPECT_EQ(generator->DrillOnMap(1, 100, 15000, nothing.put()), static_cast<HRESULT>(0x80047CB7));
    EXPECT_FALSE(nothing);
    EXPECT_EQ(generator->DrillOnSubreport(0, x, y, nothing.put()), static_cast<HRESULT>(0x80047CB7));
}

TEST_F(ViewerHost, RendersTheGroupTreeAndFindsText)
{
    const ComPtr<IPageGenerator> generator = wholeReport(*report);
    Variant tree;
    // The tree is given as an array of bytes although a BSTR was asked for, which bytesOf
    // verifies. The type asked for does matter to the HTML renderings, which answer E_NOTIMPL for
    // a BSTR.
    ASSERT_EQ(generator->RenderTotallerETF(pathVariant({}), 0, 0, Variant::missing(), ztBSTRType, tree.put()), S_OK)
        << takeHostError();
    std::vector<std::wstring> groups;
    const Bytes treeBytes = bytesOf(tree);
    EpfRecordReader records(treeBytes);
    for (EpfRecord record; records.next(record);) {
        // In these records the group's name comes after a compact word, and the fields can be read
        // only in their order, so the word is read and dropped to reach it.
        if (record.tag == 401) {
            EpfFieldReader fields(record);
            fields.compactWord();
            groups.push_back(fields.string());
        }
    }
    EXPECT_FALSE(records.failed()) << records.position() << " of " << treeBytes.size();
    EXPECT_THAT(groups, testing::ElementsAre(L"East", L"North", L"South", L"West"));

    // The last order of the last region is on the last page.
    const LONG last = countPages(*generator);
    // The page is both question and answer: it holds where to start and is overwritten with where
    // the text was found. Amount 298.75 is order 239 alone, the last of West, so the answer must
    // be the last page.
    LONG page = 0;
    ASSERT_EQ(generator->SearchForText(Bstr(L"298.75").get(), ztForward, &page), S_OK) << takeHostError();
    EXPECT_EQ(page, last);
    for (const LONG before : {0L, -5L}) {
        page = before;
        ASSERT_EQ(generator->SearchForText(Bstr(L"1.25").get(), ztForward, &page), S_OK) << before;
        EXPECT_EQ(page, 1) << "a search from before the first page starts on the first";
    }
    page = 1;
    EXPECT_EQ(generator->SearchForText(Bstr(L"no such text").get(), ztForward, &page),
              static_cast<HRESULT>(0x80047CB1));
    // A failed search overwrites the page as well, with 0, so a caller that wants to search on has
    // to keep its starting page itself.
    EXPECT_EQ(page, 0);
    EXPECT_EQ(takeHostError(), L"The text cannot be found in the report.");

    // This call differs from SearchForText in how it tells of failure: it succeeds either way, and
    // found says whether the text was there. The starting page comes in a VARIANT and is answered
    // in the type it had, here VT_I2; it stays unchanged when nothing is found.
    Variant from(static_cast<short>(1));
    BOOL found = 0x55555555;
    ASSERT_EQ(generator->FindText(Bstr(L"298.75").get(), ztForward, &from, &found), S_OK);
    EXPECT_EQ(found, VARIANT_TRUE);
    EXPECT_EQ(from.vt, VT_I2);
    EXPECT_EQ(from.iVal, last);
    found = 0x55555555;
    ASSERT_EQ(generator->FindText(Bstr(L"no such text").get(), ztForward, &from, &found), S_OK);
    EXPECT_EQ(found, VARIANT_FALSE);
    EXPECT_EQ(from.iVal, last) << "left as it was";
    EXPECT_EQ(takeHostError(), L"none") << "a search that found nothing leaves no error behind its success";
    // A starting page given as text is refused, even when the text is a number.
    Variant text(L"1");
    EXPECT_EQ(generator->FindText(Bstr(L"300.00").get(), ztForward, &text, &found), DISP_E_TYPEMISMATCH);
}

TEST_F(ViewerHost, SearchesBackFromTheEndOfAPage)
{
    // Without a page footer the last section of a page is its last order.
    ComPtr<ISection> footer;
    ASSERT_NO_FATAL_FAILURE(sectionOf(*report, L"PF", footer));
    // A search backwards should begin at the bottom of its page. With the footer suppressed the
    // last order stands right there, so a search that began higher up or left out the last section
    // would miss it.
    ASSERT_EQ(footer->put_Suppress(VARIANT_TRUE), S_OK);
    const ComPtr<IPageGenerator> generator = wholeReport(*report);
    const LONG last = countPages(*generator);
    std::vector<std::vector<std::string>> amounts;
    for (LONG number = 1; number <= last; ++number)
        amounts.push_back(amountsOn({renderPage(*generator, number)}));
    // The search matches inside longer texts, so the expected page has to be worked out the same
    // way: 8.75 is also held by 18.75 and 108.75.
    const auto holds = [&](LONG number, const std::string& text) {
        return std::ranges::any_of(amounts[static_cast<std::size_t>(number - 1)],
                                   [&](const std::string& amount) { return amount.find(text) != std::string::npos; });
    };
    // The last order of the latest page before the last whose last order no later page shows as well.
    LONG expected = last - 1;
    for (; expected >= 1; --expected) {
        const std::string& text = amounts[static_cast<std::size_t>(expected - 1)].back();
        bool later = false;
        for (LONG number = expected + 1; number <= last; ++number)
            later = later || holds(number, text);
        if (!later)
            break;
    }
    ASSERT_GE(expected, 1);
    const std::string text = amounts[static_cast<std::size_t>(expected - 1)].back();

    // The search starts on the last page, which does not hold the text, and so has to move back to
    // the expected one.
    LONG page = last;
    ASSERT_EQ(generator->SearchForText(Bstr(toWide(text)).get(), ztBackward, &page), S_OK) << text;
    EXPECT_EQ(page, expected) << text;
    // West's last order stands on the last page alone: back from the first page there is nothing.
    page = 1;
    EXPECT_EQ(generator->SearchForText(Bstr(L"298.75").get(), ztBackward, &page), static_cast<HRESULT>(0x80047CB1));
    EXPECT_EQ(page, 0);
}

TEST_F(ViewerHost, StepsThroughTheOccurrencesOfATextOnAPageAndThenGoesOn)
{
    const std::vector<Bytes> straight = straightRun();
    const auto last = static_cast<LONG>(straight.size());
    // Each order's amount stands alone in its field; many of East's hold "1.25" and many of West's "8.75".
    const auto occurrences = [&](LONG number, const std::string& text) {
        return static_cast<LONG>(
            std::ranges::count_if(amountsOn({straight[static_cast<std::size_t>(number - 1)]}),
                                  [&](const std::string& amount) { return amount.find(text) != std::string::npos; }));
    };
    // Steps of 1 or -1 walk towards either end of the report, and 0 means that no page on the way
    // holds the text.
    const auto nextHolding = [&](LONG from, LONG step, const std::string& text) {
        for (LONG number = from; number >= 1 && number <= last; number += step)
            if (occurrences(number, text) > 0)
                return number;
        return 0L;
    };
    // These assertions guard the counts used below: without an occurrence on the page, count - 1
    // would be a negative instance.
    ASSERT_GT(occurrences(1, "1.25"), 1);
    ASSERT_GT(occurrences(last, "8.75"), 0);
    // The latest page that holds two of West's at least, whose occurrences are stepped through backwards.
    LONG late = last;
    while (late > 1 && occurrences(late, "8.75") < 2)
        --late;
    ASSERT_GT(occurrences(late, "8.75"), 1);
    const LONG beforeLate = nextHolding(late - 1, -1, "8.75");

    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    const auto found = [&](const std::string& text, LONG from, LONG instance, ZTSearchDirection direction) {
        return pageFound(sink, cookie, toWide(text), from, instance, direction);
    };
    // With n occurrences on the page, instance 0 is the first, n - 1 the last, and n passes over
    // all of them, so the search goes on to the next page that holds the text. With three on the
    // page, 2 still answers this page and 3 a later one.
    EXPECT_EQ(found("1.25", 1, 0, ztForward), 1);
    EXPECT_EQ(found("1.25", 1, occurrences(1, "1.25") - 1, ztForward), 1) << "the last occurrence on the first page";
    EXPECT_EQ(found("1.25", 1, occurrences(1, "1.25"), ztForward), nextHolding(2, 1, "1.25"))
        << "past the first page's occurrences";
    // Going back, the occurrences are passed over from the bottom of the page upwards, and the
    // same limits apply: n - 1 stays on the page, n goes on to an earlier one.
    EXPECT_EQ(found("8.75", last, occurrences(last, "8.75") - 1, ztBackward), last);
    EXPECT_EQ(found("8.75", last, occurrences(last, "8.75"), ztBackward), nextHolding(last - 1, -1, "8.75"));
    EXPECT_EQ(found("8.75", late, occurrences(late, "8.75") - 1, ztBackward), late);
    // When no earlier page holds the text, nextHolding gave 0, which is translated here into
    // pageFound's -4 for nothing found.
    EXPECT_EQ(found("8.75", late, occurrences(late, "8.75"), ztBackward), beforeLate == 0 ? -4 : beforeLate)
        << "past the occurrences of the earliest page that holds it, nothing is found";
    // An empty text is found nowhere.
    EXPECT_EQ(found("", 1, 0, ztForward), -4);
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(0x80047CB1));
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ViewerHost, StepsThroughEveryOccurrenceInsideAnAmountEitherWay)
{
    const std::vector<Bytes> straight = straightRun();
    const auto last = static_cast<LONG>(straight.size());
    // "25" stands twice in the amounts 251.25 and 256.25, so a page counts more occurrences than amounts that hold it.
    const std::string text = "25";
    // The first list counts each place where the text stands, the second the amounts that hold it
    // at all. In 251.25 the text starts at characters 0 and 4, which adds two to the one and one
    // to the other.
    std::vector<LONG> occurrences;
    std::vector<LONG> holding;
    for (const Bytes& page : straight) {
        LONG count = 0;
        LONG amounts = 0;
        for (const std::string& amount : amountsOn({page})) {
            const LONG before = count;
            for (std::size_t at = amount.find(text); at != std::string::npos; at = amount.find(text, at + 1))
                ++count;
            amounts += count > before ? 1 : 0;
        }
        occurrences.push_back(count);
        holding.push_back(amounts);
    }
    // If both lists were equal, the pages would hold no amount with two occurrences, and the test
    // could not tell a search that counts places from one that counts fields.
    ASSERT_NE(occurrences, holding);
    const auto nextHolding = [&](LONG from, LONG step) {
        for (LONG number = from; number >= 1 && number <= last; number += step)
            if (occurrences[static_cast<std::size_t>(number - 1)] > 0)
                return number;
        // This returns -4 where the page is missing because pageFound answers that for nothing
        // found, so the two compare without translation.
        return -4L;
    };

    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    // Past all but the last of a page's occurrences the search stays on the page; past them all it goes on.
    for (LONG number = 1; number <= last; ++number) {
        const LONG count = occurrences[static_cast<std::size_t>(number - 1)];
        if (count == 0)
            continue;
        for (const auto [direction, step] : {std::pair{ztForward, 1L}, std::pair{ztBackward, -1L}}) {
            // Every page with an occurrence is tried in both directions. Passing over count - 1
            // leaves one occurrence, whichever end the search comes from; passing over count
            // leaves none. A search that took 251.25 as a single hit would leave the page too
            // early in the first check.
            EXPECT_EQ(pageFound(sink, cookie, toWide(text), number, count - 1, direction), number)
                << "page " << number << ", going " << (step > 0 ? "forward" : "back");
            EXPECT_EQ(pageFound(sink, cookie, toWide(text), number, count, direction), nextHolding(number + step, step))
                << "page " << number << ", going " << (step > 0 ? "forward" : "back");
        }
    }
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ViewerHost, StepsThroughTheOccurrencesOfATextInASubreportToo)
{
    // The report header's subreport of every order fills the first page with the first few dozen orders, one a line.
    ASSERT_NO_FATAL_FAILURE(addEveryOrder());
    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    const auto found = [&](const wchar_t* text, LONG instance) {
        return pageFound(sink, cookie, text, 1, instance, ztForward);
    };
    // The orders that hold 1.25 are 1, 9, 17, 25 and 33, with 1.25, 11.25, 21.25, 31.25 and 41.25.
    // Instance 4 passes over the first four and has to find the fifth on the same page, which
    // shows that the search steps through the lines inside the one subreport object.
    EXPECT_EQ(found(L"1.25", 0), 1) << "order 1";
    EXPECT_EQ(found(L"1.25", 4), 1) << "order 33, the fifth that holds the text, still in the subreport";
    // Going back from the first page, the search meets as many occurrences on it as going forward, the last first,
    // also inside one line of the subreport: order 9's 11.25 holds the figure 1 twice.
    LONG onFirstPage = 0;
    // The occurrences are counted with the search itself: the instance rises until the answer is
    // no longer page 1, and then equals their number. The limit of 1000 only ends the loop should
    // the answer stay at 1.
    while (onFirstPage < 1000 && found(L"1", onFirstPage) == 1)
        ++onFirstPage;
    ASSERT_GT(onFirstPage, 5);
    // No page comes before the first, so one instance more than there are occurrences ends with
    // nothing found, and one less must still be met here.
    EXPECT_EQ(pageFound(sink, cookie, L"1", 1, onFirstPage - 1, ztBackward), 1);
    EXPECT_EQ(pageFound(sink, cookie, L"1", 1, onFirstPage, ztBackward), -4);
    // A new search starts at the top of the subreport, not where the last one left it: order 8 alone holds "10.00" on
    // the first page.
    EXPECT_EQ(found(L"10.00", 0), 1);
    // Past every occurrence on the first page the search goes on to a later page.
    const LONG later = found(L"1.25", 100000);
    // Whether a later page holds the text depends on how far the subreport runs, so both a later
    // page and nothing found are accepted. Only page 1 would be wrong.
    EXPECT_TRUE(later > 1 || later == -4) << later;
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ViewerHost, KeepsItsRenderingOptionsOnTheReportForEveryEngine)
{
    ComPtr<IPageEngine> engine;
    ComPtr<IPageEngine> other;
    ASSERT_EQ(report->get_PageEngine(engine.put()), S_OK);
    ASSERT_EQ(report->get_PageEngine(other.put()), S_OK);
    // The engines are different objects, so what is set through one and read through the other
    // below must be kept by the report they share.
    EXPECT_NE(engine.get(), other.get()) << "each get makes an engine";
    // The variables start with values that are not the expected ones, so a getter that succeeds
    // without writing is noticed.
    ZTImageType image = ztImageUnknown;
    ZTPlaceHolderType placeHolders = ztAllowPlaceHolders;
    ZTValueFormatType values = ztIncludeFieldValues;
    ASSERT_EQ(engine->get_ImageOptions(&image), S_OK);
    ASSERT_EQ(engine->get_PlaceHolderOptions(&placeHolders), S_OK);
    ASSERT_EQ(engine->get_ValueFormatOptions(&values), S_OK);
    EXPECT_EQ(image, ztDIBImageType);
    EXPECT_EQ(placeHolders, 0);
    EXPECT_EQ(values, 0);

    EXPECT_EQ(engine->put_ImageOptions(ztJPEGImageType), S_OK);
    ASSERT_EQ(other->get_ImageOptions(&image), S_OK);
    EXPECT_EQ(image, ztJPEGImageType);
    const auto options = queryInterface<IZentyrRenderOptions>(report.get());
    ASSERT_TRUE(options);
    LONG whole = 0;
    ASSERT_EQ(options->GetImageOptions(&whole), S_OK);
    // The number is 0x0100 with 2 in its low byte. put_ImageOptions replaced only the type in the
    // low part; get_ImageOptions in turn shows the type without the flag.
    EXPECT_EQ(whole, 0x0102) << "the flag above the type stays";
    // The values 0 and 3 are refused and 1 is accepted, so the call checks what it is given and
    // does not just store it. The next two loops do the same for the other options, each ending
    // with a value that is accepted.
    for (const auto [put, answer] : {std::pair{0, E_INVALIDARG}, std::pair{3, E_INVALIDARG}, std::pair{1, S_OK}})
        EXPECT_EQ(engine->put_ImageOptions(static_cast<ZTImageType>(put)), answer) << put;
    for (const auto [put, answer] : {std::pair{4, E_INVALIDARG}, std::pair{-1, E_INVALIDARG}, std::pair{3, S_OK}})
        EXPECT_EQ(engine->put_PlaceHolderOptions(static_cast<ZTPlaceHolderType>(put)), answer) << put;
    for (const auto [put, answer] : {std::pair{5, E_INVALIDARG}, std::pair{7, E_INVALIDARG}, std::pair{1, S_OK}})
        EXPECT_EQ(engine->put_ValueFormatOptions(static_cast<ZTValueFormatType>(put)), answer) << put;
    // The loop above left the place holders at 3. They are put back to 0, the value a new report
    // has, before a page is made.
    EXPECT_EQ(engine->put_PlaceHolderOptions(static_cast<ZTPlaceHolderType>(0)), S_OK);

    // Rendering a page asks for formatted values, whatever was set.
    ComPtr<IPageGenerator> generator;
    ASSERT_EQ(other->CreatePageGenerator(pathVariant({}), Variant::missing(), generator.put()), S_OK);
    (void)renderPage(*generator, 1);
    // The page was rendered through a generator of the other engine, yet the change is seen
    // through this one, again because the report holds the option.
    ASSERT_EQ(engine->get_ValueFormatOptions(&values), S_OK);
    EXPECT_EQ(values, ztAllowComplexFieldFormatting);

    // What a new generator is, and the arguments it refuses.
    Variant path;
    ASSERT_EQ(generator->get_GroupPath(path.put()), S_OK);
    EXPECT_EQ(path.vt, VT_EMPTY);
    LONG x = 0;
    ASSERT_EQ(generator->get_xOffset(&x), S_OK);
    // A view that was not drilled from anywhere has no offset, and INT32_MIN marks that. 0 would
    // be a real position.
    EXPECT_EQ(x, INT32_MIN);
    Bstr name;
    ASSERT_EQ(generator->get_ReportName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"");
    ComPtr<IPageGenerator> refused;
    // An absent path is not taken for the whole report; only an empty array is. A level given as
    // text is refused in the same way.
    EXPECT_EQ(engine->CreatePageGenerator(Variant(), Variant::missing(), refused.put()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(engine->CreatePageGenerator(pathVariant({}), Variant(L"2"), refused.put()), DISP_E_TYPEMISMATCH);
    Variant html;
    EXPECT_EQ(engine->RenderTotallerHTML(pathVariant({}), 0, 0, Variant::missing(), Variant(), FALSE, nullptr,
                                         ztUISafeArrayType, html.put()),
              DISP_E_TYPEMISMATCH)
        << "the open group is required";
    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> page;
    ASSERT_EQ(pages->get_Item(1, page.put()), S_OK);
    // The page itself exists, so the refusals come from the arguments: first a toolbar style of 0,
    // then a page style of 5, each with the other argument valid.
    EXPECT_EQ(page->RenderHTML(FALSE, ztPlainPageStyle, static_cast<ZTHTMLToolbarStyle>(0), nullptr, ztUISafeArrayType,
                               html.put()),
              E_INVALIDARG);
    EXPECT_EQ(page->RenderHTML(FALSE, static_cast<ZTHTMLPageStyle>(5), ztToolbarSearchBox, nullptr, ztUISafeArrayType,
                               html.put()),
              E_INVALIDARG);
}

TEST_F(ViewerHost, HearsTheAnswersOfItsRequestsAtItsSink)
{
    const std::vector<Bytes> straight = straightRun();
    ASSERT_GE(straight.size(), 4u);
    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    const auto source = queryInterface<IZentyrReportSourceEx2>(report.get());
    const auto plain = queryInterface<IZentyrReportSource>(report.get());
    ASSERT_TRUE(source && plain && queryInterface<IZentyrReportSourceEx>(report.get()));
    const auto cookieValue = static_cast<LONG>(cookie);
    const Variant none = Variant::missing();

    ASSERT_EQ(source->GetPage(cookieValue, nullptr, nullptr, nullptr, none, 3, none), S_OK);
    // One request makes one start, one result and one end, in this order and all before the call
    // returns, so the answer can be read right after it.
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 1", L"end 0 0"));
    EXPECT_EQ(differenceOf(bytesOf(sink.result().value), straight[2]), "") << "page 3 as a straight run gives it";
    EXPECT_EQ(sink.result().extra.vt, VT_EMPTY);

    // A page before the first is no page, and its failure is told in its own words, not in those of an earlier call
    // whose error the host left on the thread.
    LONG searchedFrom = 1;
    // This search fails on purpose, to leave its error text on the thread. The loop below then
    // makes sure that the report does not pass that text on as the reason for its own failure.
    ASSERT_EQ(wholeReport(*report)->SearchForText(Bstr(L"nowhere").get(), ztForward, &searchedFrom),
              static_cast<HRESULT>(0x80047CB1));
    for (const LONG number : {0L, -1L}) {
        sink.heard.clear();
        // The request itself succeeds. That the page does not exist is told to the sink as kind 4,
        // with the HRESULT in value and its message in extra.
        ASSERT_EQ(source->GetPage(cookieValue, nullptr, nullptr, nullptr, none, number, none), S_OK);
        EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 4", L"end 0 0")) << number;
        EXPECT_EQ(sink.result().value.lVal, DISP_E_BADINDEX) << number;
        ASSERT_EQ(sink.result().extra.vt, VT_BSTR);
        EXPECT_NE(std::wstring(sink.result().extra.bstrVal), L"The text cannot be found in the report.");
    }

    sink.heard.clear();
    ASSERT_EQ(plain->GetLastPageNumber(cookieValue, nullptr, nullptr, 0), S_OK);
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(straight.size()));
    // The viewer may also name its sink by its pointer, of which a 32-bit number holds the low half here.
    const auto pointerValue =
        static_cast<LONG>(reinterpret_cast<std::uintptr_t>(static_cast<IZentyrReportSourceSink*>(&sink)));
    sink.heard.clear();
    ASSERT_EQ(plain->GetLastPageNumber(pointerValue, nullptr, nullptr, 0), S_OK);
    // The sink is found by the number made from its pointer just as by its cookie, and hears the
    // same three calls.
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 2", L"end 0 0"));

    sink.heard.clear();
    ASSERT_EQ(source->FindText(cookieValue, Bstr(L"").get(), nullptr, nullptr, none, 1, 0, Bstr(L"nowhere").get(),
                               ztForward, none),
              S_OK);
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 4", L"end 0 0"));
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(0x80047CB1));
    EXPECT_EQ(sink.result().extra.vt, VT_BSTR);
    if (sink.result().extra.vt == VT_BSTR)
        EXPECT_EQ(std::wstring(sink.result().extra.bstrVal), L"The text cannot be found in the report.");

    // Where the second region starts, and that region drilled into at its header.
    sink.heard.clear();
    // The group is named by its path as text, so 1 is the second region, North, and the answer is
    // the page on which it starts.
    ASSERT_EQ(source->FindGroup(cookieValue, nullptr, nullptr, nullptr, none, Bstr(L"1").get(), none), S_OK);
    const LONG northPage = sink.result().value.lVal;
    ASSERT_GT(northPage, 1) << "East fills page 1";
    LONG x = 0;
    LONG y = 0;
    // Index 0 asks for the first group header on North's page, which must be North's own for the
    // drilled name below to fit.
    ASSERT_TRUE(groupHeaderPoint(straight[static_cast<std::size_t>(northPage - 1)], 0, x, y));
    sink.heard.clear();
    ASSERT_EQ(source->DrillGraph(cookieValue, nullptr, nullptr, nullptr, none, northPage, x, y, nullptr, none, none),
              S_OK);
    ASSERT_EQ(sink.result().kind.lVal, 3) << sink.result().value.lVal;
    EXPECT_THAT(pathOf(sink.result().value), testing::ElementsAre(1));
    ASSERT_EQ(sink.result().extra.vt, VT_BSTR);
    EXPECT_THAT(std::wstring(sink.result().extra.bstrVal), testing::HasSubstr(L"[North]"));
    sink.heard.clear();
    ASSERT_EQ(source->DrillMap(cookieValue, nullptr, nullptr, nullptr, none, 1, 100, 15000, nullptr, none, none), S_OK);
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 4", L"end 0 0"));
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(0x80047CB7)) << "nothing to drill into there";

    // A search by formula: the page and section of West's last order, which stands on the last page.
    sink.heard.clear();
    ASSERT_EQ(source->Search(cookieValue, nullptr, nullptr, nullptr, none, 1, 0,
                             Bstr(L"{Orders.Amount} = 298.75").get(), nullptr, none),
              S_OK);
    ASSERT_EQ(sink.result().kind.lVal, 5) << (sink.result().extra.vt == VT_BSTR ? sink.result().extra.bstrVal : L"");
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(straight.size()));
    EXPECT_EQ(sink.result().extra.vt, VT_I4);
    sink.heard.clear();
    ASSERT_EQ(source->Search(cookieValue, nullptr, nullptr, nullptr, none, 1, 0, Bstr(L"{Orders.Amount} = 1").get(),
                             nullptr, none),
              S_OK);
    // The amounts are multiples of 1.25, so none equals 1 and the formula is valid but matches no
    // record. Its failure has another code and another message than a search for text.
    ASSERT_EQ(sink.result().kind.lVal, 4);
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(0x80047CC4));
    ASSERT_EQ(sink.result().extra.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(sink.result().extra.bstrVal), L"Formula search can not be found in the report.");
    // A search may name a field that the report does not show: the records are read with it.
    sink.heard.clear();
    ASSERT_EQ(source->Search(cookieValue, nullptr, nullptr, nullptr, none, 1, 0, Bstr(L"{Orders.Id} = 240").get(),
                             nullptr, none),
              S_OK);
    ASSERT_EQ(sink.result().kind.lVal, 5) << (sink.result().extra.vt == VT_BSTR ? sink.result().extra.bstrVal : L"");
    // Order 240 is the only one of 300.00, which makes its amount a way to find its page. The
    // distance from the front counts from 0, pages count from 1, so one is added.
    const auto holds300 = std::ranges::find_if(
        straight, [](const Bytes& page) { return std::ranges::count(amountsOn({page}), std::string("300.00")) > 0; });
    ASSERT_NE(holds300, straight.end());
    EXPECT_EQ(sink.result().value.lVal, holds300 - straight.begin() + 1) << "the page of order 240, of 300.00";

    // The view of a region, named by its text, and its group tree.
    sink.heard.clear();
    // The text 3 names West's view, so the count must be that of the one region and lower than the
    // whole report's.
    ASSERT_EQ(source->GetLastPageNumber(cookieValue, Bstr(L"3").get(), nullptr, nullptr, none, none), S_OK);
    const LONG westPages = sink.result().value.lVal;
    EXPECT_GE(westPages, 1);
    EXPECT_LT(westPages, static_cast<LONG>(straight.size()));
    sink.heard.clear();
    // The same tree is asked for twice, once with a node limit of 10 and once without one. The
    // descriptive records are removed before comparing, as they may differ from one rendering to
    // the next.
    ASSERT_EQ(source->GetTotaller(cookieValue, nullptr, nullptr, nullptr, none, 0, 0, Variant(10)), S_OK);
    ASSERT_EQ(sink.result().kind.lVal, 1);
    const Bytes limited = withoutDescription(bytesOf(sink.result().value));
    sink.heard.clear();
    ASSERT_EQ(source->GetTotaller(cookieValue, nullptr, nullptr, nullptr, none, 0, 0, none), S_OK);
    EXPECT_EQ(withoutDescription(bytesOf(sink.result().value)), limited) << "a viewer's node limit is not passed on";
    EXPECT_GT(limited.size(), 20u);

    // A view-time formula: fewer pages, and a report that has changed.
    sink.heard.clear();
    // The formula leaves only East's orders and so fewer pages. It is set on the report itself and
    // not only for this request, which is why IsDirty, whose S_OK means changed, answers so
    // afterwards.
    ASSERT_EQ(
        source->GetLastPageNumber(cookieValue, nullptr, nullptr, Bstr(L"{Orders.Region} = 'East'").get(), none, none),
        S_OK);
    EXPECT_LT(sink.result().value.lVal, static_cast<LONG>(straight.size()));
    EXPECT_EQ(queryInterface<IPersistStreamInit>(report.get())->IsDirty(), S_OK);
    sink.heard.clear();
    ASSERT_EQ(source->GetLastPageNumber(cookieValue, nullptr, nullptr, nullptr, none, none), S_OK);
    EXPECT_EQ(sink.result().value.lVal, static_cast<LONG>(straight.size())) << "an empty formula removes it again";

    // A cookie of no sink: the work is done, and nobody hears of it. A malformed subreport context: not even that.
    sink.heard.clear();
    ASSERT_EQ(source->GetLastPageNumber(cookieValue + 1000, nullptr, nullptr, nullptr, none, none), S_OK);
    EXPECT_THAT(sink.heard, testing::IsEmpty());
    // The context lacks its point and is refused by the return value, before a start is sent. That
    // is unlike a page that does not exist, of which the sink is told.
    EXPECT_EQ(source->GetPage(cookieValue, nullptr, Bstr(L"s:Sub1:2").get(), nullptr, none, 1, none), E_INVALIDARG);
    EXPECT_THAT(sink.heard, testing::IsEmpty());
    EXPECT_EQ(source->Export(cookieValue, nullptr, nullptr, nullptr, none, none, none), E_NOTIMPL);
    EXPECT_EQ(source->Update(cookieValue), S_OK);

    sink.heard.clear();
    ASSERT_EQ(plain->Refresh(cookieValue), S_OK);
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 4", L"end 0 0"));
    // The refresh answers with kind 4, but the value is 0, the code of success, so the kind alone
    // does not mean that a request failed.
    EXPECT_EQ(sink.result().value.lVal, 0)
        << std::wstring(sink.result().extra.bstrVal ? sink.result().extra.bstrVal : L"");

    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    // After Unadvise the report may hold no reference to the sink, which is a local variable and
    // ends with this test.
    EXPECT_EQ(sink.references(), 0u);
}

TEST_F(ViewerHost, ShowsTheRecordsAsTheyAreNowAfterARefresh)
{
    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    const auto source = queryInterface<IZentyrReportSourceEx2>(report.get());
    const auto cookieValue = static_cast<LONG>(cookie);
    const Variant none = Variant::missing();
    // The list is cleared first so that the page read is the one just asked for. Contains compares
    // whole amounts, so 11.25 does not count as 1.25.
    const auto firstPage = [&] {
        sink.heard.clear();
        EXPECT_EQ(source->GetPage(cookieValue, nullptr, nullptr, nullptr, none, 1, none), S_OK);
        return amountsOn({bytesOf(sink.result().value)});
    };
    EXPECT_THAT(firstPage(), testing::Contains("1.25")) << "East's first order";

    // The database changes under the viewer, which asks for its records again, and then for its last page count.
    data.execute("UPDATE Orders SET Amount = 7.5 WHERE Id = 1");
    EXPECT_THAT(firstPage(), testing::Contains("1.25")) << "the records read before stay until a refresh";
    sink.heard.clear();
    ASSERT_EQ(source->Refresh(cookieValue, none), S_OK);
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 4", L"end 0 0"));
    const std::vector<std::string> refreshed = firstPage();
    // East's amounts end in .25 and page 1 holds only East, so 7.50 can come from nothing but the
    // changed order 1. The order stays first, since its region and id are as before.
    EXPECT_THAT(refreshed, testing::Contains("7.50"));
    EXPECT_THAT(refreshed, testing::Not(testing::Contains("1.25")));

    // Update lets the records go as well: the next page reads them again.
    data.execute("UPDATE Orders SET Amount = 8.75 WHERE Id = 1");
    ASSERT_EQ(source->Update(cookieValue), S_OK);
    // The amount 8.75 otherwise belongs to order 7 in West, far from this page, so again it can
    // only be the changed order.
    EXPECT_THAT(firstPage(), testing::Contains("8.75"));
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ViewerHost, EmbedsTheReportThroughAStreamWithoutTouchingItsFile)
{
    const test::TempFolder folder;
    const std::wstring path = folder.file(L"orders.rpt");
    ASSERT_EQ(report->Save(Bstr(path).get()), S_OK) << takeHostError();
    const auto fileBytes = [&] { return test::readFileBytes(path); };
    // The bytes are read before anything changes and compared after the save into the stream. A
    // save that also went to the file would write the new title and show as a difference.
    const std::vector<std::uint8_t> saved = fileBytes();
    ASSERT_FALSE(saved.empty());

    // The change comes after the report was saved to its file, so it exists only in memory. It
    // makes the report dirty, and the title read from the stream shows that the stream got the
    // present state and not the file's.
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Orders by region").get()), S_OK);
    const auto persist = queryInterface<IPersistStreamInit>(report.get());
    ASSERT_TRUE(persist);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK) << takeHostError();
    EXPECT_EQ(fileBytes(), saved) << "the report's own file is left as it was";

    // Another report read from the stream is this one, title and pages.
    ComPtr<IReport> embedded;
    ASSERT_EQ(application->NewReport(embedded.put()), S_OK);
    const LARGE_INTEGER start{};
    // Writing leaves the stream's position at its end. Without going back to the start, Load would
    // find nothing to read.
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(queryInterface<IPersistStreamInit>(embedded.get())->Load(stream.get()), S_OK) << takeHostError();
    Bstr title;
    ASSERT_EQ(embedded->get_ReportTitle(title.put()), S_OK);
    EXPECT_EQ(title.view(), L"Orders by region");
    const auto sourceTitle = queryInterface<IZentyrReportSourceTitle>(embedded.get());
    ASSERT_TRUE(sourceTitle);
    Bstr viewerTitle;
    ASSERT_EQ(sourceTitle->GetReportTitle(viewerTitle.put()), S_OK);
    EXPECT_EQ(viewerTitle.view(), L"Orders by region");
    // Both pages are compared before addNotes changes the fixture's report, after which the two
    // would no longer look alike.
    EXPECT_EQ(differenceOf(renderPage(*wholeReport(*embedded), 2), renderPage(*wholeReport(*report), 2)), "");
    // A subreport shows under the title of the report that holds it.
    ComPtr<IReport> subreport;
    ASSERT_NO_FATAL_FAILURE(addNotes(subreport));
    const auto subreportTitle = queryInterface<IZentyrReportSourceTitle>(subreport.get());
    ASSERT_TRUE(subreportTitle);
    ASSERT_EQ(subreportTitle->GetReportTitle(viewerTitle.put()), S_OK);
    EXPECT_EQ(viewerTitle.view(), L"");
    EXPECT_EQ(subreportTitle->GetReportTitle(nullptr), E_POINTER);

    CLSID type{};
    ASSERT_EQ(persist->GetClassID(&type), S_OK);
    EXPECT_EQ(type, CLSID_Report);

    // A container's site is kept, and given back.
    const auto object = queryInterface<IOleObject>(embedded.get());
    ASSERT_TRUE(object);
    ComPtr<IOleClientSite> site;
    // With no site set the getter still succeeds and gives a null pointer; only a missing place
    // for the answer is an error.
    ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
    ASSERT_EQ(object->GetClientSite(site.put()), S_OK);
    EXPECT_FALSE(site);
    EXPECT_EQ(object->GetClientSite(nullptr), E_POINTER);
    ComPtr<IDataObject> clipboard;
    EXPECT_EQ(object->GetClipboardData(0, clipboard.put()), E_NOTIMPL);
}

TEST_F(ViewerHost, OffersAConnectionPointForEachOfItsFourOutgoingInterfaces)
{
    // The second event interface of the report, which no header describes.
    static constexpr IID secondEvents = {0xAF376801, 0x6120, 0x4E28, {0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A}};
    const auto container = queryInterface<IConnectionPointContainer>(report.get());
    // Each point is asked which interface it serves, so a container that gave out the same point
    // for two ids would fail.
    for (const IID& id : {DIID_IReportEvent, secondEvents, IID_IZentyrReportSourceSink, IID_IZentyrReportExportSink}) {
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(id, point.put()), S_OK);
        IID answered{};
        ASSERT_EQ(point->GetConnectionInterface(&answered), S_OK);
        EXPECT_EQ(answered, id);
    }

    // Advise asks a sink for the interface that its connection point serves. PlainSink<IUnknown>
    // would refuse this id, so it is exchanged for IID_IUnknown and goes through the same
    // counting. A local struct may use secondEvents because that is static.
    struct SecondSink final : PlainSink<IUnknown>
    {
        STDMETHODIMP QueryInterface(REFIID id, void** object) override
        {
            return PlainSink::QueryInterface(id == secondEvents ? IID_IUnknown : id, object);
        }
    } sink;
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(secondEvents, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    // The count is above 0 while the connection stands and 0 after it, so the report both held the
    // sink and let it go.
    EXPECT_GT(sink.references(), 0u);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(sink.references(), 0u);
}

TEST_F(ViewerHost, TakesItsContainersSiteOnlyBetweenTheReportsCalls)
{
    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    const auto object = queryInterface<IOleObject>(report.get());
    ASSERT_TRUE(object);

    // A container on another thread sets and reads the site while a request of the viewer is under way: it waits
    // for the request to end.
    std::atomic<bool> siteTaken = false;
    // The thread is started inside the callback but declared here, so that it can outlive the
    // callback and be joined after the request.
    std::thread containerThread;
    sink.onStart = [&] {
        containerThread = std::thread([&] {
            EXPECT_EQ(object->SetClientSite(nullptr), S_OK);
            ComPtr<IOleClientSite> site;
            EXPECT_EQ(object->GetClientSite(site.put()), S_OK);
            EXPECT_FALSE(site);
            siteTaken = true;
        });
        // The pause gives the other thread 200 ms to reach SetClientSite. If that call did not
        // wait, siteTaken would be true by then. Joining here instead would block for good,
        // because the thread waits for the very request that this callback holds up.
        Sleep(200);
        EXPECT_FALSE(siteTaken) << "the site changed in the middle of a call of the report";
    };
    ASSERT_EQ(queryInterface<IZentyrReportSourceEx>(report.get())
                  ->GetLastPageNumber(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, Variant::missing(),
                                      Variant::missing()),
              S_OK);
    // A thread that can be joined proves that onStart ran. The request has returned by now, so the
    // thread can finish, and it must be joined before the variables it refers to go out of scope.
    ASSERT_TRUE(containerThread.joinable());
    containerThread.join();
    EXPECT_TRUE(siteTaken);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ViewerHost, RefusesWhatAHandlerAsksOfItWhileItsPagesAreFormatted)
{
    const auto persist = queryInterface<IPersistStreamInit>(report.get());
    ASSERT_TRUE(persist);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    // The stream holds a complete report, saved before the handler is connected. When Load is
    // refused below, that is because of the moment and not because of the stream.
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK) << takeHostError();
    SourceSink sink;
    ComPtr<IConnectionPoint> sourcePoint;
    DWORD sourceCookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, sourcePoint, sourceCookie));
    const auto cookie = static_cast<LONG>(sourceCookie);

    // A handler of the details' Format event may not start the report anew, read another into it, nor have it
    // formatted, printed or exported again under the formatting that raised the event.
    ComPtr<ISection> details;
    ASSERT_NO_FATAL_FAILURE(sectionOf(*report, L"D", details));
    const auto handler = makeComObject<test::EventSink<>>();
    int formatted = 0;
    handler->onEvent = [&](DISPID, DISPPARAMS&) {
        // The handler acts once, at the third event, when the formatting is well under way. The
        // count goes on rising afterwards, and being above 3 at the end shows that the formatting
        // continued after the refusals.
        if (++formatted != 3)
            return;
        EXPECT_EQ(persist->InitNew(), E_FAIL);
        const LARGE_INTEGER start{};
        ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
        EXPECT_EQ(persist->Load(stream.get()), E_ACCESSDENIED);
        const Variant none = Variant::missing();
        const auto source = queryInterface<IZentyrReportSourceEx2>(report.get());
        const auto plain = queryInterface<IZentyrReportSource>(report.get());
        // Here the refusal is the return value itself, and the sink hears neither a start nor an
        // end. The check that nothing was heard, made after the page, depends on this.
        EXPECT_EQ(source->GetPage(cookie, nullptr, nullptr, nullptr, none, 2, none), E_ACCESSDENIED);
        EXPECT_EQ(plain->GetLastPageNumber(cookie, nullptr, nullptr, 0), E_ACCESSDENIED);
        EXPECT_EQ(source->Refresh(cookie, none), E_ACCESSDENIED);
        EXPECT_EQ(queryInterface<IZentyrReportPrint>(report.get())->PrintOut(nullptr, 0), E_ACCESSDENIED);
        EXPECT_EQ(queryInterface<IZentyrReportPrint2>(report.get())->PrintOut(nullptr, 0, nullptr), E_ACCESSDENIED);
        EXPECT_EQ(queryInterface<IZentyrReportExport>(report.get())->Export(0, nullptr, nullptr, 0, 0, 0, 0, 0),
                  E_ACCESSDENIED);
    };
    const auto sections = queryInterface<IConnectionPointContainer>(details.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(sections->FindConnectionPoint(DIID_ISectionEvent, point.put()), S_OK);
    DWORD handlerCookie = 0;
    ASSERT_EQ(point->Advise(handler->identity(), &handlerCookie), S_OK);
    // Rendering the first page is what raises the Format events and so runs the handler.
    const Bytes page = renderPage(*wholeReport(*report), 1);
    ASSERT_EQ(point->Unadvise(handlerCookie), S_OK);
    EXPECT_GT(formatted, 3);
    EXPECT_THAT(sink.heard, testing::IsEmpty());
    EXPECT_THAT(amountsOn({page}), testing::Contains("1.25")) << "the first order of East, the first region";

    // Between calls the same requests are answered.
    ASSERT_EQ(queryInterface<IZentyrReportSource>(report.get())->GetLastPageNumber(cookie, nullptr, nullptr, 0), S_OK);
    EXPECT_THAT(sink.calls(), testing::ElementsAre(L"start 0", L"result 2", L"end 0 0"));
    ASSERT_EQ(sourcePoint->Unadvise(sourceCookie), S_OK);
}

TEST_F(ViewerHost, LeavesASubreportAsItsMainReportHoldsIt)
{
    ComPtr<IReport> subreport;
    ASSERT_NO_FATAL_FAILURE(addNotes(subreport));
    // The page is rendered after the subreport was added, so that it is comparable with the one at
    // the end. Only the two refused calls lie between them.
    const Bytes before = renderPage(*wholeReport(*report), 1);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ASSERT_EQ(queryInterface<IPersistStreamInit>(report.get())->Save(stream.get(), TRUE), S_OK) << takeHostError();

    // A subreport is neither started anew nor read from a stream on its own: its main report holds it.
    const auto persist = queryInterface<IPersistStreamInit>(subreport.get());
    EXPECT_EQ(persist->InitNew(), E_FAIL);
    const LARGE_INTEGER start{};
    ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(persist->Load(stream.get()), E_ACCESSDENIED);
    // The refused calls must not have changed anything halfway: the main report still shows the
    // same first page.
    EXPECT_EQ(differenceOf(renderPage(*wholeReport(*report), 1), before), "");
}

TEST_F(ViewerHost, FormatsNothingForAPageBeforeTheFirst)
{
    SourceSink sink;
    ComPtr<IConnectionPoint> sourcePoint;
    DWORD sourceCookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, sourcePoint, sourceCookie));
    ComPtr<ISection> details;
    ASSERT_NO_FATAL_FAILURE(sectionOf(*report, L"D", details));
    // The handler has no onEvent; its list of heard events alone shows whether a detail was
    // formatted.
    const auto handler = makeComObject<test::EventSink<>>();
    const auto sections = queryInterface<IConnectionPointContainer>(details.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(sections->FindConnectionPoint(DIID_ISectionEvent, point.put()), S_OK);
    DWORD handlerCookie = 0;
    ASSERT_EQ(point->Advise(handler->identity(), &handlerCookie), S_OK);

    ComPtr<IPages> pages;
    ASSERT_EQ(wholeReport(*report)->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> page;
    EXPECT_EQ(pages->get_Item(0, page.put()), DISP_E_BADINDEX);
    const Variant none = Variant::missing();
    const auto source = queryInterface<IZentyrReportSourceEx>(report.get());
    ASSERT_EQ(source->GetPage(static_cast<LONG>(sourceCookie), nullptr, nullptr, nullptr, none, -1, none), S_OK);
    EXPECT_EQ(sink.result().value.lVal, DISP_E_BADINDEX);
    EXPECT_THAT(handler->heard, testing::IsEmpty()) << "no detail was formatted";
    // The counterpart to the check before it: asking for a real page does reach the handler, so
    // its silence until now was not due to a missing connection.
    ASSERT_EQ(pages->get_Item(1, page.put()), S_OK);
    EXPECT_THAT(handler->heard, testing::Not(testing::IsEmpty()));

    ASSERT_EQ(point->Unadvise(handlerCookie), S_OK);
    ASSERT_EQ(sourcePoint->Unadvise(sourceCookie), S_OK);
}

TEST_F(ViewerHost, RefusesAStreamWhoseFileStructureCannotBeWalked)
{
    // The report as a stream, its header then told of DIFAT sectors far beyond its end: structured storage would set
    // aside room for all of them before reading one.
    ComPtr<IStream> saved;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, saved.put()), S_OK);
    ASSERT_EQ(queryInterface<IPersistStreamInit>(report.get())->Save(saved.get(), FALSE), S_OK) << takeHostError();
    // The stream's bytes are copied out of its memory block. The length is taken from Stat,
    // because the block may be larger than what was written, and the pointer from GlobalLock is
    // used only until GlobalUnlock. The handle stays the stream's own.
    HGLOBAL memory = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(saved.get(), &memory), S_OK);
    STATSTG about{};
    ASSERT_EQ(saved->Stat(&about, STATFLAG_NONAME), S_OK);
    std::vector<std::byte> bytes(static_cast<std::size_t>(about.cbSize.QuadPart));
    std::memcpy(bytes.data(), GlobalLock(memory), bytes.size());
    GlobalUnlock(memory);
    // In the header of a compound file these offsets hold the number of the first DIFAT sector and
    // the count of such sectors, each in 32 bits. The count written here is 2 to the 27th; at 512
    // bytes a sector that claims 64 GiB for a file that has nothing of the kind.
    constexpr std::size_t firstDifatSector = 0x44;
    constexpr std::size_t difatSectorCount = 0x48;
    constexpr std::uint32_t beyondTheFile = 0x00FFFFFF;
    constexpr std::uint32_t hugeCount = 0x08000000;
    ASSERT_GT(bytes.size(), difatSectorCount + sizeof hugeCount);
    std::memcpy(bytes.data() + firstDifatSector, &beyondTheFile, sizeof beyondTheFile);
    std::memcpy(bytes.data() + difatSectorCount, &hugeCount, sizeof hugeCount);

    ComPtr<IStream> damaged;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, damaged.put()), S_OK);
    ASSERT_EQ(damaged->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
    const LARGE_INTEGER start{};
    ASSERT_EQ(damaged->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IReport> other;
    ASSERT_EQ(application->NewReport(other.put()), S_OK);
    // The stream is read into a fresh report, and the answer is the code for a damaged file, given
    // without trying to follow the claimed sectors.
    EXPECT_EQ(queryInterface<IPersistStreamInit>(other.get())->Load(damaged.get()), STG_E_DOCFILECORRUPT);
}

TEST_F(ViewerHost, AnswersEPointerOnceAFailedLoadHasLeftItWithoutAReport)
{
    // The generator, engine, pages and page are fetched while the report is whole. The test is
    // about what these objects answer when the report behind them has gone.
    const ComPtr<IPageGenerator> generator = wholeReport(*report);
    ComPtr<IPageEngine> engine;
    ASSERT_EQ(generator->get_Parent(engine.put()), S_OK);
    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> page;
    ASSERT_EQ(pages->get_Item(1, page.put()), S_OK);

    // A compound file that holds no report.
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    {
        ComPtr<IStorage> empty;
        ComPtr<ILockBytes> bytes;
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put()), S_OK);
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               empty.put()),
                  S_OK);
        // The commit has to come before the bytes are measured and read, as the storage is still
        // open and writes its structure out then. The bytes are copied into the stream, which is
        // set back to its start for Load.
        ASSERT_EQ(empty->Commit(STGC_DEFAULT), S_OK);
        STATSTG about{};
        ASSERT_EQ(bytes->Stat(&about, STATFLAG_NONAME), S_OK);
        std::vector<std::byte> whole(static_cast<std::size_t>(about.cbSize.QuadPart));
        ULONG read = 0;
        ASSERT_EQ(bytes->ReadAt({}, whole.data(), static_cast<ULONG>(whole.size()), &read), S_OK);
        ASSERT_EQ(stream->Write(whole.data(), read, nullptr), S_OK);
        const LARGE_INTEGER start{};
        ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    }
    const auto persist = queryInterface<IPersistStreamInit>(report.get());
    // Which failure it is does not matter here, only that the load got far enough to leave the
    // object without a report.
    ASSERT_TRUE(FAILED(persist->Load(stream.get())));

    ZTImageType image{};
    EXPECT_EQ(engine->get_ImageOptions(&image), E_POINTER);
    ComPtr<IPageGenerator> another;
    EXPECT_EQ(engine->CreatePageGenerator(pathVariant({}), Variant::missing(), another.put()), E_POINTER);
    LONG count = 0;
    EXPECT_EQ(pages->get_Count(&count), E_POINTER);
    EXPECT_EQ(page->get_PageNumber(&count), E_POINTER);
    // FindText answers S_OK where get_Count and get_PageNumber answer E_POINTER, just as it does
    // for a text that is not there. found starts as TRUE, so the FALSE must have been written by
    // the call.
    BOOL found = TRUE;
    Variant from(1L);
    EXPECT_EQ(generator->FindText(Bstr(L"East").get(), ztForward, &from, &found), S_OK) << "it only finds nothing";
    EXPECT_EQ(found, FALSE);
    const Variant none = Variant::missing();
    EXPECT_EQ(
        queryInterface<IZentyrReportSourceEx2>(report.get())->GetPage(0, nullptr, nullptr, nullptr, none, 1, none),
        E_POINTER);
    EXPECT_EQ(queryInterface<IZentyrReportSourceEx2>(report.get())->Update(0), S_OK);
    Bstr title;
    EXPECT_EQ(queryInterface<IZentyrReportSourceTitle>(report.get())->GetReportTitle(title.put()), E_POINTER);
    EXPECT_EQ(queryInterface<IZentyrRenderOptions>(report.get())->SetMetafileEncapsulation(TRUE), E_POINTER);
    EXPECT_EQ(queryInterface<IZentyrReportPrint>(report.get())->PrintOut(nullptr, 0), E_POINTER);
    EXPECT_EQ(queryInterface<IZentyrReportExport>(report.get())->Export(0, nullptr, nullptr, 0, 0, 0, 0, 0), E_POINTER);
    ComPtr<IStream> copy;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, copy.put()), S_OK);
    EXPECT_EQ(persist->Save(copy.get(), TRUE), E_POINTER);

    // A new report makes it whole again.
    ASSERT_EQ(persist->InitNew(), S_OK);
    // The engine made before the failed load works again, so it looks up the present report at
    // each call and is not bound to the one it was made from.
    EXPECT_EQ(engine->get_ImageOptions(&image), S_OK);
}

TEST_F(ViewerHost, StartsAnEmbeddedReportAnew)
{
    const auto persist = queryInterface<IPersistStreamInit>(report.get());
    ASSERT_TRUE(persist);
    // No table, no group, no title, nothing changed.
    ASSERT_EQ(report->put_ReportTitle(Bstr(L"Orders by region").get()), S_OK);
    ASSERT_EQ(persist->InitNew(), S_OK) << takeHostError();
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    Bstr title;
    ASSERT_EQ(report->get_ReportTitle(title.put()), S_OK);
    EXPECT_EQ(title.view(), L"");
    ComPtr<IAreas> areas;
    ASSERT_EQ(report->get_Areas(areas.put()), S_OK);
    LONG areaCount = 0;
    ASSERT_EQ(areas->get_Count(&areaCount), S_OK);
    EXPECT_EQ(areaCount, 5) << "report, page and details headers and footers";
    ComPtr<IDatabase> database;
    ASSERT_EQ(report->get_Database(database.put()), S_OK);
    ComPtr<IDatabaseTables> tables;
    ASSERT_EQ(database->get_Tables(tables.put()), S_OK);
    // The start of -1 makes sure that the 0 below is an answer.
    LONG tableCount = -1;
    ASSERT_EQ(tables->get_Count(&tableCount), S_OK);
    EXPECT_EQ(tableCount, 0);
}

TEST_F(ViewerHost, TellsItsExportSinksThatAnExportWithAWrongWindowFailed)
{
    ExportSink first;
    ExportSink second;
    const auto container = queryInterface<IConnectionPointContainer>(report.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_IZentyrReportExportSink, point.put()), S_OK);
    // Both sinks hang on the same connection point with a cookie each, so the test also shows that
    // every connected sink is told.
    DWORD cookies[2]{};
    ASSERT_EQ(point->Advise(static_cast<IZentyrReportExportSink*>(&first), &cookies[0]), S_OK);
    ASSERT_EQ(point->Advise(static_cast<IZentyrReportExportSink*>(&second), &cookies[1]), S_OK);
    const auto exporter = queryInterface<IZentyrReportExport>(report.get());
    ASSERT_TRUE(exporter);
    // The first argument is a window that does not exist. The call returns an error and each sink
    // still hears that the export failed.
    EXPECT_EQ(exporter->Export(0x7FFF0, nullptr, nullptr, 0, 0, 0, 0, 0), static_cast<HRESULT>(0x80047902));
    EXPECT_THAT(first.heard, testing::ElementsAre(L"failed"));
    EXPECT_THAT(second.heard, testing::ElementsAre(L"failed"));
    // A malformed subreport context is refused with E_INVALIDARG as in the report-source requests,
    // but here the export sinks are told of it as well.
    EXPECT_EQ(exporter->Export(0, nullptr, Bstr(L"s:Sub1").get(), 0, 0, 0, 0, 0), E_INVALIDARG);
    EXPECT_THAT(first.heard, testing::ElementsAre(L"failed", L"failed"));
    for (const DWORD cookie : cookies)
        ASSERT_EQ(point->Unadvise(cookie), S_OK);

    // The switches of the pictures of exports.
    const auto options = queryInterface<IZentyrRenderOptions>(report.get());
    VARIANT_BOOL answer = VARIANT_TRUE;
    ASSERT_EQ(options->QueryOption2(&answer), S_OK);
    EXPECT_EQ(answer, VARIANT_FALSE);
    EXPECT_EQ(options->SetOption3(1), E_NOTIMPL);
    EXPECT_EQ(options->SetMetafileEncapsulation(TRUE), S_OK);
    EXPECT_EQ(options->SetMetafileEncapsulation(FALSE), S_OK);
}

TEST_F(ViewerHost, ExportsAViewAsTheReportsExportOptionsSay)
{
    const test::TempFolder folder;
    const std::wstring path = folder.file(L"west.csv");
    ComPtr<IExportOptions> options;
    // Format, destination and file name are set on the report's export options, and the export
    // request takes them from there; its own arguments name only the window and the view.
    ASSERT_EQ(report->get_ExportOptions(options.put()), S_OK);
    ASSERT_EQ(options->put_FormatType(ztEFTCommaSeparatedValues), S_OK);
    ASSERT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
    ASSERT_EQ(options->put_DiskFileName(Bstr(path).get()), S_OK);
    ExportSink sink;
    const auto container = queryInterface<IConnectionPointContainer>(report.get());
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_IZentyrReportExportSink, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<IZentyrReportExportSink*>(&sink), &cookie), S_OK);

    // The view of the fourth region, West, without a dialog.
    ASSERT_EQ(queryInterface<IZentyrReportExport>(report.get())->Export(0, Bstr(L"3").get(), nullptr, 0, 0, 0, 0, 0),
              S_OK)
        << takeHostError();
    EXPECT_THAT(sink.heard, testing::ElementsAre(L"completed"));
    const std::vector<std::uint8_t> bytes = test::readFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> amounts;
    // The loop picks each run of digits and points and skips the rest, so names and quotation
    // marks do not matter. If a run reaches the end of the text, end is npos: substr then takes
    // what is left, and the next find from npos finds nothing and ends the loop.
    for (std::size_t at = 0; (at = text.find_first_of("0123456789", at)) != std::string::npos;) {
        const std::size_t end = text.find_first_not_of("0123456789.", at);
        amounts.push_back(text.substr(at, end - at));
        at = end;
    }
    EXPECT_EQ(amounts, data.rows("SELECT printf('%.2f', Amount) FROM Orders WHERE Region = 'West' ORDER BY Id"))
        << text.substr(0, 300);
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(ViewerHost, SaysWhichPagesWaitForTheTotalPageCount)
{
    ComPtr<ISection> footer;
    ASSERT_NO_FATAL_FAILURE(sectionOf(*report, L"PF", footer));
    ComPtr<IFieldObject> total;
    // Only a page that shows the total depends on it, so the field is put into the footer to make
    // each page need the count.
    ASSERT_EQ(footer->AddSpecialVarFieldObject(ztSVTTotalPageCount, 0, 0, total.put()), S_OK) << takeHostError();
    ComPtr<IPageEngine> engine;
    ASSERT_EQ(report->get_PageEngine(engine.put()), S_OK);
    // The option has to be set before the page is made, as it decides whether the page may go out
    // before the last page is known.
    ASSERT_EQ(engine->put_PlaceHolderOptions(ztDelayTotalPageCountCalc), S_OK);
    ComPtr<IPageGenerator> generator;
    ASSERT_EQ(engine->CreatePageGenerator(pathVariant({}), Variant::missing(), generator.put()), S_OK);
    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> first;
    ASSERT_EQ(pages->get_Item(1, first.put()), S_OK);
    // The variable starts with the opposite of the expected answer. In the second half it still
    // holds VARIANT_TRUE from here, so that answer has to be written too.
    BOOL missing = VARIANT_FALSE;
    ASSERT_EQ(first->get_IsMissingTotalPageCount(&missing), S_OK) << takeHostError();
    EXPECT_EQ(missing, VARIANT_TRUE) << "the first page went before the report was counted";

    // Without the delay the report is counted before its first page is given.
    ComPtr<IReport> counted;
    ASSERT_NO_FATAL_FAILURE(makeReport(counted));
    ASSERT_NO_FATAL_FAILURE(sectionOf(*counted, L"PF", footer));
    ASSERT_EQ(footer->AddSpecialVarFieldObject(ztSVTTotalPageCount, 0, 0, total.put()), S_OK);
    const ComPtr<IPageGenerator> whole = wholeReport(*counted);
    ASSERT_EQ(whole->get_Pages(pages.put()), S_OK);
    ASSERT_EQ(pages->get_Item(1, first.put()), S_OK);
    ASSERT_EQ(first->get_IsMissingTotalPageCount(&missing), S_OK);
    EXPECT_EQ(missing, VARIANT_FALSE);
}

TEST_F(ViewerHost, RendersAPageAndTheGroupTreeAsHtml)
{
    const ComPtr<IPageGenerator> generator = wholeReport(*report);
    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> first;
    ASSERT_EQ(pages->get_Item(1, first.put()), S_OK);
    const auto textOf = [](const VARIANT& rendered) {
        const Bytes bytes = bytesOf(rendered);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    Variant html;
    ASSERT_EQ(first->RenderHTML(TRUE, ztFramePageStyle, static_cast<ZTHTMLToolbarStyle>(3), Bstr(L"viewer.asp").get(),
                                ztUISafeArrayType, html.put()),
              S_OK)
        << takeHostError();
    const std::string page = textOf(html);
    EXPECT_THAT(page, testing::HasSubstr("<html")) << page.substr(0, 200);
    EXPECT_THAT(page, testing::HasSubstr("East"));
    // East's orders are 1, 5, 9 and so on, so its second amount is 5 * 1.25 = 6.25.
    EXPECT_THAT(page, testing::HasSubstr("6.25")) << "the amount of East's second order";

    ComPtr<IPageEngine> engine;
    ASSERT_EQ(generator->get_Parent(engine.put()), S_OK);
    Variant tree;
    // The fifth argument is the open group, which is required. An empty path fulfils that without
    // opening any region.
    ASSERT_EQ(engine->RenderTotallerHTML(pathVariant({}), 0, 0, Variant::missing(), pathVariant({}), FALSE, nullptr,
                                         ztUISafeArrayType, tree.put()),
              S_OK)
        << takeHostError();
    const std::string groups = textOf(tree);
    for (const char* region : {"East", "North", "South", "West"})
        EXPECT_THAT(groups, testing::HasSubstr(region));

    // A result that is no array of bytes is refused after the rendering, and leaves no file behind.
    Variant text;
    EXPECT_EQ(engine->RenderTotallerHTML(pathVariant({}), 0, 0, Variant::missing(), pathVariant({}), FALSE, nullptr,
                                         ztBSTRType, text.put()),
              E_NOTIMPL);
    EXPECT_EQ(text.vt, VT_EMPTY);
}

TEST_F(ViewerHost, ShowsThePicturesOfAPageOnItsHtmlPage)
{
    ComPtr<ISection> header;
    ASSERT_NO_FATAL_FAILURE(sectionOf(*report, L"PH", header));
    ComPtr<IZTOleObject> picture;
    ASSERT_EQ(header->AddPictureObject(Bstr(test::fixturePath(L"pictures\\colour.png")).get(), 100, 100, picture.put()),
              S_OK)
        << takeHostError();

    const std::string page = plainHtmlPage(*wholeReport(*report), 1);
    // The page header's picture, once, in the page itself: a quarter inch of margin and its 100 twips in the section.
    const std::string image = "<img class=\"zt-box\" alt=\"\" style=\"left:23.00pt;top:";
    const std::size_t found = page.find(image);
    ASSERT_NE(found, std::string::npos) << page;
    EXPECT_EQ(page.find("<img", found + 1), std::string::npos);
    // The picture was added as a PNG file, yet the page carries it as a bitmap inside the src
    // itself, so the HTML needs no second file.
    EXPECT_THAT(page.substr(found, 300), testing::HasSubstr("src=\"data:image/bmp;base64,Qk"));
}

TEST_F(ViewerHost, GivesEachRunOfAFormattedTextItsOwnStyleOnItsHtmlPage)
{
    // A slanted run, a plain one, an underlined one and a plain one again, on one line of the report header.
    ComPtr<IFormulaFieldDefinitions> formulas;
    ASSERT_EQ(report->get_FormulaFields(formulas.put()), S_OK);
    ComPtr<IFormulaFieldDefinition> letter;
    ASSERT_EQ(formulas->Add(Bstr(L"Letter").get(), Bstr(LR"("{\rtf1 {\i slanted} plain {\ul under} after\par}")").get(),
                            letter.put()),
              S_OK)
        << takeHostError();
    ComPtr<ISection> header;
    ASSERT_NO_FATAL_FAILURE(sectionOf(*report, L"RH", header));
    ComPtr<IFieldObject> field;
    ASSERT_EQ(header->AddFieldObject(Variant(L"{@Letter}"), 0, 0, field.put()), S_OK) << takeHostError();
    // The field is made wide enough for the four runs to stay on one line. The format is set after
    // the field was placed; it is what makes the formula's text be read as RTF and not shown with
    // its codes.
    ASSERT_EQ(field->put_Width(6000), S_OK);
    ASSERT_EQ(field->put_TextFormat(ztRTFText), S_OK);

    const std::string page = plainHtmlPage(*wholeReport(*report), 1);
    // The style of the innermost element around a run's text, and of every element that holds it.
    const auto stylesAround = [&](const std::string& run) {
        std::vector<std::string> styles;
        // The run must fill its element exactly, from the end of one tag to the start of the next,
        // so a run merged with its neighbour gives no styles and fails the test.
        const std::size_t at = page.find(">" + run + "<");
        if (at == std::string::npos)
            return styles;
        // The walk goes backwards from the text over the tags. A closing tag means that an element
        // before the run has ended, so depth rises and its opening tag is skipped. For a div
        // holding a span for slanted and then one for plain, the walk from plain takes its own
        // span, skips the one of slanted, and ends with the div.
        int depth = 0;
        for (std::size_t open = page.rfind('<', at); open != std::string::npos && open > 0;
             open = page.rfind('<', open - 1)) {
            if (page.compare(open, 2, "</") == 0) {
                ++depth;
                continue;
            }
            if (depth > 0) {
                --depth;
                continue;
            }
            // A style counts only if it begins before this tag ends; without one, find gives npos,
            // which is larger than end, and an empty text is kept. The 7 is the length of the text
            // up to and including the opening quotation mark, so the search for the closing one
            // starts behind it.
            const std::size_t style = page.find("style=\"", open);
            const std::size_t end = page.find('>', open);
            styles.push_back(style < end ? page.substr(style, page.find('"', style + 7) - style) : "");
            if (page.compare(open, 4, "<div") == 0)
                break;
        }
        return styles;
    };
    for (const auto& [run, italic, underlined] : {std::tuple{"slanted", true, false},
                                                  {" plain ", false, false},
                                                  {"under", false, true},
                                                  {" after", false, false}}) {
        const std::vector<std::string> styles = stylesAround(run);
        ASSERT_FALSE(styles.empty()) << run << "\n" << page;
        EXPECT_THAT(styles.front(), testing::HasSubstr(italic ? "font-style:italic" : "font-style:normal")) << run;
        // An underline set on an outer element is drawn under all the text inside it, and an inner
        // element cannot take it away. So it may appear only on the innermost element of the
        // underlined run. The loop goes by reference because that element is recognised by its
        // address.
        for (const std::string& style : styles)
            EXPECT_EQ(style.find("underline") != std::string::npos, underlined && &style == &styles.front())
                << run << ": " << style;
    }
}

/// Points the process's temporary folder somewhere else while it lives.
class MovedTemporaryFolder
{
public:
    explicit MovedTemporaryFolder(const std::wstring& folder)
    {
        // Both variables are changed, since Windows looks at TMP first and then at TEMP. Their
        // former values are stored in this order, on which the destructor's indices 0 and 1
        // depend.
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t value[MAX_PATH]{};
            const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
            m_before.push_back(length > 0 && length < MAX_PATH ? value : L"");
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~MovedTemporaryFolder()
    {
        // An empty entry stands for a variable that was not set; passing nullptr removes it again
        // instead of leaving it set to an empty text.
        SetEnvironmentVariableW(L"TMP", m_before[0].empty() ? nullptr : m_before[0].c_str());
        SetEnvironmentVariableW(L"TEMP", m_before[1].empty() ? nullptr : m_before[1].c_str());
    }
    // The environment belongs to the whole process and is to be put back once. A copy would put it
    // back a second time when it ended.
    MovedTemporaryFolder(const MovedTemporaryFolder&) = delete;
    MovedTemporaryFolder& operator=(const MovedTemporaryFolder&) = delete;

private:
    std::vector<std::wstring> m_before;
};

TEST_F(ViewerHost, LeavesNoFileOfARenderingBehindWhetherItSucceededOrNot)
{
    // The folder is declared before the object that points to it, so at the end the variables are
    // restored first and the folder goes afterwards.
    const test::TempFolder folder;
    const MovedTemporaryFolder moved(folder.path());
    ComPtr<IPageGenerator> generator = wholeReport(*report);
    ComPtr<IPages> pages;
    ASSERT_EQ(generator->get_Pages(pages.put()), S_OK);
    ComPtr<IPage> page;
    ASSERT_EQ(pages->get_Item(2, page.put()), S_OK);
    ComPtr<IPageEngine> engine;
    ASSERT_EQ(generator->get_Parent(engine.put()), S_OK);
    ComPtr<IExportOptions> exportOptions;
    ASSERT_EQ(report->get_ExportOptions(exportOptions.put()), S_OK);
    ASSERT_EQ(exportOptions->put_FormatType(ztEFTPortableDocFormat), S_OK);
    const Variant none = Variant::missing();
    // Each rendering is asked for once as bytes and once as a BSTR. The two HTML calls refuse the
    // latter after they have done their work, which is the case in which a file could be left. The
    // others succeed with either type.
    for (const ZTRenderResultType type : {ztUISafeArrayType, ztBSTRType}) {
        const HRESULT expected = type == ztUISafeArrayType ? S_OK : E_NOTIMPL;
        Variant rendered;
        EXPECT_EQ(page->RenderEPF(type, rendered.put()), S_OK) << takeHostError();
        EXPECT_EQ(page->RenderHTML(TRUE, ztToolbarPageStyle, ztToolbarSearchBox, nullptr, type, rendered.put()),
                  expected)
            << takeHostError();
        EXPECT_EQ(generator->RenderTotallerETF(pathVariant({}), 0, 0, none, type, rendered.put()), S_OK);
        EXPECT_EQ(engine->RenderTotallerHTML(pathVariant({}), 0, 0, none, pathVariant({1}), TRUE, nullptr, type,
                                             rendered.put()),
                  expected);
        EXPECT_EQ(generator->Export(type, rendered.put()), S_OK) << takeHostError();
        const Bytes exported = bytesOf(rendered);
        // The comparison takes at most five bytes, so an export that is too short fails it instead
        // of being read beyond its end.
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(exported.data()), std::min<std::size_t>(exported.size(), 5)),
            "%PDF-");
    }
    // Only names with these four beginnings are looked for. The folder may still hold files of the
    // record engine, which last as long as the report does.
    const auto leftBehind = [&] {
        std::vector<std::wstring> left;
        for (const std::wstring& name : folder.contents())
            for (const wchar_t* prefix : {L"epf", L"etf", L"htm", L"exp"})
                if (name.starts_with(prefix))
                    left.push_back(name);
        return left;
    };
    EXPECT_THAT(leftBehind(), testing::IsEmpty());

    // The record engine's own files go with the report.
    page = nullptr;
    pages = nullptr;
    engine = nullptr;
    exportOptions = nullptr;
    generator = nullptr;
    report = nullptr;
    EXPECT_THAT(folder.contents(), testing::IsEmpty());
}

TEST_F(ViewerHost, AsksForTheViewOfASubreportAtAPointOfAPage)
{
    ASSERT_NO_FATAL_FAILURE(addEveryOrder());
    const Variant none = Variant::missing();

    const Bytes first = renderPage(*wholeReport(*report), 1);
    const test::ReadPage read = test::readPage(first);
    ASSERT_FALSE(read.sections.empty());
    // The report header is the first section of page 1 and holds the subreport at its origin, so a
    // point 100 to the right and below its corner lies inside the subreport. With a corner at 360,
    // 360 the context is s:Notes:1:460-460.
    const test::ReadPage::Section& top = read.sections.front();
    const std::wstring context = L"s:Notes:1:" + std::to_wstring(top.x + 100) + L"-" + std::to_wstring(top.y + 100);

    SourceSink sink;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    ASSERT_NO_FATAL_FAILURE(connect(sink, point, cookie));
    const auto source = queryInterface<IZentyrReportSourceEx>(report.get());
    ASSERT_EQ(source->GetLastPageNumber(static_cast<LONG>(cookie), nullptr, Bstr(context).get(), nullptr, none, none),
              S_OK);
    // An answer of another kind is no count, so it becomes 0 and the check below prints the
    // message that came in its place.
    const LONG pageCount = sink.result().kind.lVal == 2 ? sink.result().value.lVal : 0;
    EXPECT_GE(pageCount, 1) << (sink.result().extra.vt == VT_BSTR ? sink.result().extra.bstrVal : L"");
    std::vector<Bytes> pages;
    for (LONG number = 1; number <= pageCount; ++number) {
        // The context is sent again with each page, as a request stands for itself and names the
        // view it means.
        sink.heard.clear();
        ASSERT_EQ(source->GetPage(static_cast<LONG>(cookie), nullptr, Bstr(context).get(), nullptr, none, number, none),
                  S_OK);
        ASSERT_EQ(sink.result().kind.lVal, 1);
        pages.push_back(bytesOf(sink.result().value));
    }
    // Not the report's pages over the subreport's orders: every order once, in the subreport's own order.
    EXPECT_EQ(amountsOn(pages), data.rows("SELECT printf('%.2f', Amount) FROM Orders ORDER BY Id"));
    ASSERT_EQ(point->Unadvise(cookie), S_OK);
}

} // namespace
} // namespace zentyr
