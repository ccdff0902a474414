#include "companions/export/sepv/SeparatedValuesJob.h"

#include "companions/export/common/OptionBlockText.h"
#include "companions/export/common/PlainDigits.h"
#include "companions/export/common/StrictUtf8.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zentyr {
namespace {

bool isString(const FieldRecord& field)
{
    const auto type = static_cast<ExportValueType>(field.valueType);
    return type == ExportValueType::string || type == ExportValueType::memo;
}

constexpr auto ok = static_cast<std::int32_t>(ExportCallbackResult::ok);

bool isHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

SeparatedValuesJob::SeparatedValuesJob(SeparatedValuesFormat format, const ExportSeparatedValuesOptions* options,
                                       const ReportRecord* report)
    : RecordFormatJob(report, format == SeparatedValuesFormat::tabSeparated ? L"tab" : L"csv")
{
    if (options && options->size == sizeof(ExportSeparatedValuesOptions))
        m_options = *options;
    m_options.fieldDelimiter = nullptr;
    m_separator = format == SeparatedValuesFormat::tabSeparated ? L"\t" : L",";
    const bool delimited =
        format == SeparatedValuesFormat::characterSeparated || format == SeparatedValuesFormat::separatedValues;
    if (delimited && options && options->size == sizeof(ExportSeparatedValuesOptions)) {
        if (options->fieldDelimiter && options->fieldDelimiter[0])
            m_separator = options->fieldDelimiter;
        if (options->stringDelimiter) {
            m_quote = options->stringDelimiter;
            m_quoteEveryString = true;
        }
    } else {
        m_options.stringDelimiter = 0;
    }
    if (delimited)
        m_options.fieldDelimiter = m_separator.c_str();
    markSpecialCharacters();
}

void SeparatedValuesJob::markSpecialCharacters()
{
    m_specials = {};
    m_specialsBeyondAscii = false;
    for (const wchar_t character : {m_quote, L'\r', L'\n'})
        if (character >= asciiLimit)
            m_specialsBeyondAscii = true;
        else
            m_specials[character / 64] |= std::uint64_t{1} << (character % 64);
    if (!m_separator.empty()) {
        const wchar_t first = m_separator.front();
        if (first >= asciiLimit)
            m_specialsBeyondAscii = true;
        else
            m_specials[first / 64] |= std::uint64_t{1} << (first % 64);
    }
    for (wchar_t character = 0; character < asciiLimit; ++character)
        m_copiedAsItIs[character] = character != 0 && !mayNeedQuotes(character) ? 1 : 0;
    // The same characters by name; one beyond ASCII is looked at as every such character is, and stands in as a line
    // feed, which is looked at anyway.
    const wchar_t separatorFirst = m_separator.empty() ? L'\n' : m_separator.front();
    std::size_t lookedAt = 0;
    for (const wchar_t character : {m_quote, L'\r', L'\n', separatorFirst})
        m_lookedAtLanes[lookedAt++].fill(character < asciiLimit ? character : L'\n');
    // A value written plain (a number, a date, a time, a flag) is made of these characters alone.
    constexpr std::wstring_view plainValueCharacters = L"0123456789-.: TrueFals";
    m_plainValuesNeedNoQuotes = !m_separator.empty() && std::ranges::none_of(plainValueCharacters, [this](wchar_t c) {
        return mayNeedQuotes(c);
    });
    m_separatorBytes = utf8FromWide(m_separator);
    m_quoteBytes = utf8FromWide(std::wstring_view(&m_quote, 1));
    m_rowsInBytes =
        !isHighSurrogate(m_quote) && !isLowSurrogate(m_quote) &&
        (m_separator.empty() || (!isLowSurrogate(m_separator.front()) && !isHighSurrogate(m_separator.back())));
}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> SeparatedValuesJob::encodeOptions() const
{
    // The block holds its own copy of the separator: a prompted export reads it after the job that chose it is gone.
    const auto release = [](ExportOptionBlock* b) { ::operator delete(b); };
    if (!m_options.fieldDelimiter) {
        auto* block = static_cast<ExportSeparatedValuesOptions*>(::operator new(sizeof(ExportSeparatedValuesOptions)));
        std::memcpy(block, &m_options, sizeof m_options);
        return {reinterpret_cast<ExportOptionBlock*>(block), release};
    }
    return {blockWithTexts(m_options, {{offsetof(ExportSeparatedValuesOptions, fieldDelimiter), m_separator}}),
            release};
}

bool SeparatedValuesJob::needsQuotes(std::wstring_view value, bool isString) const
{
    // One look at each character: whether it is the quote, a line's end, or where the separator begins.
    // An empty separator is found everywhere, as a search for it finds it.
    bool needs = (isString && m_quoteEveryString) || m_separator.empty();
    const std::wstring_view separator = m_separator;
    for (std::size_t at = 0; !needs && at < value.size(); ++at) {
        const wchar_t character = value[at];
        if (!mayNeedQuotes(character))
            continue;
        needs = character == m_quote || character == L'\r' || character == L'\n' ||
                (!separator.empty() && character == separator.front() && value.substr(at).starts_with(separator));
    }
    return needs;
}

void SeparatedValuesJob::appendQuoted(std::wstring_view value, bool isString, std::wstring& row) const
{
    if (!needsQuotes(value, isString)) {
        row += value;
        return;
    }
    row += m_quote;
    for (const wchar_t character : value) {
        if (character == m_quote)
            row += m_quote;
        row += character;
    }
    row += m_quote;
}

char* SeparatedValuesJob::putQuoted(std::wstring_view value, bool isString, char* out) const
{
    if (!needsQuotes(value, isString))
        return putUtf8FromWide(value, out);
    const auto putQuote = [this](char* at) { return std::copy(m_quoteBytes.begin(), m_quoteBytes.end(), at); };
    out = putQuote(out);
    // The quote is no surrogate: the pieces between the quotes convert as the whole would.
    std::size_t from = 0;
    for (std::size_t quote = value.find(m_quote); quote != std::wstring_view::npos; quote = value.find(m_quote, from)) {
        out = putQuote(putUtf8FromWide(value.substr(from, quote - from), out));
        out = putQuote(out);
        from = quote + 1;
    }
    return putQuote(putUtf8FromWide(value.substr(from), out));
}

const SeparatedValuesJob::AreaPlan& SeparatedValuesJob::planOf(const AreaPairRecord& area)
{
    for (const auto& [known, plan] : m_areaPlans)
        if (known == &area)
            return plan;
    std::vector<RecordColumn> columns = columnsOf(area);
    AreaPlan plan{columns, kindsOf(columns), holdsSubreports(area), holdsGrids(area), {}};
    plan.sectionsShown.assign(area.sections ? area.sectionCount : 0, 0);
    for (std::size_t index = 0; index < columns.size(); ++index)
        for (std::uint16_t place = 0; area.sections && place < area.sectionCount; ++place)
            if (columns[index].section && area.sections[place] == columns[index].section) {
                plan.kinds.columns[index].sectionPlace = place;
                break;
            }
    return m_areaPlans.emplace_back(&area, std::move(plan)).second;
}

[[gnu::always_inline]] inline bool SeparatedValuesJob::isShownAtRecord(const AreaPairRecord& area, const AreaPlan& plan)
{
    if (!isAreaFormatShown(area))
        return false;
    const RowQuestions questions = rowQuestions();
    bool anyShown = area.sectionCount == 0;
    std::uint8_t* const shownAt = plan.sectionsShown.data();
    for (std::size_t index = 0; index < plan.sectionsShown.size(); ++index) {
        const SectionRecord* section = area.sections[index];
        const bool shown = section && questions.isSectionShown(*section);
        shownAt[index] = shown ? 1 : 0;
        anyShown = anyShown || shown;
    }
    return anyShown;
}

const std::vector<std::pair<const AreaPairRecord*, const SeparatedValuesJob::AreaPlan*>>&
SeparatedValuesJob::findDetailPlans()
{
    std::vector<std::pair<const AreaPairRecord*, const AreaPlan*>> plans;
    for (const AreaPairRecord* area : areasOfKind(ExportBandKind::details))
        plans.emplace_back(area, &planOf(*area));
    return m_detailPlans.emplace(std::move(plans));
}

SeparatedValuesJob::SeparatedValuesJob(const SeparatedValuesJob& outer, const ReportRecord* subreport)
    : RecordFormatJob(subreport, L"csv"),
      m_options(outer.m_options),
      m_separator(outer.m_separator),
      m_quote(outer.m_quote),
      m_quoteEveryString(outer.m_quoteEveryString)
{
    if (m_options.fieldDelimiter)
        m_options.fieldDelimiter = m_separator.c_str();
    markSpecialCharacters();
}

std::unique_ptr<RecordFormatJob> SeparatedValuesJob::subreportJob(const SubreportRecord& subreport, const ObjectRecord&)
{
    return std::unique_ptr<RecordFormatJob>(new SeparatedValuesJob(*this, subreport.report));
}

SeparatedValuesJob::RowKinds SeparatedValuesJob::kindsOf(const std::vector<RecordColumn>& columns)
{
    RowKinds row;
    std::vector<ColumnKind>& kinds = row.columns;
    kinds.reserve(columns.size());
    for (const RecordColumn& column : columns) {
        const FieldRecord* field = column.field->field;
        ColumnKind kind;
        kind.formatted = field && isFormatted(*field);
        kind.isText = field && isString(*field);
        // Separated values have no pages: they are one page of one.
        kind.pageCount = showsPageCount(*column.field);
        kind.plain = !kind.isText && !kind.formatted && !kind.pageCount && m_plainValuesNeedNoQuotes;
        if (kind.plain && field) {
            kind.put = plainValuePut(*field);
            const auto type = static_cast<ExportValueType>(field->valueType);
            kind.dateMetAgain = type == ExportValueType::date;
            kind.digits = type == ExportValueType::int32 ? ColumnKind::Digits::int32
                          : type == ExportValueType::number || type == ExportValueType::currency
                              ? ColumnKind::Digits::hundredths
                              : ColumnKind::Digits::byPut;
        }
        kind.asText = kind.isText && !kind.formatted && !kind.pageCount;
        kinds.push_back(kind);
        row.room += (kinds.size() > 1 ? m_separatorBytes.size() : 0) + (kind.plain    ? plainValueRoom
                                                                        : kind.asText ? shortTextRoom
                                                                                      : 0);
    }
    row.room += lineEnd.size();
    if (m_dateTexts.empty() && std::ranges::any_of(kinds, [](const ColumnKind& kind) { return kind.dateMetAgain; }))
        m_dateTexts.resize(dateTextPlaces);
    return row;
}

char* SeparatedValuesJob::putDateMetAgain(const void* value, PlainValuePut put, char* out)
{
    std::int32_t day = 0;
    std::memcpy(&day, value, sizeof day);
    DateText& place = m_dateTexts[static_cast<std::uint32_t>(day) % dateTextPlaces];
    if (place.day == day) {
        // The whole place is copied, as one store; what lies beyond the text is written over by what follows it.
        std::memcpy(out, place.bytes.data(), place.bytes.size());
        return out + place.length;
    }
    char* const end = put(value, out);
    if (const auto length = static_cast<std::size_t>(end - out); length <= place.bytes.size()) {
        place.day = day;
        place.length = static_cast<std::uint8_t>(length);
        std::memcpy(place.bytes.data(), out, length);
    }
    return end;
}

/// A row put together in the job's UTF-16 row, then written as a whole.
struct SeparatedValuesJob::WideRow
{
    SeparatedValuesJob& job;

