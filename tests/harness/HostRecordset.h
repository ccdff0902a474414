// A stand-in for a host's recordset: an automation object that answers by name, as late binding asks.
#pragma once

#include "framework/ComObject.h"
#include "framework/Variant.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::test {

/// An automation object whose members are functions of their one argument, if any. It also answers, as itself, the
/// interfaces that it is given.
class HostObject final : public ComObject<IDispatch>
{
public:
    using Members = std::vector<std::pair<std::wstring, std::function<Variant(int)>>>;

    explicit HostObject(Members members, std::vector<GUID> alsoAnswers = {})
        : m_members(std::move(members)), m_alsoAnswers(std::move(alsoAnswers))
    {}
    static Variant make(Members members, std::vector<GUID> alsoAnswers = {})
    {
        return Variant(
            static_cast<IDispatch*>(makeComObject<HostObject>(std::move(members), std::move(alsoAnswers)).get()));
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override
    {
        if (std::ranges::find(m_alsoAnswers, interfaceId) == m_alsoAnswers.end())
            return ComObject::QueryInterface(interfaceId, result);
        AddRef();
        *result = static_cast<IDispatch*>(this);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override
    {
        const auto found = std::ranges::find(m_members, *names, &Members::value_type::first);
        *id = static_cast<DISPID>(found - m_members.begin());
        return found == m_members.end() ? DISP_E_UNKNOWNNAME : S_OK;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        if (id < 0 || static_cast<std::size_t>(id) >= m_members.size())
            return DISP_E_MEMBERNOTFOUND;
        *result = m_members[id].second(arguments->cArgs > 0 ? arguments->rgvarg->lVal : 0).detach();
        return S_OK;
    }

private:
    Members m_members;
    std::vector<GUID> m_alsoAnswers;
};

/// Two rows of an integer and a text, left at its end as a host that has just filled it would leave it.
inline Variant makeRecordset()
{
    const auto row = std::make_shared<int>(2);
    const auto field = [=](int column) {
        constexpr int adInteger = 3;
        constexpr int adVarWChar = 202;
        return HostObject::make(
            {{L"Name", [=](int) { return Variant(column == 0 ? L"id" : L"nick"); }},
             {L"Type", [=](int) { return Variant(column == 0 ? adInteger : adVarWChar); }},
             {L"DefinedSize", [](int) { return Variant(10); }},
             {L"Value", [=](int) { return column == 0 ? Variant(2 - *row) : Variant(*row == 0 ? L"Ada" : L"Bo"); }}});
    };
    const Variant fields = HostObject::make({{L"Count", [](int) { return Variant(2); }}, {L"Item", field}});
    return HostObject::make({{L"Fields", [=](int) { return fields; }},
                             {L"BOF", [](int) { return Variant(false); }},
                             {L"EOF", [=](int) { return Variant(*row == 2); }},
                             {L"MoveFirst", [=](int) { return Variant(*row = 0); }},
                             {L"MoveNext", [=](int) { return Variant(++*row); }}});
}

} // namespace zentyr::test
