/*
 * Keeps what a field or parameter was described with, and works out which values to bind for a
 * parameter. A value comes from the query, from setValue or from the described settings, and is
 * then split into elements and typed by the column.
 */
#include "companions/queryengine/objects/TableMembers.h"

#include "companions/queryengine/EngineError.h"

namespace zentyr::qe {

void Field::describe(Column column)
{
    // The alias is copied into the long name here, and the column's name must be read before the
    // column is moved from.
    m_longName = std::wstring(table()->alias()) + L'.' + column.name;
    m_column = std::move(column);
}

const QEParameterPrompting& Parameter::prompting()
{
    m_lent = m_settings.prompting.lend();
    return m_lent;
}

HRESULT Parameter::getDefaultValue(VARIANT& value)
{
    return guarded([&] { assignVariant(value, m_settings.defaultValue); });
}

HRESULT Parameter::setValue(const VARIANT& value)
{
    return guarded([&] { m_value = Variant(value); });
}

void Parameter::describe(Column column, Settings settings)
{
    m_column = std::move(column);
    m_settings = std::move(settings);
}

std::vector<Value> Parameter::values(const ParameterValues* given) const
{
    const Variant* chosen = m_value.isEmpty() ? &m_settings.defaultValue : &m_value;
    for (const auto& [parameter, value] : given ? std::span(*given) : std::span<const ParameterValues::value_type>()) {
        // An empty entry doesn't override. With default 5, own value 7 and a query's 9, the result
        // is 9; if the query's entry is empty, 7 stays.
        if (parameter.get() == this && !value.isEmpty())
            chosen = &value;
    }
    if (given && chosen->isEmpty() && m_settings.direction != QEParameterDirection::output)
        throw EngineError{QEResult::rowsetFailed, L"The parameter " + inQuotes(m_column.name) + L" has no value."};

    std::vector<Value> values;
    for (const Variant& element : elementsOf(*chosen)) {
        values.push_back(Value::from(element, m_column.type));
        values.back().isSecret = m_isSecret;
    }
    // "IN ()" is not SQL, and "IN (NULL)" finds as little.
    if (values.empty())
        values.push_back(Value::from(Variant(), m_column.type));
    return values;
}

} // namespace zentyr::qe