    explicit WideRow(SeparatedValuesJob& rowJob) : job(rowJob) { job.m_row.clear(); }
    void separator() { job.m_row += job.m_separator; }
    void plain(const FieldRecord& field, const void* value, PlainValuePut)
    {
        appendPlainValueText(field, value, job.m_row);
    }
    void plain(const FieldRecord& field, const void* value, const ColumnKind& kind) { plain(field, value, kind.put); }
    void date(const FieldRecord& field, const void* value, PlainValuePut put) { plain(field, value, put); }
    void text(const wchar_t* value) { job.appendQuoted(value, true, job.m_row); }
    void quoted(std::wstring_view value, bool isString) { job.appendQuoted(value, isString, job.m_row); }
    ExportResult end()
    {
        job.m_row += L"\r\n";
        return job.write(job.m_row);
    }
    void abandon() {}
};

/// A row put straight into the output, piece by piece, as UTF-8.
struct SeparatedValuesJob::ByteRow
{
    SeparatedValuesJob& job;
    std::size_t start;
    /// Where the row's next byte goes, and the end of the room there: the row keeps them itself, and hands what it
    /// wrote to the output when it needs more room and at its end. The room left is never less than what the row's
    /// pieces still to come that are written without a look at it need together.
    char* at;
    char* limit;
    const std::size_t rowRoom;
    /// What the texts of ASCII are looked at for, and a separator of one byte, taken once a row.
    const bool shortTextsAsTheyAre;
    const std::uint8_t* const copiedAsItIs;
    const bool separatorOfOneByte;
    const char separatorByte;

