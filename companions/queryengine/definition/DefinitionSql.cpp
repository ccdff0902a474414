// The SQL that a query definition comes to, in the dialect of the database that it reads. Names are quoted; condition
// values are written as literals, but for a text that is a parameter marker ("{?Region}"), which stays a marker for
// the command to bind. Expression texts are SQL by nature.
#include "companions/queryengine/definition/Definition.h"
#include "companions/queryengine/definition/DefinitionSql.h"

#include "companions/queryengine/Names.h"

#include <charconv>
#include <cmath>

namespace zentyr::qe {
namespace {

using Slot = QEDefinitionSlot;
using Kind = QEDefinitionKind;

// Ends the build with queryImpossible. `what` is a noun phrase that completes the sentence, so "a
// table without its name" reads "The query engine cannot run a table without its name." As it
// never returns, a switch may end in it without giving a value.
[[noreturn]] void cannotRun(std::wstring what)
{
    throw EngineError{QEResult::queryImpossible, L"The query engine cannot run " + std::move(what) + L"."};
}

// A slot that is not set and one that holds something other than a string both come back as empty
// text, so callers test only for empty.
std::wstring textOf(const DefinitionObject& object, Slot slot)
{
    const Variant* value = object.find(slot);
    return value && value->type() == VT_BSTR ? std::wstring(bstrView(value->bstrVal)) : std::wstring();
}

// Only a VT_I4 counts as a number; an unset slot or any other type gives `otherwise`. Callers pass
// a default that differs from 0 where 0 must not be assumed.
std::int32_t numberOf(const DefinitionObject& object, Slot slot, std::int32_t otherwise = 0)
{
    const Variant* value = object.find(slot);
    return value && value->type() == VT_I4 ? value->lVal : otherwise;
}

DefinitionObject* objectOf(const DefinitionObject& object, Slot slot)
{
    const Variant* value = object.find(slot);
    return value ? definitionObjectOf(*value) : nullptr;
}

// Accepts a null object and a list that is absent, giving no objects for either. That is what lets
// `results` run without a specification, and `build` without a record selection. The pointers are
// bare ones, so the definition has to outlive the vector.
std::vector<DefinitionObject*> objectsOf(const DefinitionObject* object, QEDefinitionListSlot slot)
{
    std::vector<DefinitionObject*> objects;
    if (const DefinitionList* list = object ? object->findList(slot) : nullptr) {
        for (const Variant& entry : list->entries())
            objects.push_back(definitionObjectOf(entry));
    }
    return objects;
}

template <class Number>
std::wstring digits(Number number)
{
    // Ample for each integer or double passed here, as to_chars writes a double in its shortest
    // form that reads back the same. That is why the error code is not looked at. The return
    // widens the characters one by one, which is enough for digits, signs, points and exponents.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, number);
    return {text, written.ptr};
}

bool isMarker(std::wstring_view text)
{
    // At least one character must stand between "{?" and "}", so "{?}" is plain text. The first
    // "}" must also be the last character: "{?a} or {?b}" is not one marker and gets quoted as
    // text.
    return text.size() > 3 && text.starts_with(L"{?") && text.back() == L'}' && text.find(L'}') == text.size() - 1;
}

std::wstring quotedText(std::wstring_view text)
{
    std::wstring quoted = L"'";
    for (const wchar_t character : text) {
        // A zero character would end the statement early for anything that reads it as a
        // zero-terminated string, so it is refused rather than written.
        if (character == L'\0')
            cannotRun(L"a text value that holds a zero character");
        // A quote inside the text is doubled so that it does not close the literal: O'Brien
        // becomes 'O''Brien'.
        quoted.append(character == L'\'' ? 2 : 1, character);
    }
    return quoted + L'\'';
}

// Writes a currency value, which counts ten-thousandths, without going through floating point:
// -12345 gives 1 and 2345, so "-1.2345".
std::wstring currencyText(std::int64_t tenThousandths)
{
    const bool negative = tenThousandths < 0;
    // The sign is taken off in unsigned arithmetic because the lowest 64-bit value has no positive
    // counterpart in the signed type.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(tenThousandths) : static_cast<std::uint64_t>(tenThousandths);
    std::wstring fraction = digits(magnitude % 10000);
    // Pads the fraction to four digits. Without it 5 ten-thousandths would read "0.5" instead of
    // "0.0005".
    fraction.insert(0, 4 - fraction.size(), L'0');
    return (negative ? L"-" : L"") + digits(magnitude / 10000) + L'.' + fraction;
}

std::wstring momentText(DATE date)
{
    // Writes a quoted date and time down to whole seconds, with each part zero-padded, such as
    // '2001-02-03 04:05:06'. A date that the system call cannot convert is refused.
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        cannotRun(L"a date that is out of range");
    wchar_t text[32];
    swprintf(text, std::size(text), L"'%04u-%02u-%02u %02u:%02u:%02u'", time.wYear, time.wMonth, time.wDay, time.wHour,
             time.wMinute, time.wSecond);
    return text;
}

/// A value as SQL; nothing for a null or empty one.
std::optional<std::wstring> literal(const Variant& value)
{
    // The type of the variant alone picks the form. A text goes through `isMarker` first, since a
    // marker inside quotes would be an ordinary string to the database.
    switch (value.type()) {
    case VT_EMPTY:
    case VT_NULL: return std::nullopt;
    case VT_BSTR: {
        const std::wstring_view text = bstrView(value.bstrVal);
        return isMarker(text) ? std::wstring(text) : quotedText(text);
    }
    case VT_BOOL: return value.boolVal ? L"1" : L"0";
    case VT_I2: return digits(value.iVal);
    case VT_I4: return digits(value.lVal);
    case VT_I8: return digits(value.llVal);
    case VT_R8:
        // to_chars would write an infinity or a NaN as a word such as "inf", which is not a number
        // in SQL.
        if (!std::isfinite(value.dblVal))
            cannotRun(L"a number that is not finite");
        return digits(value.dblVal);
    case VT_CY: return currencyText(value.cyVal.int64);
    case VT_DATE: return momentText(value.date);
    default: cannotRun(L"a value of type " + digits(value.type()));
    }
}

// Builds one statement, once. `results` and `from` leave behind the grouping items and the link
// tests that `build` puts into later clauses, and these only accumulate, so a second `build` on
// the same object would repeat the grouping items.
class SqlBuilder
{
public:
    SqlBuilder(const DefinitionObject& definition, const Dialect& dialect)
        : m_definition(definition), m_dialect(dialect)
    {}

