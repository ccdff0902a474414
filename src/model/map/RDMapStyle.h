// The look of a map: its title, the kind of theme that colours or marks the regions (ranged colours, dot density,
// graduated symbols, pie or bar charts) with the settings of that kind, and the legend. A map definition holds it
// through a use count; the last release deletes it. It is stored as record 283 and the record of its kind.
#pragma once

#include "model/map/MapStyleInterface.h"
#include "support/objects/CSObject.h"

#include <windows.h>

#include <string>

namespace zentyr {

enum class MapThemeKind : std::uint16_t {
    ranged = 0,
    dotDensity = 1,
    graduatedSymbols = 2,
    pieCharts = 3,
    barCharts = 4
};

/// The font of a graduated symbol, as the control's font object takes it.
struct MapSymbolFont
{
    std::wstring faceName = L"Map Symbols";
    /// Points in ten-thousandths, as a currency value.
    std::int64_t size = 180000;
    std::uint16_t bold = 0;
    std::uint16_t italic = 0;
    std::uint16_t underline = 0;
    std::uint16_t strikethrough = 0;
    std::uint16_t weight = 400;
    std::uint16_t charset = 0;

    bool operator==(const MapSymbolFont&) const = default;
};

/// The symbol that a map of graduated symbols draws.
struct MapSymbolStyle
{
    std::int32_t symbolKind = 0;
    std::wstring symbolBitmap;
    std::uint16_t bitmapFlag = 0;
    std::int32_t symbolSize = 14;
    std::uint16_t bitmapFlag2 = 0;
    std::uint16_t symbolChar = 35;
    MapSymbolFont font;
    COLORREF foreColour = 0xFFFFFF;
    COLORREF backColour = 0xFF0000;
    std::uint16_t flagA = 0;
    std::uint16_t flagB = 0;
    std::uint16_t rotation = 0;
    std::uint16_t flagC = 0;

    bool operator==(const MapSymbolStyle&) const = default;
};

/// The settings, as plain values.
struct MapLook
{
    std::wstring title;
    MapThemeKind kind = MapThemeKind::ranged;
    std::uint16_t rangeMethod = 0;
    std::uint16_t rangeCount = 5;
    std::int16_t rangeFlag = 1;
    COLORREF highColour = 0xFFFFFF; ///< of the last range
    COLORREF lowColour = 0;         ///< of the first range
    std::uint16_t dotSize = 0;
    MapSymbolStyle symbol;
    std::uint16_t pieSize = 1;
    std::int16_t pieFlag = 1;
    std::uint16_t barSize = 1;
    std::int16_t showLegend = 1;
    std::uint16_t legendKind = 0;
    std::wstring legendTitle;
    std::wstring legendSubtitle;
    /// The legend's title and subtitle are replaced by the two above.
    std::int16_t customTitles = 0;
    /// Stored and loaded with the style; nothing else reads it.
    std::int32_t styleOption = 1;

    bool operator==(const MapLook&) const = default;
};

class RDMapStyle final : public CSObject
{
    DECLARE_CLASS(RDMapStyle, CSObject)

public:
    RDMapStyle() = default;

    void addUse() { ++m_uses; }
    /// Drops one use, and deletes the style with the last.
    static void releaseUse(RDMapStyle* style);
    std::uint16_t getUseCount() const { return m_uses; }

    MapLook& look() { return m_look; }
    const MapLook& look() const { return m_look; }
    void copyFrom(const RDMapStyle& other) { m_look = other.m_look; }
    /// The style's IMapStyle, without a reference added.
    IMapStyle* getStyleInterface() { return &m_interface; }

    Status writeRecords(CSRecordStream& stream) const override;
    /// Makes a style from record 283 and the record of its kind, which come next.
    static Status readStyleFromRecords(CSRecordStream& stream, std::unique_ptr<RDMapStyle>& style);
    Status storeToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive);

private:
    Status readRecords(CSRecordStream& stream);

