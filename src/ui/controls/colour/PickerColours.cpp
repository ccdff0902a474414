#include "ui/controls/colour/PickerColours.h"

#include "ui/controls/colour/ColourPickerMessages.h"

namespace zentyr::ui {

const std::array<PickerColour, pickerColourCount>& pickerColours()
{
    using namespace ColourPickerText;
    static constexpr std::array<PickerColour, pickerColourCount> colours{{
        {RGB(0, 0, 0), black},
        {RGB(128, 0, 0), maroon},
        {RGB(0, 128, 0), green},
        {RGB(128, 128, 0), olive},
        {RGB(0, 0, 128), navy},
        {RGB(128, 0, 128), purple},
        {RGB(0, 128, 128), teal},
        {RGB(128, 128, 128), gray},
        {RGB(192, 192, 192), silver},
        {RGB(255, 0, 0), red},
        {RGB(0, 255, 0), lime},
        {RGB(255, 255, 0), yellow},
        {RGB(0, 0, 255), blue},
        {RGB(255, 0, 255), fuchsia},
        {RGB(0, 255, 255), aqua},
        {RGB(255, 255, 255), white},
    }};
    return colours;
}

std::optional<std::size_t> findPickerColour(COLORREF colour)
{
    const auto& colours = pickerColours();
    for (std::size_t index = 0; index < colours.size(); ++index)
        if (colours[index].colour == colour)
            return index;
    return std::nullopt;
}

std::wstring pickerColourName(COLORREF colour)
{
    const auto index = findPickerColour(colour);
    return loadString(index ? pickerColours()[*index].name : ColourPickerText::custom);
}

} // namespace zentyr::ui