    std::wstring build()
    {
        const DefinitionObject* specification = objectOf(m_definition, Slot::specification);
        // `results` and `from` may run in either order here, as neither reads what the other
        // stores. Both have to be done before the clauses below.
        std::wstring sql = L"SELECT " + results(specification) + L" FROM " + from();
        // Tests from links that `from` could not place in an ON clause come first in WHERE, and
        // the conditions of the selection are then joined to them with AND.
        std::vector<std::wstring> tests = std::move(m_linkTests);
        for (DefinitionObject* condition :
             objectsOf(objectOf(*specification, Slot::recordSelection), QEDefinitionListSlot::conditions))
            tests.push_back(test(*condition));
        appendJoined(sql, L" WHERE ", tests, L" AND ");
        // Plain items are grouped only when a summary stands beside them: Region with a sum of
        // Amount groups by Region. With summaries alone `m_groups` is empty and no GROUP BY is
        // written.
        if (m_hasSummary)
            appendJoined(sql, L" GROUP BY ", m_groups, L", ");
        std::vector<std::wstring> sorts;
        for (DefinitionObject* sort : objectsOf(specification, QEDefinitionListSlot::sortFields)) {
            DefinitionObject* item = objectOf(*sort, Slot::sortedItem);
            if (!item)
                cannotRun(L"a sort without its field");
            // The sort repeats the item's SQL instead of its column alias, so it may name an item
            // that is not among the results.
            sorts.push_back(itemSql(*item) + (numberOf(*sort, Slot::descending) ? L" DESC" : L""));
        }
        appendJoined(sql, L" ORDER BY ", sorts, L", ");
        return sql;
    }

private:
    static void appendJoined(std::wstring& sql, std::wstring_view keyword, const std::vector<std::wstring>& parts,
                             std::wstring_view separator)
    {
        // The keyword goes before the first part and the separator before the later ones: " WHERE
        // " with a and b gives " WHERE a AND b". Without parts nothing is added, so an empty
        // clause leaves no stray keyword.
        for (std::size_t index = 0; index < parts.size(); ++index)
            sql.append(index == 0 ? keyword : separator).append(parts[index]);
    }

