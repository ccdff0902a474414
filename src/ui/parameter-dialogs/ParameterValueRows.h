// The value block of the Enter Parameter Values dialog, laid out for the parameter shown. The template stacks five
// rows under the prompt: the discrete value (with the null box and its Add), "Pick from defaults", the range (its two
// ends, their bound boxes and its Add), the list of values (its header and Remove), and the dialog's buttons. A row
// that the parameter does not use leaves no band: the rows under it move up into its place, so that a range alone
// stands under its prompt as a discrete value does, and the dialog grows or shrinks with them so that its buttons keep
// their margin below. An Add button stands centred on the field beside it, which is lower than a button where it is a
// combo box.
//
// The dialog owns one, and attaches it while every control still stands where the template put it.
//
//     rows.attach(dialog);
//     rows.arrange({.discrete = false, .pickFromDefaults = false, .range = true, .values = false});
//     rows.centre(addRange, endField);
#pragma once

#include <windows.h>

#include <array>
#include <vector>

namespace zentyr::ui {

class ParameterValueRows
{
public:
    /// The rows that the parameter shown uses.
    struct Shown
    {
        bool discrete = true;
        bool pickFromDefaults = true;
        bool range = true;
        bool values = true;
    };

    void attach(HWND dialog);
    /// Puts each row under the last one used above it; a row not used stands where the next one begins. The dialog's
    /// height follows the buttons' row.
    void arrange(Shown shown);
    /// Moves the button up or down so that its middle is the field's.
    void centre(int button, HWND field) const;

private:
    struct Placed
    {
        int id;
        POINT topLeft;
    };
    struct Row
    {
        std::vector<Placed> controls;
        int top = 0; ///< where its first control begins in the template, in client pixels
    };
    static constexpr std::size_t rowCount = 5;

    POINT placeOf(HWND control) const;

    HWND m_dialog = nullptr;
    SIZE m_templateSize{}; ///< the dialog's outer size with every row used
    std::array<Row, rowCount> m_rows;
};

} // namespace zentyr::ui
