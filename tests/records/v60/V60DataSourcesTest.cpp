// The saved data of older report files, read from archives whose bytes are written out here by hand: the document's
// list of data sources, each one's "DataSource%d" stream, the base of a data source and the report state's parts.
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/layout/DSRecordLayout.h"
#include "records/manager/DataSourceManager.h"
#include "records/manager/ManagerMessages.h"
#include "records/source/DSDataSource.h"
#include "records/source/DSDrillDownDataSource.h"
#include "records/source/SourceMessages.h"
#include "records/state/DSReportState.h"
#include "records/state/StateMessages.h"
#include "support/files/CSMemFile.h"
#include "support/files/CSOleStreamFile.h"
#include "support/files/Storage.h"
#include "support/streams/CSArchive.h"
#include "support/streams/StreamMessages.h"
#include "fields/FieldUse.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableValues.h"
#include "model/RDReportFormulaInterface.h"
#include "records/saved/SRSavedRecords.h"
#include "tests/harness/StateHost.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <string>

namespace zentyr::test {
namespace {

/// Little-endian archive bytes, as the older files have them.
struct Bytes
{
    std::vector<std::uint8_t> bytes;

    Bytes& word(std::uint16_t value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    Bytes& dword(std::uint32_t value) { return word(static_cast<std::uint16_t>(value)).word(value >> 16); }
    /// A wide string: FF FE FF, a one-byte length, then UTF-16.
    Bytes& text(const std::wstring& value)
    {
        bytes.insert(bytes.end(), {0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(value.size())});
        for (const wchar_t c : value)
            word(static_cast<std::uint16_t>(c));
        return *this;
    }
    /// An empty parameter set as an archived object. The first one brings its class (number 1 of the archive), each
    /// later one refers to that class.
    Bytes& parameters(bool first)
    {
        if (first) {
            const std::string name = "DSDataSourceParameters";
            word(0xFFFF).word(0).word(static_cast<std::uint16_t>(name.size()));
            bytes.insert(bytes.end(), name.begin(), name.end());
        } else {
            word(0x8001);
        }
        // Version 0x0500; the archive's own document; no drill-down; no value sets.
        return word(0x0500).word(1).word(1).word(0);
    }
    /// The base of a data source without children.
    Bytes& base(std::uint16_t version = 1281) { return word(version).parameters(true).word(0); }
    Bytes& append(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
        return *this;
    }
    /// A field by its kind and its index within the kind; null is the word 1 alone.
    Bytes& field(const RDFieldDefinition* field, RDFieldManager& fields)
    {
        if (!field)
            return word(1);
        return word(0).word(static_cast<std::uint16_t>(field->getFieldKind())).word(fields.getFieldIndexInKind(*field));
    }
    /// A slot item of the state: its kind word, then 0x500, the field, the plan number; 0x500, the index, the offset.
    Bytes& slot(std::uint16_t kind, const RDFieldDefinition* of, RDFieldManager& fields, std::uint16_t index,
                std::uint16_t offset)
    {
        return word(kind).word(0x0500).field(of, fields).word(0xFFFF).word(0x0500).word(index).word(offset);
    }
    Bytes cut(std::size_t keep) const
    {
        Bytes shorter = *this;
        shorter.bytes.resize(keep);
        return shorter;
    }
};

/// A stream that holds a drill-down data source over the data source of the empty parameter set.
Bytes drillDownStream()
{
    return Bytes{}.word(0).word(2).base().word(1280).parameters(false);
}

class V60DataSourcesTest : public testing::Test
{
protected:
    V60DataSourcesTest() { EXPECT_OK(document.ensureStorage()); }

    void writeStream(std::uint32_t number, const wchar_t* name, const Bytes& bytes)
    {
        auto file = document.openStream(number, StorageMode::create, name);
        ASSERT_NE(file, nullptr);
        ASSERT_OK(file->write(bytes.bytes.data(), bytes.bytes.size()));
        ASSERT_OK(file->close());
    }
    bool exists(std::uint32_t number, const wchar_t* name)
    {
        return document.openStream(number, StorageMode::read, name) != nullptr;
    }
    DSDataSourceBase& makeShared()
    {
        DSDataSourceBase* shared = nullptr;
        EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), shared));
        return *shared;
    }
    Status load(const Bytes& list, std::uint16_t version, bool& loaded)
    {
        CSMemFile file(std::as_bytes(std::span(list.bytes)));
        CSArchive archive(file, ArchiveMode::load);
        archive.setDocument(&document);
        return manager.loadV60DataSources(archive, loaded, version);
    }

    TestReport report;
    RDReportDocument& document = *report.document;
    DataSourceManager& manager = document.savedData().manager();
};

