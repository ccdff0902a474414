// How a parameter's values are asked for, on its way between the query engine's description of the parameter and the
// report's parameter fields.
//
//     const DatabasePrompting asked = promptingFromEngine(parameter->prompting(), ValueType::date);
//     applyDatabasePrompting(field, asked);
//     const EnginePrompting back(asked, ValueType::date);
//     table->defineParameter({.name = L"Since", .type = QEValueType::date, .prompting = &back.view()});
#pragma once

#include "fields/FieldDatabase.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngineSchema.h"

namespace zentyr {

/// The engine's sort methods of a pick list.
enum class EngineSortMethod : std::int32_t { none = 0, ascending = 1, descending = 2 };

/// The engine's display value that shows a pick list's descriptions alone.
inline constexpr std::int32_t engineShowsDescriptionOnly = 0;
/// The engine's sort-on value that sorts a pick list by its descriptions.
inline constexpr std::int32_t engineSortsOnDescription = 1;

/// For a parameter of `type` (integers count as numbers). Numbers come in plain units, dates, times and date-times in
/// the report's calendar; a limit of another type, or one that does not convert, is none.
DatabasePrompting promptingFromEngine(const QEParameterPrompting& engine, ValueType type);

/// The engine's form of a way of asking, which owns what its view lends. It is what `promptingFromEngine` reads back
/// as the same.
class EnginePrompting
{
public:
    EnginePrompting(const DatabasePrompting& prompting, ValueType type);
    EnginePrompting(const EnginePrompting&) = delete;
    EnginePrompting& operator=(const EnginePrompting&) = delete;

    const QEParameterPrompting& view() const { return m_view; }

private:
    Variant m_minimum;
    Variant m_maximum;
    std::wstring m_editMask;
    QEParameterPrompting m_view;
};

} // namespace zentyr
