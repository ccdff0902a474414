// DescribedField answers IQEField from a Column, for the interface `Interface` that is or extends it.
#pragma once

#include "companions/queryengine/Value.h"
#include "framework/ComObject.h"
#include "interfaces/QueryEngineSchema.h"

namespace zentyr::qe {

template <class Interface>
class DescribedField : public Interface
{
public:
    using ImplementedInterface = Interface;

    const wchar_t* name() override { return m_column.name.c_str(); }
    const wchar_t* longName() override { return name(); }
    const wchar_t* description() override { return m_column.description.c_str(); }
    QEValueType valueType() override { return m_column.type; }
    std::int32_t length() override { return m_column.length; }
    bool isLong() override { return m_column.isLong(); }
    IQETable* table() override { return nullptr; }

    const Column& column() const { return m_column; }

protected:
    Column m_column;
};

/// A field that belongs to no table, and is an object of its own.
template <class Interface>
class ComputedField : public ComObject<DescribedField<Interface>>
{
protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        return interfaceId == __uuidof(Interface) || interfaceId == __uuidof(IQEField) ? this : nullptr;
    }
};

/// A field or parameter of a table, which owns it. It has an identity of its own but counts its references on the
/// table, so that each can lead to the other without a cycle.
template <class Interface>
class TableMember : public DescribedField<Interface>
{
public:
    explicit TableMember(IQETable& table) : m_table(table) {}
    TableMember(const TableMember&) = delete;
    virtual ~TableMember() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override
    {
        const bool isOwn = interfaceId == __uuidof(IUnknown) || interfaceId == __uuidof(IQEField) ||
                           interfaceId == __uuidof(Interface);
        return returnInterface(isOwn ? this : nullptr, result);
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return m_table.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_table.Release(); }

    IQETable* table() override { return &m_table; }

private:
    IQETable& m_table;
};

} // namespace zentyr::qe
