/*
 * Converts between SQLite's values, whose storage can differ from row to row, and cells typed by a
 * column. Reading starts from a column, which can be derived from a declared type; the column's
 * family then picks the reader, and a value that does not fit is refused by throwing. In the other
 * direction a cell becomes a function's result or a statement's bound value. Text read from SQLite
 * is widened into a buffer that the caller owns, so a text cell holds good only until that buffer
 * is used again.
 */
#include "companions/queryengine/drivers/SqliteValues.h"

#include "companions/queryengine/Moments.h"
#include "companions/queryengine/Names.h"
#include "support/system/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zentyr::qe {
namespace {

struct DeclaredType
{
    std::wstring_view word;
    QEValueType type;
};

// The first word that a declaration holds decides. INT and INTEGER columns routinely hold 64 bits here.
constexpr DeclaredType declaredTypes[] = {
    {L"BOOL", QEValueType::boolean},       {L"BIT", QEValueType::boolean},    {L"DATETIME", QEValueType::dateTime},
    {L"TIMESTAMP", QEValueType::dateTime}, {L"DATE", QEValueType::date},      {L"TIME", QEValueType::time},
    {L"TINYINT", QEValueType::int32},      {L"SMALLINT", QEValueType::int32}, {L"MEDIUMINT", QEValueType::int32},
    {L"INT", QEValueType::int64},          {L"MONEY", QEValueType::currency}, {L"CURRENCY", QEValueType::currency},
    {L"DEC", QEValueType::decimal},        {L"NUM", QEValueType::decimal},    {L"REAL", QEValueType::number},
    {L"FLOA", QEValueType::number},        {L"DOUB", QEValueType::number},    {L"CLOB", QEValueType::memo},
    {L"MEMO", QEValueType::memo},          {L"LONGTEXT", QEValueType::memo},  {L"MEDIUMTEXT", QEValueType::memo},
    {L"NTEXT", QEValueType::memo},         {L"CHAR", QEValueType::string},    {L"TEXT", QEValueType::string},
    {L"BLOB", QEValueType::blob},          {L"BINARY", QEValueType::blob},    {L"IMAGE", QEValueType::blob},
};

bool isNumber(int storage)
{
    return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
}

// The kind of the cell follows the storage, not the column: an integer 5 in a REAL column gives an
// integer cell. Text counts as a number only if SQLite can read all of it as one, so "12" passes,
// while "abc" and any blob throw.
void readNumber(sqlite3_value* value, int storage, const Column& column, QECell& cell)
{
    if (storage == SQLITE_TEXT)
        storage = sqlite3_value_numeric_type(value);
    if (!isNumber(storage))
        throwUnreadable(column);

    if (storage == SQLITE_FLOAT) {
        cell.kind = QECellKind::real;
        cell.real = sqlite3_value_double(value);
        // Relies on the order of the enumerators: types after uint32 take the real as it is, while
        // those up to it need a whole number. There 3.0 goes on to become the integer 3, and 2.5
        // throws.
        if (column.type > QEValueType::uint32)
            return;
        if (cell.real != std::trunc(cell.real))
            throwUnreadable(column);
    }
    cell.kind = QECellKind::integer;
    cell.integer = sqlite3_value_int64(value);
    checkRange(cell.integer, column);
}

void readBoolean(sqlite3_value* value, int storage, const Column& column, QECell& cell, std::wstring& buffer)
{
    cell.kind = QECellKind::boolean;
    if (isNumber(storage)) {
        // Compared as a double, so that 0.5 counts as true; read as an integer it would be cut to
        // 0.
        cell.integer = sqlite3_value_double(value) != 0;
        return;
    }
    const std::wstring_view word = widen(textOf(value), buffer);
    // A word in neither list throws instead of passing for false. The text "2" is therefore
    // refused, although the number 2 is true.
    cell.integer = isOneOf(word, {L"true", L"t", L"yes", L"y", L"1"});
    if (!cell.integer && !isOneOf(word, {L"false", L"f", L"no", L"n", L"0"}))
        throwUnreadable(column);
}

void readMoment(sqlite3_value* value, int storage, const Column& column, QECell& cell)
{
    const auto moment = isNumber(storage) ? momentOfNumber(sqlite3_value_double(value)) : parseIsoMoment(textOf(value));
    if (!moment)
        throwUnreadable(column);
    // The moment arrives as a complete cell; for date and time columns only its kind is changed.
    cell = *moment;
    if (column.type != QEValueType::dateTime)
        cell.kind = column.type == QEValueType::date ? QECellKind::date : QECellKind::time;
}

} // namespace

std::optional<Column> columnOfDeclaredType(std::wstring_view declared)
{
    // The order of the table matters, because the search stops at the first match: DATETIME also
    // holds DATE and TIME, and TINYINT also holds INT, so the longer words must stay ahead of the
    // shorter.
    for (const auto& [word, type] : declaredTypes) {
        if (!mentions(declared, word))
            continue;
        const std::size_t opening = declared.find(L'(');
        // The copy gives wcstoull the terminator that a view lacks. VARCHAR(20) leaves "20)",
        // which reads as 20; DECIMAL(10,2) reads as 10; a declaration without a parenthesis reads
        // as 0.
        const std::wstring size(opening == declared.npos ? L"" : declared.substr(opening + 1));
        return Column{.type = type, .length = lengthOf(type, std::wcstoull(size.c_str(), nullptr, 10))};
    }
    return std::nullopt;
}