TEST_F(V60DataSourcesTest, ADrillDownDataSourceIsReadFromItsStreamWhichThenGoes)
{
    DSDataSourceBase& shared = makeShared();
    writeStream(7, L"DataSource0", drillDownStream());

    bool loaded = false;
    ASSERT_OK(load(Bytes{}.word(1).dword(7), 1280, loaded));
    EXPECT_TRUE(loaded);
    ASSERT_EQ(manager.getDataSourceCount(), 2u);
    DSDataSourceBase* read = nullptr;
    ASSERT_OK(manager.getDataSourceAt(read, 1));
    ASSERT_EQ(read->getKind(), DSDataSourceKind::drillDown);
    EXPECT_EQ(read->getSharedDataSource(), &shared);
    EXPECT_EQ(&read->getMainDataSource(), &shared);
    // Those files kept 8-bit texts.
    EXPECT_FALSE(read->isUnicodeConverted());
    EXPECT_FALSE(read->isUnicodeConverted2());
    EXPECT_FALSE(exists(7, L"DataSource0"));
}

TEST_F(V60DataSourcesTest, ChildrenOfSubreportsThatAreGoneAreReadPast)
{
    DSDataSourceBase& shared = makeShared();
    // Version 1281 names each child by its index, 1280 by its parameter set; no subreport has these numbers.
    const Bytes byIndex = Bytes{}.word(1281).parameters(true).word(2).dword(3).word(0).dword(4).word(1);
    const Bytes byParameters = Bytes{}.word(1280).parameters(true).word(1).dword(3).parameters(false);
    std::uint16_t index = 1;
    for (const Bytes& base : {byIndex, byParameters}) {
        SCOPED_TRACE(index);
        ASSERT_OK(manager.resetDataSets());
        Bytes stream = Bytes{}.word(0).word(2);
        stream.bytes.insert(stream.bytes.end(), base.bytes.begin(), base.bytes.end());
        stream.word(1280).parameters(false);
        writeStream(6, L"DataSource1", stream);
        ASSERT_OK(manager.loadDataSourceStream(6, 1));
        ASSERT_EQ(manager.getDataSourceCount(), index + 1u);
        DSDataSourceBase* read = nullptr;
        ASSERT_OK(manager.getDataSourceAt(read, index++));
        EXPECT_EQ(read->getSharedDataSource(), &shared);
        EXPECT_TRUE(read->children().empty());
    }
}

TEST_F(V60DataSourcesTest, StreamSetsAreReadInOrderAndAfterAFailureTheRestOfTheirStreamsGo)
{
    makeShared();
    // The first set's data source has a base of an unknown version; the second set's streams must go unread.
    writeStream(7, L"DataSource0", Bytes{}.word(0).word(2).base(1282));
    writeStream(8, L"DataSource1", drillDownStream());
    writeStream(21, L"SavedRecordsStream", Bytes{}.word(0));
    writeStream(22, L"TotallerStream", Bytes{}.word(0));
    Bytes list;
    list.word(2);
    list.word(1280).dword(7).dword(0).dword(0).dword(0).dword(0).dword(0);
    list.word(1280).dword(8).dword(22).dword(21).dword(0).dword(0).dword(0);

    bool loaded = true;
    ASSERT_OK(load(list, 1281, loaded));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(manager.getDataSourceCount(), 0u);
    for (const auto& [number, name] : {std::pair{7u, L"DataSource0"}, std::pair{8u, L"DataSource1"},
                                       std::pair{21u, L"SavedRecordsStream"}, std::pair{22u, L"TotallerStream"}})
        EXPECT_FALSE(exists(number, name)) << number;
}

TEST_F(V60DataSourcesTest, StreamSetsOfTheMainReportAreLoadedAtOnce)
{
    DSDataSourceBase& shared = makeShared();
    writeStream(9, L"DataSource0", drillDownStream());
    bool loaded = false;
    ASSERT_OK(load(Bytes{}.word(1).word(1280).dword(9).dword(0).dword(0).dword(0).dword(0).dword(0), 1282, loaded));
    EXPECT_TRUE(loaded);
    ASSERT_EQ(manager.getDataSourceCount(), 2u);
    DSDataSourceBase* read = nullptr;
    ASSERT_OK(manager.getDataSourceAt(read, 1));
    EXPECT_EQ(read->getSharedDataSource(), &shared);
    EXPECT_FALSE(exists(9, L"DataSource0"));
}

TEST_F(V60DataSourcesTest, ABrokenListIsTheLoadsStatusAndLeavesNoDataSource)
{
    makeShared();
    const struct
    {
        Bytes list;
        std::uint16_t version;
        Status expected;
    } cases[] = {
        {Bytes{}, 1280, ArchiveError::endOfFile},
        {Bytes{}.word(2).dword(7), 1280, ArchiveError::endOfFile},
        {Bytes{}.word(1).word(1280).dword(7), 1281, ArchiveError::endOfFile},
        {Bytes{}.word(1).word(1281).dword(7).dword(0).dword(0).dword(0).dword(0).dword(0), 1281,
         StreamError::badVersion},
    };
    for (const auto& [list, version, expected] : cases) {
        bool loaded = true;
        EXPECT_EQ(load(list, version, loaded), expected) << list.bytes.size();
        EXPECT_FALSE(loaded);
        EXPECT_EQ(manager.getDataSourceCount(), 0u);
    }
}

