// Turns a Windows date picture into the options of a date format.
#pragma once

#include <string_view>

namespace zentyr {

class RDDateFieldFormatInstance;

/// Sets every option but the calendar, which must have been set, and the Windows default type. No picture is refused:
/// what the options cannot express is left out.
void parseDatePicture(std::wstring_view picture, RDDateFieldFormatInstance& format);

} // namespace zentyr
