/*
 * Keeps the boxes and links of the diagram and creates link objects through the query engine. A
 * link records its ends as positions in the table list and in that table's field list, so tables
 * are added, and their fields sorted, before links refer to them, and those orders must then hold.
 * Links arrive ready-made, from a pair of fields, or from a search for equal names. Box places are
 * either computed in rows or exchanged as text keyed by table alias.
 */
#include "companions/links/LinkDiagram.h"

#include <algorithm>
#include <charconv>

namespace zentyr::links {
namespace {

// Compares ordinally and without regard to case, so "OrderID" equals "orderid" in any locale. The
// lengths are passed because a view need not end in a null.
bool sameName(std::wstring_view a, std::wstring_view b)
{
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

/// Kinds of value that compare with each other in a join.
enum class ValueKind { number, text, date, time, dateTime, flag, other };

// Numeric types of different width or format fall into one kind, so an int16 can join a decimal.
// Date, time and dateTime remain apart: a date does not join a dateTime.
ValueKind kindOf(QEValueType type)
{
    switch (type) {
    case QEValueType::int8:
    case QEValueType::uint8:
    case QEValueType::int16:
    case QEValueType::uint16:
    case QEValueType::int32:
    case QEValueType::uint32:
    case QEValueType::int64:
    case QEValueType::uint64:
    case QEValueType::number:
    case QEValueType::currency:
    case QEValueType::decimal: return ValueKind::number;
    case QEValueType::string: return ValueKind::text;
    case QEValueType::date: return ValueKind::date;
    case QEValueType::time: return ValueKind::time;
    case QEValueType::dateTime: return ValueKind::dateTime;
    case QEValueType::boolean: return ValueKind::flag;
    default: return ValueKind::other;
    }
}

DiagramField describeField(IQEField& field)
{
    return {.field = ComPtr<IQEField>(&field),
            .name = field.name(),
            .description = field.description(),
            .type = field.valueType(),
            .isLong = field.isLong()};
}

// Takes a decimal number and the tab after it off the front of the line; on failure the line is
// unchanged. From "120\t48\tOrders" it returns 120 and leaves "48\tOrders".
std::optional<int> readNumber(std::wstring_view& line)
{
    const std::size_t tab = line.find(L'\t');
    // Eleven characters hold the longest int, "-2147483648", so the digits also fit the buffer
    // below.
    if (tab == std::wstring_view::npos || tab == 0 || tab > 11)
        return std::nullopt;
    char digits[12]{};
    for (std::size_t i = 0; i < tab; ++i) {
        // Checked before narrowing, as the cast could otherwise turn a foreign character into a
        // digit: U+0131 would become 0x31, which is "1".
        if (line[i] > 0x7F)
            return std::nullopt;
        digits[i] = static_cast<char>(line[i]);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits, digits + tab, value);
    // from_chars stops at the first character it cannot use, so "12a" reads as 12 without an
    // error; the test of `end` refuses it.
    if (error != std::errc{} || end != digits + tab)
        return std::nullopt;
    line.remove_prefix(tab + 1);
    return value;
}

} // namespace

// Fields of kind `other` do not link even with each other, and a long field links with none.
bool canLinkFields(const DiagramField& a, const DiagramField& b)
{
    const ValueKind kind = kindOf(a.type);
    return !a.isLong && !b.isLong && kind != ValueKind::other && kind == kindOf(b.type);
}

HRESULT LinkDiagram::addTable(IQETable& table, bool sortFields)
{
    // Tables are told apart by object, not by alias, so only the very same object is refused.
    if (std::ranges::any_of(m_tables, [&](const DiagramTable& each) { return each.table.get() == &table; }))
        return E_INVALIDARG;
    DiagramTable added{.table = ComPtr<IQETable>(&table), .alias = table.alias(), .hasIndexes = table.indexCount() > 0};
    // Null entries are left out, so a position in `fields` can differ from the index in the table,
    // even without sorting.
    for (std::size_t index = 0; index < table.fieldCount(); ++index)
        if (IQEField* field = table.fieldAt(index))
            added.fields.push_back(describeField(*field));
    // Sorting happens before the table joins the list, while no link can yet hold a position in
    // it. Names that differ only in case keep their given order.
    if (sortFields)
        std::ranges::stable_sort(added.fields, [](const DiagramField& a, const DiagramField& b) {
            return CompareStringOrdinal(a.name.c_str(), -1, b.name.c_str(), -1, TRUE) == CSTR_LESS_THAN;
        });
    m_tables.push_back(std::move(added));
    return S_OK;
}

// Finds the box by its table object, then the field by object, and only then by name. The two
// passes stay separate so that an exact object wins over an earlier field of the same name.
std::optional<FieldPlace> LinkDiagram::findField(IQEField* field) const
{
    if (!field)
        return std::nullopt;
    IQETable* owner = field->table();
    for (std::size_t table = 0; table < m_tables.size(); ++table) {
        if (m_tables[table].table.get() != owner)
            continue;
        const std::vector<DiagramField>& fields = m_tables[table].fields;
        for (std::size_t index = 0; index < fields.size(); ++index)
            if (fields[index].field.get() == field)
                return FieldPlace{table, index};
        // A field that the table describes anew is another object of the same name.
        for (std::size_t index = 0; index < fields.size(); ++index)
            if (sameName(fields[index].name, field->name()))
                return FieldPlace{table, index};
    }
    return std::nullopt;
}

HRESULT LinkDiagram::addLink(IQELink& link)
{
    const std::optional<FieldPlace> from = findField(link.fromField());
    const std::optional<FieldPlace> to = findField(link.toField());
    if (!from || !to || from->table == to->table)
        return E_INVALIDARG;
    m_links.push_back({ComPtr<IQELink>(&link), *from, *to});
    return S_OK;
}

HRESULT LinkDiagram::makeLink(IQueryEngine& session, FieldPlace from, FieldPlace to)
{
    if (from.table >= m_tables.size() || to.table >= m_tables.size() || from.table == to.table ||
        from.field >= m_tables[from.table].fields.size() || to.field >= m_tables[to.table].fields.size())
        return E_INVALIDARG;
    // S_FALSE reports a link that already exists, and it counts as success for FAILED. Direction
    // matters: a link from B to A does not match one from A to B.
    if (std::ranges::any_of(m_links, [&](const DiagramLink& each) { return each.from == from && each.to == to; }))
        return S_FALSE;
    ComPtr<IQELink> link;
    if (const HRESULT made = session.createLink(m_tables[from.table].fields[from.field].field.get(),
                                                m_tables[to.table].fields[to.field].field.get(), QEJoin::inner,
                                                QELinkComparison::equal, link.put());
        FAILED(made))
        return made;
    m_links.push_back({std::move(link), from, to});
    return S_OK;
}

HRESULT LinkDiagram::changeJoin(IQueryEngine& session, std::size_t index, QEJoin join)
{
    if (index >= m_links.size())
        return E_INVALIDARG;
    DiagramLink& changed = m_links[index];
    ComPtr<IQELink> link;
    // The join is changed by creating a new link object with the same fields and comparison. The
    // old one is replaced only on success, and the position stays, so indexes held elsewhere
    // remain right.
    if (const HRESULT made = session.createLink(changed.link->fromField(), changed.link->toField(), join,
                                                changed.link->comparison(), link.put());
        FAILED(made))
        return made;
    changed.link = std::move(link);
    return S_OK;
}

void LinkDiagram::deleteLink(std::size_t index)
{
    // Links after the erased one move down by one, so an index kept for them must be adjusted; an
    // index past the end does nothing.
    if (index < m_links.size())
        m_links.erase(m_links.begin() + static_cast<std::ptrdiff_t>(index));
}

void LinkDiagram::moveLinkToFront(std::size_t index)
{
    // Only the chosen link jumps ahead and the others keep their order: index 2 in A, B, C, D
    // gives C, A, B, D.
    if (index < m_links.size())
        std::rotate(m_links.begin(), m_links.begin() + static_cast<std::ptrdiff_t>(index),
                    m_links.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

bool LinkDiagram::hasLinkBetween(std::size_t a, std::size_t b) const
{
    return std::ranges::any_of(m_links, [&](const DiagramLink& each) {
        return (each.from.table == a && each.to.table == b) || (each.from.table == b && each.to.table == a);
    });
}

// Gives each table that has no link yet its links to the first earlier table with a matching
// field. With Customers(CustomerID), Orders(CustomerID, OrderID) and Items(OrderID), Orders links
// to Customers, and Items, finding nothing in Customers, links to Orders. A failure returns at
// once, keeps the links already made and leaves those of the unfinished pair out of `made`.
HRESULT LinkDiagram::linkByName(IQueryEngine& session, std::size_t& made)
{
    made = 0;
    for (std::size_t later = 1; later < m_tables.size(); ++later) {
        const bool linked = std::ranges::any_of(
            m_links, [&](const DiagramLink& each) { return each.from.table == later || each.to.table == later; });
        if (linked)
            continue;
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            std::size_t madeHere = 0;
            // These references stay valid while links are made, because makeLink adds to the links
            // and not to the tables.
            const std::vector<DiagramField>& from = m_tables[earlier].fields;
            const std::vector<DiagramField>& to = m_tables[later].fields;
            for (std::size_t i = 0; i < from.size(); ++i)
                for (std::size_t j = 0; j < to.size(); ++j)
                    if (sameName(from[i].name, to[j].name) && canLinkFields(from[i], to[j])) {
                        const HRESULT result = makeLink(session, {earlier, i}, {later, j});
                        if (FAILED(result))
                            return result;
                        madeHere += result == S_OK;
                    }
            // One earlier table is enough; without the break, a name common to many tables would
            // link this one to all of them.
            if (madeHere) {
                made += madeHere;
                break;
            }
        }
    }
    return S_OK;
}

HRESULT LinkDiagram::linkByKey(std::size_t& made) const
{
    made = 0;
    return S_OK;
}

std::wstring LinkDiagram::layoutText() const
{
    // Each box gives a line of x, y and alias parted by tabs. The alias comes last because
    // readLayout takes all that is left of the line, so it may itself contain a tab.
    std::wstring text(layoutHeading);
    text += L"\r\n";
    for (const DiagramTable& table : m_tables)
        text += std::to_wstring(table.place.x) + L'\t' + std::to_wstring(table.place.y) + L'\t' + table.alias + L"\r\n";
    return text;
}

bool LinkDiagram::readLayout(std::wstring_view text)
{
    auto nextLine = [&text]() {
        // Without a further line end, `end` is npos and the rest of the text is the last line;
        // both "\n" and "\r\n" are accepted.
        const std::size_t end = text.find(L'\n');
        std::wstring_view line = text.substr(0, end);
        text.remove_prefix(end == std::wstring_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        return line;
    };
    if (nextLine() != layoutHeading)
        return false;
    // Places are collected first and applied after the whole text has been read, so a bad line
    // near the end leaves no box moved.
    std::vector<std::pair<std::size_t, POINT>> places;
    while (!text.empty()) {
        std::wstring_view line = nextLine();
        if (line.empty())
            continue;
        const std::optional<int> x = readNumber(line);
        const std::optional<int> y = x ? readNumber(line) : std::nullopt;
        if (!y || line.empty())
            return false;
        // An alias that matches no table is passed over, and a table not named in the text keeps
        // its place. The comparison is exact, including case.
        for (std::size_t table = 0; table < m_tables.size(); ++table)
            if (m_tables[table].alias == line)
                places.push_back({table, POINT{*x, *y}});
    }
    for (const auto& [table, place] : places)
        m_tables[table].place = place;
    return true;
}

// Fills rows from left to right in table order, using sizes that must have been measured before.
// With width 500, gap 20 and boxes 200 wide, the first two stand at x 20 and 240; the third would
// need 460 + 200 + 20 = 680, so it starts a new row at x 20.
void LinkDiagram::arrange(int width, int gap)
{
    int x = gap;
    int y = gap;
    int rowHeight = 0;
    for (DiagramTable& table : m_tables) {
        // The test of x keeps the first box of a row where it is even if it is wider than the
        // window; otherwise it would move down and leave a gap above.
        if (x > gap && x + table.size.cx + gap > width) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        table.place = {x, y};
        x += table.size.cx + gap;
        // The next row starts below the tallest box of this one, so boxes of unequal height do not
        // overlap.
        rowHeight = std::max<int>(rowHeight, table.size.cy);
    }
}

} // namespace zentyr::links