    std::wstring qualifiedName(std::wstring_view name) const
    {
        // Each part between dots is quoted on its own, so that dbo.Orders stays a schema and a
        // table and does not become one name with a dot in it. A name without a dot passes through
        // the loop once.
        std::wstring quoted;
        for (std::size_t start = 0;;) {
            const std::size_t dot = name.find(L'.', start);
            quoted += m_dialect.quoted(name.substr(start, dot == name.npos ? name.npos : dot - start));
            if (dot == name.npos)
                return quoted;
            quoted += L'.';
            start = dot + 1;
        }
    }

    std::wstring fieldSql(const DefinitionObject& field) const
    {
        const std::wstring table = textOf(field, Slot::tableName);
        // Without a table name the column stands unqualified, and no leading dot is written.
        return (table.empty() ? L"" : m_dialect.quoted(table) + L'.') + m_dialect.quoted(textOf(field, Slot::name));
    }

    // The SQL of a field, expression or summary without an alias, so that the same text fits the
    // select list, GROUP BY, ORDER BY and a test. A summary calls this again for what it
    // summarizes, which may therefore be an expression.
    std::wstring itemSql(const DefinitionObject& item)
    {
        switch (item.ownKind()) {
        case Kind::field: return fieldSql(item);
        case Kind::expression: {
            const std::wstring text = textOf(item, Slot::text);
            if (text.empty())
                cannotRun(L"an expression without its text");
            // The parentheses keep the expression's operators apart from what follows: a + b
            // tested against 5 becomes (a + b) > 5, and an OR within it cannot take in the tests
            // around it.
            return L'(' + text + L')';
        }
        case Kind::summary: {
            DefinitionObject* field = objectOf(item, Slot::summarizedField);
            if (!field)
                cannotRun(L"a summary without its field");
            const std::wstring argument = itemSql(*field);
            // A type that is not set is read as -1 and not as 0, the usual default of `numberOf`.
            switch (numberOf(item, Slot::summaryType, -1)) {
            case QEDefined::sum: return L"SUM(" + argument + L')';
            case QEDefined::average: return L"AVG(" + argument + L')';
            case QEDefined::maximum: return L"MAX(" + argument + L')';
            case QEDefined::minimum: return L"MIN(" + argument + L')';
            case QEDefined::count: return L"COUNT(" + argument + L')';
            case QEDefined::distinctCount: return L"COUNT(DISTINCT " + argument + L')';
            default: cannotRun(L"a summary of kind " + digits(numberOf(item, Slot::summaryType, -1)));
            }
        }
        default: cannotRun(L"an item of this kind");
        }
    }