    ByteRow(SeparatedValuesJob& rowJob, std::size_t room)
        : job(rowJob),
          start(rowJob.outputLength()),
          at(rowJob.outputRoom(room)),
          limit(at + rowJob.outputRoomLeft()),
          rowRoom(room),
          shortTextsAsTheyAre(!rowJob.m_quoteEveryString && !rowJob.m_separator.empty()),
          copiedAsItIs(rowJob.m_copiedAsItIs.data()),
          separatorOfOneByte(rowJob.m_separatorBytes.size() == 1),
          separatorByte(separatorOfOneByte ? rowJob.m_separatorBytes.front() : '\0')
    {}
    [[gnu::always_inline]] char* room(std::size_t count)
    {
        if (static_cast<std::size_t>(limit - at) < count) {
            job.keepOutput(at);
            at = job.outputRoom(count);
            limit = at + job.outputRoomLeft();
        }
        return at;
    }
    [[gnu::always_inline]] void separator()
    {
        if (separatorOfOneByte) {
            *at++ = separatorByte;
            return;
        }
        const std::string& bytes = job.m_separatorBytes;
        at = std::copy(bytes.begin(), bytes.end(), at);
    }
    [[gnu::always_inline]] void plain(const FieldRecord&, const void* value, PlainValuePut put) { at = put(value, at); }
    /// The same, with the digits of a whole number or of hundredths written here.
    [[gnu::always_inline]] void plain(const FieldRecord& field, const void* value, const ColumnKind& kind)
    {
        switch (kind.digits) {
        case ColumnKind::Digits::int32: at = plainDigits::putInteger<std::int32_t>(value, at); return;
        case ColumnKind::Digits::hundredths: {
            double hundredths = 0;
            std::memcpy(&hundredths, value, sizeof hundredths);
            at = plainDigits::putNumber(hundredths, at);
            return;
        }
        case ColumnKind::Digits::byPut: break;
        }
        plain(field, value, kind.put);
    }
    [[gnu::always_inline]] void date(const FieldRecord&, const void* value, PlainValuePut put)
    {
        static_assert(plainValueRoom >= sizeof(DateText::bytes));
        at = job.putDateMetAgain(value, put, at);
    }
    /// Most texts are short, of ASCII, and call for no quotes: such a text is copied as it is looked at. Any other
    /// is written again from its start, as quoted writes it.
    [[gnu::always_inline]] void text(const wchar_t* value)
    {
        constexpr std::size_t shortText = shortTextRoom;
        if (shortTextsAsTheyAre) {
            char* const out = at;
            std::size_t index = 0;
#if defined(__SSE2__)
            // Eight characters a step, narrowed together, while the eight lie in the page of the first: the
            // characters after the text's end that a step reads are then readable too, and are not copied.
            for (; index < shortText && !crossesPage(value + index); index += unitsAStep) {
                const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value + index));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + index), _mm_packus_epi16(units, units));
                if (const unsigned stops = stopsIn(units); stops != 0) {
                    const std::size_t stop = index + static_cast<std::size_t>(std::countr_zero(stops)) / 2;
                    if (value[stop] == 0) {
                        at = out + stop;
                        return;
                    }
                    return quoted(value, true);
                }
            }
