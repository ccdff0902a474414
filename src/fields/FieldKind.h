// The kinds of field, and the characters by which a name tells its kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zentyr {

/// Files store the code as a field's "kind index".
enum class FieldKind : std::int16_t {
    none = -1,
    database = 0,
    formula = 1,
    summary = 2,
    specialVar = 3,
    groupName = 4,
    parameter = 5,
    olapDimension = 6,
    olapGeneration = 7,
    olapGridSummary = 8,
    runningTotal = 9,
    sqlExpression = 10,
    customFunction = 11,
};

inline constexpr std::size_t fieldKindCount = 12;

/// The index of a field that is in no list, and the stored index of "no field".
inline constexpr std::uint16_t noFieldIndex = 0xFFFF;

constexpr bool isKnownKind(FieldKind kind)
{
    return kind >= FieldKind::database && kind <= FieldKind::customFunction;
}

/// What stands before the stored name in the full name of a field.
constexpr std::wstring_view namePrefix(FieldKind kind)
{
    switch (kind) {
    case FieldKind::formula: return L"@";
    case FieldKind::parameter: return L"?";
    case FieldKind::runningTotal: return L"#";
    case FieldKind::sqlExpression: return L"%";
    default: return {};
    }
}

/// Marks a custom function in lookups only: its full name is its bare name.
inline constexpr std::wstring_view customFunctionPrefix = L"!";

/// The kind that the first character of a name stands for. A name without a prefix is a database field's.
constexpr FieldKind kindOfName(std::wstring_view name)
{
    for (const FieldKind kind :
         {FieldKind::formula, FieldKind::parameter, FieldKind::runningTotal, FieldKind::sqlExpression}) {
        if (name.starts_with(namePrefix(kind)))
            return kind;
    }
    return name.starts_with(customFunctionPrefix) ? FieldKind::customFunction : FieldKind::database;
}

/// Whose group a group name field shows. Report files store the codes.
enum class GroupNameKind : std::int32_t { none = -1, reportGroup = 0, columnGroup = 1, rowGroup = 2, detached = 3 };

} // namespace zentyr