    // Writes the select list and, in passing, sets `m_hasSummary` and fills `m_groups` for the
    // GROUP BY that `build` adds later.
    std::wstring results(const DefinitionObject* specification)
    {
        std::vector<std::wstring> columns;
        for (DefinitionObject* item : objectsOf(specification, QEDefinitionListSlot::resultFields)) {
            std::wstring sql = itemSql(*item);
            if (item->ownKind() == Kind::summary) {
                m_hasSummary = true;
                // Not null here: `itemSql` above has already thrown for a summary without its
                // field.
                const DefinitionObject* field = objectOf(*item, Slot::summarizedField);
                // A summary is named after the field it summarizes, so a sum of Amount is returned
                // as a column called Amount.
                if (const std::wstring name = textOf(*field, Slot::name); !name.empty())
                    sql += L" AS " + m_dialect.quoted(name);
            } else {
                // Stored before the alias is appended, since GROUP BY takes the bare expression
                // and not "… AS name".
                m_groups.push_back(sql);
                // Only a named expression gets an alias; a plain field already returns under its
                // own column name.
                if (const std::wstring name = textOf(*item, Slot::name);
                    item->ownKind() == Kind::expression && !name.empty())
                    sql += L" AS " + m_dialect.quoted(name);
            }
            columns.push_back(std::move(sql));
        }
        // A definition without result fields selects every column.
        if (columns.empty())
            return L"*";
        std::wstring joined;
        appendJoined(joined, L"", columns, L", ");
        return joined;
    }

    std::wstring tableSql(const DefinitionObject& table) const
    {
        const std::wstring name = textOf(table, Slot::name);
        const std::wstring alias = textOf(table, Slot::alias);
        if (name.empty())
            cannotRun(L"a table without its name");
        // The name may be qualified and is quoted part by part, while the alias is a single name
        // and is quoted whole.
        return qualifiedName(name) + (alias.empty() ? L"" : L" AS " + m_dialect.quoted(alias));
    }

    // The name by which links refer to a table: its alias, or its full name when it has none.
    static std::wstring aliasOf(const DefinitionObject& table)
    {
        const std::wstring alias = textOf(table, Slot::alias);
        return alias.empty() ? textOf(table, Slot::name) : alias;
    }

    // Gives the first table in the list whose alias matches, and never null. The result is one of
    // the list's own objects, which `from` needs because it tells tables apart by pointer.
    const DefinitionObject* tableAliased(std::wstring_view alias) const
    {
        for (const DefinitionObject* table : objectsOf(&m_definition, QEDefinitionListSlot::tables)) {
            if (sameName(aliasOf(*table), alias))
                return table;
        }
        cannotRun(L"a link to the table " + inQuotes(alias) + L", which the query does not name");
    }

    // The ON condition of a link: its field pairs joined with AND, as in "a.x = b.x AND a.y =
    // b.y". A link without pairs is refused, as it would leave ON with nothing after it.
    std::wstring pairTests(const DefinitionObject& link)
    {
        std::vector<std::wstring> tests;
        for (DefinitionObject* pair : objectsOf(&link, QEDefinitionListSlot::fieldPairs)) {
            const DefinitionObject* source = objectOf(*pair, Slot::source);
            const DefinitionObject* destination = objectOf(*pair, Slot::destination);
            if (!source || !destination)
                cannotRun(L"a link without its fields");
            std::wstring_view comparison;
            // A pair that sets no comparison is an equality.
            switch (numberOf(*pair, Slot::comparison, QEDefined::pairEqual)) {
            case QEDefined::pairEqual: comparison = L" = "; break;
            case QEDefined::pairNotEqual: comparison = L" <> "; break;
            case QEDefined::pairLess: comparison = L" < "; break;
            case QEDefined::pairLessOrEqual: comparison = L" <= "; break;
            case QEDefined::pairGreater: comparison = L" > "; break;
            case QEDefined::pairGreaterOrEqual: comparison = L" >= "; break;
            default: cannotRun(L"a link comparison of kind " + digits(numberOf(*pair, Slot::comparison)));
            }
            tests.push_back(fieldSql(*source) + std::wstring(comparison) + fieldSql(*destination));
        }
        if (tests.empty())
            cannotRun(L"a link without its fields");
        std::wstring joined;
        appendJoined(joined, L"", tests, L" AND ");
        return joined;
    }

