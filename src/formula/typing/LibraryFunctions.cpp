/*
 * Checks calls of library functions against the argument counts and types they accept, and gives a
 * well-typed call its result type. checkLibraryFunction first looks the function up in a table of
 * fixed signatures, built on first use and indexed by function id. Date range functions come next,
 * then a switch over functions whose arguments depend on one another or that read the clock. The
 * helpers report errors through the CallCheck they are handed, and two traits of its context are
 * set along the way. A function found in none of these places gets no answer.
 */
#include "formula/typing/FunctionTyping.h"

#include <array>

namespace zentyr {
namespace {

using Id = FunctionId;
using Type = FormulaType;
using Passing = Parameter::Passing;

// Bounds Choose and Switch, whose argument lists have no fixed length. For Switch it allows 500
// pairs.
constexpr std::size_t maxChoiceArguments = 1000;

// The parameters of the table below.
constexpr Parameter number = Require::number;
// Accepts the same types as number; the second part only says how the argument is passed on.
constexpr Parameter integer{Require::number, Passing::asInteger};
constexpr Parameter amount = Require::numberOrCurrency;
constexpr Parameter flag = Require::boolean;
constexpr Parameter text = Require::string;
constexpr Parameter day = Require::dateOrDateTime;
// Accepts the same types as day, but asks for the argument to be passed as a date-time, so a plain
// date is allowed where a moment is wanted.
constexpr Parameter moment{Require::dateOrDateTime, Passing::asDateTime};
constexpr Parameter timeOfDay{{{Type::time, Type::dateTime}, CompileError::timeRequired}};
constexpr Parameter numberOrText{{{Type::number, Type::string}, CompileError::stringRequired}};
constexpr Parameter amountOrText{{{Type::number, Type::currency, Type::string}, CompileError::stringRequired}};
// Built from the set of amountOrText, so a type added there is accepted here as well.
constexpr Parameter amountFlagOrText{{amountOrText.requirement.accepted | Type::boolean, CompileError::stringRequired}};
constexpr Parameter numbers{{Type::numberArray, CompileError::numberArrayRequired}};
constexpr Parameter amounts{{{Type::numberArray, Type::currencyArray}, CompileError::numericArrayRequired}};
constexpr Parameter texts{{Type::stringArray, CompileError::stringArrayRequired}};
constexpr Parameter moments{{{Type::dateArray, Type::dateTimeArray}, CompileError::dateTimeArrayRequired},
                            Passing::asDateTime};
// These four leave out the advice to use a subscript, so an array in their place is reported
// simply as the wrong type.
constexpr Parameter onlyNumber = Require::withoutAdvice(Require::number);
constexpr Parameter onlyText = Require::withoutAdvice(Require::string);
constexpr Parameter onlyDate = Require::withoutAdvice({Type::date, CompileError::dateRequired});
constexpr Parameter onlyTime = Require::withoutAdvice({Type::time, CompileError::timeRequired});

/// Stands for the type of the first argument.
constexpr Type likeFirst = Type::none;

// One row of the table, shared by functions with the same rules. Round, for example, has two
// parameters of which one is required, so it takes one or two arguments, and its result has the
// type of the first.
struct Signature
{
    // An id should stand in a single row, because findSignature keeps the last row that names it.
    std::vector<FunctionId> functions;
    // With likeFirst the result follows the first argument: Abs of a currency amount is a currency
    // amount.
    FormulaType result;
    // Counted from the left. The parameters after these are optional, and the length of the list
    // is the most that a call may have.
    std::size_t required;
    std::vector<Parameter> parameters;
    /// The positions of the parameters, where they are not checked from left to right.
    std::vector<std::size_t> order = {};
};

std::vector<Signature> makeSignatures()
{
    // clang-format off
    return {
        // Numbers
        {{Id::abs, Id::floor}, likeFirst, 1, {amount}},
        {{Id::sgn}, Type::number, 1, {amount}},
        {{Id::sin, Id::cos, Id::tan, Id::atn, Id::sqr, Id::exp, Id::log}, Type::number, 1, {number}},
        {{Id::round, Id::truncate}, likeFirst, 1, {amount, integer}},
        {{Id::roman}, Type::string, 1, {number, number}},
        {{Id::color}, Type::number, 3, {number, number, number}},

        // Loans, investments and depreciation
        {{Id::ddb, Id::db}, Type::number, 4, {amount, amount, number, number, number}},
        {{Id::fv, Id::pmt, Id::pv}, Type::number, 3, {number, number, amount, amount, number}},
        {{Id::ipmt, Id::ppmt}, Type::number, 4, {number, number, number, amount, amount, number}},
        {{Id::nper}, Type::number, 3, {number, amount, amount, amount, number}},
        {{Id::rate}, Type::number, 3, {number, amount, amount, amount, number, number}},
        {{Id::sln}, Type::number, 3, {amount, amount, number}},
        {{Id::syd}, Type::number, 4, {amount, amount, number, number}},
        {{Id::irr}, Type::number, 1, {amounts, number}},
        {{Id::mirr}, Type::number, 3, {amounts, number, number}},
        {{Id::npv}, Type::number, 2, {number, amounts}},
        {{Id::effect, Id::nominal, Id::dollarFr, Id::dollarDe}, Type::number, 2, {number, number}},
        {{Id::cumIpmt, Id::cumPrinc}, Type::number, 6, {number, number, amount, number, number, number}},
        {{Id::ispmt}, Type::number, 4, {number, number, number, amount}},
        {{Id::fvSchedule}, Type::number, 2, {amount, numbers}},
        {{Id::amorLinc, Id::amorDegrc}, Type::number, 6, {amount, day, day, amount, number, number, number}},
        {{Id::xirr}, Type::number, 2, {amounts, moments, number}},
        {{Id::xnpv}, Type::number, 3, {number, amounts, moments}},

        // Securities
        {{Id::intRate, Id::disc, Id::yieldDisc}, Type::number, 4, {day, day, amount, amount, number}},
        {{Id::coupDayBS, Id::coupDaysNC, Id::coupDays}, Type::number, 3, {day, day, number, number}},
        {{Id::coupNCD, Id::coupPCD}, Type::date, 3, {day, day, number}},
        {{Id::coupNum, Id::tBillEq, Id::tBillPrice}, Type::number, 3, {day, day, number}},
        {{Id::tBillYield}, Type::number, 3, {day, day, amount}},
        {{Id::accrInt}, Type::number, 6, {day, day, day, number, amount, number, number}},
        {{Id::accrIntM, Id::priceDisc}, Type::number, 4, {day, day, number, amount, number}},
        {{Id::days360}, Type::number, 2, {day, day, flag}},
        {{Id::received}, Type::number, 4, {day, day, amount, number, number}},
        {{Id::duration, Id::mDuration}, Type::number, 5, {day, day, number, number, number, number}},
        {{Id::price}, Type::number, 6, {day, day, number, number, amount, number, number}},
        {{Id::priceMat}, Type::number, 5, {day, day, day, number, number, number}},
        {{Id::yield}, Type::number, 6, {day, day, number, amount, amount, number, number}},
        {{Id::yieldMat}, Type::number, 5, {day, day, day, number, amount, number}},
        {{Id::yearFrac}, Type::number, 2, {day, day, number}},
        {{Id::oddFPrice}, Type::number, 8, {day, day, day, day, number, number, amount, number, number},
         {0, 1, 2, 5, 3, 4, 6, 7, 8}},
        {{Id::oddFYield}, Type::number, 8, {day, day, day, day, number, amount, amount, number, number},
         {0, 1, 2, 3, 4, 6, 7, 8, 5}},
        {{Id::oddLPrice}, Type::number, 7, {day, day, day, number, number, amount, number, number},
         {0, 1, 2, 4, 3, 5, 6, 7}},
        {{Id::oddLYield}, Type::number, 7, {day, day, day, number, amount, amount, number, number},
         {0, 1, 2, 3, 5, 6, 7, 4}},

        // Dates and times
        {{Id::isDate, Id::isTime, Id::isDateTime}, Type::boolean, 1, {numberOrText}},
        {{Id::monthName}, Type::string, 1, {number, flag}},
        {{Id::weekdayName}, Type::string, 1, {number, flag, number}},
        {{Id::dateAdd}, Type::dateTime, 3, {text, number, moment}},
        {{Id::dateDiff}, Type::number, 3, {text, moment, moment, number}},
        {{Id::datePart}, Type::number, 2, {text, moment, number, number}},
        {{Id::dateSerial}, Type::date, 3, {number, number, number}},
        {{Id::timeSerial}, Type::time, 3, {number, number, number}},
        {{Id::hour, Id::minute, Id::second}, Type::number, 1, {timeOfDay}},
        {{Id::year, Id::month, Id::day}, Type::number, 1, {day}},
        {{Id::dayOfWeek}, Type::number, 1, {day, number}},
        {{Id::nextNBusinessDays}, Type::dateArray, 1, {onlyNumber}},
        {{Id::isBusinessDay}, Type::boolean, 1, {onlyDate}},

        // Strings and arrays
        {{Id::length}, Type::number, 1, {onlyText}},
        {{Id::trimLeft, Id::trimRight, Id::trim, Id::strReverse}, Type::string, 1, {text}},
        {{Id::upperCase, Id::lowerCase, Id::properCase}, Type::string, 1, {text}},
        {{Id::val, Id::asc, Id::ascW}, Type::number, 1, {text}},
        {{Id::space, Id::chr, Id::chrW}, Type::string, 1, {number}},
        {{Id::isNumeric}, Type::boolean, 1, {text}},
        {{Id::replicateString}, Type::string, 2, {text, integer}},
        {{Id::mid}, Type::string, 2, {text, number, number}},
        {{Id::inStrRev}, Type::number, 2, {text, text, number, number}},
        {{Id::strCmp}, Type::number, 2, {text, text, number}},
        {{Id::replace}, Type::string, 3, {text, text, text, number, number, number}},
        {{Id::filter}, Type::stringArray, 2, {texts, text, flag, number}},
        {{Id::join}, Type::string, 1, {texts, text}},
        {{Id::split}, Type::stringArray, 1, {text, text, number, number}},
        {{Id::uBound}, Type::number, 1, {Require::array}},

        // Conversions
        {{Id::toNumber}, Type::number, 1, {amountFlagOrText}},
        {{Id::cCur}, Type::currency, 1, {amountOrText}},
        {{Id::cBool}, Type::boolean, 1, {amount}},
        {{Id::toWords}, Type::string, 1, {amount, integer, integer}},
    };
    // clang-format on
}

// Null for a function without a row, which sends checkLibraryFunction on to its other rules.
const Signature* findSignature(FunctionId function)
{
    // Has to be initialised before the index and stay unchanged afterwards, because the index
    // holds pointers to its elements.
    static const std::vector<Signature> signatures = makeSignatures();
    static const auto byFunction = [] {
        // The braces set the entries to null, which is what ids without a row keep.
        std::array<const Signature*, functionIdCount> index{};
        for (const Signature& signature : signatures) {
            for (const FunctionId id : signature.functions)
                index[static_cast<std::size_t>(id)] = &signature;
        }
        return index;
    }();
    // An id outside the index throws instead of reading past its end.
    return byFunction.at(static_cast<std::size_t>(function));
}

bool checkSignature(const CallCheck& call, const Signature& signature)
{
    // The count is settled before the types. The loop below then visits all parameters, including
    // optional ones that the call left out.
    if (!call.takeArguments(signature.required, signature.parameters.size()))
        return false;
    for (std::size_t turn = 0; turn < signature.parameters.size(); ++turn) {
        // The first failure ends the check, so the order decides which error is reported.
        // OddFPrice looks at position 5 in its fourth turn, so a wrong argument there is reported
        // before one at position 3. An order list must name each position once and be as long as
        // the parameter list; otherwise an argument goes unchecked or the index runs past the end.
        const std::size_t index = signature.order.empty() ? turn : signature.order[turn];
        if (!call.checkArgument(index, signature.parameters[index]))
            return false;
    }
    // By now the first argument has passed its own check, so likeFirst can only hand on a type
    // that its parameter accepts.
    return call.yields(signature.result == likeFirst ? call.typeOf(0) : signature.result);
}

// The functions whose first argument, or another, decides what may follow.

bool checkRemainder(const CallCheck& call)
{
    // A currency amount can be divided by a number or by another amount, and the remainder is
    // currency. A number takes only a number, so a number with a currency divisor is refused.
    return call.takeArguments(2, {amount, call.typeOf(0) == Type::number ? number : amount}) &&
           call.yields(call.typeOf(0));
}

bool checkVdb(const CallCheck& call)
{
    constexpr std::size_t required = 5;
    // The flag may directly follow the five required arguments. With six arguments, a boolean in
    // last place is therefore checked as the flag, and anything else as the optional number that
    // otherwise precedes it.
    if (call.count() == required + 1 && call.typeOf(required) == Type::boolean)
        return call.takeArguments(required, {amount, amount, number, number, number, flag});
    return call.takeArguments(required, {amount, amount, number, number, number, number, flag});
}

// Serves both CDate and CTime and leaves the result type to the caller, because that is the only
// difference between them.
bool checkDateOrTimeConversion(const CallCheck& call)
{
    if (!call.takeArguments(1, 3))
        return false;
    switch (call.typeOf(0)) {
    // One number is accepted alone. With more there must be exactly three, so a call with two
    // numbers is refused.
    case Type::number: return call.count() == 1 || call.takeArguments(3, {number, number, number});
    case Type::dateTime:
    case Type::string: return call.takeArguments(1, 1);
    // A first argument that is a plain date or a plain time ends here too.
    default: return call.failAt(0, CompileError::dateTimeRequired);
    }
}

bool checkDateTimeConversion(const CallCheck& call)
{
    if (!call.takeArguments(1, 6))
        return false;
    switch (call.typeOf(0)) {
    case Type::number:
        // Accepts one, three or six numbers. Two fall short of the minimum of 3, and four or five
        // fall short of the minimum of 6.
        return call.count() == 1 ||
               call.takeArguments(call.count() <= 3 ? 3 : 6, {number, number, number, number, number, number});
    // The second argument is checked before the count, so in a call with three arguments a second
    // one that is no time is reported first.
    case Type::date: return call.checkArgument(1, onlyTime) && call.takeArguments(1, 2);
    case Type::string: return call.takeArguments(1, 1);
    // A value that is already a date-time is refused here as well.
    default: return call.failAt(0, CompileError::dateRequired);
    }
}

bool checkInStr(const CallCheck& call)
{
    if (!call.takeArguments(2, 4))
        return false;
    // A leading number shifts the two texts one place to the right and raises the minimum to
    // three: InStr(2, "abc", "b") is checked here, InStr("abc", "b") below.
    if (call.typeOf(0) == Type::number)
        return call.takeArguments(3, {number, text, text, number});
    return call.checkArgument(0, onlyText) && call.takeArguments(2, {text, text, number});
}

bool checkLeftOrRight(const CallCheck& call)
{
    // The first step checks types while the number is still optional, and the second insists on
    // two arguments. A single argument of a wrong type is thus reported for its type, not for the
    // count.
    return call.takeArguments(1, {text, number}) && call.takeArguments(2, 2);
}

// Reached from checkToText, which has already looked at the first argument and limited the count
// to five.
bool checkTimeToText(const CallCheck& call)
{
    constexpr std::size_t amText = 2;
    constexpr std::size_t pmText = 3;
    if (!call.checkArgument(1, onlyText))
        return false;
    // Both texts are optional. A wrong type here is reported at the function's name, unlike the
    // second argument, which is reported in its own place.
    for (const std::size_t index : {amText, pmText}) {
        if (index < call.count() && call.typeOf(index) != Type::string)
            return call.failAtName(CompileError::stringRequired);
    }
    return true;
}

bool checkToText(const CallCheck& call)
{
    if (!call.takeArguments(1, 5))
        return false;
    // The type of the first argument selects the form of the call; the later arguments are judged
    // only against that form.
    switch (call.typeOf(0)) {
    case Type::number:
    case Type::currency:
        // An array of numbers is sent this way too, so that it is measured against a number and
        // not against a text.
        if (call.typeOf(1) == Type::number || call.typeOf(1) == Type::numberArray)
            return call.takeArguments(1, {amount, integer, onlyText, onlyText});
        // A text in second place moves the number to third place and allows five arguments instead
        // of four. A call with just the amount also comes here and passes, because one argument is
        // enough.
        return call.takeArguments(1, {amount, onlyText, number, onlyText, onlyText});
    case Type::date: return call.checkArgument(1, onlyText) && call.takeArguments(1, 2);
    case Type::time:
    case Type::dateTime: return checkTimeToText(call);
    case Type::boolean:
    case Type::string: return call.takeArguments(1, 1);
    case Type::numberArray:
    case Type::currencyArray: return call.failAt(0, CompileError::subscriptRequired);
    default: return call.failAt(0, CompileError::simpleValueRequired);
    }
}

/// Every `period`th argument, from the first on, is a selector; the others are the values, which get a common type.
bool checkChoice(const CallCheck& call, const Parameter& selector, std::size_t period)
{
    // Starts as none and is widened by each value in turn, so the final type is known only after
    // the last one.
    FormulaType common = Type::none;
    std::vector<NodePtr*> values;
    for (std::size_t index = 0; index < call.count(); ++index) {
        if (index % period == 0) {
            if (!call.checkArgument(index, selector))
                return false;
            continue;
        }
        // Keeps the slot rather than the node, so that the conversion at the end can put another
        // node in its place.
        values.push_back(call.argumentSlots()[index]);
        if (!unifyTypes(call.context(), common, *values.back()))
            return false;
    }
    // Conversion has to wait for the end of the loop: if the first value is a number and a later
    // one is currency, the first can be converted only once the later one has been seen.
    return coerceAllToType(call.context(), common, values) && call.yields(common);
}

bool checkSwitch(const CallCheck& call)
{
    // Conditions and values come in pairs. Four arguments make two pairs, whereas five leave a
    // condition without its value and are refused. With period 2, positions 0, 2, 4 and so on are
    // the conditions.
    return call.takeArguments(2, maxChoiceArguments) &&
           (call.count() % 2 == 0 || call.fail(CompileError::tooFewArguments)) && checkChoice(call, flag, 2);
}

bool checkClockReading(const CallCheck& call, FormulaType result)
{
    // Marks the whole formula as dependent on the current time; the mark is set before the
    // arguments are checked.
    call.context().traits().usesCurrentDateTime = true;
    return call.takeArguments(0, 0) && call.yields(result);
}

} // namespace

// A result that holds false means that the call was refused. It differs from an empty result, so
// callers must test for a value first and read it second.
std::optional<bool> checkLibraryFunction(const CallCheck& call)
{
    // This must precede the table lookup, because ToWords has a row there and returns at once. The
    // |= keeps the mark when a later call in the formula is to another function.
    call.context().traits().usesToWords |= call.function() == Id::toWords;
    if (const Signature* signature = findSignature(call.function()))
        return checkSignature(call, *signature);
    if (isDateRangeFunction(call.function()))
        return checkClockReading(call, Type::dateRange);

    // Helpers that only check arguments are followed by yields here; the others set the result
    // type themselves.
    switch (call.function()) {
    case Id::remainder: return checkRemainder(call);
    case Id::vdb: return checkVdb(call) && call.yields(Type::number);
    case Id::cDate: return checkDateOrTimeConversion(call) && call.yields(Type::date);
    case Id::cTime: return checkDateOrTimeConversion(call) && call.yields(Type::time);
    case Id::cDateTime: return checkDateTimeConversion(call) && call.yields(Type::dateTime);
    case Id::timer: return checkClockReading(call, Type::number);
    case Id::currentDate: return checkClockReading(call, Type::date);
    case Id::currentTime: return checkClockReading(call, Type::time);
    case Id::currentDateTime: return checkClockReading(call, Type::dateTime);
    case Id::inStr: return checkInStr(call) && call.yields(Type::number);
    case Id::left:
    case Id::right: return checkLeftOrRight(call) && call.yields(Type::string);
    case Id::toText: return checkToText(call) && call.yields(Type::string);
    // A period equal to the number of arguments makes position 0 the only selector, so the second
    // and third arguments are the values.
    case Id::iif: return call.takeArguments(3, 3) && checkChoice(call, flag, call.count());
    case Id::choose: return call.takeArguments(2, maxChoiceArguments) && checkChoice(call, number, call.count());
    case Id::switchCases: return checkSwitch(call);
    default: return std::nullopt;
    }
}

} // namespace zentyr
