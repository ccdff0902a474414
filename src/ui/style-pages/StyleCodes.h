// The codes in which a predefined number or date style is written, and their reader.
//
// A style is codes separated by single blanks, each two capital letters followed directly by its value: one digit, two
// characters read as a decimal number (which may be negative, as "-7"), or a text between double quotation marks
// (which may be empty, and holds no quotation mark):
//
//     DF0 DE02 RO02 NE1 DS"." TT1 CS"$"
//
// Each list of styles has a table of the codes it knows, a row a code, and the reader hands each value to its row's
// setter. The reader never fails: a digit out of its row's range leaves the option as it is, a pair of letters that no
// row knows is passed over with its value character, and a text without its marks, or a two-character value cut short,
// ends the reading, keeping what was set before it.
//
//     constexpr StyleCodeRow<Style> rows[] = {{L"TT", StyleCodeValue::digit, 0, 1, setThousands}, ...};
//     readStyleCodes(L"TT1 NE3", std::span(rows), style);
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace zentyr::ui {

enum class StyleCodeValue {
    digit,     ///< one digit, within the row's range
    twoDigits, ///< two characters, read as a decimal number
    text,      ///< between double quotation marks
};

/// What a code's row tells the reader of its value.
struct StyleCodeShape
{
    StyleCodeValue value = StyleCodeValue::digit;
    int lowest = 0;
    int highest = 9;
};

/// What the reader asks of a list's codes.
class StyleCodeTable
{
public:
    /// The row of the code with these two letters, or -1 for one that means nothing.
    virtual int find(std::wstring_view letters) const = 0;
    virtual StyleCodeShape shape(int row) const = 0;
    /// Takes a row's value: the number of a digit or two, or the text.
    virtual void take(int row, int number, std::wstring_view text) = 0;

protected:
    ~StyleCodeTable() = default;
};

void readStyleCodes(std::wstring_view codes, StyleCodeTable& table);

/// Gives the text of a string of the string table, empty for one that is missing.
using StyleStringSource = std::wstring_view (*)(unsigned id);
StyleStringSource styleStringsOfTable();
/// The count at the head of a list of styles: at most twenty characters, read as a decimal number.
int readStyleCount(std::wstring_view text);

/// One code of a list of styles and what it sets in `Target`: a number, or a text.
template <class Target>
struct StyleCodeRow
{
    std::wstring_view letters;
    StyleCodeShape shape;
    void (*setNumber)(Target& target, int number) = nullptr;
    void (*setText)(Target& target, std::wstring_view text) = nullptr;
};

template <class Target>
void readStyleCodes(std::wstring_view codes, std::span<const StyleCodeRow<Target>> rows, Target& target)
{
    class Rows final : public StyleCodeTable
    {
    public:
        Rows(std::span<const StyleCodeRow<Target>> rows, Target& target) : m_rows(rows), m_target(target) {}

        int find(std::wstring_view letters) const override
        {
            for (std::size_t at = 0; at < m_rows.size(); ++at)
                if (m_rows[at].letters == letters)
                    return static_cast<int>(at);
            return -1;
        }
        StyleCodeShape shape(int row) const override { return m_rows[static_cast<std::size_t>(row)].shape; }
        void take(int row, int number, std::wstring_view text) override
        {
            const StyleCodeRow<Target>& code = m_rows[static_cast<std::size_t>(row)];
            if (code.setText)
                code.setText(m_target, text);
            if (code.setNumber)
                code.setNumber(m_target, number);
        }

    private:
        std::span<const StyleCodeRow<Target>> m_rows;
        Target& m_target;
    };
    Rows table(rows, target);
    readStyleCodes(codes, table);
}

} // namespace zentyr::ui
