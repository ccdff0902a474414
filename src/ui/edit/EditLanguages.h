// The languages that the workshop's editors colour: "ZentyrScript" and "DedudOvovoz" for formulas, "SQL" for SQL
// expressions. Each is a configuration filled from the "Formula Workshop" options, registered once by name for the
// process and looked up by the editors.
//
//     registerLanguageConfigs(false);
//     const VEditLangConfig* language = findLanguageConfig(L"ZentyrScript");
//
// Registering again keeps one configuration a name: it only takes the new read-only state and defines the colours,
// font and tab settings again, so that an editor shows changed options. A read-only configuration shows the button-
// face colour where the options give the window colour behind text, keywords and comments.
#pragma once

#include "ui/edit/EditLangConfig.h"

#include <string_view>

namespace zentyr::ui {

class VEditLangConfig : public CSSECEditLangConfig
{
public:
    explicit VEditLangConfig(bool readOnly) : m_readOnly(readOnly) {}

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    /// The four styles "Text", "Text Selection", "Keyword" and "Comment", from the options.
    virtual BOOL initColours();
    /// The language's operators, delimiters and blocks.
    virtual BOOL defineRules() = 0;
    /// The editors give their keywords when they choose the language.
    virtual BOOL defineKeywords() { return TRUE; }
    BOOL defineFont();
    BOOL defineTabSettings();

private:
    bool m_readOnly = false;
};

/// Creates or refreshes the three languages; FALSE when one cannot be made.
BOOL registerLanguageConfigs(bool readOnly);
/// Null for a name that is not registered.
VEditLangConfig* findLanguageConfig(std::wstring_view name);

/// The point size of a font size in twentieths of a point, to the nearest point.
constexpr std::uint16_t pointsOfTwips(std::int32_t twips)
{
    return static_cast<std::uint16_t>((twips + 10) / 20);
}

} // namespace zentyr::ui