#endif
            // The end of the text and a character to look at closely both leave the copy, which the end alone ends.
            for (const std::uint8_t* const table = copiedAsItIs; index < shortText; ++index) {
                const auto character = static_cast<std::uint16_t>(value[index]);
                if (character >= asciiLimit || table[character] == 0) {
                    if (character == 0) {
                        at = out + index;
                        return;
                    }
                    break;
                }
                out[index] = static_cast<char>(character);
            }
        }
        quoted(value, true);
    }
#if defined(__SSE2__)
    static constexpr std::size_t unitsAStep = sizeof(__m128i) / sizeof(wchar_t);
    static bool crossesPage(const wchar_t* units)
    {
        constexpr std::uintptr_t page = 4096;
        return (reinterpret_cast<std::uintptr_t>(units) & (page - 1)) > page - sizeof(__m128i);
    }
    /// Two bits for each of the eight characters that is not copied as it stands: the end of the text, one beyond
    /// ASCII, or one to look at closely.
    unsigned stopsIn(__m128i units) const
    {
        const auto lanes = [this](std::size_t index) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(job.m_lookedAtLanes[index].data()));
        };
        const __m128i zero = _mm_setzero_si128();
        const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(asciiLimit - 1)), zero);
        __m128i stops = _mm_or_si128(_mm_cmpeq_epi16(units, zero), _mm_cmpeq_epi16(units, lanes(0)));
        stops = _mm_or_si128(stops, _mm_or_si128(_mm_cmpeq_epi16(units, lanes(1)), _mm_cmpeq_epi16(units, lanes(2))));
        stops = _mm_or_si128(stops, _mm_cmpeq_epi16(units, lanes(3)));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(stops, ascii))) ^ 0xFFFFu;
    }
