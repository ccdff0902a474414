/*
 * Cuts the text of a formula into tokens, one at a time, and settles what each name means.
 * nextToken skips blanks and comments, clears the current token and lets scanToken choose a scan
 * function by the first character. Names are resolved as they are scanned, so a variable must be
 * declared before its next use is read. The two syntaxes differ in comments, line ends and some
 * operators. The first error is kept; after it the token is invalid and nextToken stands still.
 */
#include "formula/syntax/FLScanner.h"

#include "formula/FLFormulaErrorInfo.h"
#include "formula/FLFormulaInterface.h"
#include "formula/FormulaMessages.h"
#include "formula/syntax/NameTable.h"
#include "formula/syntax/OleDates.h"
#include "formula/syntax/ReservedWords.h"
#include "formula/userfunctions/FLUserFunctionLibraries.h"
#include "formula/userfunctions/UserFunctions.h"

#include <algorithm>
#include <cmath>

namespace zentyr {
namespace {

// Both limits count the characters between the delimiters, with a doubled closer as one. A text of
// exactly this length still passes.
constexpr std::size_t maxDateTimeLength = 254;
constexpr std::size_t maxFieldNameLength = 256;

/// Date-time literals mean the same on every machine.
constexpr LCID literalLocale = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);

/// The library through which functions written as COM servers are called.
constexpr std::wstring_view comLibraryName = L"vbfunc";

enum class UsedIn { both, zentyrScript, dedudOvovoz };

struct Operator
{
    std::wstring_view text; ///< one or two characters
    NodeKind kind;
    UsedIn usedIn = UsedIn::both;
};

/// The longer of two operators that begin alike comes first.
constexpr Operator operators[] = {
    {L"(", NodeKind::leftParenthesis},
    {L")", NodeKind::rightParenthesis},
    {L",", NodeKind::comma},
    {L"+", NodeKind::add},
    {L"-", NodeKind::subtract},
    {L"*", NodeKind::multiply},
    {L"/", NodeKind::divide},
    {L"\\", NodeKind::integerDivide},
    {L"^", NodeKind::power},
    {L"&", NodeKind::concatenate},
    {L"=", NodeKind::equal},
    {L"<=", NodeKind::lessOrEqual},
    {L"<>", NodeKind::notEqual},
    {L"<", NodeKind::less},
    {L">=", NodeKind::greaterOrEqual},
    {L">", NodeKind::greater},
    {L":=", NodeKind::assignment, UsedIn::zentyrScript},
    {L":", NodeKind::colon},
    {L";", NodeKind::semicolon, UsedIn::zentyrScript},
    {L"[", NodeKind::leftBracket, UsedIn::zentyrScript},
    {L"]", NodeKind::rightBracket, UsedIn::zentyrScript},
    {L"$", NodeKind::toCurrency, UsedIn::zentyrScript},
    {L"%", NodeKind::percent, UsedIn::zentyrScript},
    {L"\n", NodeKind::lineEnd, UsedIn::dedudOvovoz},
};

bool isSpaceOrTab(wchar_t character)
{
    return character == L' ' || isTab(character);
}

} // namespace

/// A token that runs from an opening to a closing character on one line.
struct FLScanner::Enclosure
{
    wchar_t closer;
    // When set, two closers in a row stand for one in the text, as with quotes and #.
    bool doubledCloserIsText;
    std::size_t maxLength;
    Status tooLong;
    Status notClosed;
};

FLScanner::FLScanner(FLFormulaInterface& host, const FormulaSource& source)
    : m_host(host), m_source(source), m_text(source.text)
{}

void FLScanner::nextToken()
{
    if (failed(m_firstError))
        return;
    m_previousEnd = m_token.span.end;
    for (skipWhiteSpace(); atComment(); skipWhiteSpace())
        skipComment();

    // A fresh token carries over no value, name or function from the last one. Its start is set
    // before scanning because scanError needs it.
    m_token = {};
    m_token.span.start = m_text.position();
    scanToken();
    m_token.span.end = m_text.position();
}

