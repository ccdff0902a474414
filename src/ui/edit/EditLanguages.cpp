#include "ui/edit/EditLanguages.h"

#include "support/options/FormulaWorkshopOptions.h"

#include <functional>
#include <map>
#include <memory>
#include <new>

namespace zentyr::ui {
namespace {

/// The delimiters of both formula syntaxes.
constexpr const wchar_t* formulaDelimiters = L",.?|+-*/\\~!@#$%^&:;<>=()[]{}'\"";

class ZentyrScriptConfig final : public VEditLangConfig
{
public:
    using VEditLangConfig::VEditLangConfig;
    BOOL defineRules() override
    {
        setCharacterSets(L"+-*/\\%^$&:#<>=", formulaDelimiters, nullptr, nullptr, nullptr);
        addBlockDelimiter(L"Comment", L"//", L"", L"", 0);
        addBlockDelimiter(L"Text", L"{", L"}", L"", 0);
        addBlockDelimiter(L"Text", L"'", L"'", L"", 0);
        addBlockDelimiter(L"Text", L"\"", L"\"", L"", 0);
        return TRUE;
    }
};

class DedudOvovozConfig final : public VEditLangConfig
{
public:
    using VEditLangConfig::VEditLangConfig;
    BOOL defineRules() override
    {
        // A remark goes on to the next line after a blank and an underscore, as a statement does.
        constexpr std::int16_t continues = 1;
        setCharacterSets(L"+-*/\\^&#<>=", formulaDelimiters, nullptr, nullptr, nullptr);
        for (const wchar_t* opening : {L"rem", L"Rem", L"REM", L"'"})
            addBlockDelimiter(L"Comment", opening, L"", L" _", continues);
        addBlockDelimiter(L"Text", L"{", L"}", L"", 0);
        addBlockDelimiter(L"Text", L"\"", L"\"", L"", 0);
        return TRUE;
    }
};

class SQLConfig final : public VEditLangConfig
{
public:
    using VEditLangConfig::VEditLangConfig;
    BOOL defineRules() override
    {
        setCharacterSets(L"+-*/%", L"+-*/%(){}'`.,", nullptr, nullptr, nullptr);
        addBlockDelimiter(L"Text", L"'", L"'", L"", 0);
        addBlockDelimiter(L"Text", L"`", L"`", L"", 0);
        return TRUE;
    }
};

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
    return setFont(options.fontFace, pointsOfTwips(options.fontSize), 0, 0);
}

BOOL VEditLangConfig::defineTabSettings()
{
    const std::int16_t tabSize = getFormulaWorkshopOptions().tabSize;
    return setEditorOptions(static_cast<std::uint16_t>(tabSize > 0 ? tabSize : 4), 0, 0, 0, 0, 0);
}

BOOL registerLanguageConfigs(bool readOnly)
{
    try {
        for (const Language& language : languages) {
            if (VEditLangConfig* known = findLanguageConfig(language.name)) {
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