#endif
    void quoted(std::wstring_view value, bool isString)
    {
        // What the row's other pieces need is asked for again with the quoted text's own room.
        at = job.putQuoted(value, isString, room(job.quotedRoom(value.size()) + rowRoom));
    }
    ExportResult end()
    {
        job.keepOutput(std::copy(lineEnd.begin(), lineEnd.end(), at));
        return job.flushWhenFull();
    }
    /// A row that fails midway leaves nothing of itself.
    void abandon() { job.cutOutput(start); }
};

[[gnu::always_inline]] inline ExportResult SeparatedValuesJob::writeRow(const std::vector<RecordColumn>& columns,
                                                                        const RowKinds& kinds,
                                                                        const std::uint8_t* sectionsShown)
{
    if (m_rowsInBytes) {
        ByteRow row(*this, kinds.room);
        return writeRowTo(columns, kinds, sectionsShown, row);
    }
    WideRow row(*this);
    return writeRowTo(columns, kinds, sectionsShown, row);
}

template <class Row>
ExportResult SeparatedValuesJob::writeRowTo(const std::vector<RecordColumn>& columns, const RowKinds& kinds,
                                            const std::uint8_t* sectionsShown, Row& row)
{
    std::wstring& value = m_value;
    const auto failed = [&row](ExportResult result) {
        row.abandon();
        return result;
    };
    // The row's columns, their kinds and the server's callbacks, held by the loop through its calls.
    const RowQuestions questions = rowQuestions();
    const RecordColumn* const columnAt = columns.data();
    const ColumnKind* const kindAt = kinds.columns.data();
    const std::size_t count = columns.size();
    // A field that the report suppresses at this record, or whose section it suppresses, leaves its column empty.
    const SectionRecord* section = nullptr;
    bool sectionShown = true;
    for (std::size_t index = 0; index < count; ++index) {
        const RecordColumn& column = columnAt[index];
        const ColumnKind& kind = kindAt[index];
        if (column.section != section) {
            section = column.section;
            if (sectionsShown && kind.sectionPlace != ColumnKind::noSectionPlace)
                sectionShown = sectionsShown[kind.sectionPlace] != 0;
            else
                sectionShown = !section || questions.isSectionShown(*section);
        }
        if (index > 0)
            row.separator();
        const bool shown = sectionShown && questions.isObjectShown(*column.object);
        // A plain value, and a text as it is, are written from the server's value where it lies. A plain value is
        // written whether or not it repeats the record before, so the server is not asked.
        if (kind.plain || kind.asText) {
            const void* raw = nullptr;
            if (shown && questions.fieldValue(questions.context, column.field, &raw, nullptr) != ok)
                return failed(fail(L"The server could not give the value of a field."));
            const FieldRecord* field = column.field->field;
            if (kind.plain) {
                if (raw && field) {
                    if (kind.dateMetAgain)
                        row.date(*field, raw, kind.put);
                    else
                        row.plain(*field, raw, kind);
                }
            } else if (raw && field) {
                row.text(static_cast<const wchar_t*>(raw));
            } else {
                row.quoted({}, true);
            }
            continue;
        }
        value.clear();
        if (shown)
            if (const ExportResult result =
                    kind.pageCount   ? pageCountText(*column.field, *kind.pageCount, 1, 1, kind.formatted, value)
                    : kind.formatted ? reportText(*column.field, value)
                                     : plainText(*column.field, value);
                result != ExportResult::ok)
                return failed(result);
        row.quoted(value, kind.isText);
    }
    return row.end();
}

