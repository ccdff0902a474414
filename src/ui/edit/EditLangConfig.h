// The tables that colour one language in the editor: named text styles, five character sets, block delimiters (a
// comment, a string) and keywords, with the font and the editor settings that go with them.
//
// The workshop's languages fill a configuration from code, not from a file:
//
//     CSSECEditLangConfig config;
//     config.addStyle(L"Comment", nullptr, 1, RGB(0, 128, 0), 0, RGB(255, 255, 255), 0);
//     config.addBlockDelimiter(L"Comment", L"//", L"", L"", 0);
//
// A block delimiter's every proper prefix is stored too, with no record, so that a scanner reading one character at a
// time knows that a longer delimiter may still follow ("/" before "//", "r" and "re" before "rem"). The configuration
// owns its records; a record that is replaced is freed.
#pragma once

#include <windows.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

struct EditStyle
{
    std::wstring displayName;
    COLORREF foreground = 0;
    COLORREF background = 0xFFFFFF;
    std::int32_t enabled = 1;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
};

struct EditBlockDelimiter
{
    std::wstring opening;
    std::wstring closing;      ///< empty: the block runs to the end of the line
    std::wstring continuation; ///< empty: a block never goes on to the next line
    std::uint16_t style = 0;
    std::int32_t option = 0;
};

/// The character sets in the order that `setCharacterSets` fills them.
enum class EditCharacterSet : std::uint8_t { operators, delimiters, third, fourth, fifth };
inline constexpr std::size_t editCharacterSetCount = 5;

struct EditFont
{
    std::wstring face;
    std::uint16_t points = 10;
    std::int16_t bold = 0;
    std::int16_t italic = 0;
};

/// The settings that `setEditorOptions` passes, in its order: the tab width and five tab settings that every language
/// of the workshop leaves off.
struct EditorSettings
{
    std::uint16_t tabWidth = 4;
    std::array<std::int16_t, 5> tabSettings{};
};

class CSSECEditLangConfig
{
public:
    CSSECEditLangConfig() = default;
    CSSECEditLangConfig(const CSSECEditLangConfig&) = delete;
    CSSECEditLangConfig& operator=(const CSSECEditLangConfig&) = delete;
    virtual ~CSSECEditLangConfig() = default;

    /// A name that is known already keeps its index: its record is replaced in place. The display name defaults to
    /// the name.
    BOOL addStyle(std::wstring_view name, const wchar_t* displayName, std::int16_t enabled, COLORREF foreground,
                  std::int16_t bold, COLORREF background, std::int16_t italic);
    /// Adds the characters of each list that is not null to one set, in the order of `EditCharacterSet`.
    BOOL setCharacterSets(const wchar_t* first, const wchar_t* second, const wchar_t* third, const wchar_t* fourth,
                          const wchar_t* fifth);
    /// A style that is not known colours the block with style 0.
    BOOL addBlockDelimiter(std::wstring_view styleName, std::wstring_view opening, std::wstring_view closing,
                           std::wstring_view continuation, std::int16_t option);
    /// Maps the words of `keywords` that `excluded` (may be null) does not hold to the style. Words are separated by
    /// blanks and tabs. FALSE, and nothing changed, when the style is not known.
    BOOL setKeywords(std::wstring_view styleName, const wchar_t* keywords, const wchar_t* excluded);
    BOOL clearKeywords();
    BOOL setFont(std::wstring_view face, std::uint16_t points, std::int16_t bold, std::int16_t italic);
    BOOL setEditorOptions(std::uint16_t tabWidth, std::int16_t first, std::int16_t second, std::int16_t third,
                          std::int16_t fourth, std::int16_t fifth);

    const std::vector<EditStyle>& styles() const { return m_styles; }
    /// -1 when there is no style of that name.
    int findStyle(std::wstring_view name) const;
    bool inSet(EditCharacterSet set, wchar_t character) const;
    /// What a delimiter text maps to: absent, a prefix of a longer one (a null record), or a delimiter.
    bool isDelimiterText(std::wstring_view text) const;
    const EditBlockDelimiter* findDelimiter(std::wstring_view text) const;
    /// The style of a keyword, or -1.
    int findKeyword(std::wstring_view word) const;
    /// The same, but for case, as the formula languages read their words.
    int findKeywordNoCase(std::wstring_view word) const;
    std::size_t keywordCount() const { return m_keywords.size(); }
    /// How often the keyword tables were rebuilt, so that colouring knows when to start again.
    std::uint32_t keywordGeneration() const { return m_keywordGeneration; }
    const EditFont& font() const { return m_font; }
    const EditorSettings& settings() const { return m_settings; }

private:
    std::vector<EditStyle> m_styles;
    std::map<std::wstring, std::uint16_t, std::less<>> m_styleIndex;
    std::array<std::bitset<65536>, editCharacterSetCount> m_sets;
    std::map<std::wstring, std::unique_ptr<EditBlockDelimiter>, std::less<>> m_delimiters;
    struct LessNoCase
    {
        using is_transparent = void;
        bool operator()(std::wstring_view left, std::wstring_view right) const;
    };
    std::map<std::wstring, std::uint16_t, std::less<>> m_keywords;
    std::map<std::wstring, std::uint16_t, LessNoCase> m_keywordsNoCase;
    std::uint32_t m_keywordGeneration = 0;
    EditFont m_font;
    EditorSettings m_settings;
};

} // namespace zentyr::ui
