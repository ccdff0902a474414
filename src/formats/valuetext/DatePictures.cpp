#include "formats/valuetext/DatePictures.h"

#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/DateValueText.h"
#include "formats/valuetext/ValueTextMessages.h"
#include "framework/ResourceStrings.h"
#include "support/strings/Strings.h"

namespace zentyr {
namespace {

struct PicturePiece
{
    std::wstring_view standard;
    StringId localised;

    std::wstring_view in(PictureLetters letters) const
    {
        return letters == PictureLetters::localised ? resourceString(localised) : standard;
    }
};

/// A piece that may have a leading zero, have none, or be left out.
struct PictureUnit
{
    PicturePiece padded;
    PicturePiece bare;

    std::wstring_view in(PictureLetters letters, bool isShown, bool isPadded) const
    {
        return isShown ? (isPadded ? padded : bare).in(letters) : std::wstring_view();
    }

    std::wstring_view in(PictureLetters letters, TimeUnitType type) const
    {
        return in(letters, type != TimeUnitType::none, type == TimeUnitType::leadingZero);
    }
};

constexpr PicturePiece year{L"yyyy", ValueText::pictureYear};
constexpr PictureUnit month{{L"MM", ValueText::picturePaddedMonth}, {L"M", ValueText::pictureMonth}};
constexpr PictureUnit day{{L"dd", ValueText::picturePaddedDay}, {L"d", ValueText::pictureDay}};
constexpr PictureUnit hour12{{L"hh", ValueText::picturePaddedHour12}, {L"h", ValueText::pictureHour12}};
constexpr PictureUnit hour24{{L"HH", ValueText::picturePaddedHour24}, {L"H", ValueText::pictureHour24}};
constexpr PictureUnit minute{{L"mm", ValueText::picturePaddedMinute}, {L"m", ValueText::pictureMinute}};
constexpr PictureUnit second{{L"ss", ValueText::picturePaddedSecond}, {L"s", ValueText::pictureSecond}};
constexpr PicturePiece amPm{L"tt", ValueText::pictureAmPm};

/// Two quotes with nothing between them would stand for a quote.
std::wstring separatorFor(PictureUse use, const std::wstring& separator)
{
    return use == PictureUse::platform && !separator.empty() ? L'\'' + separator + L'\'' : separator;
}

std::wstring inCaseFor(PictureUse use, const std::wstring& picture)
{
    return use == PictureUse::display ? toUpper(picture) : picture;
}

} // namespace

std::wstring buildDatePicture(PictureUse use, PictureLetters letters, WindowsDateType source)
{
    const RDDateFieldFormatInstance& date = getDefaultFieldFormats().regional().getWindowsDate(source);
    std::wstring picture;
    joinDatePieces(picture, date.dateOrder, year.in(letters),
                   month.in(letters, date.monthType != MonthType::none, date.monthType != MonthType::numeric),
                   day.in(letters, date.dayType != DayType::none, date.dayType == DayType::leadingZero),
                   separatorFor(use, date.firstSeparator), separatorFor(use, date.secondSeparator));
    return inCaseFor(use, picture);
}

std::wstring buildDatePictureWithEra()
{
    const RDDateFieldFormatInstance& date = getDefaultFieldFormats().regional().longFormat.date();
    if (!isEraCalendar(date.calendarType))
        return buildDatePicture(PictureUse::platform);

    std::wstring picture = buildDatePicture(PictureUse::platform, PictureLetters::standard, WindowsDateType::longDate);
    if (date.eraType == EraType::none)
        return picture;
    // The year within an era has two digits.
    picture.replace(picture.find(year.standard), year.standard.size(), L"yy");
    return (date.eraType == EraType::shortEra ? L"gg " : L"gggg ") + picture;
}

std::wstring buildTimePicture(PictureUse use, ValueType type, PictureLetters letters)
{
    const ValueType source = type == ValueType::dateTime ? type : ValueType::time;
    const RDTimeFieldFormatInstance& time = getDefaultFieldFormats().getFormatForValueType(source)->time();
    const bool hasMarker = time.timeBase == TimeBase::twelveHour;

    std::wstring picture;
    if (hasMarker && time.amPmType == AmPmType::before)
        picture.append(amPm.in(letters)).append(L" ");
    joinPieces(picture, (hasMarker ? hour12 : hour24).in(letters, time.hourType),
               separatorFor(use, time.hourMinuteSeparator), minute.in(letters, time.minuteType),
               separatorFor(use, time.minuteSecondSeparator), second.in(letters, time.secondType));
    if (hasMarker && time.amPmType == AmPmType::after)
        picture.append(L" ").append(amPm.in(letters));
    return inCaseFor(use, picture);
}

} // namespace zentyr