bool SeparatedValuesJob::isFormatted(const FieldRecord& field) const
{
    return (isNumberField(field) && m_options.useReportNumberFormat) ||
           (isDateOrTimeField(field) && m_options.useReportDateFormat);
}

ExportResult SeparatedValuesJob::writeGrids(const AreaPairRecord& area)
{
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index) {
        const SectionRecord* section = area.sections[index];
        if (!section || !isSectionShown(*section))
            continue;
        for (const ObjectRecord* object : gridsOf(*section)) {
            if (!isObjectShown(*object))
                continue;
            if (const ExportResult result = gridLines(
                    *static_cast<const GridObjectRecord*>(object->kindRecord),
                    [this](const FieldRecord& field) { return isFormatted(field); }, m_gridLines);
                result != ExportResult::ok)
                return result;
            for (const std::vector<std::wstring>& line : m_gridLines) {
                m_row.clear();
                for (std::size_t field = 0; field < line.size(); ++field) {
                    if (field > 0)
                        m_row += m_separator;
                    appendQuoted(line[field], false, m_row);
                }
                m_row += L"\r\n";
                if (const ExportResult result = write(m_row); result != ExportResult::ok)
                    return result;
            }
        }
    }
    return ExportResult::ok;
}

[[gnu::always_inline]] inline ExportResult SeparatedValuesJob::writeDetails(const AreaPairRecord& area,
                                                                            const AreaPlan& plan)
{
    if (!plan.holdsSubreports) {
        // One row for the record, of the fields of every section of the area, then the lines of its cross-tabs.
        if (const ExportResult entered = enterArea(area); entered != ExportResult::ok)
            return entered;
        ExportResult result = ExportResult::ok;
        if (isShownAtRecord(area, plan)) {
            if (!plan.columns.empty())
                result = writeRow(plan.columns, plan.kinds, plan.sectionsShown.data());
            if (result == ExportResult::ok && plan.holdsGrids)
                result = writeGrids(area);
        }
        leaveArea();
        return result;
    }
    // Each section on its own: its fields give a row, which the rows of its subreports follow.
    return forEachShownSection(area, [this](const SectionRecord& section) {
        std::vector<RecordColumn> columns;
        appendColumns(section, columns);
        ExportResult result = ExportResult::ok;
        if (!columns.empty())
            result = writeRow(columns, kindsOf(columns));
        return result == ExportResult::ok ? exportSubreports(section) : result;
    });
}

