// The texts of the periods, in the order of Period.
#pragma once

#include "support/Status.h"

namespace zentyr::DateText {

DEFINE_STRING(eachDay, 20500, "for each day.");
DEFINE_STRING(eachWeek, 20501, "for each week.");
DEFINE_STRING(eachFortnight, 20502, "for each two weeks.");
DEFINE_STRING(eachHalfMonth, 20503, "for each half month.");
DEFINE_STRING(eachMonth, 20504, "for each month.");
DEFINE_STRING(eachQuarter, 20505, "for each quarter.");
DEFINE_STRING(eachHalfYear, 20506, "for each half year.");
DEFINE_STRING(eachYear, 20507, "for each year.");
// Up to 20507 the periods are dates, from the shortest to the longest. From here they are times of
// day, again from the shortest, and the numbers run on without a gap to 20511.
DEFINE_STRING(eachSecond, 20508, "for each second.");
DEFINE_STRING(eachMinute, 20509, "for each minute.");
DEFINE_STRING(eachHour, 20510, "for each hour.");
DEFINE_STRING(amPm, 20511, "for AM/PM.");

} // namespace zentyr::DateText
