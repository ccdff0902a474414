/*
 * Cuts a date picture into literals and runs of picture letters, and then moves these elements
 * into the options of a date format. The options are first reset to show nothing, so whatever the
 * picture lacks stays hidden. The day of the week and the era are taken out of the list before the
 * date pieces are read, because that last step expects literals and pieces in turn and stops
 * advancing at anything else.
 */
#include "formats/field/DatePictureParser.h"

#include "formats/field/RDDateFieldFormat.h"

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

// Letter case counts: "M" is a month, while "m" and "D" are copied as literal text.
constexpr std::wstring_view pictureLetters = L"dMyg";
constexpr std::wstring_view quotes = L"'\"";
/// "ddd", "yyy" and "ggg" are where a letter begins to mean something longer.
constexpr std::size_t longRun = 3;

enum class ElementKind { literal, day, month, year, era, dayOfWeek };

struct Element
{
    ElementKind kind = ElementKind::literal;
    // Cast straight to the option's enum later, so elementOfRun must produce that enum's numbers.
    int form = 0; ///< The value of the kind's option.
    std::wstring text = {};

    bool isLiteral() const { return kind == ElementKind::literal; }
    bool isDatePiece() const
    {
        return kind == ElementKind::day || kind == ElementKind::month || kind == ElementKind::year;
    }
};

using Elements = std::vector<Element>;

Element elementOfRun(wchar_t letter, std::size_t length, CalendarType calendar)
{
    switch (letter) {
    // "d" gives day form 0 and "dd" form 1; "ddd" gives day-of-week form 0, and four or more
    // letters form 1.
    case L'd':
        return length < longRun ? Element{ElementKind::day, length > 1}
                                : Element{ElementKind::dayOfWeek, length > longRun};
    // "M" to "MMMM" give forms 0 to 3, and longer runs stay at 3.
    case L'M': return {ElementKind::month, static_cast<int>(std::min(length - 1, longRun))};
    // The year within an era is short already, so "yy" is its full form.
    case L'y': return {ElementKind::year, length >= longRun || (length > 1 && isEraCalendar(calendar))};
    default: return {ElementKind::era, length >= longRun};
    }
}

/// Consumes the picture up to its next unquoted letter.
std::wstring takeLiteral(std::wstring_view& picture)
{
    std::wstring text;
    wchar_t openQuote = 0;
    for (; !picture.empty(); picture.remove_prefix(1)) {
        const wchar_t character = picture.front();
        if (!openQuote && pictureLetters.find(character) != std::wstring_view::npos)
            break;
        // Inside quotes only the same mark closes, so the other kind of quote is kept as text. The
        // enclosing marks are dropped, and an unclosed quote runs to the end of the picture.
        if (openQuote ? character == openQuote : quotes.find(character) != std::wstring_view::npos)
            openQuote = openQuote ? 0 : character;
        else
            text += character;
    }
    return text;
}

Elements splitPicture(std::wstring_view picture, CalendarType calendar)
{
    Elements elements;
    for (;;) {
        if (std::wstring text = takeLiteral(picture); !text.empty())
            elements.push_back({.text = std::move(text)});
        if (picture.empty())
            return elements;

        const wchar_t letter = picture.front();
        // A run that reaches the end of the picture gives npos, which the minimum turns into the
        // remaining length.
        const std::size_t length = std::min(picture.find_first_not_of(letter), picture.size());
        elements.push_back(elementOfRun(letter, length, calendar));
        picture.remove_prefix(length);
        // An era brings its own space.
        if (letter == L'g' && picture.starts_with(L" y"))
            picture.remove_prefix(1);
    }
}

/// Cuts a pair of brackets from the literals on both sides of the day of the week.
DayOfWeekEnclosure takeEnclosure(std::wstring& before, std::wstring& after)
{
    using enum DayOfWeekEnclosure;
    for (const DayOfWeekEnclosure enclosure : {parentheses, fullWidthParentheses, brackets, fullWidthBrackets}) {
        const std::wstring_view pair = enclosureCharacters(enclosure);
        // The neighbours need not be literals; the text of any other element is empty and matches
        // no pair.
        if (before.ends_with(pair.front()) && after.starts_with(pair.back())) {
            before.pop_back();
            after.erase(0, 1);
            return enclosure;
        }
    }
    return none;
}

