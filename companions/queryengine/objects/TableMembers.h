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
    explicit ParameterPrompting(const QEParameterPrompting& given)
        : asked(given), minimum(given.minimum), maximum(given.maximum), editMask(given.editMask)
    {
        // What they lent is held below, and lent again from there.
        asked.minimum = {};
        asked.maximum = {};
        asked.editMask = {};
    }

    /// Lent from this one.
    QEParameterPrompting lend() const
    {
        QEParameterPrompting lent = asked;
        lent.minimum = minimum;
        lent.maximum = maximum;
        lent.editMask = editMask;
        return lent;
    }

    /// Without its limits and its mask, which are those below.
    QEParameterPrompting asked = {};
    Variant minimum = {};
    Variant maximum = {};
    std::wstring editMask = {};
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