bool FLScanner::accept(NodeKind kind)
{
    if (!at(kind))
        return false;
    nextToken();
    return true;
}

void FLScanner::expect(NodeKind kind, Status otherwise, std::wstring_view insertText)
{
    if (!accept(kind))
        error(otherwise, insertText);
}

NodePtr FLScanner::takeToken()
{
    NodePtr node = makeNode(m_token);
    nextToken();
    return node;
}

void FLScanner::expectEndOfText()
{
    if (at(NodeKind::endOfText))
        return;
    // Stretched so that the message marks the whole rest of the text, not just its first token.
    m_token.span.end = m_text.textLength();
    error(ParseError::remainingText);
}

void FLScanner::declare(const FLToken& variable)
{
    if (!findDeclaration(variable.name))
        m_declarations.push_back({variable.name, variable.valueType, variable.scope});
}

FLScanner::Declaration* FLScanner::findDeclaration(std::wstring_view name)
{
    const auto found = std::ranges::find_if(
        m_declarations, [&](const Declaration& declaration) { return isSameName(declaration.name, name); });
    return found != m_declarations.end() ? &*found : nullptr;
}

void FLScanner::error(Status code, std::wstring_view insertText)
{
    // A name that is not known may be a function of a library that the report was saved with and this machine lacks.
    const bool mayBeFunction = code == ParseError::valueExpected || code == ParseError::remainingText ||
                               code == ParseError::functionNameExpected;
    if (mayBeFunction && at(NodeKind::identifier)) {
        FLUserFunctionLibraries* mainLibraries = m_host.getMainReportUserFunctionLibraries();
        const FLUserFunctionLibraries& libraries = mainLibraries ? *mainLibraries : m_host.userFunctionLibraries();
        if (std::wstring library; libraries.findLibraryOfFunction(m_token.name, library)) {
            // This library gets a message of its own, without the library's name.
            if (equalsNoCase(library, comLibraryName))
                return errorAt(m_token.span, ParseError::missingComLibrary);
            return errorAt(m_token.span, ParseError::missingLibrary, library);
        }
    }
    errorAt(m_token.span, code, insertText);
}

void FLScanner::errorAt(SourceSpan span, Status code, std::wstring_view insertText)
{
    if (failed(m_firstError))
        return;
    m_firstError = reportFormulaError(code, {m_source.formula, span}, Status::ok, insertText);
    // Accepting a comma or an operator now fails, so loops such as the one in parseList end
    // although nextToken no longer moves.
    m_token.kind = NodeKind::invalid;
}

void FLScanner::scanError(Status code)
{
    // The token's end is not set yet during a scan, so the span runs to where reading stopped.
    errorAt({m_token.span.start, m_text.position()}, code);
}

void FLScanner::skipWhiteSpace()
{
    // In this syntax a line end is mere space. In the other it becomes the token lineEnd, so the
    // second loop stops at it unless a continuation joins the lines.
    if (!m_source.isDedudOvovoz()) {
        while (isSpaceOrTab(m_text.current()) || m_text.current() == L'\n')
            m_text.advance();
        return;
    }
    while (isSpaceOrTab(m_text.current())) {
        m_text.advance();
        skipLineContinuation();
    }
}

/// After a blank, "_" at the end of a line joins the next line to it.
void FLScanner::skipLineContinuation()
{
    // Tried on a copy: unless nothing but blanks stands between the _ and the line end, the
    // position stays and the _ is left for the next token.
    FLTextSource ahead = m_text;
    if (!ahead.accept(L'_'))
        return;
    while (isSpaceOrTab(ahead.current()))
        ahead.advance();
    if (ahead.accept(L'\n'))
        m_text = ahead;
}

bool FLScanner::atComment() const
{
    if (m_source.isDedudOvovoz())
        return m_text.current() == L'\'';
    return m_text.current() == L'/' && m_text.next() == L'/';
}

