/*
 * Finds or makes the fonts of a report and realizes them on its printer. The various requests
 * (LOGFONT, character format, OLE font) are turned into a face and a style and end in getFont,
 * which looks the face up by name, lets it find or add the font, and realizes the font if the
 * printer has a device context. Changing the printer goes through attachPrinter, which keeps the
 * dependency link in order; realizeFonts then measures the fonts anew. Fonts read from a record
 * take a shorter way that keeps them even when the printer cannot make them.
 */
#include "pages/fonts/FontManager.h"

#include "framework/Bstr.h"
#include "pages/printers/Printer.h"
#include "support/collections/ArchivedLists.h"
#include "support/streams/CSRecordStream.h"
#include "support/system/Platform.h"

namespace zentyr {

namespace {

// Shared by writeFont and readFont, which must agree on it and on the order of the fields.
constexpr RecordType fontRecord{.tag = 8, .version = 0x0700, .width = LengthWidth::byte};

} // namespace

FontManager::FontManager(Printer* printer)
{
    attachPrinter(printer);
}

FontManager::~FontManager()
{
    // Runs before the members are destroyed, so the printer lets go of its font while the faces
    // and their fonts still exist.
    attachPrinter(nullptr);
}

// The one place that changes `m_printer`. The manager does not own the printer; being registered
// as its dependent is how it learns of the printer's end, so pointer and registration must change
// together.
void FontManager::attachPrinter(Printer* printer)
{
    if (m_printer) {
        m_printer->deselectFont();
        m_printer->removeDependent(*this);
    }
    m_printer = printer;
    if (m_printer)
        m_printer->addDependent(*this);
}

void FontManager::onDependencyChanged(CSObject& sender, Notice notice, NoticeData)
{
    // Detaching still calls deselectFont and removeDependent on the sender, so the notice must
    // come while the printer can carry those out. The fonts are not realized again here.
    if (notice == Notice::senderDestroyed && &sender == m_printer)
        attachPrinter(nullptr);
}

bool FontManager::setPrinter(Printer* printer)
{
    attachPrinter(printer);
    return realizeFonts();
}

CSDrawContext* FontManager::deviceContext() const
{
    return m_printer && m_printer->getDC().attributeDc() ? &m_printer->getDC() : nullptr;
}

bool FontManager::realizeFonts()
{
    CSDrawContext* context = deviceContext();
    if (!context)
        return false;

    // One font that fails must not leave the rest with the measures of another printer.
    bool allRealized = true;
    // `&=` does not short-circuit as `&&` would, so a face after a failed one is still realized.
    // With no faces the answer is true.
    for (const auto& face : m_faces)
        allRealized &= face->realizeFonts(*context);
    return allRealized;
}

TypeFace& FontManager::addFace(std::unique_ptr<TypeFace> face)
{
    // The vector owns the faces through pointers, so a face stays at its address when the vector
    // grows, and the map may hold plain pointers to it.
    TypeFace& added = *m_faces.emplace_back(std::move(face));
    added.setManager(*this);
    // emplace does not replace an entry. If a loaded file has two faces of one name, lookups find
    // the first, while the second stays owned and its fonts stay valid.
    m_facesByName.emplace(added.face().name, &added);
    return added;
}

LogicalFont& FontManager::findOrAddFont(const FontFace& face, const FontStyle& style)
{
    const auto found = m_facesByName.find(face.name);
    TypeFace& typeFace = found != m_facesByName.end() ? *found->second : addFace(std::make_unique<TypeFace>(face));
    LogicalFont& font = typeFace.findOrAddFont(style);
    // A font that could not be realized is tried again at each request. The font is returned even
    // if this fails; it is for the caller to test isRealized.
    if (CSDrawContext* context = font.isRealized() ? nullptr : deviceContext())
        font.realize(*context);
    return font;
}

bool FontManager::hasFont(const FontFace& face, const FontStyle& style) const
{
    const auto found = m_facesByName.find(face.name);
    return found != m_facesByName.end() && found->second->hasFont(style);
}

LogicalFont* FontManager::getFont(const FontFace& face, const FontStyle& style)
{
    // A new font uses up one of the count before it is known whether the printer can make it. With
    // a limit of 1, the first new font lowers it to 0 and the next new one gets null, while fonts
    // already held pass this test.
    if (m_fontsLeft && !hasFont(face, style)) {
        if (*m_fontsLeft == 0)
            return nullptr;
        --*m_fontsLeft;
    }
    LogicalFont& font = findOrAddFont(face, style);
    // An unrealized font is a failure only when there is a device context to realize it on.
    return font.isRealized() || !deviceContext() ? &font : nullptr;
}

LogicalFont* FontManager::getFontForLogFont(const LOGFONTW& logFont)
{
    // A face name may fill the whole array with no terminator, so the length is bounded by
    // LF_FACESIZE.
    const std::wstring name(logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE));
    return getFont({name, logFont.lfPitchAndFamily},
                   {logFont.lfHeight, static_cast<std::uint16_t>(logFont.lfWeight), logFont.lfItalic != 0,
                    logFont.lfUnderline != 0, logFont.lfStrikeOut != 0});
}

