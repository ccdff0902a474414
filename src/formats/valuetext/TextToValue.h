// Turns what a user has typed into a value. It takes the display forms of the default field formats, formula literals,
// and the dates that the platform understands.
//
// Where there is no value the result is null. The functions with a `valid` give none for a number or a Boolean that is
// badly written; those without make of it what they can, so that "12abc" is 12.
#pragma once

#include "fields/values/ValueBytes.h"
#include "formats/valuetext/TextToDateTime.h"

#include <string>
#include <string_view>

namespace zentyr {

class RDFieldDefinition;

ValueBytes textToValue(ValueType type, std::wstring_view text);
ValueBytes textToValueChecked(ValueType type, std::wstring_view text, bool& valid);

/// With the type and the length of a field, which may be null.
ValueBytes textToFieldValue(const RDFieldDefinition* field, std::wstring_view text);
ValueBytes textToFieldValueChecked(const RDFieldDefinition* field, std::wstring_view text, bool& valid);

enum class NumberSymbols : bool {
    standard,      ///< ".", "," and "$"
    defaultFormat, ///< those of the default number or currency format
};

/// `size` is the most characters of a string, and the least bytes of any other value; 0 for neither. `valid` may be
/// null.
ValueBytes convertTextToValue(ValueType type, std::size_t size, std::wstring_view text, bool* valid,
                              NumberSymbols symbols);

struct CleanNumber
{
    /// Without currency and thousand symbols, and with a leading "-" for any form of negative number.
    std::wstring text;
    /// The first character of `text` that has no place in a number, or npos.
    std::size_t errorPosition = std::wstring::npos;
};

/// The decimal symbol becomes ".".
CleanNumber cleanNumberText(std::wstring_view text, ValueType type, NumberSymbols symbols);

/// The words of the default Boolean format.
void defaultBooleanWords(std::wstring& trueWord, std::wstring& falseWord);

} // namespace zentyr