ExportResult SeparatedValuesJob::chooseRows()
{
    m_rowsChosen = true;
    for (std::uint16_t index = 0; report() && index < report()->areaPairCount; ++index)
        if (const AreaPairRecord* area = report()->areaPairs[index];
            area && area->bandKind != static_cast<std::uint16_t>(ExportBandKind::details) && holdsGrids(*area))
            m_reportHoldsGrids = true;
    const auto showsFields = [this](const AreaPairRecord* area) {
        return !columnsOf(*area).empty() || holdsSubreports(*area) || holdsGrids(*area);
    };
    const std::vector<const AreaPairRecord*> details = areasOfKind(ExportBandKind::details);
    if (std::ranges::any_of(details, showsFields))
        return ExportResult::ok;
    m_rowsOfSummaries = true;
    for (const ExportBandKind kind :
         {ExportBandKind::reportHeader, ExportBandKind::groupHeader, ExportBandKind::groupFooter,
          ExportBandKind::reportFooter, ExportBandKind::firstReportFooter})
        if (std::ranges::any_of(areasOfKind(kind), showsFields))
            return ExportResult::ok;
    // A subreport that shows nothing adds nothing to the rows of its report.
    if (parent())
        return ExportResult::ok;
    return fail(L"The report shows no field in its details, nor in its group and report areas, that is not "
                L"suppressed: there is nothing to write as separated values.");
}

ExportResult SeparatedValuesJob::writeSummaries(const AreaPairRecord& area)
{
    if (const ExportResult entered = enterArea(area); entered != ExportResult::ok)
        return entered;
    ExportResult result = ExportResult::ok;
    const AreaPlan& plan = planOf(area);
    const bool shown =
        (m_rowsOfSummaries && !plan.columns.empty()) || plan.holdsGrids ? isShownAtRecord(area, plan) : false;
    if (m_rowsOfSummaries && !plan.columns.empty() && shown)
        result = writeRow(plan.columns, plan.kinds, plan.sectionsShown.data());
    // A cross-tab is written where the report shows it, whichever areas give the rows.
    if (result == ExportResult::ok && plan.holdsGrids && shown)
        result = writeGrids(area);
    leaveArea();
    return result;
}

ExportResult SeparatedValuesJob::processRecord(const ExportRecordPosition& position)
{
    if (!m_rowsChosen)
        if (const ExportResult chosen = chooseRows(); chosen != ExportResult::ok)
            return chosen;
    const bool atRecord = isAtRecord(position);
    const bool firstRecord = !m_started;
    m_started = true;
    if (!parent() && !m_rowsOfSummaries) {
        if (!atRecord && !m_reportHoldsGrids)
            return ExportResult::ok;
        if (!m_reportHoldsGrids) {
            for (const auto& [area, plan] : detailPlans())
                if (const ExportResult result = writeDetails(*area, *plan); result != ExportResult::ok)
                    return result;
            return ExportResult::ok;
        }
        // The cross-tabs of the group and report areas come as the records open and close those areas.
        for (const AreaPairRecord* area : areasAtRecord(position, atRecord, firstRecord)) {
            const bool isDetails = area->bandKind == static_cast<std::uint16_t>(ExportBandKind::details);
            if (const ExportResult result = isDetails                  ? writeDetails(*area)
                                            : planOf(*area).holdsGrids ? writeSummaries(*area)
                                                                       : ExportResult::ok;
                result != ExportResult::ok)
                return result;
        }
        return ExportResult::ok;
    }
    // A subreport's other areas are entered all the same, for what their formulas assign to the variables that the
    // report shares with it (a total in its footer).
    for (const AreaPairRecord* area : areasAtRecord(position, atRecord, firstRecord)) {
        const bool isDetails = area->bandKind == static_cast<std::uint16_t>(ExportBandKind::details);
        if (const ExportResult result = isDetails ? writeDetails(*area) : writeSummaries(*area);
            result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

} // namespace zentyr
