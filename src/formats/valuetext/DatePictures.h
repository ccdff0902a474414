// The pictures of the default date and time formats, for date pickers and for telling the user what to type.
#pragma once

#include "fields/ValueType.h"
#include "formats/field/RDDateFieldFormat.h"

#include <string>

namespace zentyr {

enum class PictureUse : bool {
    display,  ///< in capitals: YYYY/MM/DD
    platform, ///< with quoted separators: yyyy'/'MM'/'dd
};

/// Whether the letters are the platform's, or those of the user's language.
enum class PictureLetters : bool { standard, localised };

/// The user's short or long date, in digits and with the century.
std::wstring buildDatePicture(PictureUse use, PictureLetters letters = PictureLetters::standard,
                              WindowsDateType source = WindowsDateType::shortDate);

/// For the platform. Under a calendar of eras it begins with the era.
std::wstring buildDatePictureWithEra();

/// From the default format of times, or of date-times.
std::wstring buildTimePicture(PictureUse use, ValueType type = ValueType::time,
                              PictureLetters letters = PictureLetters::standard);

} // namespace zentyr