void FLScanner::skipComment()
{
    while (!m_text.atLineEnd()) {
        // Blanks go through skipWhiteSpace so that a continuation works inside a comment too:
        // after ' note _ the next line still belongs to the comment. The final line end is left in
        // the text, to be scanned as a lineEnd token.
        if (m_source.isDedudOvovoz() && isSpaceOrTab(m_text.current()))
            skipWhiteSpace();
        else
            m_text.advance();
    }
}

void FLScanner::scanToken()
{
    // Where ' opens a comment, nextToken has already skipped it, so a ' seen here starts a string.
    // A point starts a number if a digit follows, as in .5.
    const wchar_t character = m_text.current();
    if (character == L'\0')
        m_token.kind = NodeKind::endOfText;
    else if (character == L'"' || character == L'\'')
        scanString();
    else if (character == L'#')
        scanDateTime();
    else if (character == L'{')
        scanFieldReference();
    else if (isDigit(character) || (character == L'.' && isDigit(m_text.next())))
        scanNumber();
    else if (isNameStart(character))
        scanName();
    else
        scanOperator();
}

void FLScanner::scanOperator()
{
    const UsedIn syntax = m_source.isDedudOvovoz() ? UsedIn::dedudOvovoz : UsedIn::zentyrScript;
    // Entries of the other syntax are passed over, so in dedudOvovoz the text := reads as colon
    // and then equal. If nothing matches, the position stays and the token remains invalid, for
    // the parser to reject.
    for (const Operator& candidate : operators) {
        if (candidate.usedIn != UsedIn::both && candidate.usedIn != syntax)
            continue;
        // The copy keeps a half match, such as trying <= on a lone <, from moving the position.
        FLTextSource ahead = m_text;
        if (std::ranges::all_of(candidate.text, [&](wchar_t character) { return ahead.accept(character); })) {
            m_text = ahead;
            m_token.kind = candidate.kind;
            return;
        }
    }
}

void FLScanner::scanNumber()
{
    // Decimals that would carry either term beyond this are far too small to change the quotient.
    constexpr double largestTerm = 1e300;
    constexpr double radix = 10;

    // For 12.5 these end as 125 and 10. Dividing once at the end avoids the rounding errors that
    // adding up tenths and hundredths would collect.
    double digits = 0;
    double divisor = 1;
    for (; isDigit(m_text.current()); m_text.advance())
        digits = digits * radix + (m_text.current() - L'0');
    if (m_text.accept(L'.')) {
        for (; isDigit(m_text.current()); m_text.advance()) {
            // Digits past the limit are still read, or they would be scanned as a number of their
            // own.
            if (std::max(digits, divisor) > largestTerm)
                continue;
            digits = digits * radix + (m_text.current() - L'0');
            divisor *= radix;
        }
    }

    const double hundredths = digits * numberScale / divisor;
    // The whole part has no such limit, so several hundred digits can overflow to infinity, which
    // is caught here.
    if (!std::isfinite(hundredths))
        return scanError(ParseError::numberTooLong);
    m_token.kind = NodeKind::number;
    m_token.valueType = FormulaType::number;
    m_token.value.setScaled(hundredths);
}

bool FLScanner::scanEnclosed(const Enclosure& enclosure, std::wstring& text)
{
    m_text.advance();
    while (!m_text.atLineEnd()) {
        // accept has already passed the closer when the next character is compared. In "a""b" the
        // first quote of the pair is thus dropped, the second is added below as text, and the last
        // one ends the token.
        if (m_text.accept(enclosure.closer) && !(enclosure.doubledCloserIsText && m_text.current() == enclosure.closer))
            return true;
        // Checked after the closer, so a text that is exactly full can still end.
        if (text.size() == enclosure.maxLength) {
            scanError(enclosure.tooLong);
            return false;
        }
        text += m_text.current();
        m_text.advance();
    }
    scanError(enclosure.notClosed);
    return false;
}

