// The fields and the parameters of a table.
#pragma once

#include "companions/queryengine/objects/DescribedField.h"
#include "companions/queryengine/sql/QueryDefinition.h"

namespace zentyr::qe {

class Field final : public TableMember<IQEField>, public TermSource
{
public:
    using TableMember::TableMember;

    const wchar_t* longName() override { return m_longName.c_str(); }
    Term term() override { return {m_column, {table()}}; }

    /// Also after the table's alias has changed.
    void describe(Column column);

private:
    std::wstring m_longName;
};

/// A parameter's way of asking, with its limits and its mask held here.
struct ParameterPrompting
{
    ParameterPrompting() = default;
    explicit ParameterPrompting(const QEParameterPrompting& given);

    /// Lent from this one.
    QEParameterPrompting lend() const;

    bool allowsDiscreteValues = true;
    bool allowsRanges = false;
    bool isPlacedInGroup = false;
    std::uint16_t groupNumber = 0;
    bool isGroupExclusive = true;
    std::int32_t mode = 0;
    Variant minimum = {};
    Variant maximum = {};
    std::wstring editMask = {};
    bool allowsEditing = true;
    std::int32_t sortMethod = 0;
    std::int32_t sortOn = 0;
    std::int32_t display = 1;
};

class Parameter final : public TableMember<IQEParameter>
{
public:
    struct Settings
    {
        QEParameterDirection direction = QEParameterDirection::input;
        bool allowsNull = true;
        bool allowsMultipleValues = false;
        Variant defaultValue = {};
        ParameterPrompting prompting = {};
    };

    using TableMember::TableMember;

    QEParameterDirection direction() override { return m_settings.direction; }
    bool allowsNull() override { return m_settings.allowsNull; }
    bool allowsMultipleValues() override { return m_settings.allowsMultipleValues; }
    HRESULT getDefaultValue(VARIANT& value) override;
    HRESULT setValue(const VARIANT& value) override;
    bool isSecret() override { return m_isSecret; }
    void setSecret(bool secret) override { m_isSecret = secret; }
    const QEParameterPrompting& prompting() override;

    const Settings& settings() const { return m_settings; }
    const Variant& currentValue() const { return m_value; }
    void describe(Column column, Settings settings);

    /// What to bind for it: a query's value, else its own, else its default. Without `given` the table is only being
    /// described, and a null will do; otherwise having none of them is an error.
    std::vector<Value> values(const ParameterValues* given) const;

private:
    Settings m_settings;
    QEParameterPrompting m_lent;
    Variant m_value;
    bool m_isSecret = false;
};

} // namespace zentyr::qe
