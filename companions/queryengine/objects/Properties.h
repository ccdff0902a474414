// A property, and the collection of them that a connection, the engine or another property owns.
#pragma once

#include "companions/queryengine/EngineError.h"
#include "framework/Variant.h"
#include "interfaces/QueryEngineConnection.h"

#include <vector>

namespace zentyr::qe {

class Property;

class Properties final : public ComObject<IQEProperties>
{
public:
    /// Children of children go no deeper when they are copied, saved or loaded.
    static constexpr int deepestNesting = 8;

    std::size_t count() override { return m_items.size(); }
    IQEProperty* at(std::size_t index) override;
    IQEProperty* find(std::wstring_view name) override;
    HRESULT add(IQEProperty* property) override;
    HRESULT remove(std::wstring_view name) override;
    void removeAll() override { m_items.clear(); }

    const std::vector<ComPtr<Property>>& items() const { return m_items; }

    /// Adds a text in place of any property of that name.
    void setText(std::wstring_view name, std::wstring_view text);

    /// As `add`, but it throws.
    void adopt(ComPtr<Property> property);

private:
    std::vector<ComPtr<Property>> m_items;
};

class Property final : public ComObject<IQEProperty>
{
public:
    struct Data
    {
        std::wstring name = {};
        std::wstring localizedName = {};
        std::wstring description = {};
        QEValueType type = QEValueType::string;
        std::uint32_t options = 0;
        Variant value = {};
    };

    explicit Property(Data data) : m_data(std::move(data)) {}

    const wchar_t* name() override { return m_data.name.c_str(); }
    HRESULT setName(std::wstring_view name) override;
    const wchar_t* localizedName() override { return m_data.localizedName.c_str(); }
    HRESULT setLocalizedName(std::wstring_view name) override;
    const wchar_t* description() override { return m_data.description.c_str(); }
    HRESULT setDescription(std::wstring_view description) override;
    QEValueType valueType() override { return m_data.type; }
    void setValueType(QEValueType type) override { m_data.type = type; }
    std::uint32_t options() override;
    void setOptions(std::uint32_t options) override { m_data.options = options; }
    HRESULT getValue(VARIANT& value) override;
    HRESULT setValue(const VARIANT& value) override;
    IQEProperties* children() override { return m_children.get(); }

    Properties& childProperties() const { return *m_children; }
    bool isSecret() const;
    bool isSaved() const { return !isSecret() && !(m_data.options & QEPropertyOption::transient); }

    /// The value as a driver takes it, secret or not. Empty for an object.
    std::wstring driverText() const;

    /// The value as others may see it.
    Variant shownValue() const;

    /// This property for a collection to keep: itself the first time, and after that a copy.
    ComPtr<Property> forCollection();

private:
    ComPtr<Property> copy(int depthLeft) const;

    Data m_data;
    ComPtr<Properties> m_children = makeComObject<Properties>();
    bool m_isCollected = false;
};

} // namespace zentyr::qe
