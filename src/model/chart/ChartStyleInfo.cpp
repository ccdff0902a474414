/*
 * Gives a COM-style caller access to one chart style: kind and subtype go through a shared getter
 * and setter that take a member pointer into the style's ChartLook, and a label's alias is handed
 * out as a reference-counted object of its own. FindLabelAlias checks that the map holds the label
 * before it makes that object, which then keeps only the label and looks its entry up anew on each
 * call. The calls work on the live ChartLook, not on a copy.
 */
#include "model/chart/ChartStyleInfo.h"

#include "framework/ComObject.h"
#include "model/chart/RDChartStyle.h"

#include <map>
#include <optional>

namespace zentyr {
namespace {

// SysStringLen takes the stored length, so null characters inside the text survive. A null BSTR
// counts as an empty text.
std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Hands out a fresh BSTR that the caller frees with SysFreeString. An empty text still gives a
// non-null BSTR of length 0, so null here means only that memory ran out.
HRESULT returnText(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

/// One entry of the style's aliases, found again by its label on every call: an entry that has gone answers
/// E_POINTER.
class ChartLabelAlias final : public ComObject<IChartLabelAlias>
{
public:
    ChartLabelAlias(RDChartStyle& style, std::wstring label) : m_style(style), m_label(std::move(label)) {}

    HRESULT STDMETHODCALLTYPE GetSourceLabel(BSTR* label) override
    {
        return entry() ? returnText(m_label, label) : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE SetSourceLabel(BSTR label) override
    {
        const auto found = entry();
        if (!found)
            return E_POINTER;
        // The text is moved out before the erase, which invalidates the iterator. It then goes in
        // under the new label, replacing any alias that label had, and m_label follows so that
        // later calls find the entry.
        std::wstring alias = (*found)->second;
        aliases().erase(*found);
        m_label = textOf(label);
        aliases()[m_label] = std::move(alias);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAliasLabel(BSTR* label) override
    {
        const auto found = entry();
        return found ? returnText((*found)->second, label) : E_POINTER;
    }
    HRESULT STDMETHODCALLTYPE SetAliasLabel(BSTR label) override
    {
        const auto found = entry();
        if (!found)
            return E_POINTER;
        (*found)->second = textOf(label);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteAlias() override { return aliases().erase(m_label) ? S_OK : E_POINTER; }

private:
    std::map<std::wstring, std::wstring>& aliases() const { return m_style.look().labelAliases; }
    std::optional<std::map<std::wstring, std::wstring>::iterator> entry() const
    {
        const auto found = aliases().find(m_label);
        return found == aliases().end() ? std::nullopt : std::optional(found);
    }

    RDChartStyle& m_style;
    std::wstring m_label;
};

} // namespace

HRESULT ChartStyleInfo::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IChartStyleInfo)) {
        *out = static_cast<IChartStyleInfo*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT ChartStyleInfo::getValue(std::int32_t ChartLook::* field, long* value) const
{
    if (!value)
        return E_POINTER;
    *value = m_style.look().*field;
    return S_OK;
}

HRESULT ChartStyleInfo::setValue(std::int32_t ChartLook::* field, long value)
{
    m_style.look().*field = value;
    return S_OK;
}

HRESULT ChartStyleInfo::GetGraph(void** graph)
{
    if (!graph)
        return E_POINTER;
    *graph = m_style.getGraph();
    return S_OK;
}

HRESULT ChartStyleInfo::FindLabelAlias(BSTR sourceLabel, IChartLabelAlias** alias)
{
    if (!alias)
        return E_POINTER;
    *alias = nullptr;
    const std::wstring label = textOf(sourceLabel);
    if (!m_style.look().labelAliases.contains(label))
        return S_OK;
    *alias = makeComObject<ChartLabelAlias>(m_style, label).detach();
    return S_OK;
}

HRESULT ChartStyleInfo::DeleteStyle()
{
    // A style that a definition still holds is the definition's to let go.
    if (m_style.getUseCount() != 0)
        return E_ACCESSDENIED;
    // The style must have been made with new, and m_style must not be touched after this line.
    delete &m_style;
    return S_OK;
}

} // namespace zentyr