    // Starts with the first table and takes the links in their saved order, each adding the table
    // that is not there yet. `joined` holds the tables already written, so that none is named
    // twice. Tables that no link reaches are added at the end.
    std::wstring from()
    {
        const std::vector<DefinitionObject*> tables = objectsOf(&m_definition, QEDefinitionListSlot::tables);
        if (tables.empty())
            cannotRun(L"a query that names no table");
        std::vector<const DefinitionObject*> joined = {tables.front()};
        std::wstring sql = tableSql(*tables.front());
        const auto isJoined = [&](const DefinitionObject* table) { return std::ranges::count(joined, table) > 0; };
        for (DefinitionObject* link : objectsOf(&m_definition, QEDefinitionListSlot::links)) {
            const DefinitionObject* source = tableAliased(textOf(*link, Slot::sourceTable));
            const DefinitionObject* destination = tableAliased(textOf(*link, Slot::destinationTable));
            std::int32_t join = numberOf(*link, Slot::joinKind, QEDefined::innerJoin);
            if (join != QEDefined::innerJoin && join != QEDefined::leftOuterJoin && join != QEDefined::rightOuterJoin)
                cannotRun(L"a join of kind " + digits(join));
            // Both tables are already in FROM, as with the third link of a triangle A-B, B-C, A-C.
            // No table is left to join, so the link's test is kept for WHERE.
            if (isJoined(source) && isJoined(destination)) {
                m_linkTests.push_back(pairTests(*link));
                continue;
            }
            // Neither table is there yet, so the source is brought in first and the link can then
            // attach the destination. With tables A, B, C and one link B-C this gives A CROSS JOIN
            // B INNER JOIN C.
            if (!isJoined(source) && !isJoined(destination)) {
                sql += L" CROSS JOIN " + tableSql(*source);
                joined.push_back(source);
            }
            const DefinitionObject* added = destination;
            // The destination is already written on the left, so the source is added on the right
            // and an outer join changes sides: "Customers left outer to Orders" after Orders is
            // written as Orders RIGHT OUTER JOIN Customers. The pair tests keep their order, as ON
            // does not depend on it.
            if (isJoined(destination)) {
                added = source;
                join = join == QEDefined::leftOuterJoin    ? QEDefined::rightOuterJoin
                       : join == QEDefined::rightOuterJoin ? QEDefined::leftOuterJoin
                                                           : join;
            }
            sql += join == QEDefined::innerJoin       ? L" INNER JOIN "
                   : join == QEDefined::leftOuterJoin ? L" LEFT OUTER JOIN "
                                                      : L" RIGHT OUTER JOIN ";
            sql += tableSql(*added) + L" ON " + pairTests(*link);
            joined.push_back(added);
        }
        // Tables without a link are still part of the query and are combined with each row of the
        // rest.
        for (const DefinitionObject* table : tables) {
            if (!isJoined(table)) {
                sql += L" CROSS JOIN " + tableSql(*table);
                joined.push_back(table);
            }
        }
        return sql;
    }

