/*
 * Turns a Windows time picture into options, and ties these to their bits, formulas and records.
 * setFromPicture walks the picture once from left to right: its helpers take the view by reference
 * and shorten it, so each one starts where the last stopped. An hour or a minute consumes its
 * letters and then the separator that follows.
 */
#include "formats/field/RDTimeFieldFormat.h"

namespace zentyr {
namespace {

using Time = RDTimeFieldFormatInstance;
using Property = FormatPropertyId;

constexpr OptionRow optionRows[] = {
    {option<&Time::timeBase>, 0x1},
    {option<&Time::amPmType>, 0x2},
    {option<&Time::hourType>, 0x4},
    {option<&Time::minuteType>, 0x8},
    {option<&Time::secondType>, 0x10},
    {option<&Time::amString>, 0x40},
    {option<&Time::pmString>, 0x20},
    {option<&Time::hourMinuteSeparator>, 0x100},
    {option<&Time::minuteSecondSeparator>, 0x80},
};

// Each bit here is the option's own bit shifted left by 16: pmString has 0x20 above and 0x200000
// here.
constexpr ConditionRow conditionRows[] = {
    {Property::timeBase, 0x10000, option<&Time::timeBase>, upTo(TimeBase::twentyFourHour)},
    {Property::amPmType, 0x20000, option<&Time::amPmType>, upTo(AmPmType::after)},
    {Property::hourType, 0x40000, option<&Time::hourType>, upTo(TimeUnitType::none)},
    {Property::minuteType, 0x80000, option<&Time::minuteType>, upTo(TimeUnitType::none)},
    {Property::secondType, 0x100000, option<&Time::secondType>, upTo(TimeUnitType::none)},
    {Property::hourMinuteSeparator, 0x1000000, option<&Time::hourMinuteSeparator>},
    {Property::minuteSecondSeparator, 0x800000, option<&Time::minuteSecondSeparator>},
    {Property::amString, 0x400000, option<&Time::amString>},
    {Property::pmString, 0x200000, option<&Time::pmString>},
};

constexpr RecordType exportRecord = formatExportRecord(23);

constexpr std::wstring_view pictureLetters = L"hHmst";

bool startsWithAny(std::wstring_view picture, std::wstring_view characters)
{
    // The test for an empty picture comes first because front() needs a character.
    return !picture.empty() && characters.find(picture.front()) != std::wstring_view::npos;
}

/// Consumes the next character if it is one of these.
bool skipAny(std::wstring_view& picture, std::wstring_view characters)
{
    const bool found = startsWithAny(picture, characters);
    picture.remove_prefix(found ? 1 : 0);
    return found;
}

/// After a unit's first letter: a second one asks for a leading zero.
TimeUnitType takeUnitType(std::wstring_view& picture, std::wstring_view letters)
{
    return skipAny(picture, letters) ? TimeUnitType::leadingZero : TimeUnitType::noLeadingZero;
}

/// Consumes the picture up to its next unquoted letter.
std::wstring takeSeparator(std::wstring_view& picture)
{
    std::wstring text;
    bool quoted = false;
    // Quotes are dropped and the letters between them are kept: h'h'mm gives the separator "h". A
    // quote that is not closed runs to the end of the picture.
    for (; !picture.empty() && (quoted || !startsWithAny(picture, pictureLetters)); picture.remove_prefix(1)) {
        if (startsWithAny(picture, L"'\""))
            quoted = !quoted;
        else
            text += picture.front();
    }
    return text;
}

} // namespace

constinit const FormatTable Time::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(246, LengthWidth::byte),
    .conditionRecord = formatRecord(247, LengthWidth::word),
};

bool RDTimeFieldFormatInstance::setFromPicture(std::wstring_view picture)
{
    // A picture may leave the seconds out, so they start as none, while an hour or minute that it
    // does not mention keeps its form. This holds even if the next test fails, as it does for an
    // empty picture.
    secondType = TimeUnitType::none;
    if (!startsWithAny(picture, pictureLetters))
        return false;

    const bool markerLeads = skipAny(picture, L"t");
    if (markerLeads) {
        amPmType = AmPmType::before;
        skipAny(picture, L"t");
    }

    while (!picture.empty()) {
        const wchar_t letter = picture.front();
        picture.remove_prefix(1);
        if (letter == L'h' || letter == L'H') {
            timeBase = letter == L'h' ? TimeBase::twelveHour : TimeBase::twentyFourHour;
            hourType = takeUnitType(picture, L"hH");
            hourMinuteSeparator = takeSeparator(picture);
        } else if (letter == L'm') {
            minuteType = takeUnitType(picture, L"m");
            // In "h:mm tt" this takes the space before the marker, so the separator becomes a
            // space while the seconds stay none.
            minuteSecondSeparator = takeSeparator(picture);
        } else if (letter == L's') {
            // No separator is taken after the seconds: the loop skips spaces, but a full stop or a
            // quote there gives false.
            secondType = takeUnitType(picture, L"s");
        } else if (letter == L't' && !markerLeads) {
            // A trailing marker has to end the picture. If a marker has led already, a second one
            // falls through to the false below.
            amPmType = AmPmType::after;
            skipAny(picture, L"t");
            return picture.empty();
        } else if (letter != L' ') {
            return false;
        }
    }
    return true;
}

Status RDTimeFieldFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    // The values come from writeOptionValues, not from a list of fields as for numbers and
    // strings.
    return stream.writeRecord(exportRecord, [&] { return writeOptionValues(stream); });
}

} // namespace zentyr
