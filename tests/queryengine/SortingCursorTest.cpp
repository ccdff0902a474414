/*
 * Checks that the engine's own sort, SortingCursor, gives rows in the order that an ORDER BY
 * statement over the same rows gives in the scratch database. Rows are made in memory, served by a
 * cursor that stands in for a server's, sorted on either road and turned into strings that are
 * compared whole. Small byte limits push runs out to temporary files, so that merging, its memory
 * and its threads are tested along with the order. The later tests leave a sort early, let its
 * source fail or take the temporary folder away, and then look at the error or at the files that
 * remain.
 */
#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/Moments.h"
#include "companions/queryengine/sql/Plan.h"
#include "companions/queryengine/sql/SortingCursor.h"
#include "tests/harness/RandomSeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>

namespace zentyr::test {
namespace {

using qe::Column;
using qe::Cursor;
using qe::Ordering;

/// A row whose texts and bytes it holds itself.
struct HeldRow
{
    // For a text or bytes cell only the kind is set here. Its content stands in texts or bytes at
    // the same index, and GivenRows joins the two when it serves the row, so a HeldRow can be
    // copied or moved freely.
    std::vector<QECell> cells;
    std::vector<std::wstring> texts;
    std::vector<std::vector<std::byte>> bytes;
};

/// Gives the rows that it was given, as a server's cursor would: each row's texts in a place of its own that the
/// next row takes over.
class GivenRows final : public Cursor
{
public:
    // The rows are kept by reference, not copied, so whoever owns them must outlive the cursor.
    explicit GivenRows(const std::vector<HeldRow>& rows, std::size_t columns) : Cursor(columns), m_rows(rows) {}

    bool next() override
    {
        // The position stays at the end once it is reached, so further calls go on returning
        // false.
        if (m_next == m_rows.size())
            return false;
        const HeldRow& row = m_rows[m_next++];
        // The copies replace those of the row before, so a sort that kept a reference to an
        // earlier row's text instead of copying the text would show wrong values in the
        // comparison.
        m_texts = row.texts;
        m_bytes = row.bytes;
        // A row may hold no more cells than the number of columns given to the constructor, and it
        // needs an entry in texts or bytes only at the index of a cell of that kind.
        for (std::size_t index = 0; index < row.cells.size(); ++index) {
            m_row[index] = row.cells[index];
            if (row.cells[index].kind == QECellKind::text)
                m_row[index].text = m_texts[index];
            if (row.cells[index].kind == QECellKind::bytes)
                m_row[index].bytes = m_bytes[index];
        }
        return true;
    }

private:
    const std::vector<HeldRow>& m_rows;
    std::size_t m_next = 0;
    std::vector<std::wstring> m_texts;
    std::vector<std::vector<std::byte>> m_bytes;
};

// Serves the same rows to each cursor opened on it, from the first row on, whatever the request
// says. That lets one database feed the scratch database's road and several sorts in turn. The
// cursors read this object's own rows, so it must live longer than they do.
class GivenDatabase final : public qe::Database
{
public:
    GivenDatabase(std::vector<HeldRow> rows, std::size_t columns) : m_rows(std::move(rows)), m_columns(columns) {}