TEST_F(V60DataSourcesTest, EachDamagedDataSourceStreamGivesItsErrorAndGoes)
{
    makeShared();
    const Bytes drillDown = drillDownStream();
    const Bytes base = Bytes{}.word(0).word(2).base();
    const struct
    {
        const char* what;
        Bytes stream;
        Status expected;
    } cases[] = {
        {"empty", Bytes{}, ArchiveError::endOfFile},
        {"unknown kind", Bytes{}.word(0).word(3), StreamError::invalidData},
        {"base of another version", Bytes{}.word(0).word(2).base(1282), StreamError::badVersion},
        {"base cut short", base.cut(base.bytes.size() - 3), DataSourceError::loadingSavedData},
        {"drill-down of another version", Bytes{}.word(0).word(2).base().word(1281), StreamError::badVersion},
        {"drill-down without its shared set", drillDown.cut(drillDown.bytes.size() - 4),
         ManagerError::drillDownParameters},
        {"drill-down whose shared set is null", Bytes{}.word(0).word(2).base().word(1280).word(0),
         StreamError::invalidData},
    };
    for (const auto& [what, stream, expected] : cases) {
        ASSERT_OK(manager.resetDataSets());
        writeStream(5, L"DataSource3", stream);
        EXPECT_EQ(manager.loadDataSourceStream(5, 3), expected) << what;
        EXPECT_EQ(manager.getDataSourceCount(), 1u) << what;
        EXPECT_FALSE(exists(5, L"DataSource3")) << what;
    }
}

TEST_F(V60DataSourcesTest, AStreamThatHoldsNothingMakesNoDataSource)
{
    ASSERT_OK(manager.resetDataSets());
    writeStream(5, L"DataSource0", Bytes{}.word(1));
    ASSERT_OK(manager.loadDataSourceStream(5, 0));
    EXPECT_EQ(manager.getDataSourceCount(), 0u);
    EXPECT_FALSE(exists(5, L"DataSource0"));
    EXPECT_NE(manager.loadDataSourceStream(5, 0), Status::ok);
}

/// A reading data source and its report state, outside any manager.
class V60ReadingTest : public testing::Test
{
protected:
    /// With `ofSubreport`, the data source is that of a subreport of the report, over the same columns.
    explicit V60ReadingTest(bool ofSubreport = false)
        : reading(ofSubreport ? addSubreport(report) : report.definition())
    {
        layout->addRef();
        state->addRef();
        EXPECT_OK(DSDataSource::create(*layout, reading.getDatabaseDefinition(), nullptr, state, dataSource));
    }
    ~V60ReadingTest() override
    {
        dataSource.reset();
        state->release();
        layout->release();
    }
    Status read(const Bytes& bytes)
    {
        CSMemFile file(std::as_bytes(std::span(bytes.bytes)));
        CSArchive archive(file, ArchiveMode::load);
        archive.setDocument(reading.getReportDocument());
        DSDataSourceBase& base = *dataSource;
        return base.serialize(archive);
    }

    static RDReportDefinition& addSubreport(TestReport& report)
    {
        RDReportDocument& document = *report.document->addSubreportDocument();
        RDReportDefinition& subreport = *document.getReportDefinition();
        subreport.setFieldDatabase(&report.database);
        EXPECT_OK(subreport.initialise());
        EXPECT_OK(document.createFormulaInterface());
        return subreport;
    }

    TestReport report;
    /// The report whose data source is read.
    RDReportDefinition& reading;
    StateHost host;
    DSRecordLayout* layout = new DSRecordLayout(reading);
    DSReportState* state = new DSReportState(*layout, host);
    std::unique_ptr<DSDataSource> dataSource;
};

/// A reading data source up to the report state's item lists.
Bytes readingUpToLists(std::uint16_t version = 1282, std::uint16_t stateWord = 0x0500)
{
    Bytes bytes;
    bytes.base(1280).word(version);
    bytes.word(stateWord).word(2);              // report state part 1: its version
    bytes.word(3).word(1).word(4).word(0xEEEE); // per-record, memo and formula counts; a skipped word
    bytes.word(6);                              // report state part 2: the print-time formula count
    bytes.word(0xEEEE).word(0xEEEE).word(5);    // two skipped words; the special field count
    bytes.word(40).word(120).word(24).word(0);  // four lengths
    bytes.dword(1500).word(0xEEEE);             // records read; a skipped word
    bytes.dword(2451545).dword(43200);          // date and time of the saved data
    return bytes;
}