LogicalFont* FontManager::getFontForCharFormat(const CSCharFormat& format)
{
    // Every bit of the complete mask must be set, as a missing item would otherwise reach the
    // cache as a made-up value.
    if ((format.mask & CSCharFormat::completeMask) != CSCharFormat::completeMask)
        return nullptr;
    return getFont({format.faceName, static_cast<std::uint8_t>(format.pitchAndFamily)},
                   {.size = format.size,
                    .weight = static_cast<std::uint16_t>(format.weight),
                    .italic = (format.effects & CSCharFormat::italicBit) != 0,
                    .underline = (format.effects & CSCharFormat::underlineBit) != 0,
                    .strikeOut = (format.effects & CSCharFormat::strikeOutBit) != 0});
}

LogicalFont* FontManager::mergeCharFormat(const CSCharFormat& format, const LogicalFont& base)
{
    // Starts from the base's format, which is complete, so `format` may mark as little as one
    // item. The base itself is not changed; the result is another entry of the cache, or the same
    // one if nothing differs.
    CSCharFormat merged = base.getCharFormat();
    merged.mergeFrom(format);
    return getFontForCharFormat(merged);
}

LogicalFont* FontManager::getFontForOleFont(IFont& oleFont)
{
    Bstr name;
    SHORT charSet = 0;
    CY size{};
    BOOL italic = FALSE;
    BOOL underline = FALSE;
    BOOL strikeOut = FALSE;
    SHORT weight = 0;
    USHORT points = 0;
    const bool isRead = SUCCEEDED(oleFont.get_Name(name.put())) && SUCCEEDED(oleFont.get_Charset(&charSet)) &&
                        SUCCEEDED(oleFont.get_Size(&size)) && SUCCEEDED(oleFont.get_Italic(&italic)) &&
                        SUCCEEDED(oleFont.get_Underline(&underline)) &&
                        SUCCEEDED(oleFont.get_Strikethrough(&strikeOut)) && SUCCEEDED(oleFont.get_Weight(&weight));
    // The conversion serves as a range check: it fails for a negative size or one beyond 65535
    // points. `points` is not used further, since it would lose the fraction: 12.5 points must
    // become 250 twips.
    if (!isRead || FAILED(VarUI2FromCy(size, &points)))
        return nullptr;
    // The size in twips, so that a size between whole points prints as it was asked for.
    return getFont({name.str()}, {currencyPointsToTwips(size), static_cast<std::uint16_t>(weight), italic != FALSE,
                                  underline != FALSE, strikeOut != FALSE});
}

Status FontManager::writeFont(CSRecordStream& stream, const LogicalFont& font)
{
    const FontStyle& style = font.style();
    // The size is written twice, first in whole points and last in twips. A size of 250 twips
    // gives 12 and then 250, so a reader that stops after the weight still gets a usable size.
    return stream.writeRecord(fontRecord, font.getFaceName(), asCompact(font.getFamily()), asCompact(font.getPitch()),
                              asCompact(DEFAULT_CHARSET), asWord(style.size / twipsPerPoint), asWord(style.italic),
                              asWord(style.underline), asWord(style.strikeOut), style.weight, style.size);
}

Status FontManager::readFont(CSRecordStream& stream, LogicalFont*& font)
{
    FontFace face;
    FontStyle style;
    std::uint8_t family = 0;
    std::uint8_t pitch = 0;
    std::uint16_t points = 0;
    // Runs as the last item of the record, when `points` has been read. A record that ends after
    // the weight gets its size from the points, 12 giving 240 twips; a longer one replaces that
    // with the exact twips.
    const auto readSize = [&] {
        style.size = points * twipsPerPoint;
        return stream.moreInRecord() >= sizeof style.size ? stream.read(style.size) : Status::ok;
    };
    RETURN_IF_ERROR(stream.readRecord(fontRecord, face.name, asCompact(family), asCompact(pitch), unused<Compact16>(),
                                      points, asWord(style.italic), asWord(style.underline), asWord(style.strikeOut),
                                      style.weight, readSize));
    face.pitchAndFamily = family | pitch;
    // Not getFont, which may answer null: neither the limit on new fonts nor a printer that fails
    // may lose a font of the report.
    font = &findOrAddFont(face, style);
    return Status::ok;
}

Status FontManager::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(archive.readLegacyVersion(fontLegacyVersion));
    Printer* printer = nullptr;
    RETURN_IF_ERROR(archive.readObject(printer));
    // The archive holds the printer before the faces. It may be null, which leaves the manager
    // detached.
    attachPrinter(printer);

    std::vector<std::unique_ptr<TypeFace>> faces;
    RETURN_IF_ERROR(serializeObjects(archive, faces));
    // Reached only when the whole list has loaded, so a failed read adds no face. Null entries are
    // skipped.
    for (auto& face : faces) {
        if (face)
            addFace(std::move(face));
    }
    // A printer that is missing here is replaced later, and the fonts are realized then.
    realizeFonts();
    return Status::ok;
}

} // namespace zentyr