    // One condition as SQL. The lambdas below check the number of values only when the switch
    // picks them, so a null test ignores any values that the condition holds.
    std::wstring test(const DefinitionObject& condition)
    {
        const DefinitionObject* item = objectOf(condition, Slot::testedItem);
        if (!item)
            cannotRun(L"a condition without its field");
        const std::wstring tested = itemSql(*item);
        std::vector<std::wstring> values;
        if (const DefinitionList* list = condition.findList(QEDefinitionListSlot::values)) {
            for (const Variant& value : list->entries()) {
                // Null and empty entries are dropped before they are counted: a list of null and 5
                // counts as one value and gives "= 5".
                if (auto sql = literal(value))
                    values.push_back(std::move(*sql));
            }
        }
        const std::int32_t comparison = numberOf(condition, Slot::comparison, -1);
        const auto one = [&](std::wstring_view operation) {
            if (values.size() != 1)
                cannotRun(L"a comparison with other than one value");
            return tested + std::wstring(operation) + values.front();
        };
        const auto list = [&] {
            // `appendJoined` writes the opening parenthesis together with the first value, so
            // without values the closing one would stand alone.
            if (values.empty())
                cannotRun(L"a condition without its values");
            std::wstring joined;
            appendJoined(joined, L"(", values, L", ");
            return joined + L')';
        };
        const auto range = [&](std::wstring_view operation) {
            if (values.size() != 2)
                cannotRun(L"a range with other than two ends");
            // The ends are written in the order given and are not sorted; SQL's BETWEEN includes
            // both.
            return tested + std::wstring(operation) + values[0] + L" AND " + values[1];
        };
        // One LIKE for each value, joined with OR inside the parenthesis that `prefix` opens. With
        // "NOT (" the negation covers the whole group, so a row passes only if it matches none of
        // the patterns.
        const auto patterns = [&](std::wstring_view prefix, bool startsOnly) {
            if (values.empty())
                cannotRun(L"a condition without its values");
            std::vector<std::wstring> tests;
            for (std::wstring value : values) {
                // A quoted text takes the wildcard inside its closing quote: 'Nor' becomes 'Nor%'.
                // A marker has no value yet, so the wildcard is concatenated in SQL: {?Region} ||
                // '%'. Other literals without quotes, such as numbers, go the second way too.
                if (startsOnly)
                    value = value.back() == L'\'' ? value.insert(value.size() - 1, L"%") : value + L" || '%'";
                tests.push_back(tested + L" LIKE " + value);
            }
            std::wstring joined;
            appendJoined(joined, prefix, tests, L" OR ");
            return joined + L')';
        };
        switch (comparison) {
        // A single value is compared directly and several become a list: 1, 2 and 3 give IN (1, 2,
        // 3). With no values `list` throws.
        case QEDefined::equal: return values.size() == 1 ? one(L" = ") : tested + L" IN " + list();
        case QEDefined::notEqual: return values.size() == 1 ? one(L" <> ") : tested + L" NOT IN " + list();
        case QEDefined::less: return one(L" < ");
        case QEDefined::lessOrEqual: return one(L" <= ");
        case QEDefined::greater: return one(L" > ");
        case QEDefined::greaterOrEqual: return one(L" >= ");
        case QEDefined::between: return range(L" BETWEEN ");
        case QEDefined::notBetween: return range(L" NOT BETWEEN ");
        case QEDefined::like: return patterns(L"(", false);
        case QEDefined::notLike: return patterns(L"NOT (", false);
        case QEDefined::startsWith: return patterns(L"(", true);
        case QEDefined::notStartsWith: return patterns(L"NOT (", true);
        case QEDefined::isNull: return tested + L" IS NULL";
        case QEDefined::isNotNull: return tested + L" IS NOT NULL";
        default: cannotRun(L"a condition of kind " + digits(comparison));
        }
    }

    // Both are references, so the definition and the dialect must outlive the builder;
    // `definitionSql` uses it as a temporary within one expression.
    const DefinitionObject& m_definition;
    const Dialect& m_dialect;
    // SQL of the result items that are not summaries, without aliases, in select order.
    std::vector<std::wstring> m_groups;
    // Tests of links whose two tables were both in FROM already; `build` moves them into WHERE.
    std::vector<std::wstring> m_linkTests;
    bool m_hasSummary = false;
};

} // namespace

std::wstring definitionSql(const DefinitionObject& definition, const Dialect& dialect)
{
    // A definition with its own SQL text is run as written: its tables, links and conditions are
    // not looked at, and the dialect plays no part.
    if (std::wstring text = textOf(definition, Slot::sqlText); !text.empty())
        return text;
    return SqlBuilder(definition, dialect).build();
}

std::wstring definitionQueryName(const DefinitionObject& definition)
{
    // A definition without properties, without a "Name" among them, or with an empty one falls
    // through to the default name, so the result is empty only if that default is.
    if (Properties* properties = definition.ownProperties()) {
        if (IQEProperty* name = properties->find(L"Name")) {
            if (std::wstring text = static_cast<Property*>(name)->driverText(); !text.empty())
                return text;
        }
    }
    return QEDefined::queryName;
}

} // namespace zentyr::qe