/// The rest of a reading data source after its values: the report state's parts 3 to 6, the validity flags and what
/// follows them, with no saved records, variables or totals. The side archives' parts are not there.
///
///     part 3   database slots, constant, recurring and print-time formulas (each a 32-bit count, then the items)
///     part 4   record and group selection snapshots (each a count of at most 1, then the item)
///     part 5   special slots, summaries
///     part 6   groups, cross-tabs (each a count, then the items)
///     flags    saved records valid, formulas valid, totals complete, sorted (shorts)
///     then     the constant formula count, a word, the constant formula length (word), the constant records'
///              stream (32-bit), a word
Bytes listsAndFlags(RDFieldManager& fields, const RDFieldDefinition& amount, const RDFieldDefinition& doubled,
                    std::int16_t savedRecordsValid = 0, const Bytes& groups = Bytes{}.dword(0))
{
    Bytes bytes;
    bytes.dword(1).slot(3, &amount, fields, 0, 1);                    // a database slot: value at offset 1
    bytes.dword(0);                                                   // no constant formula
    bytes.dword(1).slot(5, &doubled, fields, 0, 0).text(L"old text"); // a recurring formula
    bytes.dword(0);                                                   // no print-time formula
    bytes.dword(0).dword(0);                                          // no selection snapshots
    bytes.dword(0);                                                   // no special slot
    bytes.dword(1).slot(6, &amount, fields, 0, 0);                    // a summary of the report: the sum
    bytes.word(0x0500).word(0).field(&amount, fields).word(0).field(nullptr, fields).word(0);
    bytes.append(groups).dword(0); // the groups; no cross-tab
    bytes.word(static_cast<std::uint16_t>(savedRecordsValid)).word(0).word(0).word(0);
    bytes.word(0).word(0xEEEE).word(0).dword(0).word(0xEEEE);
    return bytes;
}

/// Sets the flag of valid formulas of a data source that ends after its flags, and adds the variables: version
/// 0x500, kind, one value: its version, variable 0, no items, then `number` scaled.
void withFormulasValidAndOneVariable(Bytes& bytes, double number)
{
    bytes.bytes[bytes.bytes.size() - 12 - 8 + 2] = 1; // the second of the four flags, which 12 bytes follow
    bytes.word(0x0500).word(1).word(1).word(0x0500).word(0).word(0);
    FLValue written;
    written.setNumber(number);
    const double scaled = written.scaled();
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&scaled);
    bytes.bytes.insert(bytes.bytes.end(), raw, raw + sizeof scaled);
}

/// A reading data source whose state has a slot of a column in use and one of a formula in use.
class V60ReadingSlotsTest : public V60ReadingTest
{
protected:
    explicit V60ReadingSlotsTest(bool ofSubreport = false) : V60ReadingTest(ofSubreport) {}

    /// The whole data source up to the saved records, which are valid as `savedRecordsValid` says.
    Bytes upToSavedRecords(std::int16_t savedRecordsValid) const
    {
        Bytes bytes = readingUpToLists(1281);
        return bytes.append(listsAndFlags(*reading.getFieldManager(), amount, doubled, savedRecordsValid));
    }

    RDFieldDefinition& column(std::wstring_view name) const
    {
        RDDatabaseFieldDefinition* field = nullptr;
        EXPECT_OK(reading.getFieldManager()->findDatabaseField(name, field));
        return *field;
    }
    RDFormulaFieldDefinition& addFormula(std::wstring_view name, std::wstring text) const
    {
        RDFormulaFieldDefinition& formula = reading.getFieldManager()->addFormulaField(name);
        reading.setFormulaText(formula, std::move(text), FormulaSyntax::zentyrScript);
        return formula;
    }

    RDFieldDefinition& amount = column(L"Orders.Amount");
    RDFormulaFieldDefinition& doubled = addFormula(L"Doubled", L"{Orders.Amount} * 2");
    const FieldUse amountUse{&amount};
    const FieldUse doubledUse{&doubled};
};

