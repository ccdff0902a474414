/*
 * Holds the rules for parameter values that need no window: the message for a bad value, the order
 * of two bounds, the display line of a range, and the transfer of a parameter's limits and mask to
 * a mask engine. The functions keep no state between calls and work only on their arguments. Text
 * types are treated apart from the others, comparing as strings and being the only ones to receive
 * an edit mask.
 */
#include "ui/parameter-dialogs/ParameterValueChecks.h"

#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "formats/valuetext/DatePictures.h"
#include "formats/valuetext/TextToValue.h"
#include "parameters/CPromptValueData.h"
#include "support/dates/Dates.h"
#include "support/strings/StringTable.h"
#include "support/strings/Strings.h"
#include "ui/parameter-dialogs/ParameterDialogMessages.h"

namespace zentyr::ui {
namespace {

/// Cut bounds keep this many characters fewer than the overflow would allow, to leave room for the dots.
constexpr int cutMargin = 4;
constexpr std::wstring_view cutMark = L"...";

// A limit of 0 or less means no cutting. With a limit of 10, a text of 20 characters keeps 20 - 10
// - 4 = 6 and ends at 9 with the dots; a text of exactly 10 stays whole.
std::wstring cut(std::wstring text, int characters)
{
    const int length = static_cast<int>(text.size());
    if (characters <= 0 || length <= characters)
        return text;
    // The lower bound of 0 matters for limits under 4, where the difference is negative and would
    // turn into a huge size in resize.
    const int kept = std::max(length - (length - characters) - cutMargin, 0);
    text.resize(static_cast<std::size_t>(kept));
    return text + std::wstring(cutMark);
}

} // namespace

std::wstring typeMessage(ValueType type)
{
    using namespace ParameterDialogText;
    switch (type) {
    case ValueType::number:
    case ValueType::int8:
    case ValueType::uint8:
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::int32:
    case ValueType::uint32: return formatMessageText(enterNumber);
    case ValueType::currency: return formatMessageText(enterCurrency);
    case ValueType::boolean: {
        std::wstring yes, no;
        // The message names the two words that defaultBooleanWords supplies, the same source that
        // fills the Boolean choices of the value positions.
        defaultBooleanWords(yes, no);
        return formatMessageText(enterBoolean, yes, no);
    }
    case ValueType::date: return formatMessageText(static_cast<StringId>(17165), buildDatePicture(PictureUse::display));
    case ValueType::time: return formatMessageText(static_cast<StringId>(17376), buildTimePicture(PictureUse::display));
    case ValueType::dateTime:
        return formatMessageText(static_cast<StringId>(17378), buildDatePicture(PictureUse::display),
                                 buildTimePicture(PictureUse::display));
    // Types without a message of their own, text among them, are told only that a value is
    // required.
    default: return formatMessageText(static_cast<StringId>(valueRequired));
    }
}

// Equal bounds are not out of order, so a range from 5 to 5 passes.
bool startAboveEnd(ValueType type, std::wstring_view start, std::wstring_view end, bool ignoreCase)
{
    // Text is compared directly and returns before any parsing, so ignoreCase has no effect on the
    // other types.
    if (isTextType(type))
        return (ignoreCase ? compareStringsNoCase(start, end) : compareStrings(start, end)) > 0;
    const ValueBytes low = parseValueText(type, start);
    const ValueBytes high = parseValueText(type, end);
    if (low.isNull() || high.isNull())
        return false;
    switch (type) {
    case ValueType::number:
    case ValueType::currency:
    case ValueType::int8:
    case ValueType::uint8:
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::int32:
    // All number types, the small integers included, are read here as a double, so the type's name
    // does not tell the width of the parsed bytes.
    case ValueType::uint32: return *static_cast<const double*>(low.get()) > *static_cast<const double*>(high.get());
    case ValueType::date:
    case ValueType::time:
        // Dates and times are both plain 32-bit counts, of days and of seconds, and share one
        // comparison.
        return *static_cast<const std::int32_t*>(low.get()) > *static_cast<const std::int32_t*>(high.get());
    case ValueType::dateTime:
        return *static_cast<const DateTime*>(low.get()) > *static_cast<const DateTime*>(high.get());
    default: return false;
    }
}

// From 10 to 20 with only the start included gives "[10", a tab and "20)". The bounds are cut one
// by one, so a long start takes nothing from the end.
std::wstring rangeLine(std::wstring start, std::wstring end, bool includeStart, bool includeEnd, int tabStopCharacters)
{
    std::wstring line(1, includeStart ? L'[' : L'(');
    line += cut(std::move(start), tabStopCharacters);
    line += L'\t';
    line += cut(std::move(end), tabStopCharacters);
    line += includeEnd ? L']' : L')';
    return line;
}

// Sets every limit on each call, including the absent ones, because an engine is configured again
// for the next parameter and would otherwise keep the limits of the last.
void configureMask(CSEditMask& engine, const RDPromptingVarFieldDefinition& parameter)
{
    const ParameterOptions& options = parameter.options();
    engine.setValueKind(parameter.getValueType());
    // A mask turns the checks on even when the parameter has no limits enabled.
    engine.limitsOn = options.limits.isEnabled || !options.editMask.empty();
    engine.minimum = options.limits.minimum;
    engine.maximum = options.limits.maximum;
    engine.setMask(isTextType(parameter.getValueType()) ? options.editMask : std::wstring());
    const ParameterLimits& limits = options.limits;
    engine.minimumDate = limits.isEnabled ? limits.minimumDate : invalidDay;
    engine.maximumDate = limits.isEnabled ? limits.maximumDate : invalidDay;
    engine.minimumTime = limits.isEnabled ? limits.minimumTime : invalidTime;
    engine.maximumTime = limits.isEnabled ? limits.maximumTime : invalidTime;
    // Packs a moment into one count of seconds, with -1 for an absent bound: day 2 and second 10
    // give 2 * 86400 + 10 = 172810.
    const auto both = [](const DateTime& at) -> std::int64_t {
        return at.day < 0 || at.second < 0 ? -1 : std::int64_t{at.day} * 86400 + at.second;
    };
    engine.minimumDateTime = limits.isEnabled ? both(limits.minimumDateTime) : -1;
    engine.maximumDateTime = limits.isEnabled ? both(limits.maximumDateTime) : -1;
}

std::wstring withoutOptionalPrompts(const CSEditMask& engine, std::wstring text)
{
    const EditMaskPattern& mask = engine.pattern();
    // True only where the mask has an optional element and the text still shows the prompt
    // character; a prompt on a required position stays, as it marks missing input.
    const auto optionalPrompt = [&](std::size_t position) {
        const MaskElement* element = mask.element(position);
        if (!element || position >= text.size() || text[position] != engine.promptCharacter())
            return false;
        switch (element->placeholder) {
        case MaskPlaceholder::optionalSigned:
        case MaskPlaceholder::optionalDigit:
        case MaskPlaceholder::optionalLetter:
        case MaskPlaceholder::optionalAny:
        case MaskPlaceholder::optionalAlnum: return true;
        default: return false;
        }
    };
    // The end is trimmed before the start, because positions in text and mask agree only while
    // nothing has been removed in front. With "_" as prompt and all positions optional, "__12_"
    // becomes "__12" and then "12"; prompts between typed characters remain.
    std::size_t last = text.size();
    while (last > 0 && optionalPrompt(last - 1))
        --last;
    text.resize(last);
    std::size_t first = 0;
    while (first < text.size() && optionalPrompt(first))
        ++first;
    return text.substr(first);
}

} // namespace zentyr::ui
