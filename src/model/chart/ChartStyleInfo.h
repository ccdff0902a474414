// The COM-style interfaces through which the chart side reads a chart's style: IChartStyleInfo gives and sets its
// kind and subtype, gives its graph and finds the alias of a label; IChartLabelAlias is one such alias, the text that
// replaces a group's or series' label that the data gives. The style's interface never deletes the style, which its
// definitions' uses keep; an alias's interface lives while it is referenced, and reaches the style's entry by its
// label.
//
//     IChartStyleInfo* info = style.getStyleInfo();
//     IChartLabelAlias* alias = nullptr;
//     if (SUCCEEDED(info->FindLabelAlias(label, &alias)) && alias) ...
#pragma once

#include "model/chart/ChartLook.h"

#include <windows.h>

#include <oaidl.h>

#include <string>

namespace zentyr {

class RDChartStyle;

// {CCD3CA41-38EB-11D4-9C3E-009027A549B7}
inline constexpr GUID IID_IChartStyleInfo = {
    0xccd3ca41, 0x38eb, 0x11d4, {0x9c, 0x3e, 0x00, 0x90, 0x27, 0xa5, 0x49, 0xb7}};
// {81BAE418-3931-4096-A9A8-18C8D39C20C6}
inline constexpr GUID IID_IChartLabelAlias = {
    0x81bae418, 0x3931, 0x4096, {0xa9, 0xa8, 0x18, 0xc8, 0xd3, 0x9c, 0x20, 0xc6}};

struct IChartLabelAlias : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetSourceLabel(BSTR* label) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSourceLabel(BSTR label) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAliasLabel(BSTR* label) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAliasLabel(BSTR label) = 0;
    /// Takes the alias out of its style.
    virtual HRESULT STDMETHODCALLTYPE DeleteAlias() = 0;
};

struct IChartStyleInfo : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetChartKind(long* kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetChartKind(long kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChartSubtype(long* subtype) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetChartSubtype(long subtype) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGraph(void** graph) = 0;
    /// The alias of that label, with a reference added; null when the label has none.
    virtual HRESULT STDMETHODCALLTYPE FindLabelAlias(BSTR sourceLabel, IChartLabelAlias** alias) = 0;
    /// Deletes a style that no definition uses any more.
    virtual HRESULT STDMETHODCALLTYPE DeleteStyle() = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IChartLabelAlias, 0x81BAE418, 0x3931, 0x4096, 0xA9, 0xA8, 0x18, 0xC8, 0xD3, 0x9C, 0x20, 0xC6)
__CRT_UUID_DECL(zentyr::IChartStyleInfo, 0xCCD3CA41, 0x38EB, 0x11D4, 0x9C, 0x3E, 0x00, 0x90, 0x27, 0xA5, 0x49, 0xB7)

namespace zentyr {

class ChartStyleInfo final : public IChartStyleInfo
{
public:
    explicit ChartStyleInfo(RDChartStyle& style) : m_style(style) {}
    ChartStyleInfo(const ChartStyleInfo&) = delete;
    ChartStyleInfo& operator=(const ChartStyleInfo&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override { return m_count == 0 ? 0 : --m_count; }
    HRESULT STDMETHODCALLTYPE GetChartKind(long* kind) override { return getValue(&ChartLook::kind, kind); }
    HRESULT STDMETHODCALLTYPE SetChartKind(long kind) override { return setValue(&ChartLook::kind, kind); }
    HRESULT STDMETHODCALLTYPE GetChartSubtype(long* subtype) override { return getValue(&ChartLook::subtype, subtype); }
    HRESULT STDMETHODCALLTYPE SetChartSubtype(long subtype) override { return setValue(&ChartLook::subtype, subtype); }
    HRESULT STDMETHODCALLTYPE GetGraph(void** graph) override;
    HRESULT STDMETHODCALLTYPE FindLabelAlias(BSTR sourceLabel, IChartLabelAlias** alias) override;
    HRESULT STDMETHODCALLTYPE DeleteStyle() override;

    RDChartStyle& style() const { return m_style; }

private:
    HRESULT getValue(std::int32_t ChartLook::* field, long* value) const;
    HRESULT setValue(std::int32_t ChartLook::* field, long value);

    RDChartStyle& m_style;
    ULONG m_count = 0;
};

} // namespace zentyr