    /// The settings as the map's instance and drawer reach them.
    class Interface final : public IMapStyle
    {
    public:
        explicit Interface(RDMapStyle& style) : m_style(style) {}
        Interface(const Interface&) = delete;
        Interface& operator=(const Interface&) = delete;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
        ULONG STDMETHODCALLTYPE Release() override { return m_count == 0 ? 0 : --m_count; }
        HRESULT STDMETHODCALLTYPE GetTitle(BSTR* title) override { return getText(&MapLook::title, title); }
        HRESULT STDMETHODCALLTYPE PutTitle(BSTR title) override { return putText(&MapLook::title, title); }
        HRESULT STDMETHODCALLTYPE GetKind(long* kind) override { return get(&MapLook::kind, kind); }
        HRESULT STDMETHODCALLTYPE PutKind(long kind) override { return put(&MapLook::kind, kind); }
        HRESULT STDMETHODCALLTYPE GetRangeMethod(long* method) override { return get(&MapLook::rangeMethod, method); }
        HRESULT STDMETHODCALLTYPE PutRangeMethod(long method) override { return put(&MapLook::rangeMethod, method); }
        HRESULT STDMETHODCALLTYPE GetRangeCount(long* count) override { return get(&MapLook::rangeCount, count); }
        HRESULT STDMETHODCALLTYPE PutRangeCount(long count) override { return put(&MapLook::rangeCount, count); }
        HRESULT STDMETHODCALLTYPE GetRangeFlag(long* flag) override { return get(&MapLook::rangeFlag, flag); }
        HRESULT STDMETHODCALLTYPE PutRangeFlag(long flag) override { return put(&MapLook::rangeFlag, flag); }
        HRESULT STDMETHODCALLTYPE GetHighColour(long* colour) override { return get(&MapLook::highColour, colour); }
        HRESULT STDMETHODCALLTYPE PutHighColour(long colour) override { return put(&MapLook::highColour, colour); }
        HRESULT STDMETHODCALLTYPE GetLowColour(long* colour) override { return get(&MapLook::lowColour, colour); }
        HRESULT STDMETHODCALLTYPE PutLowColour(long colour) override { return put(&MapLook::lowColour, colour); }
        HRESULT STDMETHODCALLTYPE GetDotSize(long* size) override { return get(&MapLook::dotSize, size); }
        HRESULT STDMETHODCALLTYPE PutDotSize(long size) override { return put(&MapLook::dotSize, size); }
        HRESULT STDMETHODCALLTYPE GetPieSize(long* size) override { return get(&MapLook::pieSize, size); }
        HRESULT STDMETHODCALLTYPE PutPieSize(long size) override { return put(&MapLook::pieSize, size); }
        HRESULT STDMETHODCALLTYPE GetPieFlag(long* flag) override { return get(&MapLook::pieFlag, flag); }
        HRESULT STDMETHODCALLTYPE PutPieFlag(long flag) override { return put(&MapLook::pieFlag, flag); }
        HRESULT STDMETHODCALLTYPE GetBarSize(long* size) override { return get(&MapLook::barSize, size); }
        HRESULT STDMETHODCALLTYPE PutBarSize(long size) override { return put(&MapLook::barSize, size); }
        HRESULT STDMETHODCALLTYPE GetShowLegend(long* shown) override { return get(&MapLook::showLegend, shown); }
        HRESULT STDMETHODCALLTYPE PutShowLegend(long shown) override { return put(&MapLook::showLegend, shown); }
        HRESULT STDMETHODCALLTYPE GetLegendKind(long* kind) override { return get(&MapLook::legendKind, kind); }
        HRESULT STDMETHODCALLTYPE PutLegendKind(long kind) override { return put(&MapLook::legendKind, kind); }
        HRESULT STDMETHODCALLTYPE GetLegendTitle(BSTR* title) override { return getText(&MapLook::legendTitle, title); }
        HRESULT STDMETHODCALLTYPE PutLegendTitle(BSTR title) override { return putText(&MapLook::legendTitle, title); }
        HRESULT STDMETHODCALLTYPE GetLegendSubtitle(BSTR* subtitle) override
        {
            return getText(&MapLook::legendSubtitle, subtitle);
        }
        HRESULT STDMETHODCALLTYPE PutLegendSubtitle(BSTR subtitle) override
        {
            return putText(&MapLook::legendSubtitle, subtitle);
        }
        HRESULT STDMETHODCALLTYPE GetCustomTitles(long* custom) override { return get(&MapLook::customTitles, custom); }
        HRESULT STDMETHODCALLTYPE PutCustomTitles(long custom) override { return put(&MapLook::customTitles, custom); }
        HRESULT STDMETHODCALLTYPE DeleteStyle() override;

    private:
        /// Widened by the field's own type: signed fields with their sign, the others with zeros.
        template <class Field>
        HRESULT get(Field MapLook::* field, long* value) const
        {
            if (!value)
                return E_POINTER;
            *value = static_cast<long>(m_style.m_look.*field);
            return S_OK;
        }
        /// The low bits that the field holds.
        template <class Field>
        HRESULT put(Field MapLook::* field, long value)
        {
            m_style.m_look.*field = static_cast<Field>(value);
            return S_OK;
        }
        HRESULT getText(std::wstring MapLook::* field, BSTR* text) const;
        HRESULT putText(std::wstring MapLook::* field, BSTR text);

        RDMapStyle& m_style;
        ULONG m_count = 0;
    };

    std::uint16_t m_uses = 0;
    MapLook m_look;
    Interface m_interface{*this};
};

} // namespace zentyr
