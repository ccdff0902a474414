// Records of a logon sheet made by the query engine, as a driver describes its pages, and a driver's logon source that
// hands them to the sheet and answers its requests as a test scripts them.
#pragma once

#include "database/engine/QueryEngineHolder.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentyr::test {

inline Variant unsignedValue(std::uint32_t number)
{
    Variant value;
    value.vt = VT_UI4;
    value.ulVal = number;
    return value;
}

inline Variant textList(const std::vector<Variant>& elements)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(elements.size()));
    for (LONG index = 0; index < static_cast<LONG>(elements.size()); ++index)
        SafeArrayPutElement(array, &index, const_cast<Variant*>(&elements[index]));
    return Variant::adoptArray(array, VT_VARIANT);
}

struct Record
{
    std::wstring name;
    QEValueType type = QEValueType::string;
    Variant value = {};
    std::vector<Record> info = {};
    std::wstring caption = {};
    std::uint32_t flags = 0;
};

inline ComPtr<IQEProperty> make(const Record& description)
{
    ComPtr<IQueryEngine> engine;
    EXPECT_OK(QueryEngineHolder::getInstance().getQueryEngine(engine));
    ComPtr<IQEProperty> record;
    EXPECT_HRESULT_SUCCEEDED(engine->createProperty(record.put()));
    record->setName(description.name);
    record->setLocalizedName(description.caption);
    record->setValueType(description.type);
    record->setOptions(description.flags);
    EXPECT_HRESULT_SUCCEEDED(record->setValue(description.value));
    for (const Record& child : description.info)
        EXPECT_HRESULT_SUCCEEDED(record->children()->add(make(child).get()));
    return record;
}

/// An info record of a control kind, a handler or an update's type: an unsigned number.
inline Record numberInfo(std::wstring name, std::uint32_t number)
{
    return {.name = std::move(name), .type = QEValueType::uint32, .value = unsignedValue(number)};
}

inline Record booleanInfo(std::wstring name, bool value)
{
    return {.name = std::move(name), .type = QEValueType::boolean, .value = Variant(value)};
}

/// A driver's logon source: the records that a test gives it, and the answers to requests that the test scripts.
class ScriptedLogonSource final : public IQELogonSource
{
public:
    struct Request
    {
        std::uint32_t handler;
        std::wstring message;
        bool operator==(const Request&) const = default;
    };

    explicit ScriptedLogonSource(std::vector<Record> records)
        : m_editable(make({.name = L"editable", .info = std::move(records)}))
    {}

    std::vector<Request> requests;
    /// The update records for a request; none when it gives none.
    std::function<std::vector<Record>(const Request&)> answer;

    IQEProperties* own() const { return m_own->children(); }
    IQEProperties* editable() const { return m_editable->children(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (id != IID_IUnknown && id != __uuidof(IQELogonSource))
            return *object = nullptr, E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }

    HRESULT getProperties(IQEProperties** properties) override { return ComPtr(own()).copyTo(properties); }
    HRESULT handleRequest(const VARIANT& handlerId, std::wstring_view message, IQEProperties* editable,
                          IQEProperties** updates) override
    {
        *updates = nullptr;
        EXPECT_EQ(handlerId.vt, VT_I4);
        EXPECT_EQ(editable, m_editable->children());
        requests.push_back({static_cast<std::uint32_t>(handlerId.lVal), std::wstring(message)});
        std::vector<Record> records = answer ? answer(requests.back()) : std::vector<Record>{};
        if (records.empty())
            return S_OK;
        m_answers.push_back(make({.name = L"answer", .info = std::move(records)}));
        return ComPtr(m_answers.back()->children()).copyTo(updates);
    }
    HRESULT getEditableProperties(IQEProperties** properties) override { return ComPtr(editable()).copyTo(properties); }

private:
    ComPtr<IQEProperty> m_editable;
    ComPtr<IQEProperty> m_own = make({.name = L"own"});
    std::vector<ComPtr<IQEProperty>> m_answers;
    ULONG m_references = 1;
};

inline Record tabPage(std::wstring name, std::vector<Record> records, bool shown = true)
{
    return {
        .name = std::move(name),
        .info = {booleanInfo(L"PropInfo_Tab", shown), {.name = L"PropInfo_TabProperties", .info = std::move(records)}}};
}

inline Record advancedPage(std::vector<Record> records)
{
    return {
        .name = L"Advanced",
        .info = {{.name = L"PropInfo_AdvanceTab"}, {.name = L"PropInfo_TabProperties", .info = std::move(records)}}};
}

inline Record caption(std::wstring text)
{
    return {.name = L"PropInfo_DialogCaption", .value = Variant(text)};
}

inline Record update(std::wstring target, std::uint32_t type, Record value)
{
    value.name = L"PropInfo_UpdateToValue";
    return {.name = std::move(target), .info = {numberInfo(L"PropInfo_UpdateMessageType", type), std::move(value)}};
}

} // namespace zentyr::test