TEST_F(V60ReadingSlotsTest, TheStatesListsAndTheFlagsAreReadAndTheStateLaysOutItsRecordsByThem)
{
    // Made without a database, the data source takes that of its layout's report as it reads.
    ASSERT_NE(layout->getDatabaseDefinition(), nullptr);
    ASSERT_OK(DSDataSource::create(*layout, nullptr, nullptr, state, dataSource));
    ASSERT_OK(read(upToSavedRecords(0)));
    EXPECT_EQ(dataSource->getDatabaseDefinition(), layout->getDatabaseDefinition());
    EXPECT_EQ(dataSource->counters().recordsRead, 1500u);
    EXPECT_EQ(dataSource->getSavedDataDate(), 2451545);
    EXPECT_EQ(dataSource->getSavedDataTime(), 43200);
    EXPECT_FALSE(dataSource->isUnicodeConverted());
    EXPECT_FALSE(dataSource->passState().savedRecordsValid);

    EXPECT_TRUE(state->holdsStoredAnalysis());
    ASSERT_EQ(state->databaseSlots().size(), 1u);
    EXPECT_EQ(state->databaseSlots()[0]->getField(), &amount);
    EXPECT_EQ(state->databaseSlots()[0]->getByteOffset(), 1u);
    ASSERT_EQ(state->recordDatabaseView().size(), 1u);
    ASSERT_EQ(state->recurringFormulaSlots().size(), 1u);
    EXPECT_EQ(state->recurringFormulaSlots()[0]->getField(), &doubled);
    // The old layout's counts and lengths, as the data source's values gave them.
    const StateCounts& counts = state->getCounts();
    EXPECT_EQ(counts.recordDatabaseFields, 3u);
    EXPECT_EQ(counts.recurringFormulas, 4u);
    EXPECT_EQ(counts.databaseLength, 120u);
    EXPECT_EQ(counts.recurringFormulaLength, 24u);
    EXPECT_EQ(counts.printTimeFormulas, 6u);
    FieldSlotPlace place;
    ASSERT_OK(state->getFieldSlot(amount, place));
    EXPECT_EQ(place.byteOffset, 1u);
}

// The variables that a pass left behind are read with the record window off the formula interface: a data source
// whose processing had put it there takes it off.
TEST_F(V60ReadingSlotsTest, PassVariablesAreReadWithTheRecordWindowOffTheFormulaInterface)
{
    Bytes bytes = upToSavedRecords(0);
    // Formulas valid (the second of the four flags, which 12 bytes follow); then the variables: version 0x500, kind,
    // no value.
    bytes.bytes[bytes.bytes.size() - 12 - 8 + 2] = 1;
    bytes.word(0x0500).word(1).word(0);
    FLFormulaInterface& formulas = *report.document->getFormulaInterface();
    ignoreStatus(dataSource->startBackgroundProcessing(nullptr, 0, true));
    DSRecordWindow* pushed = formulas.exchangeEvaluationContext(nullptr);
    formulas.exchangeEvaluationContext(pushed);
    ASSERT_EQ(pushed, &dataSource->getWindow());

    ASSERT_OK(read(bytes));
    EXPECT_TRUE(dataSource->passState().formulasValid);
    EXPECT_EQ(formulas.exchangeEvaluationContext(nullptr), nullptr);
}

// What the variables held when the pass ended is where the formulas of printing go on from: the data source's own
// table takes it, beside what it holds already.
TEST_F(V60ReadingSlotsTest, PassVariablesReadJoinTheDataSourcesOwnValues)
{
    FLFormulaVariableManager& variables = report.document->getFormulaInterface()->variables();
    FLFormulaVariable& total = variables.createVariable(L"total", FormulaType::number, VariableScope::global, nullptr);
    FLFormulaVariable& seen = variables.createVariable(L"seen", FormulaType::number, VariableScope::global, nullptr);
    ASSERT_EQ(variables.getIndex(total, true), 0u);
    FLFormulaVariableValues& own = *dataSource->getFormulaVariables();
    own.getValueForWriting(seen).setNumber(7);

    Bytes bytes = upToSavedRecords(0);
    withFormulasValidAndOneVariable(bytes, 1234.5);

    ASSERT_OK(read(bytes));
    const FLValue* read = own.findValue(total);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->number(), 1234.5);
    const FLValue* kept = own.findValue(seen);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->number(), 7);
}

/// The data source of a subreport of the report.
class V60SubreportReadingSlotsTest : public V60ReadingSlotsTest
{
protected:
    V60SubreportReadingSlotsTest() : V60ReadingSlotsTest(true) {}
};

// A subreport's values name its own variables by their places among them: its main report's variables, here one of
// another type first, take none of them.
TEST_F(V60SubreportReadingSlotsTest, PassVariablesAreTheSubreportsOwnVariables)
{
    FLFormulaVariableManager& mainVariables = report.document->getFormulaInterface()->variables();
    FLFormulaVariable& seen =
        mainVariables.createVariable(L"seen", FormulaType::string, VariableScope::global, nullptr);
    FLFormulaVariable& total = reading.getReportDocument()->getFormulaInterface()->variables().createVariable(
        L"total", FormulaType::number, VariableScope::global, nullptr);
    ASSERT_EQ(mainVariables.getIndex(seen, true), 0u);
    ASSERT_EQ(total.getIndex(true), 0u);

    Bytes bytes = upToSavedRecords(0);
    withFormulasValidAndOneVariable(bytes, -6.25);

    ASSERT_OK(read(bytes));
    const FLValue* read = dataSource->getFormulaVariables()->findValue(total);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->number(), -6.25);
    EXPECT_EQ(dataSource->getFormulaVariables()->findValue(seen), nullptr);
}

