#include "companions/queryengine/drivers/SqliteFunctions.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/drivers/SqliteValues.h"
#include "companions/queryengine/drivers/TextSortKeys.h"
#include "interfaces/QueryEngineSchema.h"
#include "support/strings/Strings.h"

#include <optional>

namespace zentyr::qe {
namespace {

/// Room for converting texts, one for each connection, whose lock guards it.
struct Buffers
{
    std::wstring left;
    std::wstring right;
    std::string narrowed;
    Utf8SortKeys matchingCase{0};
    Utf8SortKeys ignoringCase{NORM_IGNORECASE};
};

Buffers& buffersOf(sqlite3_context* context)
{
    return *static_cast<Buffers*>(sqlite3_user_data(context));
}

/// The texts' order by their sort keys, which the connection remembers by the texts' UTF-8 bytes: a text met before
/// is neither widened nor looked up as a wide text again. Where the platform makes no key, it compares the texts.
template <DWORD flags>
int collate(void* room, int leftSize, const void* left, int rightSize, const void* right) noexcept
{
    const std::string_view first(static_cast<const char*>(left), leftSize);
    const std::string_view second(static_cast<const char*>(right), rightSize);
    if (first == second)
        return 0;
    try {
        auto& buffers = *static_cast<Buffers*>(room);
        Utf8SortKeys& keys = flags == 0 ? buffers.matchingCase : buffers.ignoringCase;
        keys.forgetIfFull();
        const Utf8SortKeys::Known* firstKey = keys.lookUp(first, buffers.left);
        const Utf8SortKeys::Known* secondKey = firstKey ? keys.lookUp(second, buffers.right) : nullptr;
        if (firstKey && secondKey)
            return firstKey->key.compare(secondKey->key);
        return compareStringsEx(flags, widen(first, buffers.left), widen(second, buffers.right)) - CSTR_EQUAL;
    } catch (const std::bad_alloc&) {
        // A collation has no way to fail.
        return first.compare(second);
    }
}

using Function = void(sqlite3_context*, sqlite3_value**);

/// No exception may pass through SQLite.
template <Function function>
void call(sqlite3_context* context, int, sqlite3_value** arguments) noexcept
{
    try {
        function(context, arguments);
    } catch (const EngineError&) {
        sqlite3_result_error(context, "A field that is compared or summarised holds a value that is not of its type.",
                             -1);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

QECell cellOf(sqlite3_context* context, sqlite3_value* value, QEValueType type)
{
    QECell cell;
    readCell(value, Column{.type = type}, cell, buffersOf(context).left);
    return cell;
}

template <QEValueType type>
void comparable(sqlite3_context* context, sqlite3_value** arguments)
{
    QECell cell = cellOf(context, arguments[0], type);
    cell.millisecond = 0;
    giveCell(context, cell, buffersOf(context).narrowed);
}

/// Whether the UTF-8 text ends in a character that a report counts as a blank, and where that character starts.
std::optional<std::size_t> findTrailingBlank(std::string_view text)
{
    constexpr std::string_view asciiBlanks = " \t\n\v\f\r";
    const auto last = static_cast<unsigned char>(text.back());
    if (last < 0x80)
        return asciiBlanks.find(static_cast<char>(last)) == asciiBlanks.npos ? std::nullopt
                                                                             : std::optional(text.size() - 1);
    // Every other blank, such as a no-break space or an ideographic space, is one UTF-16 unit.
    constexpr unsigned char continuationMask = 0xC0;
    constexpr unsigned char continuation = 0x80;
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & continuationMask) == continuation)
        --start;
    wchar_t character = 0;
    const int converted = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data() + start,
                                              static_cast<int>(text.size() - start), &character, 1);
    return converted == 1 && isSpace(character) ? std::optional(start) : std::nullopt;
}

/// Without the trailing blanks that the report's own comparison leaves out.
std::string_view trimmedTextOf(sqlite3_value* value)
{
    std::string_view text = textOf(value);
    while (!text.empty()) {
        const std::optional<std::size_t> blank = findTrailingBlank(text);
        if (!blank)
            break;
        text = text.substr(0, *blank);
    }
    return text;
}

void comparableText(sqlite3_context* context, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return;
    const std::string_view text = trimmedTextOf(arguments[0]);
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

template <bool (*test)(std::wstring_view, std::wstring_view, Case)>
void matches(sqlite3_context* context, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL)
        return;
    Buffers& buffers = buffersOf(context);
    const Case letterCase = sqlite3_value_int(arguments[2]) ? Case::ignore : Case::match;
    sqlite3_result_int(context, test(widen(trimmedTextOf(arguments[0]), buffers.left),
                                     widen(textOf(arguments[1]), buffers.right), letterCase));
}

/// The text's sort key in the user's locale: ordering by it is ordering by the collation of the same case rule, for
/// the price of one key a row rather than two texts compared a step of the sort.
///
/// The key compares byte by byte, as a BLOB and a text of the binary collation both do. In a database of UTF-8 it is
/// given as a text, which SQLite's sorter compares by a quick path of its own, where a BLOB takes the general one
/// that unpacks a record for every comparison. In a database of UTF-16 SQLite would convert such a text, which is
/// no UTF-8, so it stays a BLOB there. The argument, a text that report_text gave, is in the database's encoding
/// until it is read, and every row of the connection gives the same answer, so one sort never mixes the two.
template <Utf8SortKeys Buffers::* keys>
void sortKey(sqlite3_context* context, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return;
    const bool asText = sqlite3_value_encoding(arguments[0]) == SQLITE_UTF8;
    Buffers& buffers = buffersOf(context);
    const std::string* key = (buffers.*keys).keyOf(textOf(arguments[0]), buffers.left);
    if (!key)
        return sqlite3_result_error(context, "A text cannot be put in order.", -1);
    if (asText)
        return sqlite3_result_text64(context, key->data(), key->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_result_blob64(context, key->data(), key->size(), SQLITE_TRANSIENT);
}

/// In hundredths. SQLite zeroes it; the mean and the squares follow Welford's method.
struct Totals
{
    double count;
    double sum;
    double mean;
    double squares;
};

void accumulate(sqlite3_context* context, sqlite3_value** arguments)
{
    const QECell cell = cellOf(context, arguments[0], QEValueType::number);
    if (cell.isNull())
        return;
    auto* totals = static_cast<Totals*>(sqlite3_aggregate_context(context, sizeof(Totals)));
    if (!totals)
        throw std::bad_alloc();

    const double value = cell.hundredths();
    const double deviation = value - totals->mean;
    totals->count += 1;
    totals->sum += value;
    totals->mean += deviation / totals->count;
    totals->squares += deviation * (value - totals->mean);
}

template <QESummaryOperation operation>
void finish(sqlite3_context* context)
{
    using enum QESummaryOperation;
    constexpr double scale = 100;
    const auto* totals = static_cast<const Totals*>(sqlite3_aggregate_context(context, 0));
    if (!totals)
        return;
    if (operation == sum || operation == average)
        return sqlite3_result_double(context, totals->sum / (operation == sum ? 1 : totals->count) / scale);

    const bool isSample = operation == sampleVariance || operation == sampleStandardDeviation;
    const bool isVariance = operation == sampleVariance || operation == populationVariance;
    const double divisor = totals->count - (isSample ? 1 : 0);
    if (divisor == 0)
        return;
    const double variance = totals->squares / divisor / (scale * scale);
    sqlite3_result_double(context, isVariance ? variance : std::sqrt(variance));
}

struct Entry
{
    const char* name;
    int argumentCount;
    void (*scalar)(sqlite3_context*, int, sqlite3_value**);
    void (*finishAggregate)(sqlite3_context*);
};

constexpr Entry entries[] = {
    {"report_text", 1, call<comparableText>, nullptr},
    {"report_number", 1, call<comparable<QEValueType::number>>, nullptr},
    {"report_boolean", 1, call<comparable<QEValueType::boolean>>, nullptr},
    {"report_date", 1, call<comparable<QEValueType::date>>, nullptr},
    {"report_time", 1, call<comparable<QEValueType::time>>, nullptr},
    {"report_datetime", 1, call<comparable<QEValueType::dateTime>>, nullptr},
    {"report_sort_key", 1, call<sortKey<&Buffers::matchingCase>>, nullptr},
    {"report_sort_key_nocase", 1, call<sortKey<&Buffers::ignoringCase>>, nullptr},
    {"report_like", 3, call<matches<matchWildcard>>, nullptr},
    {"report_starts_with", 3, call<matches<startsWith>>, nullptr},
    {"report_sum", 1, nullptr, finish<QESummaryOperation::sum>},
    {"report_avg", 1, nullptr, finish<QESummaryOperation::average>},
    {"var_samp", 1, nullptr, finish<QESummaryOperation::sampleVariance>},
    {"var_pop", 1, nullptr, finish<QESummaryOperation::populationVariance>},
    {"stddev_samp", 1, nullptr, finish<QESummaryOperation::sampleStandardDeviation>},
    {"stddev_pop", 1, nullptr, finish<QESummaryOperation::populationStandardDeviation>},
};

/// Registering fails only for want of memory.
void require(int result)
{
    if (result != SQLITE_OK)
        throw std::bad_alloc();
}

} // namespace

void installReportFunctions(sqlite3* connection)
{
    // The first collation owns the buffers, and frees them when the connection closes.
    auto owner = std::make_unique<Buffers>();
    require(sqlite3_create_collation_v2(connection, "report", SQLITE_UTF8, owner.get(), collate<0>, [](void* room) {
        std::default_delete<Buffers>()(static_cast<Buffers*>(room));
    }));
    Buffers* buffers = owner.release();
    require(sqlite3_create_collation(connection, "report_nocase", SQLITE_UTF8, buffers, collate<NORM_IGNORECASE>));

    for (const Entry& entry : entries) {
        require(sqlite3_create_function(connection, entry.name, entry.argumentCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                        buffers, entry.scalar, entry.scalar ? nullptr : call<accumulate>,
                                        entry.finishAggregate));
    }
}

} // namespace zentyr::qe
