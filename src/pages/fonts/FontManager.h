// The cache through which all the fonts of a report are obtained, realized on the report's printer.
//
// The main report's definition owns it, and destroys it after everything that holds a font. The printer may go first.
// A font that is given out lives as long as the manager; keep it in a RefPtr to use it. One thread only.
#pragma once

#include "pages/fonts/TypeFace.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>

namespace zentyr {

class Printer;

class FontManager final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(FontManager, CSObject)

public:
    explicit FontManager(Printer* printer = nullptr);
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;
    ~FontManager() override;

    Printer* getPrinter() const { return m_printer; }
    /// Both say whether the printer has a device context, and every font could be realized on it.
    bool setPrinter(Printer* printer);
    bool realizeFonts();

    // Each of these gives null when the printer cannot make the font. While the printer has no device context, fonts
    // are given out without metrics.

    /// Letter case tells faces apart. A face keeps the family and pitch that it was first asked for with.
    LogicalFont* getFont(const FontFace& face, const FontStyle& style);
    /// The height is taken as the size in twips.
    LogicalFont* getFontForLogFont(const LOGFONTW& logFont);
    /// Null unless the format is complete.
    LogicalFont* getFontForCharFormat(const CSCharFormat& format);
    /// The font that has the items which the format marks, and is otherwise like `base`.
    LogicalFont* mergeCharFormat(const CSCharFormat& format, const LogicalFont& base);
    /// In the size to the twip. Null too when a property cannot be read or the size is no number of points that a word
    /// holds.
    LogicalFont* getFontForOleFont(IFont& oleFont);

    /// For tests of a change that cannot have a font part-way through: the manager makes `count` more fonts and then
    /// refuses each new one asked for, as a printer that can realize no more does; the fonts that it has are still
    /// given, and those read from a report too. Nullopt makes every font again.
    void limitFontsGiven(std::optional<std::size_t> count) { m_fontsLeft = count; }

    static Status writeFont(CSRecordStream& stream, const LogicalFont& font);
    /// Gives the font even if the printer cannot make it, so that the report keeps it.
    Status readFont(CSRecordStream& stream, LogicalFont*& font);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

private:
    void attachPrinter(Printer* printer);
    /// Null while the printer has no device context.
    CSDrawContext* deviceContext() const;
    TypeFace& addFace(std::unique_ptr<TypeFace> face);
    LogicalFont& findOrAddFont(const FontFace& face, const FontStyle& style);
    bool hasFont(const FontFace& face, const FontStyle& style) const;

    Printer* m_printer = nullptr;
    std::vector<std::unique_ptr<TypeFace>> m_faces;
    std::map<std::wstring, TypeFace*> m_facesByName;
    std::optional<std::size_t> m_fontsLeft;
};

} // namespace zentyr