TEST_F(V60ReadingSlotsTest, ValidSavedRecordsAreTheArchivedStoresWhoseCountIsTheRecordsSelected)
{
    Bytes bytes = upToSavedRecords(1);
    // The saved records: present, a new store, layout 0x500, record sizes 120 and 24, no spilled fields, 7 records;
    // sorted, reserved, reserved, no spill on append, finished, even batches; reserved; five stream ids; no index.
    bytes.word(0).word(1).word(0x0500).word(120).word(24).word(0).word(0).dword(7);
    bytes.word(0).word(0).word(0).word(0).word(1).word(0).word(0);
    bytes.dword(31).dword(0).dword(0).dword(0).dword(0).word(0);
    ASSERT_OK(read(bytes));
    EXPECT_TRUE(dataSource->passState().savedRecordsValid);
    EXPECT_EQ(dataSource->counters().recordsSelected, 7u);
}

TEST_F(V60ReadingTest, VersionsAndTruncationGiveTheirErrors)
{
    const Bytes good = readingUpToLists();
    const struct
    {
        const char* what;
        Bytes bytes;
        Status expected;
    } cases[] = {
        {"version 1280", readingUpToLists(1280), StreamError::badVersion},
        {"version 1283", readingUpToLists(1283), StreamError::badVersion},
        {"state of another version", readingUpToLists(1282, 0x0501), StreamError::badVersion},
        {"state version cut short", good.cut(good.bytes.size() - 39), StateError::stateVersion},
        {"cut in the lengths", good.cut(good.bytes.size() - 17), ArchiveError::endOfFile},
        {"cut in the dates", good.cut(good.bytes.size() - 2), ArchiveError::endOfFile},
    };
    for (const auto& [what, bytes, expected] : cases)
        EXPECT_EQ(read(bytes), expected) << what;
}

TEST_F(V60ReadingTest, TheReportStatesPartsReadWhatTheirKindHolds)
{
    const auto readPart = [&](std::uint16_t kind, const Bytes& bytes, const DSV60LayoutBlock* block = nullptr) {
        Bytes withEnd = bytes;
        withEnd.word(0xABCD);
        CSMemFile file(std::as_bytes(std::span(withEnd.bytes)));
        CSArchive archive(file, ArchiveMode::load);
        const Status status = state->readV60Record(archive, kind, block);
        std::uint16_t next = 0;
        EXPECT_OK(archive.read(next));
        EXPECT_EQ(next, 0xABCD) << "part " << kind << " read a wrong number of bytes";
        return status;
    };
    EXPECT_OK(readPart(2, Bytes{}.word(9)));
    EXPECT_EQ(state->getCounts().printTimeFormulas, 9u);
    EXPECT_OK(readPart(8, Bytes{}.text(L"kept")));
    EXPECT_OK(readPart(9, Bytes{}.text(L"Orders")));
    for (const std::uint16_t ignored : {7, 13})
        EXPECT_OK(readPart(ignored, Bytes{}));
    EXPECT_OK(readPart(11, Bytes{}));
    EXPECT_EQ(state->getCounts().originalOrderGroups, 0u);

    DSV60LayoutBlock block;
    block.counts = {.constantDatabaseFields = 1,
                    .recordDatabaseFields = 2,
                    .memoAndBlobFields = 3,
                    .sqlExpressions = 99,
                    .constantFormulas = 4,
                    .recurringFormulas = 5,
                    .specialSlots = 6,
                    .constantFormulaLength = 80,
                    .recurringFormulaLength = 90,
                    .databaseLength = 100,
                    .constantDatabaseLength = 70,
                    .specialSlotLength = 110};
    EXPECT_OK(readPart(12, Bytes{}, &block));
    const StateCounts& counts = state->getCounts();
    EXPECT_EQ(counts.sqlExpressions, 0u); // not one of the old layout's counts
    EXPECT_EQ(
        (std::vector<std::uint32_t>{counts.constantDatabaseFields, counts.recordDatabaseFields,
                                    counts.memoAndBlobFields, counts.constantFormulas, counts.recurringFormulas,
                                    counts.specialSlots, counts.constantDatabaseLength, counts.constantFormulaLength,
                                    counts.recurringFormulaLength, counts.databaseLength, counts.specialSlotLength}),
        (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 70, 80, 90, 100, 110}));
}

