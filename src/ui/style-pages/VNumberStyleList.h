// The predefined styles of numbers and currency amounts that the Number page of the Format Editor offers.
//
// The styles are strings of codes in the string table (StylePagesMessages.h, StyleCodes.h): a count, then one string a
// style. The list reads them once, into a number format each, with a flag for the style that stands for the system's
// default format and the two texts that the page lists: -1,123.00 as the style writes a number, and as it writes a
// currency amount, made by the value text code that prints the report.
//
//     VNumberStyleList styles;                                  // the page's, for as long as it lives
//     const int shown = styles.findStyle(type, format.common(), format.numeric(type));
//     styles.applyStyle(chosen, type, format.common(), format.numeric(type));
//
// The list never changes once made.
#pragma once

#include "fields/ValueType.h"
#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDNumericFieldFormat.h"
#include "ui/style-pages/StyleCodes.h"

#include <string>
#include <string_view>
#include <vector>

namespace zentyr::ui {

/// What findStyle gives for a format that is none of the styles.
inline constexpr int customStyleIndex = -1;
/// What findStyle gives for the formats of several objects that disagree.
inline constexpr int undeterminedStyleIndex = -2;

class VNumberStyleList
{
public:
    /// Reads the count and the styles from `strings`; a missing style ends the list.
    explicit VNumberStyleList(StyleStringSource strings = styleStringsOfTable());

    int size() const { return static_cast<int>(m_styles.size()); }
    bool isSystemDefault(int index) const { return m_styles.at(index).isSystemDefault; }
    std::wstring getNumberText(int index) const { return m_styles.at(index).numberText; }
    std::wstring getCurrencyText(int index) const { return m_styles.at(index).currencyText; }
    const RDNumericFieldFormatInstance& getFormat(int index) const { return m_styles.at(index).format; }

    /// The first style that the edited format is, customStyleIndex for none, and undeterminedStyleIndex where the
    /// format's mask leaves an option or a formula open.
    int findStyle(ValueType type, const RDCommonFieldFormatInstance& common,
                  const RDNumericFieldFormatInstance& format) const;
    /// Makes the edited format the style, without its condition formulas.
    void applyStyle(int index, ValueType type, RDCommonFieldFormatInstance& common,
                    RDNumericFieldFormatInstance& format) const;
    /// Makes the edited format the system's default for the type, without its condition formulas.
    static void applySystemDefaultStyle(ValueType type, RDCommonFieldFormatInstance& common,
                                        RDNumericFieldFormatInstance& format);

    /// Reads one string of codes into a format, and into the flag of the system's default format.
    static void readCodes(std::wstring_view codes, RDNumericFieldFormatInstance& format, bool& isSystemDefault);

private:
    struct Style
    {
        RDNumericFieldFormatInstance format;
        bool isSystemDefault = false;
        std::wstring numberText;
        std::wstring currencyText;
    };

    std::vector<Style> m_styles;
};

} // namespace zentyr::ui