    std::vector<Column> describe(const qe::Statement&) override { return {}; }
    std::unique_ptr<Cursor> open(const qe::Request&) override { return std::make_unique<GivenRows>(m_rows, m_columns); }

private:
    std::vector<HeldRow> m_rows;
    std::size_t m_columns;
};

/// A cell as text, its kind and the members that the kind uses, so that rows compare whole and show what differs.
std::string show(const QECell& cell)
{
    std::ostringstream out;
    switch (cell.kind) {
    case QECellKind::null: return "null";
    case QECellKind::boolean: out << "boolean " << cell.integer; break;
    case QECellKind::integer: out << "integer " << cell.integer; break;
    case QECellKind::real:
        // Seventeen significant digits tell any two different doubles apart, so 9007199254740992
        // and 9007199254740994 cannot come out as the same text.
        out.precision(17);
        out << "real " << cell.real;
        break;
    case QECellKind::text:
        out << "text '";
        for (const wchar_t character : cell.text)
            character < 0x80 ? out << static_cast<char>(character) : out << "\\u" << static_cast<int>(character);
        out << "'";
        break;
    case QECellKind::bytes: out << "bytes " << cell.bytes.size(); break;
    case QECellKind::date: out << "date " << cell.day; break;
    case QECellKind::time: out << "time " << cell.second << '.' << cell.millisecond; break;
    case QECellKind::dateTime: out << "date-time " << cell.day << ' ' << cell.second << '.' << cell.millisecond; break;
    }
    return out.str();
}

// Each row is turned into a string before the next call to next(), because the cursor may then
// reuse the place where the row's texts stand.
std::vector<std::string> readAll(Cursor& cursor)
{
    std::vector<std::string> rows;
    while (cursor.next()) {
        std::string row;
        for (const QECell& cell : cursor.row())
            row += show(cell) + " | ";
        rows.push_back(row);
    }
    return rows;
}

/// The scratch database's finishing statement that puts the source's columns in the ordering's order.
qe::Request orderingStatement(const Ordering& ordering, const std::vector<QEValueType>& types)
{
    // Columns are named c0, c1 and so on by their place in the source. With columns {1, 0} and one
    // descending text key on column 0, ignoring case, the result is SELECT c1, c0 FROM source0
    // ORDER BY report_sort_key_nocase(report_text(c0)) DESC.
    std::wstring sql = L"SELECT ";
    qe::Request request;
    for (std::size_t index = 0; index < ordering.columns.size(); ++index) {
        sql += (index ? L", c" : L"c") + std::to_wstring(ordering.columns[index]);
        // The types are indexed by source column, not by place in the output, so a reordered
        // column keeps its own type.
        request.columns.push_back(Column{.type = types[ordering.columns[index]]});
    }
    sql += L" FROM source0";
    for (std::size_t index = 0; index < ordering.keys.size(); ++index) {
        const Ordering::Key& key = ordering.keys[index];
        const std::wstring column = L"c" + std::to_wstring(key.column);
        std::wstring sortable;
        // Each family goes through the function that makes its values comparable. Bytes need none
        // and are ordered as they are.
        switch (qe::familyOf(key.type)) {
        case qe::Family::number: sortable = L"report_number(" + column + L")"; break;
        case qe::Family::boolean: sortable = L"report_boolean(" + column + L")"; break;
        case qe::Family::bytes: sortable = L"(" + column + L")"; break;
        case qe::Family::text:
            sortable =
                (ordering.ignoresCase ? L"report_sort_key_nocase(report_text(" : L"report_sort_key(report_text(") +
                column + L"))";
            break;
        case qe::Family::moment:
            sortable = (key.type == QEValueType::date   ? L"report_date("
                        : key.type == QEValueType::time ? L"report_time("
                                                        : L"report_datetime(") +
                       column + L")";
            break;
        }
        // No last key is added to settle ties. Rows that are equal under all keys are expected in
        // the order in which they came, on this road as on the engine's own.
        sql += (index ? L", " : L" ORDER BY ") + sortable + (key.descending ? L" DESC" : L"");
    }
    request.statement = qe::Statement(sql);
    return request;
}

/// Texts that tie once their trailing blanks go, or under one case rule and not the other, or by the locale and not
/// by their code units.
const wchar_t* const texts[] = {L"abc",   L"ABC",  L"Abc ",    L"abc \t", L"\u00e1bc",     L"abd",
                                L"",      L" ",    L"b\u00a0", L"b",      L"Zeta",         L"zeta",
                                L"co-op", L"coop", L"\u00df",  L"ss",     L"\u65e5\u672c", L"a\U0001F600"};

// Makes one cell of the given type. The content of a text or blob goes into the row at the
// column's index, so the row's texts and bytes must already have their full size.
QECell randomCell(QEValueType type, std::mt19937& random, HeldRow& row, std::size_t column)
{
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    QECell cell;
    // About one cell in six is returned before a kind or value is set, whatever the column's type.
    if (pick(6) == 0)
        return cell;
    switch (type) {
    case QEValueType::string:
        cell.kind = QECellKind::text;
        row.texts[column] = texts[pick(std::size(texts))];
        break;
    case QEValueType::number: {
        // Integers and reals together, equal ones among them, and neighbours beyond the reals' exact integers.
        constexpr std::int64_t exact = std::int64_t{1} << 53;
        // 2^53 + 1 has no double of its own: converted, it becomes 9007199254740992, the same as
        // 2^53. A comparison that turned integers into reals would tie the two, and the order of
        // their rows would show it.
        const std::int64_t integers[] = {-3,
                                         0,
                                         2,
                                         7,
                                         exact,
                                         exact + 1,
                                         exact + 2,
                                         std::numeric_limits<std::int64_t>::max(),
                                         std::numeric_limits<std::int64_t>::min()};
        // Both zeros equal the integer 0, and 2.0 equals the integer 2, so ties across the two
        // kinds occur. 9.3e18 lies above the greatest 64-bit integer, about 9.22e18, so a
        // comparison cannot simply convert the real to an integer either.
        const double reals[] = {-2.5,
                                -0.0,
                                0.0,
                                2.0,
                                7.25,
                                9007199254740992.0,
                                9007199254740994.0,
                                9.3e18,
                                1e300,
                                -std::numeric_limits<double>::infinity()};
        if (pick(2) == 0) {
            cell.kind = QECellKind::integer;
            cell.integer = integers[pick(std::size(integers))];
        } else {
            cell.kind = QECellKind::real;
            cell.real = reals[pick(std::size(reals))];
        }
        break;
    }
    case QEValueType::boolean:
        cell.kind = QECellKind::boolean;
        cell.integer = pick(2);
        break;
    case QEValueType::blob: {
        cell.kind = QECellKind::bytes;
        const char* const blobs[] = {"", "a", "ab", "b", "a\0", "\xff"};
        const char* blob = blobs[pick(std::size(blobs))];
        // strlen stops at the first zero byte, so "a" and "a\0" both look like "a" here. Half of
        // those get length 2 and take in the zero byte that follows the letter, which both
        // literals have. This gives values that differ only in a trailing zero.
        const std::size_t length = std::string_view(blob) == "a" && pick(2) ? 2 : std::strlen(blob);
        row.bytes[column].assign(reinterpret_cast<const std::byte*>(blob),
                                 reinterpret_cast<const std::byte*>(blob) + length);
        break;
    }
    default:
        // A few days and seconds, with milliseconds that the comparison leaves out.
        cell.kind = type == QEValueType::date   ? QECellKind::date
                    : type == QEValueType::time ? QECellKind::time
                                                : QECellKind::dateTime;
        cell.day = type == QEValueType::time ? 0 : 2451545 + pick(3);
        // The few values make ties common: three days and three times of day give nine distinct
        // moments. Two cells at second 3599 with 0 and 250 milliseconds look different when shown
        // but tie in the sort, so their rows must keep the order in which they came.
        cell.second = type == QEValueType::date ? 0 : pick(3) * 3599;
        cell.millisecond = type == QEValueType::date ? 0 : pick(2) * 250;
        break;
    }
    return cell;
}

/// Runs the plan on both roads: the scratch database's statement, and the engine's own sort in memory and with runs
/// of a few records spilled and merged, at once and, where a merge reads only three runs, first into longer runs.
void expectSameOrder(qe::Plan plan, const std::vector<HeldRow>& rows, std::size_t columnCount)
{
    // Copied out first, because the plan's own ordering is reset below while the spilling sorts
    // still need it.
    const Ordering ordering = *plan.ordering;
    auto database = std::make_shared<GivenDatabase>(rows, columnCount);
    plan.sources = {{database, qe::Request{}}};

    // With an ordering set the plan sorts by itself; once it is reset, the finishing statement
    // does the work. Both runs open the same database anew and so read the same rows.
    const std::vector<std::string> sorted = readAll(*plan.run());
    plan.ordering.reset();
    const std::vector<std::string> relayed = readAll(*plan.run());
    EXPECT_EQ(sorted, relayed);

    constexpr std::size_t fewRecords = 600;
    qe::SortingCursor spilling(database->open({}), ordering, fewRecords);
    EXPECT_EQ(readAll(spilling), relayed);
    // Makes sure that the small limit really caused spilling. 100 rows must give at least six runs
    // and 299 rows at least fifteen, so a run holds fewer than twenty rows on average.
    EXPECT_GT(spilling.spilledRuns(), rows.size() / 20);

    // Merging three runs at a time cannot take in the six or more runs at once, so some must first
    // be merged into longer ones. That must not disturb the order of ties.
    qe::SortingCursor narrow(database->open({}), ordering, fewRecords, 3);
    EXPECT_EQ(readAll(narrow), relayed);
}

TEST(SortingCursor, OrdersRandomRowsAsTheScratchDatabaseDoesOnEveryRoad)
{
    // All cases draw from this one generator, so adding, removing or moving a pick changes what
    // the same seed produces from there on.
    std::mt19937 random(printedSeed(L"ZENTYR_SORTING_CURSOR_SEED", "sorting cursor"));
    const QEValueType types[] = {QEValueType::string, QEValueType::number,   QEValueType::boolean, QEValueType::date,
                                 QEValueType::time,   QEValueType::dateTime, QEValueType::blob};
    constexpr int cases = 40;
    for (int round = 0; round < cases; ++round) {
        const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        // The last column numbers the rows, so that the order of ties shows.
        std::vector<QEValueType> columnTypes;
        for (int count = 1 + pick(4); count > 0; --count)
            columnTypes.push_back(types[pick(std::size(types))]);
        columnTypes.push_back(QEValueType::int32);

        Ordering ordering{.ignoresCase = pick(2) == 0};
        for (std::size_t column = 0; column < columnTypes.size(); ++column)
            ordering.columns.push_back(column);
        // The output's order then differs from the source's, while the keys go on naming source
        // columns. A mix-up of the two numberings shows as a wrong order or wrong values.
        if (pick(2))
            std::ranges::reverse(ordering.columns);
        // Leaves out the row number, so that it is never a key and cannot settle the ties that it
        // is there to reveal.
        const auto dataColumns = static_cast<int>(columnTypes.size()) - 1;
        if (pick(4) == 0) {
            // One column many times, whose ranks fill the room for them, and then the others, which the records'
            // own comparison orders among the rows that the ranks leave tied.
            constexpr int repeats = 13;
            const auto first = static_cast<std::size_t>(pick(dataColumns));
            // Rows that tie on the first of these keys tie on all the repeats, whatever their
            // directions, so the repeats use up room without changing the order. With three data
            // columns this makes 13 + 3 = 16 keys.
            for (int count = 0; count < repeats; ++count)
                ordering.keys.push_back({first, columnTypes[first], pick(2) == 0});
            for (std::size_t column = 0; column < columnTypes.size() - 1; ++column)
                ordering.keys.push_back({column, columnTypes[column], pick(2) == 0});
        }
        // Runs only if the branch above added no keys. The one to three columns are drawn
        // independently, so the same one may come twice, even in opposite directions.
        for (int count = ordering.keys.empty() ? 1 + pick(3) : 0; count > 0; --count) {
            const auto column = static_cast<std::size_t>(pick(dataColumns));
            ordering.keys.push_back({column, columnTypes[column], pick(2) == 0});
        }

        std::vector<HeldRow> rows(100 + pick(200));
        for (std::size_t number = 0; number < rows.size(); ++number) {
            HeldRow& row = rows[number];
            // randomCell writes into these by column index, so they are sized before the first
            // cell is made.
            row.texts.resize(columnTypes.size());
            row.bytes.resize(columnTypes.size());
            for (std::size_t column = 0; column + 1 < columnTypes.size(); ++column)
                row.cells.push_back(randomCell(columnTypes[column], random, row, column));
            row.cells.push_back(QECell{.kind = QECellKind::integer, .integer = static_cast<std::int64_t>(number)});
        }

        qe::Plan plan;
        plan.finish = orderingStatement(ordering, columnTypes);
        plan.ordering = ordering;
        std::string described = "case " + std::to_string(round) + ", columns";
        for (const QEValueType type : columnTypes)
            described += ' ' + std::to_string(static_cast<int>(type));
        described += ordering.ignoresCase ? ", ignoring case, keys" : ", keys";
        for (const Ordering::Key& key : ordering.keys)
            described += ' ' + std::to_string(key.column) + (key.descending ? " down" : " up");
        // The description is printed with any failure below, and it names the keys by source
        // column.
        SCOPED_TRACE(described);
        expectSameOrder(std::move(plan), rows, columnTypes.size());
        // A failed EXPECT does not end the test, so without this the remaining cases would run on
        // and bury the first one that failed.
        if (HasFailure())
            return;
    }
}

// The names come in ascending order, so each run brings names later than nearly all that came
// before it, instead of drawing on one small set of values.
TEST(SortingCursor, OrdersRowsThatComeInTheirOrderBeyondTheValuesOfTheFirstRun)
{
    // Every run after the first holds values that the first did not, which the records' codes leave tied.
    std::vector<HeldRow> rows(3000);
    for (std::size_t number = 0; number < rows.size(); ++number) {
        HeldRow& row = rows[number];
        // Three rows in a row share a name: 0 to 2 are "Name 100000", 3 to 5 "Name 100001", and
        // the last three "Name 100999". Starting at 100000 keeps all numbers six digits long. The
        // second key runs downwards, so the rows come out as 2, 1, 0, 5, 4, 3 and so on.
        row.texts = {L"Name " + std::to_wstring(100000 + number / 3), L""};
        row.bytes.resize(2);
        row.cells = {QECell{.kind = QECellKind::text},
                     QECell{.kind = QECellKind::integer, .integer = static_cast<std::int64_t>(number)}};
    }
    const Ordering ordering{.columns = {0, 1},
                            .keys = {{0, QEValueType::string, false}, {1, QEValueType::number, true}}};
    auto database = std::make_shared<GivenDatabase>(rows, 2);
    // No ordering is set on this plan, so its finishing statement gives the expected rows.
    qe::Plan plan;
    plan.finish = orderingStatement(ordering, {QEValueType::string, QEValueType::int32});
    plan.sources = {{database, qe::Request{}}};
    const std::vector<std::string> relayed = readAll(*plan.run());

    qe::SortingCursor sorting(database->open({}), ordering, 16 * 1024);
    EXPECT_EQ(readAll(sorting), relayed);
    // With at least eleven runs for 3000 rows, a run holds about 270 rows on average, or some
    // ninety of the thousand names.
    EXPECT_GT(sorting.spilledRuns(), 10);
}

/// Rows of one number each, from 0 upwards.
std::vector<HeldRow> numberRows(std::int64_t count)
{
    // Texts and bytes stay empty, which GivenRows allows because it looks into them only for cells
    // of those kinds.
    std::vector<HeldRow> rows(static_cast<std::size_t>(count));
    for (std::int64_t number = 0; number < count; ++number)
        rows[static_cast<std::size_t>(number)].cells = {QECell{.kind = QECellKind::integer, .integer = number}};
    return rows;
}

TEST(SortingCursor, HoldsNoMoreThanARunsMemoryToMergeHoweverManyRunsWentToFiles)
{
    // Numbers by their last digit, downwards; ties keep the order in which they came.
    constexpr std::int64_t count = 3000;
    // The stable sort gives 9, 19, 29 up to 2999, then 8, 18 and so on, 300 numbers for each
    // digit. A merge that took equal rows from a later run first would break the rise within a
    // digit.
    std::vector<std::int64_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    std::ranges::stable_sort(expected, std::greater{}, [](std::int64_t number) { return number % 10; });

    // Puts the last digit in front of the number itself, so that the sort has a key with many ties
    // and the second column still tells which row is which.
    struct LastDigit final : public Cursor
    {
        explicit LastDigit(std::unique_ptr<Cursor> source) : Cursor(2), source(std::move(source)) {}
        bool next() override
        {
            if (!source->next())
                return false;
            m_row[0] = QECell{.kind = QECellKind::integer, .integer = source->row()[0].integer % 10};
            m_row[1] = source->row()[0];
            return true;
        }
        std::unique_ptr<Cursor> source;
    };
    GivenDatabase database(numberRows(count), 1);
    constexpr std::size_t runBytes = 4096;
    constexpr std::size_t width = 4;
    qe::SortingCursor sorting(std::make_unique<LastDigit>(database.open({})),
                              Ordering{.columns = {0, 1}, .keys = {{0, QEValueType::number, true}}}, runBytes, width);
    std::vector<std::int64_t> sorted;
    while (sorting.next())
        sorted.push_back(sorting.row()[1].integer);
    // More than 16 runs cannot be brought down to one in two rounds of merging four at a time: 17
    // runs leave five, and five leave two. Runs that are themselves merged are therefore merged
    // again.
    EXPECT_GT(sorting.spilledRuns(), width * width);
    // Shows that the buffers were measured at all; a count left at zero would meet the limit below
    // without proving anything.
    EXPECT_GT(sorting.mostMergeBufferBytes(), 0u);
    EXPECT_LE(sorting.mostMergeBufferBytes(), runBytes);
    EXPECT_EQ(sorted, expected);
}

/// Gives the rows of its source, and then fails.
struct FailsLate final : public Cursor
{
    explicit FailsLate(std::unique_ptr<Cursor> source) : Cursor(1), source(std::move(source)) {}
    bool next() override
    {
        // The error takes the place of the false that would mark the end, so a reader meets it
        // only after it has had every row.
        if (!source->next())
            throw qe::EngineError{QEResult::rowsetFailed, L"The server went away."};
        m_row[0] = source->row()[0];
        return true;
    }
    std::unique_ptr<Cursor> source;
};

/// The system's temporary folder, for this process, while it lives.
struct TemporaryFolder
{
    // The environment belongs to the whole process, so every thread sees the change. Both
    // variables are set because Windows looks at TMP first and then at TEMP when asked for the
    // temporary folder. The old values are saved before they are overwritten.
    explicit TemporaryFolder(const std::wstring& folder)
    {
        for (const wchar_t* name : {L"TMP", L"TEMP"}) {
            wchar_t value[MAX_PATH] = {};
            const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
            before.emplace_back(name, length ? std::optional<std::wstring>(value) : std::nullopt);
            SetEnvironmentVariableW(name, folder.c_str());
        }
    }
    ~TemporaryFolder()
    {
        for (const auto& [name, value] : before)
            SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
    }
    std::vector<std::pair<const wchar_t*, std::optional<std::wstring>>> before;
};

/// A folder of this process's own in the system's temporary folder, removed with what it holds.
struct OwnFolder
{
    OwnFolder()
    {
        wchar_t temporary[MAX_PATH + 1] = {};
        // The path comes back with a backslash at its end, so the folder's name is appended
        // directly. The process number keeps test processes that run at the same time out of each
        // other's folders.
        GetTempPathW(MAX_PATH + 1, temporary);
        path = std::wstring(temporary) + L"sort-files-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path.c_str(), nullptr);
    }
    ~OwnFolder()
    {
        // RemoveDirectoryW removes only an empty folder, so the files have to go first.
        for (const std::wstring& name : names())
            DeleteFileW((path + L"\\" + name).c_str());
        RemoveDirectoryW(path.c_str());
    }
    std::vector<std::wstring> names() const
    {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        // FindFirstFileW has already filled in the first entry, so the entry is looked at before
        // the next is asked for. The entries "." and ".." are passed over, or the folder would not
        // count as empty even without files.
        do {
            if (std::wstring_view(data.cFileName) != L"." && std::wstring_view(data.cFileName) != L"..")
                found.emplace_back(data.cFileName);
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return found;
    }
    std::wstring path;
};

TEST(SortingCursor, LeavesNoFileInTheTemporaryFolderWhetherItEndsIsLeftOrFails)
{
    GivenDatabase database(numberRows(3000), 1);
    const Ordering downwards{.columns = {0}, .keys = {{0, QEValueType::number, true}}};
    // The order of these two matters. The folder is made inside the real temporary folder, before
    // the variables point to it, and on the way out the variables are restored before the folder
    // is removed.
    const OwnFolder folder;
    const TemporaryFolder temporary(folder.path);
    // Read to its end, left within the merge, and left by a source that fails while a run is on its way to a file.
    for (const int rowsRead : {3000, 5}) {
        SCOPED_TRACE(rowsRead);
        {
            qe::SortingCursor sorting(database.open({}), downwards, 4096, 4);
            for (int row = 0; row < rowsRead; ++row)
                ASSERT_TRUE(sorting.next());
            // After all 3000 rows there is no other, while after five the sixth must still come.
            // The cursor is alive here in both passes, so its files must still be in the folder.
            EXPECT_EQ(sorting.next(), rowsRead == 5);
            EXPECT_FALSE(folder.names().empty()) << "The runs went to no file.";
        }
        // The files let go are closed, and so deleted, on a thread of their own.
        qe::SortRunFile::awaitClosed();
        // The name is asked for only when the check fails, and so only when the list had something
        // in it; front() on an empty list would be undefined.
        EXPECT_TRUE(folder.names().empty()) << folder.names().front();
    }
    {
        qe::SortingCursor failing(std::make_unique<FailsLate>(database.open({})), downwards, 4096, 4);
        // The very first call throws, because the sort has to read its source to the end before it
        // can know the first row.
        EXPECT_THROW(failing.next(), qe::EngineError);
    }
    qe::SortRunFile::awaitClosed();
    EXPECT_TRUE(folder.names().empty());
}

TEST(SortingCursor, StopsItsThreadsWhereItIsLeftWhileRunsAreWrittenOrMerged)
{
    GivenDatabase database(numberRows(3000), 1);
    const Ordering downwards{.columns = {0}, .keys = {{0, QEValueType::number, true}}};
    // Left after a few rows of the merge, and before reading at all.
    for (const int rowsRead : {5, 0}) {
        SCOPED_TRACE(rowsRead);
        // Destroyed at the end of each pass, with rows still to merge or with nothing read yet.
        // Its destructor has to return for the test to go on, so a thread that was not stopped
        // would show as a hang or a crash, not as a failed check.
        qe::SortingCursor sorting(database.open({}), downwards, 4096, 4);
        for (int row = 0; row < rowsRead; ++row) {
            ASSERT_TRUE(sorting.next());
            // Downwards from 2999, so the five rows read are 2999 to 2995.
            EXPECT_EQ(sorting.row()[0].integer, 2999 - row);
        }
    }
    // Left by a source that fails while a run is on its way to a file.
    qe::SortingCursor failing(std::make_unique<FailsLate>(database.open({})), downwards, 4096, 4);
    try {
        failing.next();
        ADD_FAILURE() << "The source's failure was lost.";
    } catch (const qe::EngineError& error) {
        // The source's own error must reach the caller with its text unchanged, even if other
        // threads are busy with a run at that moment.
        EXPECT_EQ(error.description, L"The server went away.");
    }
}

TEST(SortingCursor, FailsWhereARunCannotGoToAFile)
{
    // Every temporary file is made in a folder that is not there.
    GivenDatabase database(numberRows(3000), 1);
    // Set before the sort begins and restored after it is gone, as locals are destroyed in reverse
    // order. The limit of 4096 bytes is far too small for 3000 rows, so the sort has to ask for a
    // file.
    const TemporaryFolder missing(L"C:\\no such folder of the sort");
    qe::SortingCursor sorting(database.open({}), Ordering{.columns = {0}, .keys = {{0, QEValueType::number, true}}},
                              4096);
    try {
        sorting.next();
        ADD_FAILURE() << "The rows were handed on without the runs that did not reach a file.";
    } catch (const qe::EngineError& error) {
        EXPECT_EQ(error.result, QEResult::rowsetFailed);
        // Only the start is compared, since the error number that follows comes from the system.
        EXPECT_TRUE(error.description.starts_with(
            L"The rows cannot be sorted: a temporary file cannot be written or read (error "))
            << error.description;
    }
}

TEST(SortingCursor, FailsAsTheScratchDatabaseDoesOnAValueThatItsColumnCannotCompare)
{
    HeldRow row;
    row.texts = {L"12"};
    row.bytes.resize(1);
    row.cells = {QECell{.kind = QECellKind::text}};
    qe::Plan plan;
    plan.ordering = Ordering{.columns = {0}, .keys = {{0, QEValueType::date, false}}};
    plan.sources = {{std::make_shared<GivenDatabase>(std::vector{row}, 1), qe::Request{}}};
    try {
        // A single row has no other to be compared with, so the failure must come from reading its
        // key, not from a comparison. The call to run() stands within the try as well, so it does
        // not matter which of the two calls throws.
        plan.run()->next();
        ADD_FAILURE() << "A text was put among dates.";
    } catch (const qe::EngineError& error) {
        EXPECT_EQ(error.result, QEResult::rowsetFailed);
        EXPECT_EQ(error.description, L"A field that is compared or summarised holds a value that is not of its type.");
    }
}

TEST(SortingCursor, FailsAtARowThatItCannotCompareBeforeALaterFailureOfItsSource)
{
    // Dates but for one text, far enough on that its row is made into a record on the sort's own thread, and the
    // source fails after its last row, which it may reach first.
    std::vector<HeldRow> rows(3000);
    for (std::size_t number = 0; number < rows.size(); ++number) {
        HeldRow& row = rows[number];
        row.texts = {L"12"};
        row.bytes.resize(1);
        // Row 2500 alone is a text; the others are dates that repeat every seven rows. The 499
        // rows after it give the source time to reach its own failure while the record is still
        // being made.
        row.cells = {number == 2500 ? QECell{.kind = QECellKind::text}
                                    : QECell{.kind = QECellKind::date, .day = 2451545 + static_cast<int>(number % 7)}};
    }
    GivenDatabase database(rows, 1);
    qe::SortingCursor sorting(std::make_unique<FailsLate>(database.open({})),
                              Ordering{.columns = {0}, .keys = {{0, QEValueType::date, false}}}, 4096);
    try {
        sorting.next();
        ADD_FAILURE() << "A text was put among dates.";
    } catch (const qe::EngineError& error) {
        // Two errors are possible, and the one that belongs to the earlier row must win, whichever
        // thread meets its own first. Otherwise the message would depend on timing.
        EXPECT_EQ(error.description, L"A field that is compared or summarised holds a value that is not of its type.");
    }
}

} // namespace
} // namespace zentyr::test
