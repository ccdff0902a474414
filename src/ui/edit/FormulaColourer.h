// Colours a line of formula text with the styles of a language configuration, by the tokens of the formula scanner
// itself: what the compiler reads as a name of the language is a keyword here, what it passes over as a comment is a
// comment, and a string or a field reference is text. So the colours never tell the user something that the compiler
// does not.
//
// No token of either syntax runs over a line's end (a DedudOvovoz line continuation is a blank), so each line is
// scanned alone and a keystroke colours its own line again, not the whole formula. Where the scanner meets an error it
// stops; the colourer colours the bad part as text and scans on after it, since the user is still typing.
//
//     FormulaColourer colourer(report.formulaInterface(), FormulaSyntax::zentyrScript, config);
//     for (const ColourRun& run : colourer.colourLine(L"if {Orders.Amount} > 10 then 1 // large")) ...
//
// The host resolves field and custom function names; the configuration must outlive the colourer.
#pragma once

#include "formula/FormulaKind.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zentyr {
class FLFormulaInterface;
}

namespace zentyr::ui {

class CSSECEditLangConfig;

/// A run of a line in one style; runs cover the line in order, blanks included.
struct ColourRun
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::uint16_t style = 0;
    bool operator==(const ColourRun&) const = default;
};

/// What the editor asks of a language's colouring.
class LineColourer
{
public:
    virtual ~LineColourer() = default;
    virtual std::vector<ColourRun> colourLine(std::wstring_view line) const = 0;
};

class FormulaColourer final : public LineColourer
{
public:
    FormulaColourer(FLFormulaInterface& host, FormulaSyntax syntax, const CSSECEditLangConfig& config);

    std::vector<ColourRun> colourLine(std::wstring_view line) const override;

private:
    struct Styles
    {
        std::uint16_t text = 0;
        std::uint16_t keyword = 0;
        std::uint16_t comment = 0;
    };
    Styles styles() const;
    bool isKeyword(std::wstring_view name) const;

    FLFormulaInterface& m_host;
    FormulaSyntax m_syntax;
    const CSSECEditLangConfig& m_config;
};

/// Colours a language that the formula scanner does not read (SQL) by the configuration's own tables alone: its
/// blocks, and its keywords between delimiters.
class BlockColourer final : public LineColourer
{
public:
    explicit BlockColourer(const CSSECEditLangConfig& config) : m_config(config) {}

    std::vector<ColourRun> colourLine(std::wstring_view line) const override;

private:
    const CSSECEditLangConfig& m_config;
};

} // namespace zentyr::ui