void FLScanner::scanString()
{
    const wchar_t quote = m_text.current();
    const Status notClosed = quote == L'"' ? ParseError::missingDoubleQuote : ParseError::missingSingleQuote;
    std::wstring text;
    if (!scanEnclosed({quote, true, maxStringLength, ParseError::stringTooLong, notClosed}, text))
        return;
    m_token.kind = NodeKind::string;
    m_token.valueType = FormulaType::string;
    m_token.maxSize = stringSizeOf(text.size());
    m_token.value.setString(text);
}

void FLScanner::scanDateTime()
{
    std::wstring text;
    if (!scanEnclosed({L'#', true, maxDateTimeLength, ParseError::dateTimeTooLong, ParseError::missingHash}, text))
        return;
    // The fixed locale and LOCALE_NOUSEROVERRIDE keep the user's regional settings from changing
    // the result.
    const std::optional<DateTime> moment = parseOleDate(text, literalLocale, LOCALE_NOUSEROVERRIDE);
    if (!moment)
        return scanError(ParseError::badDateTime);
    m_token.kind = NodeKind::dateTime;
    m_token.valueType = FormulaType::dateTime;
    m_token.value.setDateTime(moment->day, moment->second);
}

void FLScanner::scanFieldReference()
{
    // The name goes straight into the token, so it is kept as written between the braces. It
    // cannot contain a closing brace, as doubling is off.
    if (!scanEnclosed({L'}', false, maxFieldNameLength, ParseError::fieldNameTooLong, ParseError::missingBrace},
                      m_token.name))
        return;
    RDFieldDefinition* field = nullptr;
    if (failed(m_host.findFieldByName(m_token.name, field)) || !field)
        return scanError(ParseError::unknownField);
    m_token.kind = NodeKind::field;
    m_token.field = FieldUse(field);
}

void FLScanner::scanName()
{
    do {
        if (m_token.name.size() == maxNameLength)
            return scanError(ParseError::nameTooLong);
        m_token.name += m_text.current();
        m_text.advance();
    } while (isNamePart(m_text.current()));
    resolveName();
}

/// A variable hides a function of the same name, but not a keyword.
void FLScanner::resolveName()
{
    const NameEntry* word = findWord(m_token.name, m_source.syntax);
    // Names of built-in functions go on, so that a declared variable can hide them.
    if (word && word->kind != NodeKind::functionName) {
        m_token.kind = word->kind;
        if (word->kind == NodeKind::boolean) {
            m_token.valueType = FormulaType::boolean;
            m_token.value.setBoolean(word->truth);
        }
        return;
    }
    if (const Declaration* declaration = findDeclaration(m_token.name)) {
        m_token.kind = NodeKind::variable;
        // The declared spelling replaces the one used here, so references to one variable carry
        // the same name.
        m_token.name = declaration->name;
        m_token.valueType = declaration->type;
        m_token.scope = declaration->scope;
        return;
    }

    m_token.kind = NodeKind::functionName;
    // The first match wins: built-in, then custom, then library functions. A name that is none of
    // these becomes an identifier, which takeNewVariable accepts as free and error looks up among
    // the libraries.
    if (word) {
        m_token.function = word->function;
    } else if (findCustomFunction()) {
        m_token.function = FunctionId::customFunction;
    } else if (findUserFunction(m_token.name, m_token.libraryIndex)) {
        m_token.function = FunctionId::userFunction;
    } else {
        m_token.kind = NodeKind::identifier;
    }
}

bool FLScanner::findCustomFunction()
{
    // A custom function cannot call itself.
    if (m_source.isCustomFunction() && isSameName(m_token.name, m_source.name))
        return false;
    RDFieldDefinition* function = nullptr;
    // Custom functions are looked up as fields, under their name with ! before it. Finding none
    // just means that the name is something else, so no error is raised.
    if (failed(m_host.findFieldByName(L"!" + m_token.name, function)) || !function)
        return false;
    m_token.field = FieldUse(function);
    return true;
}

} // namespace zentyr
