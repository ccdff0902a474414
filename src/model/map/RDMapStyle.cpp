/*
 * Keeps a map's look, writes it to report files and archives, and offers it through IMapStyle.
 * Both forms write the common settings first and then only the values of the current kind of
 * theme, through the same templates; the record stream puts those values in a record of the kind's
 * own, the archive puts them straight after. Lifetime rests on the count of uses: releaseUse
 * deletes the style with its last use, and DeleteStyle refuses while one remains.
 */
#include "model/map/RDMapStyle.h"

#include "model/map/MapRecords.h"
#include "support/streams/CSArchive.h"

namespace zentyr {
namespace {

// The kind read from a file is a plain 16-bit number cast to the enumeration, so it may match none
// of the cases. Null then tells the writer and the reader alike that no kind record follows the
// style's.
const RecordType* recordOfKind(MapThemeKind kind)
{
    switch (kind) {
    case MapThemeKind::ranged: return &MapRecord::ranged;
    case MapThemeKind::dotDensity: return &MapRecord::dotDensity;
    case MapThemeKind::graduatedSymbols: return &MapRecord::graduatedSymbols;
    case MapThemeKind::pieCharts: return &MapRecord::pieCharts;
    case MapThemeKind::barCharts: return &MapRecord::barCharts;
    }
    return nullptr;
}

/// The currency value of a font's size, as two 32-bit halves, the low one first.
std::uint32_t lowHalf(std::int64_t value)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
}

std::uint32_t highHalf(std::int64_t value)
{
    // The shift is made on the unsigned value, so a negative size gives its plain upper bits. A
    // size of 12 points, 120000 as currency, has a high half of 0 and a low half of 120000;
    // 5,000,000,000 would split into 1 and 705,032,704.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
}

std::int64_t joinHalves(std::uint32_t low, std::uint32_t high)
{
    // `high` is widened before the shift, because shifting a 32-bit value by 32 is undefined.
    // `low` is unsigned and so widens with zeros, leaving the upper half untouched.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

/// The same items, in the same order, in the record stream and in archives.
template <class Stream>
Status writeSymbol(Stream& stream, const MapSymbolStyle& s)
{
    const MapSymbolFont& f = s.font;
    return stream.write(s.symbolKind, s.symbolBitmap, s.bitmapFlag, s.symbolSize, s.bitmapFlag2, s.symbolChar,
                        f.faceName, lowHalf(f.size), highHalf(f.size), f.bold, f.italic, f.underline, f.strikethrough,
                        f.weight, f.charset, asLong(s.foreColour), asLong(s.backColour), s.flagA, s.flagB, s.rotation,
                        s.flagC);
}

template <class Stream>
Status readSymbol(Stream& stream, MapSymbolStyle& s)
{
    // The two halves of the size are read into locals and joined only once the whole read has
    // succeeded, so a failed read leaves the font's old size in place.
    MapSymbolFont& f = s.font;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    RETURN_IF_ERROR(stream.read(s.symbolKind, s.symbolBitmap, s.bitmapFlag, s.symbolSize, s.bitmapFlag2, s.symbolChar,
                                f.faceName, low, high, f.bold, f.italic, f.underline, f.strikethrough, f.weight,
                                f.charset, asLong(s.foreColour), asLong(s.backColour), s.flagA, s.flagB, s.rotation,
                                s.flagC));
    f.size = joinHalves(low, high);
    return Status::ok;
}

template <class Stream>
Status writeKindValues(Stream& stream, const MapLook& l)
{
    // Only the current kind's values are written, so the settings of the other kinds are lost when
    // a style is stored and loaded again. A new kind needs a case here, in readKindValues and in
    // recordOfKind.
    switch (l.kind) {
    case MapThemeKind::ranged:
        return stream.write(l.rangeMethod, l.rangeCount, l.rangeFlag, asLong(l.lowColour), asLong(l.highColour));
    case MapThemeKind::dotDensity: return stream.write(l.dotSize);
    case MapThemeKind::graduatedSymbols: return writeSymbol(stream, l.symbol);
    case MapThemeKind::pieCharts: return stream.write(l.pieSize, l.pieFlag);
    case MapThemeKind::barCharts: return stream.write(l.barSize);
    }
    return Status::ok;
}

template <class Stream>
Status readKindValues(Stream& stream, MapLook& l)
{
    // `l.kind` must already hold the kind that was read, since it alone decides how many items are
    // taken from the stream.
    switch (l.kind) {
    case MapThemeKind::ranged:
        return stream.read(l.rangeMethod, l.rangeCount, l.rangeFlag, asLong(l.lowColour), asLong(l.highColour));
    case MapThemeKind::dotDensity: return stream.read(l.dotSize);
    case MapThemeKind::graduatedSymbols: return readSymbol(stream, l.symbol);
    case MapThemeKind::pieCharts: return stream.read(l.pieSize, l.pieFlag);
    case MapThemeKind::barCharts: return stream.read(l.barSize);
    }
    return Status::ok;
}

} // namespace

void RDMapStyle::releaseUse(RDMapStyle* style)
{
    // A count of 0 is tested before the decrement, so a style that never gained a use is deleted
    // instead of being counted below 0. With two uses the first release leaves one and the second
    // deletes; null is ignored.
    if (style && (style->m_uses == 0 || --style->m_uses == 0))
        delete style;
}

Status RDMapStyle::writeRecords(CSRecordStream& stream) const
{
    const MapLook& l = m_look;
    RETURN_IF_ERROR(stream.writeRecord(MapRecord::style, asWord(l.kind), l.title, l.legendKind, l.showLegend,
                                       l.legendTitle, l.legendSubtitle, asCompact(l.styleOption), l.customTitles));
    const RecordType* kindRecord = recordOfKind(l.kind);
    if (!kindRecord)
        return Status::ok;
    RETURN_IF_ERROR(stream.beginRecord(*kindRecord));
    RETURN_IF_ERROR(writeKindValues(stream, l));
    return stream.endRecord();
}

Status RDMapStyle::readStyleFromRecords(CSRecordStream& stream, std::unique_ptr<RDMapStyle>& style)
{
    style.reset();
    auto read = std::make_unique<RDMapStyle>();
    // The caller gets the style only after a complete read; a failure deletes the partly filled
    // one and leaves `style` null.
    RETURN_IF_ERROR(read->readRecords(stream));
    style = std::move(read);
    return Status::ok;
}

Status RDMapStyle::readRecords(CSRecordStream& stream)
{
    MapLook& l = m_look;
    std::uint16_t kind = 0;
    RETURN_IF_ERROR(stream.readRecord(MapRecord::style, kind, l.title, l.legendKind, l.showLegend, l.legendTitle,
                                      l.legendSubtitle, asCompact(l.styleOption), ifMore(l.customTitles)));
    l.kind = static_cast<MapThemeKind>(kind);
    const RecordType* kindRecord = recordOfKind(l.kind);
    if (!kindRecord)
        return Status::ok;
    RecordHeader header;
    RETURN_IF_ERROR(stream.readRecordHeader(header));
    // The next record must be the one that belongs to the kind just read. For pie charts that is
    // 301, and a 302 in its place ends the read with notSupported before its contents are taken
    // for pie settings.
    if (header.tag != kindRecord->tag)
        return Status::notSupported;
    RETURN_IF_ERROR(readKindValues(stream, l));
    return stream.closeRecord();
}

Status RDMapStyle::storeToArchive(CSArchive& archive) const
{
    const MapLook& l = m_look;
    // The style option is stored here as a short, where the record stream has it in compact form,
    // so the two layouts are not interchangeable.
    RETURN_IF_ERROR(archive.write(asWord(l.kind), l.title, l.legendKind, l.showLegend, l.legendTitle, l.legendSubtitle,
                                  asShort(l.styleOption), l.customTitles));
    return writeKindValues(archive, l);
}

Status RDMapStyle::loadFromArchive(CSArchive& archive)
{
    MapLook& l = m_look;
    std::uint16_t kind = 0;
    RETURN_IF_ERROR(archive.read(kind, l.title, l.legendKind, l.showLegend, l.legendTitle, l.legendSubtitle,
                                 asShort(l.styleOption), l.customTitles));
    // Set before the kind's values are read, because readKindValues chooses by it.
    l.kind = static_cast<MapThemeKind>(kind);
    return readKindValues(archive, l);
}

// The interface

HRESULT RDMapStyle::Interface::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IMapStyle)) {
        *out = static_cast<IMapStyle*>(this);
        // The pointer handed out counts as a reference of the caller's, as COM requires; this
        // count is separate from the style's uses.
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT RDMapStyle::Interface::getText(std::wstring MapLook::* field, BSTR* text) const
{
    // The text is copied with its length, so embedded nulls survive, and the caller frees the copy
    // with SysFreeString. An empty text still gives an allocated string, so a null result can only
    // mean that memory ran out.
    if (!text)
        return E_POINTER;
    *text = SysAllocStringLen((m_style.m_look.*field).data(), static_cast<UINT>((m_style.m_look.*field).size()));
    return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT RDMapStyle::Interface::putText(std::wstring MapLook::* field, BSTR text)
{
    // A null BSTR stands for an empty text in COM, so it clears the field.
    m_style.m_look.*field = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    return S_OK;
}

HRESULT RDMapStyle::Interface::DeleteStyle()
{
    // A style that a definition or an instance still uses is theirs to let go: deleting it under them would leave
    // them pointing at nothing.
    if (m_style.m_uses != 0)
        return E_ACCESSDENIED;
    // The interface refers to the style deleted here, so the caller must not use either after this
    // succeeds.
    delete &m_style;
    return S_OK;
}

} // namespace zentyr
