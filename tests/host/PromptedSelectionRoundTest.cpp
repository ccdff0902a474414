// A seeded round of parameter values given through Enter Parameter Values as a user gives them: each case makes a
// report over a random table whose selection rests on one or two parameters of random kinds (whole numbers, money,
// texts, dates, Booleans; single values, lists, single and several ranges with open and closed bounds, picks from a
// pick list, values and ranges together, a masked code typed key by key), answers the prompt with random values, and
// compares the ids that GetNextRows hands out with those that SQL selects with the same values on the same table.
//
// The round prints its seed; ZENTYR_PROMPT_ROUND_SEED=N runs it again on the same cases, and
// ZENTYR_PROMPT_ROUND_CASES sets how many there are.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/SeparatedValuesFile.h"
#include "tests/ui/DialogDriver.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <sstream>

namespace zentyr::test {
namespace {

namespace ids = ui::parameter_ids;

// The ids run from 1 to this count without gaps. rowIds() asks for one row more than this, so a
// report that hands out too many rows is not cut down to a matching list.
constexpr int rowCount = 60;
constexpr int defaultCaseCount = 12;
// These serve both as the values of the name column and as the whole pick list for it, so a name
// drawn from a row is also an entry of that list.
const wchar_t* const names[] = {L"Abbott", L"Baker", L"Carter", L"Dunn", L"Ellis", L"Ford"};
constexpr int firstDay = 19723; ///< 2024-01-01, in days since 1970-01-01
// Rows are placed on firstDay through firstDay + 120, which is 2024-01-01 through 2024-04-30, both
// included. valueOf() and picks() go a few days past either end on purpose.
constexpr int daySpan = 120;

// Cuts each wide character down to one char, so it holds for ASCII only. The names and codes made
// here are ASCII.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

/// The date `days` after 1970-01-01, as year, month and day.
struct CivilDate
{
    int year, month, day;
};

// Counts in 400-year eras of years that begin in March, which puts the leap day last. For 19723:
// shifted by 719468 it is 739191, so era 5 and day 8706 of it; year 23 of the era, day 306 of that
// year, tenth month after March, day 1, hence 2024-01-01.
CivilDate civilFromDays(int days)
{
    // Howard Hinnant's days_from_civil, the other way round.
    days += 719468;
    // The division rounds toward zero, so this holds only while the shifted count is not negative.
    // The days used here are far above that.
    const int era = days / 146097;
    const int dayOfEra = days - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March as 0, so January is 10 and February 11.
    const int shifted = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const int month = shifted < 10 ? shifted + 3 : shifted - 9;
    // January and February close a year that began the March before, so they belong to the next
    // calendar year.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The zero-padded form makes plain text order equal to date order, on which both compare() and the
// SQL range terms rest.
std::string isoDate(int days)
{
    const CivilDate date = civilFromDays(days);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

/// As an en-US user types a date.
std::wstring typedDate(int days)
{
    const CivilDate date = civilFromDays(days);
    return std::to_wstring(date.month) + L"/" + std::to_wstring(date.day) + L"/" + std::to_wstring(date.year);
}

// Amounts stay whole cents until they are written, so the table, the typed value and the SQL term
// carry the same digits: 1205 gives "12.05". Takes no negative amounts.
std::string money(int cents)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
    return text;
}

/// One row of the table.
struct Item
{
    int id = 0, quantity = 0, cents = 0, day = 0;
    std::wstring name, code;
    bool paid = false;
};

/// The column that a parameter selects on, and how its values are typed and written in SQL.
enum class Column { quantity, amount, name, placed, paid, code };

// Ties together the three ways in which a column is named: in the report's formula, in SQL, and as
// the type of the parameter that is compared with it.
struct ColumnRow
{
    Column column;
    const wchar_t* field;
    const char* sql;
    ZTFieldValueType type;
};

constexpr ColumnRow columns[] = {
    {Column::quantity, L"{items.quantity}", "quantity", ztNumberField},
    {Column::amount, L"{items.amount}", "amount", ztCurrencyField},
    {Column::name, L"{items.name}", "name", ztStringField},
    {Column::placed, L"{items.placed}", "placed", ztDateField},
    {Column::paid, L"{items.paid}", "paid", ztBooleanField},
    {Column::code, L"{items.code}", "code", ztStringField},
};

// Looks the column up by value, so the order of the table is free, but each enumerator must have a
// row there: the result of the search is dereferenced unchecked.
const ColumnRow& rowOf(Column column)
{
    return *std::ranges::find(columns, column, &ColumnRow::column);
}

/// A value of a column: what the user types (or picks) and how SQL writes it.
struct Value
{
    // Both members must mean the same value, as the test compares what the one selects through the
    // dialog with what the other selects in the database.
    std::wstring typed;
    std::string sql;
};

struct Range
{
    Value start, end;
    // Where a side is unbounded, its Value is still filled and typed, but sqlOf() leaves out that
    // side and the matching include flag has no effect.
    bool includeStart = true, includeEnd = true, noLower = false, noUpper = false;
};

/// How the parameter takes its values, and so how the user answers.
enum class Shape { single, list, range, ranges, picked, masked, valuesAndRanges };

// The shape decides what is filled: single and masked hold one value, list and picked one to
// three, range one range, ranges two or three. valuesAndRanges holds up to two of each and at
// least one in all. sqlOf() and answer() rely on this.
struct ParameterCase
{
    Column column;
    Shape shape;
    std::vector<Value> values;
    std::vector<Range> ranges;
};

struct Case
{
    std::vector<ParameterCase> parameters;
    bool both = true; ///< "and" between two parameters, else "or"
};

// Draws the table and then the cases from one generator, so each case depends on all draws before
// it. To see case 7 again, run the same seed with at least 7 cases. Adding, removing or reordering
// a draw changes what a known seed stands for.
class Round
{
public:
    explicit Round(unsigned seed) : m_random(seed)
    {
        // The small ranges make rows share values: 60 rows hold at most 20 different quantities
        // and 20 different codes, so equality and bounds often meet several rows.
        for (int id = 1; id <= rowCount; ++id) {
            Item item;
            item.id = id;
            item.quantity = pick(1, 20);
            item.cents = pick(100, 9999);
            item.day = firstDay + pick(0, daySpan);
            item.name = names[pick(0, static_cast<int>(std::size(names)) - 1)];
            // A capital from A to D and a number from 10 to 14, such as "B12". This is the form
            // that the edit mask set in shape() has to accept.
            item.code = std::wstring(1, static_cast<wchar_t>(L'A' + pick(0, 3))) + std::to_wstring(pick(10, 14));
            item.paid = pick(0, 1) == 1;
            m_items.push_back(item);
        }
    }

    // Texts go between quotes without escaping, which holds because no name or code contains an
    // apostrophe.
    std::string tableSql() const
    {
        std::ostringstream sql;
        sql << "CREATE TABLE items(id INTEGER, quantity INTEGER, amount MONEY, name TEXT, placed DATE, paid BOOLEAN,"
               " code TEXT);";
        for (const Item& item : m_items)
            sql << "INSERT INTO items VALUES (" << item.id << ", " << item.quantity << ", " << money(item.cents)
                << ", '" << narrow(item.name) << "', '" << isoDate(item.day) << "', " << (item.paid ? 1 : 0) << ", '"
                << narrow(item.code) << "');";
        return sql.str();
    }

    Case nextCase()
    {
        static constexpr Column choices[] = {Column::quantity, Column::amount, Column::name,
                                             Column::placed,   Column::paid,   Column::code};
        Case made;
        const int count = pick(1, 2);
        std::set<Column> used;
        // A column drawn a second time is dropped and drawn anew, so two parameters never rest on
        // the same column. The count must not exceed the number of columns, or the loop would not
        // end.
        while (static_cast<int>(made.parameters.size()) < count) {
            const Column column = choices[pick(0, static_cast<int>(std::size(choices)) - 1)];
            if (used.insert(column).second)
                made.parameters.push_back(parameterFor(column));
        }
        // Drawn for a single parameter too, where nothing reads it but the description.
        made.both = pick(0, 1) == 1;
        return made;
    }

    const std::vector<Item>& items() const { return m_items; }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    /// A value of the column: mostly one that a row holds, so that equal values and bounds are met.
    Value valueOf(Column column)
    {
        const Item& item = m_items[static_cast<std::size_t>(pick(0, rowCount - 1))];
        // Three draws in four take the row's own value. The rest may miss the table, and the wider
        // limits below reach past its ends: quantity 0 or 21, for instance, where rows hold 1 to
        // 20.
        const bool held = pick(0, 3) > 0;
        switch (column) {
        case Column::quantity: {
            const int quantity = held ? item.quantity : pick(0, 21);
            return {std::to_wstring(quantity), std::to_string(quantity)};
        }
        case Column::amount: {
            const int cents = held ? item.cents : pick(50, 10050);
            const std::string text = money(cents);
            return {std::wstring(text.begin(), text.end()), text};
        }
        // Names come from a row in every case, since a picked name has to be in the pick list.
        // Codes do so as well, since they have to fit the mask.
        case Column::name: return {item.name, "'" + narrow(item.name) + "'"};
        case Column::placed: {
            const int day = held ? item.day : firstDay + pick(-3, daySpan + 3);
            return {typedDate(day), "'" + isoDate(day) + "'"};
        }
        case Column::paid: return {item.paid ? L"True" : L"False", item.paid ? "1" : "0"};
        case Column::code: return {item.code, "'" + narrow(item.code) + "'"};
        }
        return {};
    }

    Range rangeOf(Column column)
    {
        // Braces evaluate their elements from left to right, so the two draws keep their order.
        Range range{valueOf(column), valueOf(column)};
        // The bounds are put in rising order. They may be equal, and then leaving out either one
        // selects nothing: from 7 to 7 without the end is ">= 7 AND < 7".
        if (compare(column, range.start, range.end) > 0)
            std::swap(range.start, range.end);
        range.includeStart = pick(0, 1) == 1;
        range.includeEnd = pick(0, 1) == 1;
        // One draw in six drops the lower bound and one in six the upper. Both are never dropped
        // together.
        const int open = pick(0, 5);
        range.noLower = open == 0;
        range.noUpper = open == 1;
        return range;
    }

    /// Orders two values of a column as SQL does.
    static int compare(Column column, const Value& left, const Value& right)
    {
        // Numbers must not be compared as text, where "12" would come before "9".
        if (column == Column::quantity || column == Column::amount) {
            const double a = std::stod(left.sql), b = std::stod(right.sql);
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        return left.sql.compare(right.sql);
    }

    /// Several ranges are closed: an open bound leaves the text of its edit as it stands.
    Range closedRangeOf(Column column)
    {
        Range range = rangeOf(column);
        range.noLower = range.noUpper = false;
        return range;
    }

    Shape shapeFor(Column column)
    {
        // The order matters: picked stands last so that quantity and amount, which draw from 0 to
        // 4, cannot reach it. picks() builds lists for names and dates only.
        static constexpr Shape shapes[] = {Shape::single,          Shape::list,  Shape::range, Shape::ranges,
                                           Shape::valuesAndRanges, Shape::picked};
        switch (column) {
        // A Boolean is answered from the combo box, and answer() does that for paid in the single
        // shape only.
        case Column::paid: return Shape::single;
        case Column::code: return pick(0, 1) ? Shape::masked : Shape::list;
        case Column::name: return pick(0, 1) ? Shape::picked : Shape::list;
        case Column::placed: return shapes[pick(0, 5)];
        default: return shapes[pick(0, 4)];
        }
    }

    ParameterCase parameterFor(Column column)
    {
        ParameterCase made{column, shapeFor(column), {}, {}};
        switch (made.shape) {
        case Shape::single:
        case Shape::masked: made.values.push_back(valueOf(column)); break;
        case Shape::list:
        case Shape::picked:
            // The same value may be drawn twice. The IN list in SQL selects the same rows either
            // way.
            for (int count = pick(1, 3); count-- > 0;)
                made.values.push_back(valueOf(column));
            break;
        case Shape::range: made.ranges.push_back(rangeOf(column)); break;
        case Shape::ranges:
            for (int count = pick(2, 3); count-- > 0;)
                made.ranges.push_back(closedRangeOf(column));
            break;
        case Shape::valuesAndRanges:
            for (int count = pick(0, 2); count-- > 0;)
                made.values.push_back(valueOf(column));
            // With no values drawn, at least one range is required. A parameter with neither would
            // give the prompt no answer and make sqlOf() return "()", which is not valid SQL.
            for (int count = pick(made.values.empty() ? 1 : 0, 2); count-- > 0;)
                made.ranges.push_back(closedRangeOf(column));
            break;
        }
        return made;
    }

    std::mt19937 m_random;
    std::vector<Item> m_items;
};

// Builds the parameter's condition as alternatives joined by OR. Values 3 and 5 with a range from
// 8 up to but not including 12 give "(quantity IN (3, 5) OR (1 AND quantity >= 8 AND quantity <
// 12))".
std::string sqlOf(const ParameterCase& parameter)
{
    const std::string column = rowOf(parameter.column).sql;
    std::vector<std::string> terms;
    if (!parameter.values.empty()) {
        std::string list;
        for (const Value& value : parameter.values)
            list += (list.empty() ? "" : ", ") + value.sql;
        terms.push_back(column + " IN (" + list + ")");
    }
    for (const Range& range : parameter.ranges) {
        // Starting from a true term lets each bound add its own " AND", whichever of the two is
        // present.
        std::string term = "1";
        if (!range.noLower)
            term += " AND " + column + (range.includeStart ? " >= " : " > ") + range.start.sql;
        if (!range.noUpper)
            term += " AND " + column + (range.includeEnd ? " <= " : " < ") + range.end.sql;
        terms.push_back("(" + term + ")");
    }
    std::string sql;
    for (const std::string& term : terms)
        sql += (sql.empty() ? "" : " OR ") + term;
    // The outer parentheses keep the ORs inside one parameter when the test joins two parameters
    // with AND, which binds tighter.
    return "(" + sql + ")";
}

std::string describe(const Case& made)
{
    // Indexed by the value of Shape, so the entries must follow the order of that enumeration.
    static const char* const shapes[] = {"single", "list", "range", "ranges", "picked", "masked", "values and ranges"};
    std::string text;
    for (std::size_t index = 0; index < made.parameters.size(); ++index) {
        const ParameterCase& parameter = made.parameters[index];
        text += "P" + std::to_string(index + 1) + " " + shapes[static_cast<int>(parameter.shape)] + " on " +
                rowOf(parameter.column).sql + ": " + sqlOf(parameter) + "\n";
    }
    return text + (made.both ? "both\n" : "either\n");
}

// An unset or empty variable gives the fallback. Text that does not begin with a number reads as
// 0.
unsigned settingOr(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

/// As a click on a check box: it turns over and tells its dialog.
void click(HWND dialog, int id)
{
    // Each click flips the box, so a caller must know how it stands, and a second click takes the
    // first one back.
    SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0);
}

// Sends the dialog the notification of a button press without going through the button itself.
void press(HWND dialog, int id)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void selectLine(HWND dialog, int line)
{
    SendDlgItemMessageW(dialog, ids::parameterList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    // Setting a list box's selection by message raises no LBN_SELCHANGE, so the notification is
    // sent by hand. Without it the dialog would not learn that another parameter is meant.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(ids::parameterList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, ids::parameterList)));
}

/// Picks the combo box's entry of that text, as a user's choice does.
void pickEntry(HWND dialog, int id, const std::wstring& text)
{
    HWND combo = GetDlgItem(dialog, id);
    // The search covers the whole list and wants the full text, not a prefix. A miss gives CB_ERR,
    // which is negative.
    const LRESULT row =
        SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    // A fatal assertion leaves only this helper. answer() goes on, and the test stops at its next
    // HasFatalFailure() check.
    ASSERT_GE(row, 0) << "no entry " << narrow(text);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // CB_SETCURSEL raises no CBN_SELCHANGE either, so the dialog is told here.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

/// Types the text key by key into the control, as a keyboard does.
void typeInto(HWND control, const std::wstring& text)
{
    SetFocus(control);
    // Selects what the edit holds, so that the first character typed replaces it.
    SendMessageW(control, EM_SETSEL, 0, -1);
    for (const wchar_t character : text)
        SendMessageW(control, WM_CHAR, character, 0);
}

void setBound(HWND dialog, int edit, const Value& value)
{
    DialogDriver::setText(dialog, edit, value.typed.c_str());
}

/// The answer to one parameter's line, which is shown.
void answer(HWND dialog, const ParameterCase& parameter)
{
    // The same controls serve every parameter, so selectLine() must have chosen this parameter's
    // line first. What is done for each shape has to match how shape() set up the parameter.
    switch (parameter.shape) {
    case Shape::single:
        if (parameter.column == Column::paid)
            pickEntry(dialog, ids::discreteCombo, parameter.values[0].typed);
        else
            DialogDriver::setText(dialog, ids::discreteEdit, parameter.values[0].typed.c_str());
        return;
    case Shape::masked: {
        // The mask makes capitals of the letters typed.
        std::wstring typed = parameter.values[0].typed;
        // Typed in small letters while the SQL keeps the capital: "b12" is typed and 'B12' is
        // looked for, so the rows agree only if the mask has raised the letter.
        std::ranges::transform(typed, typed.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        typeInto(GetDlgItem(dialog, ids::discreteEdit), typed);
        return;
    }
    case Shape::list:
        // Each value is added before the next is typed, because they all go through the one edit.
        for (const Value& value : parameter.values) {
            DialogDriver::setText(dialog, ids::discreteEdit, value.typed.c_str());
            press(dialog, ids::addValue);
        }
        return;
    case Shape::picked:
        for (const Value& value : parameter.values) {
            pickEntry(dialog, ids::discreteCombo, value.typed);
            press(dialog, ids::addValue);
        }
        return;
    case Shape::valuesAndRanges:
    case Shape::range:
    case Shape::ranges:
        // For range and ranges there are no values, so this loop does nothing for them.
        for (const Value& value : parameter.values) {
            DialogDriver::setText(dialog, ids::discreteEdit, value.typed.c_str());
            press(dialog, ids::addValue);
        }
        for (const Range& range : parameter.ranges) {
            setBound(dialog, ids::startEdit, range.start);
            setBound(dialog, ids::endEdit, range.end);
            // The clicks assume that both include boxes start checked and both no-bound boxes
            // start clear. Inclusion is left alone on an unbounded side, where it has no meaning.
            if (range.noLower)
                click(dialog, ids::noLowerBound);
            else if (!range.includeStart)
                click(dialog, ids::includeStart);
            if (range.noUpper)
                click(dialog, ids::noUpperBound);
            else if (!range.includeEnd)
                click(dialog, ids::includeEnd);
            // A lone range stays in the edits and is taken by OK. Where several entries are
            // allowed, each range has to be added before its edits are used again.
            if (parameter.shape != Shape::range) {
                press(dialog, ids::addRange);
                // The boxes stand as the user left them: back to both bounds included for the next range.
                if (!range.includeStart)
                    click(dialog, ids::includeStart);
                if (!range.includeEnd)
                    click(dialog, ids::includeEnd);
            }
        }
        return;
    }
}

class PromptedSelectionRound : public DesignerTest
{
protected:
    /// Makes the case's parameters on a new report over the table, and its selection formula.
    ComPtr<IReport> reportFor(const Case& made, const std::wstring& table)
    {
        ComPtr<IReport> report;
        // ASSERT macros return void and cannot stand in a function with a result, so failures are
        // recorded with EXPECT and a missing object ends the function with null, which the test
        // asserts on.
        EXPECT_EQ(host.application().NewReport(report.put()), S_OK);
        if (!report)
            return nullptr;
        ComPtr<IDatabase> database;
        EXPECT_EQ(report->get_Database(database.put()), S_OK);
        ComPtr<IDatabaseTables> tables;
        EXPECT_EQ(database->get_Tables(tables.put()), S_OK);
        const Variant none = Variant::missing();
        EXPECT_EQ(tables->Add(Bstr(table).get(), Variant(L"items"), none, none, none, none, none, none, none, none),
                  S_OK)
            << takeHostError();
        const ComPtr<ISection> section = sectionOfArea(*report, L"D", 1);
        if (!section)
            return nullptr;
        ComPtr<IFieldObject> field;
        EXPECT_EQ(section->AddFieldObject(Variant(L"{items.id}"), 0, 0, field.put()), S_OK) << takeHostError();

        ComPtr<IParameterFieldDefinitions> parameters;
        EXPECT_EQ(report->get_ParameterFields(parameters.put()), S_OK);
        std::wstring formula;
        for (std::size_t index = 0; index < made.parameters.size(); ++index) {
            const ParameterCase& parameter = made.parameters[index];
            // P1 and P2 follow the order of the case, in which the test also selects the dialog's
            // lines and describe() labels the parameters.
            const std::wstring name = L"P" + std::to_wstring(index + 1);
            ComPtr<IParameterFieldDefinition> definition;
            EXPECT_EQ(parameters->Add(Bstr(name).get(), rowOf(parameter.column).type, definition.put()), S_OK)
                << takeHostError();
            if (!definition)
                return nullptr;
            shape(*definition, parameter);
            // A parameter with one discrete value is compared with "=", one with several values or
            // ranges with "in". An example of the result is "({items.quantity} in {?P1}) and
            // ({items.code} = {?P2})".
            const bool single = parameter.shape == Shape::single || parameter.shape == Shape::masked;
            if (!formula.empty())
                formula += made.both ? L" and " : L" or ";
            formula +=
                L"(" + std::wstring(rowOf(parameter.column).field) + (single ? L" = " : L" in ") + L"{?" + name + L"})";
        }
        EXPECT_EQ(report->put_RecordSelectionFormula(Bstr(formula).get()), S_OK) << takeHostError();
        EXPECT_EQ(report->put_EnableParameterPrompting(VARIANT_TRUE), S_OK);
        return report;
    }

    // Gives the parameter the properties that its shape needs. A new shape needs a branch here, in
    // parameterFor() and in answer(), and a name in describe().
    void shape(IParameterFieldDefinition& definition, const ParameterCase& parameter)
    {
        switch (parameter.shape) {
        case Shape::single: break;
        case Shape::masked: EXPECT_EQ(definition.put_EditMask(Bstr(L">L00").get()), S_OK) << takeHostError(); break;
        case Shape::list: EXPECT_EQ(definition.put_EnableMultipleValues(VARIANT_TRUE), S_OK); break;
        case Shape::picked:
            EXPECT_EQ(definition.put_EnableMultipleValues(VARIANT_TRUE), S_OK);
            for (const Value& value : picks(parameter))
                EXPECT_EQ(definition.AddDefaultValue(defaultOf(parameter.column, value)), S_OK) << takeHostError();
            break;
        case Shape::valuesAndRanges:
            EXPECT_EQ(definition.put_EnableMultipleValues(VARIANT_TRUE), S_OK);
            EXPECT_EQ(definition.put_DiscreteOrRangeKind(ztDiscreteAndRangeValue), S_OK) << takeHostError();
            break;
        case Shape::range: EXPECT_EQ(definition.put_DiscreteOrRangeKind(ztRangeValue), S_OK); break;
        case Shape::ranges:
            EXPECT_EQ(definition.put_DiscreteOrRangeKind(ztRangeValue), S_OK);
            EXPECT_EQ(definition.put_EnableMultipleValues(VARIANT_TRUE), S_OK);
            break;
        }
    }

    /// The pick list: every name, or the dates to be picked with two others.
    static std::vector<Value> picks(const ParameterCase& parameter)
    {
        std::vector<Value> list;
        if (parameter.column == Column::name) {
            // The SQL text stays empty because defaultOf() reads it for dates only.
            for (const wchar_t* name : names)
                list.push_back({name, ""});
            return list;
        }
        // The dates to be chosen come first, so pickEntry() can find each of them. The two added
        // lie one day outside the days of the table.
        std::vector<Value> candidates = parameter.values;
        for (const int day : {firstDay - 1, firstDay + daySpan + 1})
            candidates.push_back({typedDate(day), "'" + isoDate(day) + "'"});
        // Keeps the first of equal dates. Repeats do occur: a date may be drawn twice, or a drawn
        // date may be the very day before firstDay that was added.
        for (const Value& value : candidates)
            if (std::ranges::find(list, value.sql, &Value::sql) == list.end())
                list.push_back(value);
        return list;
    }

    // A date is handed over as a date variant, built from the year, month and day in its SQL text.
    // Values of other columns go as the text to be picked.
    static Variant defaultOf(Column column, const Value& value)
    {
        if (column != Column::placed)
            return Variant(value.typed.c_str());
        int year = 0, month = 0, day = 0;
        // The format includes the quotes around the SQL literal. %d reads "08" as decimal 8, where
        // %i would take the leading zero for octal.
        std::sscanf(value.sql.c_str(), "'%d-%d-%d'", &year, &month, &day);
        // The zeroed time fields mean midnight, so the resulting DATE is a whole number of days.
        SYSTEMTIME time{};
        time.wYear = static_cast<WORD>(year);
        time.wMonth = static_cast<WORD>(month);
        time.wDay = static_cast<WORD>(day);
        DATE date = 0;
        SystemTimeToVariantTime(&time, &date);
        return Variant::fromDate(date);
    }

    static void exportSeparatedValues(IReport& report, const std::wstring& target)
    {
        ComPtr<IExportOptions> options;
        ASSERT_EQ(report.get_ExportOptions(options.put()), S_OK);
        ASSERT_EQ(options->put_FormatType(ztEFTCommaSeparatedValues), S_OK);
        ASSERT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
        ASSERT_EQ(options->put_DiskFileName(Bstr(target).get()), S_OK);
        ASSERT_EQ(report.Export(Variant(false)), S_OK) << takeHostError();
    }

    /// The ids that the report hands out, in order.
    static std::vector<double> rowIds(IReport& report)
    {
        // Goes in as the number of rows wanted, and the loop below relies on it coming back as the
        // number handed out.
        LONG count = rowCount + 1;
        Variant rows;
        EXPECT_EQ(report.GetNextRows(0, &count, rows.put()), S_OK) << takeHostError();
        std::vector<double> read;
        // Anything but an array of variants reads as no rows, which agrees with SQL only when SQL
        // selects none either.
        if (rows.type() != (VT_ARRAY | VT_VARIANT))
            return read;
        SAFEARRAY* array = rows.parray;
        for (LONG row = 0; row < count; ++row) {
            // The row comes first, then the field. Field 0 is the id, the one field placed on the
            // report.
            LONG at[2] = {row, 0};
            VARIANT cell;
            VariantInit(&cell);
            EXPECT_EQ(SafeArrayGetElement(array, at, &cell), S_OK);
            VARIANT number;
            VariantInit(&number);
            // Converts to a double whatever numeric type the cell has, to compare with the numbers
            // from SQL. A cell that does not convert is left out, and the shorter list then fails
            // the comparison.
            if (SUCCEEDED(VariantChangeType(&number, &cell, 0, VT_R8)))
                read.push_back(V_R8(&number));
            // SafeArrayGetElement hands out a copy, which the caller has to release. The double in
            // the other variant owns nothing, and the array itself stays with rows.
            VariantClear(&cell);
        }
        return read;
    }
};

TEST_F(PromptedSelectionRound, TheValuesGivenInThePromptSelectWhatSqlSelects)
{
    const unsigned seed = settingOr("ZENTYR_PROMPT_ROUND_SEED", std::random_device{}());
    const unsigned caseCount = settingOr("ZENTYR_PROMPT_ROUND_CASES", defaultCaseCount);
    std::printf("prompt round seed %u (ZENTYR_PROMPT_ROUND_SEED=%u)\n", seed, seed);
    // One generator and one table serve the whole round; only the report and its parameters are
    // new in each case.
    Round round(seed);
    SqliteFixture data(round.tableSql());
    TempFolder folder;

    for (unsigned number = 1; number <= caseCount; ++number) {
        const Case made = round.nextCase();
        // Attaches the seed, the case and its conditions to any failure until the end of this
        // pass.
        SCOPED_TRACE("seed " + std::to_string(seed) + ", case " + std::to_string(number) + "\n" + describe(made));
        const ComPtr<IReport> report = reportFor(made, data.path());
        ASSERT_TRUE(report);
        // Also catches a fatal failure recorded inside a helper during an earlier case, which
        // ended that helper but not the test.
        if (HasFatalFailure())
            return;

        DialogDriver driver;
        // One step answers all parameters, since they share one dialog, and then confirms it. The
        // count of one step below therefore also shows that no second prompt came up.
        driver.then([&](HWND dialog) {
            for (std::size_t index = 0; index < made.parameters.size(); ++index) {
                selectLine(dialog, static_cast<int>(index));
                answer(dialog, made.parameters[index]);
            }
            DialogDriver::click(dialog, IDOK);
        });
        // Must come before ReadRecords(), because the dialog opens and closes within that call.
        driver.startOnNextDialog();
        ASSERT_EQ(report->ReadRecords(), S_OK) << takeHostError();
        EXPECT_EQ(driver.stepsRun(), 1u) << "the reading prompted";

        // Joins the parameters as reportFor() joins them in the formula: AND where the case wants
        // both, else OR.
        std::string where;
        for (const ParameterCase& parameter : made.parameters)
            where += (where.empty() ? "" : (made.both ? " AND " : " OR ")) + sqlOf(parameter);
        const std::vector<double> selected = data.numbers("SELECT id FROM items WHERE " + where + " ORDER BY id");
        const std::vector<double> read = rowIds(*report);
        // Compares the order as well as the ids. The rows were inserted by rising id, and the
        // query sorts by id.
        EXPECT_EQ(read, selected);
        // An export of the same run writes the same records, without asking again.
        const std::wstring target = folder.file(L"case-" + std::to_wstring(number) + L".csv");
        exportSeparatedValues(*report, target);
        EXPECT_EQ(firstFigures(target), selected) << "exported";
        EXPECT_EQ(driver.stepsRun(), 1u) << "the export asked nothing";
        std::printf("case %u: %zu of %d rows read, %zu selected by SQL\n%s", number, read.size(), rowCount,
                    selected.size(), describe(made).c_str());
    }
}

} // namespace
} // namespace zentyr::test
