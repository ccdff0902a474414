/*
 * Lists the scalar functions that a user can put into SQL, by group, with hints for their
 * arguments. For SQLite the list is fixed and handed out as it stands. For ODBC it is a selection:
 * each candidate carries a bit, and it is kept if the driver's answer for its group has that bit
 * set. Both lists keep the order of their tables, which are sorted by name within each group.
 */
#include "companions/queryengine/drivers/SqlFunctions.h"

#include <sqlext.h>

namespace zentyr::qe {
namespace {

struct Group
{
    const wchar_t* name;
    // The information type to ask SQLGetInfo for; its answer is a mask with one bit for each
    // function of the group.
    SQLUSMALLINT odbcInformation;
};

constexpr Group textGroup = {L"String", SQL_STRING_FUNCTIONS};
constexpr Group numberGroup = {L"Numeric", SQL_NUMERIC_FUNCTIONS};
constexpr Group momentGroup = {L"Date/Time", SQL_TIMEDATE_FUNCTIONS};
constexpr Group systemGroup = {L"System", SQL_SYSTEM_FUNCTIONS};

// Nothing checks these names against the library at run time, so a name added here must be one
// that the embedded SQLite knows. The argument order is SQLite's own: instr takes the text first,
// where ODBC's LOCATE takes the sought text first.
constexpr QEFunction sqliteTable[] = {
    {textGroup.name, L"instr", L"text, sought", false, true},
    {textGroup.name, L"length", L"text", false, true},
    {textGroup.name, L"lower", L"text", false, true},
    {textGroup.name, L"ltrim", L"text", false, true},
    {textGroup.name, L"replace", L"text, old, new", false, true},
    {textGroup.name, L"rtrim", L"text", false, true},
    {textGroup.name, L"substr", L"text, start, length", false, true},
    {textGroup.name, L"trim", L"text", false, true},
    {textGroup.name, L"upper", L"text", false, true},
    {numberGroup.name, L"abs", L"number", false, true},
    {numberGroup.name, L"round", L"number, places", false, true},
    {numberGroup.name, L"sign", L"number", false, true},
    {momentGroup.name, L"date", L"moment", false, true},
    {momentGroup.name, L"datetime", L"moment", false, true},
    {momentGroup.name, L"julianday", L"moment", false, true},
    {momentGroup.name, L"strftime", L"format, moment", false, true},
    {momentGroup.name, L"time", L"moment", false, true},
    {systemGroup.name, L"coalesce", L"value, fallback", false, true},
    {systemGroup.name, L"iif", L"condition, then, otherwise", false, true},
    {systemGroup.name, L"nullif", L"value, other", false, true},
};

struct OdbcFunction
{
    Group group;
    // Means something only together with its group, since the groups use the same bits again: the
    // lowest one is CONCAT among the strings and ABS among the numbers.
    std::uint32_t bit;
    const wchar_t* name;
    const wchar_t* arguments;
};

constexpr OdbcFunction odbcTable[] = {
    {textGroup, SQL_FN_STR_CONCAT, L"CONCAT", L"text, other"},
    {textGroup, SQL_FN_STR_LCASE, L"LCASE", L"text"},
    {textGroup, SQL_FN_STR_LEFT, L"LEFT", L"text, length"},
    {textGroup, SQL_FN_STR_LENGTH, L"LENGTH", L"text"},
    {textGroup, SQL_FN_STR_LOCATE, L"LOCATE", L"sought, text"},
    {textGroup, SQL_FN_STR_LTRIM, L"LTRIM", L"text"},
    {textGroup, SQL_FN_STR_REPLACE, L"REPLACE", L"text, old, new"},
    {textGroup, SQL_FN_STR_RIGHT, L"RIGHT", L"text, length"},
    {textGroup, SQL_FN_STR_RTRIM, L"RTRIM", L"text"},
    {textGroup, SQL_FN_STR_SUBSTRING, L"SUBSTRING", L"text, start, length"},
    {textGroup, SQL_FN_STR_UCASE, L"UCASE", L"text"},
    {numberGroup, SQL_FN_NUM_ABS, L"ABS", L"number"},
    {numberGroup, SQL_FN_NUM_CEILING, L"CEILING", L"number"},
    {numberGroup, SQL_FN_NUM_FLOOR, L"FLOOR", L"number"},
    {numberGroup, SQL_FN_NUM_MOD, L"MOD", L"number, divisor"},
    {numberGroup, SQL_FN_NUM_POWER, L"POWER", L"number, exponent"},
    {numberGroup, SQL_FN_NUM_ROUND, L"ROUND", L"number, places"},
    {numberGroup, SQL_FN_NUM_SIGN, L"SIGN", L"number"},
    {numberGroup, SQL_FN_NUM_SQRT, L"SQRT", L"number"},
    {numberGroup, SQL_FN_NUM_TRUNCATE, L"TRUNCATE", L"number, places"},
    {momentGroup, SQL_FN_TD_CURDATE, L"CURDATE", L""},
    {momentGroup, SQL_FN_TD_DAYOFMONTH, L"DAYOFMONTH", L"date"},
    {momentGroup, SQL_FN_TD_DAYOFWEEK, L"DAYOFWEEK", L"date"},
    {momentGroup, SQL_FN_TD_HOUR, L"HOUR", L"time"},
    {momentGroup, SQL_FN_TD_MINUTE, L"MINUTE", L"time"},
    {momentGroup, SQL_FN_TD_MONTH, L"MONTH", L"date"},
    {momentGroup, SQL_FN_TD_NOW, L"NOW", L""},
    {momentGroup, SQL_FN_TD_QUARTER, L"QUARTER", L"date"},
    {momentGroup, SQL_FN_TD_SECOND, L"SECOND", L"time"},
    {momentGroup, SQL_FN_TD_WEEK, L"WEEK", L"date"},
    {momentGroup, SQL_FN_TD_YEAR, L"YEAR", L"date"},
    {systemGroup, SQL_FN_SYS_IFNULL, L"IFNULL", L"value, fallback"},
};

} // namespace

// The span points into a constant table, so it stays valid for as long as the program runs.
std::span<const QEFunction> sqliteFunctions()
{
    return sqliteTable;
}

std::vector<QEFunction> odbcFunctions(const std::function<std::uint32_t(std::uint16_t)>& information)
{
    std::vector<QEFunction> functions;
    for (const OdbcFunction& function : odbcTable) {
        // If the answer for strings is 0x41, CONCAT (0x01) and LCASE (0x40) are listed and the
        // other string functions left out. An answer of 0 drops the whole group.
        if (information(function.group.odbcInformation) & function.bit)
            functions.push_back({function.group.name, function.name, function.arguments, true, true});
    }
    return functions;
}

} // namespace zentyr::qe
