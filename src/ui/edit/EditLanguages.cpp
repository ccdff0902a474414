/*
 * Fills one colouring configuration for each of three languages and keeps them in a process-wide
 * map by name. A table of rules is bound to a class through a template parameter, and a second
 * table pairs each language's name with a function that makes its class. Registration gives a new
 * configuration its styles first, then the rules that refer to those styles by name, and enters it
 * in the map only when every step has succeeded. A name already in the map is refreshed in place,
 * so pointers handed out earlier stay valid.
 */
#include "ui/edit/EditLanguages.h"

#include "support/options/FormulaWorkshopOptions.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <new>

namespace zentyr::ui {
namespace {

/// The delimiters of both formula syntaxes.
constexpr const wchar_t* formulaDelimiters = L",.?|+-*/\\~!@#$%^&:;<>=()[]{}'\"";

/// A remark goes on to the next line after a blank and an underscore, as a statement does.
constexpr std::int16_t continuesOnNextLine = 1;

struct Block
{
    const wchar_t* style;
    const wchar_t* opening;
    // Empty rather than null by default: `defineRules` passes it on as a string view, which cannot
    // be built from a null pointer.
    const wchar_t* closing = L"";
    const wchar_t* continuation = L"";
    std::int16_t option = 0;
};

/// What a language colours: its operators, its delimiters, and the blocks that comments and texts make.
struct Rules
{
    const wchar_t* operators;
    const wchar_t* delimiters;
    // The list only refers to its elements. They live as long as the table because each table is a
    // namespace-scope object initialised directly with braces.
    std::initializer_list<Block> blocks;
};

const Rules zentyrScriptRules{
    L"+-*/\\%^$&:#<>=",
    formulaDelimiters,
    {{L"Comment", L"//"}, {L"Text", L"{", L"}"}, {L"Text", L"'", L"'"}, {L"Text", L"\"", L"\""}}};
// An apostrophe opens a remark here but a text in the table above. Each row is one exact spelling,
// so "rEm" is none of these three.
const Rules dedudOvovozRules{L"+-*/\\^&#<>=",
                             formulaDelimiters,
                             {{L"Comment", L"rem", L"", L" _", continuesOnNextLine},
                              {L"Comment", L"Rem", L"", L" _", continuesOnNextLine},
                              {L"Comment", L"REM", L"", L" _", continuesOnNextLine},
                              {L"Comment", L"'", L"", L" _", continuesOnNextLine},
                              {L"Text", L"{", L"}"},
                              {L"Text", L"\"", L"\""}}};
const Rules sqlRules{L"+-*/%", L"+-*/%(){}'`.,", {{L"Text", L"'", L"'"}, {L"Text", L"`", L"`"}}};

/// One language of the editors: its rules are a row of the tables above.
template <const Rules& rules>
class LanguageConfig final : public VEditLangConfig
{
public:
    using VEditLangConfig::VEditLangConfig;
    // Needs the styles of `initColours`: a block whose style is not known yet would get style 0.
    BOOL defineRules() override
    {
        setCharacterSets(rules.operators, rules.delimiters, nullptr, nullptr, nullptr);
        for (const Block& block : rules.blocks)
            addBlockDelimiter(block.style, block.opening, block.closing, block.continuation, block.option);
        return TRUE;
    }
};

using ZentyrScriptConfig = LanguageConfig<zentyrScriptRules>;
using DedudOvovozConfig = LanguageConfig<dedudOvovozRules>;
using SQLConfig = LanguageConfig<sqlRules>;

struct Language
{
    std::wstring_view name;
    std::function<std::unique_ptr<VEditLangConfig>(bool)> make;
};

template <typename Config>
std::unique_ptr<VEditLangConfig> make(bool readOnly)
{
    return std::make_unique<Config>(readOnly);
}

const Language languages[] = {
    {L"ZentyrScript", make<ZentyrScriptConfig>},
    {L"DedudOvovoz", make<DedudOvovozConfig>},
    {L"SQL", make<SQLConfig>},
};

std::map<std::wstring, std::unique_ptr<VEditLangConfig>, std::less<>>& registered()
{
    // Made on the first call. Each configuration is held by pointer, so adding another name does
    // not move it.
    static std::map<std::wstring, std::unique_ptr<VEditLangConfig>, std::less<>> configs;
    return configs;
}

} // namespace

BOOL VEditLangConfig::initColours()
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    COLORREF text = options.textColour;
    COLORREF background = options.backgroundColour;
    COLORREF selection = options.selectionColour;
    COLORREF selectionBackground = options.selectionBackground;
    if (options.useWindowsColours) {
        text = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
        selection = GetSysColor(COLOR_HIGHLIGHTTEXT);
        selectionBackground = GetSysColor(COLOR_HIGHLIGHT);
    }
    COLORREF keywordBackground = options.keywordBackground;
    COLORREF commentBackground = options.commentBackground;
    if (m_readOnly) {
        // A background of the window's colour becomes the colour of a button's face.
        const COLORREF shift = GetSysColor(COLOR_BTNFACE) ^ GetSysColor(COLOR_WINDOW);
        // With a window of 0xFFFFFF and a button face of 0xF0F0F0 the shift is 0x0F0F0F: white
        // becomes 0xF0F0F0, and black would become 0x0F0F0F. The selection's background is left as
        // it is.
        background ^= shift;
        keywordBackground ^= shift;
        commentBackground ^= shift;
    }
    return addStyle(L"Text", nullptr, 1, text, 0, background, 0) &&
           addStyle(L"Text Selection", nullptr, 1, selection, 0, selectionBackground, 0) &&
           addStyle(L"Keyword", nullptr, 1, options.keywordColour, 0, keywordBackground, 0) &&
           addStyle(L"Comment", nullptr, 1, options.commentColour, 0, commentBackground, 0);
}

BOOL VEditLangConfig::defineFont()
{
    const FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
    // 195 twips give (195 + 10) / 20 = 10 points, 210 give 11.
    return setFont(options.fontFace, pointsOfTwips(options.fontSize), 0, 0);
}

BOOL VEditLangConfig::defineTabSettings()
{
    const std::int16_t tabSize = getFormulaWorkshopOptions().tabSize;
    // Zero and negative sizes become 4 before the cast, which would turn -1 into 65535.
    return setEditorOptions(static_cast<std::uint16_t>(tabSize > 0 ? tabSize : 4), 0, 0, 0, 0, 0);
}

BOOL registerLanguageConfigs(bool readOnly)
{
    try {
        for (const Language& language : languages) {
            if (VEditLangConfig* known = findLanguageConfig(language.name)) {
                // Must come before `initColours`, which reads it to choose the backgrounds. Rules
                // and keywords are not defined again, so keywords that an editor has set remain.
                known->setReadOnly(readOnly);
                if (!known->initColours() || !known->defineFont() || !known->defineTabSettings())
                    return FALSE;
                continue;
            }
            std::unique_ptr<VEditLangConfig> config = language.make(readOnly);
            if (config->initColours() && config->defineRules() && config->defineFont() && config->defineKeywords() &&
                config->defineTabSettings())
                registered().emplace(std::wstring(language.name), std::move(config));
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

VEditLangConfig* findLanguageConfig(std::wstring_view name)
{
    const auto found = registered().find(name);
    return found != registered().end() ? found->second.get() : nullptr;
}

} // namespace zentyr::ui
