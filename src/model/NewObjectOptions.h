// The look that the user wants for newly inserted objects. The option store owns it.
//
// The switches are loaded with the group. A format or a font is read from the registry when it is first asked for,
// and is saved only if it was.
#pragma once

#include "fields/ValueType.h"
#include "support/options/CSOptionStore.h"

#include <array>
#include <memory>
#include <optional>

namespace zentyr {

class FontManager;
class LogicalFont;
class RDAdornmentType;
class RDReportObjectFormat;
struct FieldObjectStyle;

enum class NewObjectFontKind { field, text, summaryField, fieldHeading, groupNameField, chart };

class NewObjectOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"NewObject";
    static constexpr std::wstring_view defaultFormatName = L"<Default Format>";

    NewObjectOptions();
    ~NewObjectOptions() override;
    void save() override;

    bool insertHeadings = true;
    bool insertGroupName = true;
    bool reimportSubreportsOnFileOpen = false;

    // Null for a type that has no formats, such as a BLOB. All numbers share theirs, and so do all texts.
    RDReportObjectFormat* getCommonFormat(ValueType type);
    RDAdornmentType* getBorderFormat(ValueType type);
    // For such a type these leave the target as it is.
    void copyCommonFormat(ValueType type, RDReportObjectFormat& target);
    void copyBorderFormat(ValueType type, RDAdornmentType& target);

    /// Its height is in twips.
    LOGFONTW& getFont(NewObjectFontKind kind) { return fontOf(kind).font; }
    COLORREF getFontColour(NewObjectFontKind kind) { return fontOf(kind).colour; }
    void setFontColour(NewObjectFontKind kind, COLORREF colour) { fontOf(kind).colour = colour; }

private:
    struct FontChoice
    {
        LOGFONTW font{};
        COLORREF colour = 0;
    };

    static constexpr std::size_t formatGroupCount = 7;
    static constexpr std::size_t fontKindCount = 6;

    FontChoice& fontOf(NewObjectFontKind kind);

    std::array<std::unique_ptr<RDReportObjectFormat>, formatGroupCount> m_commonFormats;
    std::array<std::unique_ptr<RDAdornmentType>, formatGroupCount> m_borderFormats;
    std::array<std::optional<FontChoice>, fontKindCount> m_fonts;
};

inline NewObjectOptions& getNewObjectOptions()
{
    return getOptionGroup<NewObjectOptions>();
}

/// The report's shared font for new objects of that kind; null when the font manager does not know the face.
LogicalFont* getNewObjectDefaultFont(FontManager& fonts, NewObjectFontKind kind);

/// The look of a new field object of the type in that font and colour: the defaults of new objects and of new fields.
/// False when one of them is missing.
bool newFieldObjectStyle(ValueType type, LogicalFont* font, COLORREF colour, FieldObjectStyle& style);

} // namespace zentyr