void readCell(sqlite3_value* value, const Column& column, QECell& cell, std::wstring& buffer)
{
    const int storage = sqlite3_value_type(value);
    const Family family = column.family();
    // The storage is tested before textOf is called, since asking a number or a blob for its text
    // can convert the value in place.
    if (storage == SQLITE_NULL || (storage == SQLITE_TEXT && family != Family::text && textOf(value).empty())) {
        cell.kind = QECellKind::null;
        return;
    }

    switch (family) {
    case Family::number: return readNumber(value, storage, column, cell);
    case Family::boolean: return readBoolean(value, storage, column, cell, buffer);
    case Family::moment: return readMoment(value, storage, column, cell);
    case Family::text:
        cell.kind = QECellKind::text;
        cell.text = widen(textOf(value), buffer);
        return;
    case Family::bytes:
        // The pointer is fetched before the size, as fetching it may convert the value and change
        // its length. Both belong to the value, so the cell must not outlive it.
        const auto* bytes = static_cast<const std::byte*>(sqlite3_value_blob(value));
        cell.kind = QECellKind::bytes;
        cell.bytes = {bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))};
        return;
    }
}

void giveCell(sqlite3_context* context, const QECell& cell, std::string& buffer)
{
    switch (cell.kind) {
    case QECellKind::null: return sqlite3_result_null(context);
    case QECellKind::boolean:
    case QECellKind::integer: return sqlite3_result_int64(context, cell.integer);
    case QECellKind::real: return sqlite3_result_double(context, cell.real);
    case QECellKind::text: {
        // Not as UTF-16, from which SQLite would take a leading byte order mark.
        const std::string_view text = toUtf8(cell.text, buffer);
        return sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    case QECellKind::bytes:
        // SQLite turns a null data pointer into NULL, and an empty blob is read with just such a
        // pointer. A blob of zero length keeps it distinct from NULL.
        if (cell.bytes.empty())
            return sqlite3_result_zeroblob(context, 0);
        return sqlite3_result_blob64(context, cell.bytes.data(), cell.bytes.size(), SQLITE_TRANSIENT);
    default:
        const IsoText iso(cell);
        // SQLITE_TRANSIENT makes SQLite copy the text before the call returns, which it must, as
        // iso ends with this scope.
        return sqlite3_result_text64(context, iso.view().data(), iso.view().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

// Markers count from 1, as SQLite numbers them. The result is SQLite's status code, which the
// caller has to check.
int bindValue(sqlite3_stmt* statement, int marker, const Value& value)
{
    const QECell cell = value.cell();
    switch (cell.kind) {
    case QECellKind::null: return sqlite3_bind_null(statement, marker);
    case QECellKind::boolean:
    case QECellKind::integer: return sqlite3_bind_int64(statement, marker, cell.integer);
    case QECellKind::real: return sqlite3_bind_double(statement, marker, cell.real);
    default:
        const std::string text = toUtf8(plainText(cell));
        return sqlite3_bind_text64(statement, marker, text.c_str(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

// The view points into memory that SQLite keeps for the value, and lasts until the value is
// converted or released. NULL gives an empty view.
std::string_view textOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, sqlite3_value_bytes(value)) : "";
}

std::wstring_view widen(std::string_view utf8, std::wstring& buffer)
{
    // One unit for each byte is always enough: UTF-8 spends one to three bytes on a character of
    // one UTF-16 unit, and four on a character of two. The buffer may stay longer than the text,
    // so only the returned view tells where the text ends.
    if (buffer.size() < utf8.size())
        buffer.resize(utf8.size());
    // Most texts of most tables are ASCII, each byte a character of its own: they are widened here, at a few
    // instructions a character, and only a text with another character asks the platform, at some hundreds a text.
    // Four characters a step: their bytes are checked together, and spread into the lanes of the characters.
    constexpr std::uint64_t highBits = 0x80808080;
    const char* from = utf8.data();
    wchar_t* to = buffer.data();
    std::size_t at = 0;
    for (; at + sizeof(std::uint32_t) <= utf8.size(); at += sizeof(std::uint32_t)) {
        std::uint32_t four = 0;
        std::memcpy(&four, from + at, sizeof four);
        if ((four & highBits) != 0)
            break;
        std::uint64_t lanes = four;
        // With "ABCD", four is 0x44434241. This step gives 0x0000444300004241 and the next
        // 0x0044004300420041, which in little-endian memory is the four 16-bit characters in
        // order.
        lanes = (lanes | lanes << 16) & 0x0000FFFF0000FFFF;
        lanes = (lanes | lanes << 8) & 0x00FF00FF00FF00FF;
        std::memcpy(to + at, &lanes, sizeof lanes);
    }
    // Takes the last one to three bytes, or the ASCII bytes ahead of the character that stopped
    // the loop above.
    for (; at < utf8.size() && static_cast<unsigned char>(from[at]) < 0x80; ++at)
        to[at] = static_cast<wchar_t>(from[at]);
    if (at == utf8.size())
        return {buffer.data(), utf8.size()};
    const auto size = static_cast<int>(utf8.size());
    // Starts again from the first byte, overwriting what was widened above. The result can be
    // shorter than the input: the three bytes of "né" become two characters.
    const int length = size == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, buffer.data(), size);
    return {buffer.data(), static_cast<std::size_t>(length)};
}

} // namespace zentyr::qe