/// Removes the day of the week, and everything on its far side from the date.
void takeDayOfWeek(Elements& elements, RDDateFieldFormatInstance& format)
{
    const auto found = std::ranges::find(elements, ElementKind::dayOfWeek, &Element::kind);
    if (found == elements.end())
        return;

    format.dayOfWeekType = DayOfWeekType{found->form};
    // Both neighbours must exist before they are indexed. In "d/M/yyyy (ddd)" the literals " ("
    // and ")" become " " and "", and the " " is later taken as the separator.
    if (found != elements.begin() && found + 1 != elements.end())
        format.dayOfWeekEnclosure = takeEnclosure(found[-1].text, found[1].text);

    // Only a day, month or year in front makes the day of the week trailing; an era or a literal
    // there does not.
    const bool trails = std::ranges::any_of(elements.begin(), found, &Element::isDatePiece);
    format.dayOfWeekPosition = trails ? DayOfWeekPosition::trailing : DayOfWeekPosition::leading;
    if (trails)
        elements.erase(found, elements.end());
    else
        elements.erase(elements.begin(), found + 1);

    // When it trails, a date piece is still in the list, so `end() - 1` is valid. When it leads,
    // the list may now be empty, which is checked before the iterator is used.
    const auto neighbour = trails ? elements.end() - 1 : elements.begin();
    if (!elements.empty() && neighbour->isLiteral()) {
        format.dayOfWeekSeparator = neighbour->text;
        elements.erase(neighbour);
    }
}

void takeEra(Elements& elements, RDDateFieldFormatInstance& format)
{
    const auto found = std::ranges::find(elements, ElementKind::era, &Element::kind);
    if (found != elements.end()) {
        format.eraType = EraType{found->form};
        elements.erase(found);
    }
}

/// Gives the order that the piece means when it comes first.
DateOrder applyDatePiece(const Element& piece, RDDateFieldFormatInstance& format)
{
    switch (piece.kind) {
    case ElementKind::day: format.dayType = DayType{piece.form}; return DateOrder::dayMonthYear;
    case ElementKind::month: format.monthType = MonthType{piece.form}; return DateOrder::monthDayYear;
    default: format.yearType = YearType{piece.form}; return DateOrder::yearMonthDay;
    }
}

/// Up to three pieces, with a literal before, between and after them.
void readDatePieces(const Elements& elements, RDDateFieldFormatInstance& format)
{
    // The first piece alone decides the order. "M/yyyy" gives monthDayYear, the first separator
    // "/" and a long year, while the day type stays none.
    auto next = elements.begin();
    const auto readLiteral = [&](std::wstring& text) {
        if (next != elements.end() && next->isLiteral())
            text = (next++)->text;
    };
    const auto readPiece = [&] {
        // Without a piece the order set by showNothing is returned, so a picture of literals alone
        // keeps yearMonthDay.
        return next != elements.end() && next->isDatePiece() ? applyDatePiece(*next++, format) : format.dateOrder;
    };

    readLiteral(format.prefixSeparator);
    format.dateOrder = readPiece();
    readLiteral(format.firstSeparator);
    readPiece();
    readLiteral(format.secondSeparator);
    readPiece();
    readLiteral(format.suffixSeparator);
}

void showNothing(RDDateFieldFormatInstance& format)
{
    format.dateOrder = DateOrder::yearMonthDay;
    format.yearType = YearType::none;
    format.monthType = MonthType::none;
    format.dayType = DayType::none;
    format.dayOfWeekType = DayOfWeekType::none;
    format.dayOfWeekPosition = DayOfWeekPosition::leading;
    format.dayOfWeekEnclosure = DayOfWeekEnclosure::none;
    format.eraType = EraType::none;
    for (std::wstring* text : {&format.prefixSeparator, &format.firstSeparator, &format.secondSeparator,
                               &format.suffixSeparator, &format.dayOfWeekSeparator})
        text->clear();
}

} // namespace

void parseDatePicture(std::wstring_view picture, RDDateFieldFormatInstance& format)
{
    // The calendar is read here, since it decides what "yy" means; showNothing leaves it
    // untouched.
    Elements elements = splitPicture(picture, format.calendarType);
    showNothing(format);
    takeDayOfWeek(elements, format);
    takeEra(elements, format);
    readDatePieces(elements, format);
}

} // namespace zentyr