TEST_F(V60ReadingTest, AGroupSnapshotOfTheGroupAsItIsRaisesNoChangeOfGroupingAndOneOfAnotherFieldDoes)
{
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    const FieldUse amountUse(&amount);
    report.addGroup(customer);
    RDFieldManager& fields = report.fields();
    // Part 6: one group (0x500, it has a pair, the pair's group number 0, then its options: 0x500, the field, its
    // condition and direction (shorts: 0, ascending), a spare word, no owner pair (short), no named groups (short
    // 1), the others' name (empty), top N (0), keep the others (short), their name (empty), no group-name field and
    // no order formula), then no cross-tab.
    const auto groupOn = [&](const RDFieldDefinition& field) {
        Bytes bytes;
        bytes.dword(1).word(0x0500).word(1).word(0);
        bytes.word(0x0500).field(&field, fields).word(0).word(0).word(0).word(0).word(1);
        bytes.text(L"").word(0).word(0).text(L"").field(nullptr, fields).field(nullptr, fields);
        return bytes.dword(0);
    };
    // A layout and a state of the report with its group.
    RefPtr<DSRecordLayout> grouped(new DSRecordLayout(report.definition()));
    ASSERT_OK(grouped->build({0, static_cast<std::uint16_t>(report->getGroupCount() + 1), true}, false));
    for (const auto& [field, changed] : {std::pair{&customer, false}, std::pair{&amount, true}}) {
        RefPtr<DSReportState> groupState(new DSReportState(*grouped, host));
        const Bytes bytes = groupOn(*field);
        CSMemFile file(std::as_bytes(std::span(bytes.bytes)));
        CSArchive archive(file, ArchiveMode::load);
        archive.setDocument(report.document.get());
        // Part 11 first, as the data source reads it: the report's order of texts, which a string condition is
        // compared under.
        ASSERT_OK(groupState->readV60Record(archive, V60StatePart::definition));
        ASSERT_OK(groupState->readV60Record(archive, V60StatePart::groupSnapshots)) << errorChainText();
        ASSERT_OK(groupState->finishV60Records());
        DSReportChangeSet changes;
        ASSERT_OK(groupState->buildFirstPassAnalysis(nullptr, changes, 0, false));
        EXPECT_EQ(changes.has(ReportChange::grouping), changed);
    }
}

TEST_F(V60ReadingTest, DamagedItemsGiveTheCodeOfTheirClassAndAListOfAnotherKindIsRefused)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    const FieldUse amountUse(&amount);
    RDFieldManager& fields = report.fields();
    const auto readPart = [&](std::uint16_t kind, const Bytes& bytes) {
        CSMemFile file(std::as_bytes(std::span(bytes.bytes)));
        CSArchive archive(file, ArchiveMode::load);
        archive.setDocument(report.document.get());
        return state->readV60Record(archive, kind, nullptr);
    };
    Bytes formulaOfOtherVersion;
    formulaOfOtherVersion.dword(1).word(5).word(0x0501);
    Bytes slotOfOtherVersion;
    slotOfOtherVersion.dword(1).word(3).word(0x0500).field(&amount, fields).word(0).word(0x0600);
    Bytes summaryOfOtherVersion;
    summaryOfOtherVersion.dword(0).dword(1).slot(6, &amount, fields, 0, 0).word(0x0400);
    Bytes unknownKind;
    unknownKind.dword(1).word(7);
    Bytes wrongKind; // a special slot in the list of database slots
    wrongKind.dword(1).slot(4, &amount, fields, 0, 0);
    Bytes negativeCount;
    negativeCount.dword(0xFFFFFFFF);
    Bytes twoSelections;
    twoSelections.dword(2);
    Bytes crossTabOfOtherVersion;
    crossTabOfOtherVersion.dword(0).dword(1).word(0x0502);
    Bytes groupOfOtherVersion;
    groupOfOtherVersion.dword(1).word(0x0501);
    const struct
    {
        const char* what;
        std::uint16_t part;
        Bytes bytes;
        Status expected;
    } cases[] = {
        {"state item", 3, Bytes{}.dword(1).word(3).word(0x0400), StateError::loadingDatabaseFieldItem},
        {"formula", 3, Bytes{}.dword(0).dword(0).append(formulaOfOtherVersion), StateError::loadingFormulaItem},
        {"slot", 3, slotOfOtherVersion, StateError::loadingDatabaseFieldItem},
        {"summary", 5, summaryOfOtherVersion, StateError::loadingSummaryItem},
        {"special", 5, Bytes{}.dword(1).word(4).word(0x0400), StateError::loadingSpecialFieldItem},
        {"unknown kind", 3, unknownKind, Status::memoryFull},
        {"wrong kind", 3, wrongKind, StreamError::invalidData},
        {"negative count", 3, negativeCount, StreamError::invalidData},
        {"two record selections", 4, twoSelections, StreamError::invalidData},
        {"group", 6, groupOfOtherVersion, StateError::loadingGroupItem},
        {"cross-tab", 6, crossTabOfOtherVersion, StateError::loadingCrossTabItem},
        {"cut short", 5, Bytes{}.dword(1).word(4).word(0x0500), StateError::loadingSpecialFieldItem},
    };
    for (const auto& [what, part, bytes, expected] : cases)
        EXPECT_EQ(readPart(part, bytes), expected) << what;
    // The innermost cause of a wrong version word is that word.
    EXPECT_EQ(readPart(3, Bytes{}.dword(1).word(3).word(0x0400)), StateError::loadingDatabaseFieldItem);
    bool holdsVersion = false;
    for (CSErrorRef error = getCurrentError(); error; error = error->cause())
        holdsVersion = holdsVersion || error->code() == StreamError::badVersion;
    EXPECT_TRUE(holdsVersion) << errorChainText();
}

TEST_F(V60DataSourcesTest, TheLaterPartsOfAReadingDataSourceComeFromTheSideArchivesOfItsStream)
{
    TestReport& owner = report;
    RDFieldDefinition& amount = owner.column(L"Orders.Amount");
    RDFormulaFieldDefinition& doubled = owner.addFormula(L"Doubled", L"{Orders.Amount} * 2");
    // The report's details show both, so that its records hold them.
    owner.placeField(owner.detail(), amount);
    owner.placeField(owner.detail(), doubled);
    for (const std::wstring table : {L"Orders", L"Customers"}) {
        SCOPED_TRACE(std::string(table.begin(), table.end()));
        ASSERT_OK(manager.resetDataSets());
        Bytes stream = Bytes{}.word(0).word(1);
        stream.append(readingUpToLists(1281)).append(listsAndFlags(owner.fields(), amount, doubled));
        writeStream(7, L"DataSource0", stream);
        // Side archive 0x50B: the state's stored text. Side archive 0x502: the table names, then the constant
        // database fields' count and length.
        writeStream(0x50B, L"DataSource0 7l SS", Bytes{}.text(L"kept"));
        writeStream(0x502, L"DataSource0 7l SS", Bytes{}.word(1).text(table).word(0).word(0));
        ASSERT_OK(manager.loadDataSourceStream(7, 0)) << errorChainText();
        ASSERT_EQ(manager.getDataSourceCount(), 1u);
        DSDataSourceBase* read = nullptr;
        ASSERT_OK(manager.getDataSourceAt(read, 0));
        ASSERT_NE(read->getReportState(), nullptr);
        // The fields in use read from Orders: a state that read from Customers has other tables.
        EXPECT_EQ(read->getReportState()->haveTablesChanged(), table != L"Orders");
        EXPECT_FALSE(exists(7, L"DataSource0"));
        EXPECT_FALSE(exists(0x50B, L"DataSource0 7l SS"));
        EXPECT_FALSE(exists(0x502, L"DataSource0 7l SS"));
        ASSERT_OK(manager.deleteAllDataSources());
    }
}

TEST_F(V60DataSourcesTest, AGroupsSpareWordsComeFromTheSideArchiveBeforeTheTableNames)
{
    TestReport& owner = report;
    RDFieldDefinition& customer = owner.column(L"Orders.Customer");
    RDFieldDefinition& amount = owner.column(L"Orders.Amount");
    RDFormulaFieldDefinition& doubled = owner.addFormula(L"Doubled", L"{Orders.Amount} * 2");
    owner.placeField(owner.detail(), amount);
    owner.placeField(owner.detail(), doubled);
    owner.addGroup(customer);
    // Part 6: one group of the report's first pair, its options in the main archive (0x500, the field, its condition
    // and direction, a spare word, no owner pair, no named groups, the others' name, top N, keep the others, their
    // name, no group-name field, no order formula).
    Bytes group;
    group.dword(1).word(0x0500).word(1).word(0);
    group.word(0x0500).field(&customer, owner.fields()).word(0).word(0).word(0).word(0).word(1);
    group.text(L"").word(0).word(0).text(L"").field(nullptr, owner.fields()).field(nullptr, owner.fields());
    for (const std::wstring table : {L"Orders", L"Customers"}) {
        SCOPED_TRACE(std::string(table.begin(), table.end()));
        ASSERT_OK(manager.resetDataSets());
        Bytes stream = Bytes{}.word(0).word(1);
        stream.append(readingUpToLists(1281)).append(listsAndFlags(owner.fields(), amount, doubled, 0, group));
        writeStream(7, L"DataSource0", stream);
        // Side archive 0x502 as the old data source wrote it: the group's two spare words while its options went,
        // then part 27's table names and the constant database fields' count and length.
        writeStream(0x502, L"DataSource0 7l SS", Bytes{}.word(1).word(0).word(1).text(table).word(0).word(0));
        ASSERT_OK(manager.loadDataSourceStream(7, 0)) << errorChainText();
        ASSERT_EQ(manager.getDataSourceCount(), 1u);
        DSDataSourceBase* read = nullptr;
        ASSERT_OK(manager.getDataSourceAt(read, 0));
        DSReportState* state = read->getReportState();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->haveTablesChanged(), table != L"Orders");
        // The snapshot is of the report's group as it is.
        DSReportChangeSet changes;
        ASSERT_OK(state->buildFirstPassAnalysis(nullptr, changes, 0, false));
        EXPECT_FALSE(changes.has(ReportChange::grouping));
        EXPECT_FALSE(exists(0x502, L"DataSource0 7l SS"));
        ASSERT_OK(manager.deleteAllDataSources());
    }
}

} // namespace
} // namespace zentyr::test
