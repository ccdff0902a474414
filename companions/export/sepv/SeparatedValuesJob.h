// SeparatedValuesJob writes one row for each record of the report: the values of the field objects of its details,
// from left to right, in UTF-8 with CR LF after each row. A value that holds the separator, the quote, a carriage
// return or a line feed is enclosed in quotes, and a quote inside it is doubled, as RFC 4180 says; with a string
// delimiter of the user's, every string is enclosed in it. Numbers and dates are plain unless the options ask for the
// report's formats. A section of the details that holds a subreport gives a row of its own fields, followed by the
// rows of the subreport's details for the record. What the report suppresses is not written. A report whose details
// show no field gives the rows of its group and report areas instead, each as the records open or close it (the
// summaries of a group after its last record); a report that shows no field anywhere fails, saying so. A cross-tab
// is written where the report shows it, as a user reads it: its column headings first, then a line for each of its
// rows.
#pragma once

#include "companions/export/common/RecordFormatJob.h"
#include "interfaces/ExportOptionBlocks.h"

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

namespace zentyr {

/// The formats of the module, by their index.
enum class SeparatedValuesFormat : std::uint32_t {
    commaSeparated = 0,
    tabSeparated = 1,
    characterSeparated = 2,
    separatedValues = 3,
};

class SeparatedValuesJob final : public RecordFormatJob
{
public:
    /// Null options, or a block of another size, take the format's defaults.
    SeparatedValuesJob(SeparatedValuesFormat format, const ExportSeparatedValuesOptions* options,
                       const ReportRecord* report);

    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override;
    ExportResult processRecord(const ExportRecordPosition& position) override;

    /// Appends `value` to `row` as a field of a row.
    void appendQuoted(std::wstring_view value, bool isString, std::wstring& row) const;

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord& subreport,
                                                  const ObjectRecord& object) override;

private:
    /// The job of a subreport, with the options of the job that exports it.
    SeparatedValuesJob(const SeparatedValuesJob& outer, const ReportRecord* subreport);
    /// Decides, at the first record, whether the rows are those of the details or of the group and report areas.
    ExportResult chooseRows();
    ExportResult writeDetails(const AreaPairRecord& area) { return writeDetails(area, planOf(area)); }
    struct AreaPlan;
    ExportResult writeDetails(const AreaPairRecord& area, const AreaPlan& plan);
    /// A group or report area: a row of its fields when the details give none, else only its formulas' work.
    ExportResult writeSummaries(const AreaPairRecord& area);
    /// What writeRow needs to know of a column, the same at every record.
    struct ColumnKind
    {
        /// Whether the column shows the page count, and whether as "Page N of M".
        std::optional<bool> pageCount;
        /// Written as the report formats it.
        bool formatted = false;
        bool isText = false;
        /// Written as plainValueText writes it, which cannot call for quotes, by `put` in UTF-8.
        bool plain = false;
        PlainValuePut put = nullptr;
        /// The plain values that the row writes itself, without a call: whole numbers of 32 bits, and numbers and
        /// amounts; `put` writes the others.
        enum class Digits : std::uint8_t { byPut, int32, hundredths };
        Digits digits = Digits::byPut;
        /// A date written plain: found among the dates already written, by its day.
        bool dateMetAgain = false;
        /// A text written as it is, from where the server holds it.
        bool asText = false;
        /// The place of the column's section among its area's sections, whose answers the area's entry found; none
        /// where the row asks for itself.
        static constexpr std::uint16_t noSectionPlace = UINT16_MAX;
        std::uint16_t sectionPlace = noSectionPlace;
    };
    /// The kinds of a row's columns, and the room that its pieces written without a look at the room left need
    /// together: its separators, plain values, short texts and its line's end.
    struct RowKinds
    {
        std::vector<ColumnKind> columns;
        std::size_t room = 0;
    };
    RowKinds kindsOf(const std::vector<RecordColumn>& columns);
    /// `sectionsShown`, when given, holds whether each section of the columns' area shows at this record, by the
    /// columns' section places; else the row asks.
    ExportResult writeRow(const std::vector<RecordColumn>& columns, const RowKinds& kinds,
                          const std::uint8_t* sectionsShown = nullptr);
    /// A row put together as UTF-16 and then written, or put straight into the output as UTF-8.
    struct WideRow;
    struct ByteRow;
    template <class Row>
    ExportResult writeRowTo(const std::vector<RecordColumn>& columns, const RowKinds& kinds,
                            const std::uint8_t* sectionsShown, Row& row);
    /// Whether a field of a row calls for quotes.
    bool needsQuotes(std::wstring_view value, bool isString) const;
    /// What appendQuoted appends, in UTF-8 at `out`, which has room for quotedRoom of its length; gives the end.
    char* putQuoted(std::wstring_view value, bool isString, char* out) const;
    std::size_t quotedRoom(std::size_t length) const { return 6 * length + 2 * m_quoteBytes.size(); }
    /// Whether a value of the field is written as the report formats it.
    bool isFormatted(const FieldRecord& field) const;
    /// The lines of the cross-tabs that an entered area shows at this record.
    ExportResult writeGrids(const AreaPairRecord& area);
    /// What the job needs to know of an area, found at its first record: the report's records do not change during
    /// the job.
    struct AreaPlan
    {
        std::vector<RecordColumn> columns;
        RowKinds kinds;
        bool holdsSubreports = false;
        bool holdsGrids = false;
        /// Whether each of the area's sections shows at the current record, as isShownAtRecord last found: the
        /// answers of a record, beside what stays the same all through the job.
        mutable std::vector<std::uint8_t> sectionsShown;
    };
    const AreaPlan& planOf(const AreaPairRecord& area);
    /// Whether an entered area shows at the current record, as isAreaShown says; keeps each section's answer in the
    /// plan, for the area's row, so that each is asked once a record.
    bool isShownAtRecord(const AreaPairRecord& area, const AreaPlan& plan);
    /// The details areas in the report's order, each with its plan, found at the first record that asks.
    const std::vector<std::pair<const AreaPairRecord*, const AreaPlan*>>& detailPlans()
    {
        return m_detailPlans ? *m_detailPlans : findDetailPlans();
    }
    const std::vector<std::pair<const AreaPairRecord*, const AreaPlan*>>& findDetailPlans();

    /// Marks the characters that appendQuoted must look at closely, once the separator and quote are known.
    void markSpecialCharacters();
    /// Whether the character is the quote, a line's end or the separator's first.
    bool mayNeedQuotes(wchar_t character) const
    {
        if (character >= asciiLimit)
            return m_specialsBeyondAscii;
        return (m_specials[character / 64] >> (character % 64) & 1) != 0;
    }

    static constexpr wchar_t asciiLimit = 128;
    /// A text of at most so many characters may be copied as it is looked at.
    static constexpr std::size_t shortTextRoom = 128;
    static constexpr std::string_view lineEnd = "\r\n";

    /// The plain text of a date already written, in its place of the table of dates by the day's low bits. A report's
    /// dates fall on a few hundred days, each written thousands of times: each is put together once, and copied after.
    struct DateText
    {
        /// No date's day: its text, that of a day before the first, is empty.
        static constexpr std::int32_t noDay = INT32_MIN;
        std::int32_t day = noDay;
        std::uint8_t length = 0;
        std::array<char, 16> bytes{};
    };
    static constexpr std::size_t dateTextPlaces = 1024;
    /// The date's text at `out`, which has room for plainValueRoom; gives the place after it.
    char* putDateMetAgain(const void* value, PlainValuePut put, char* out);
    std::vector<DateText> m_dateTexts;

    ExportSeparatedValuesOptions m_options;
    std::wstring m_separator;
    wchar_t m_quote = L'"';
    /// The separator and the quote in UTF-8.
    std::string m_separatorBytes;
    std::string m_quoteBytes;
    /// Each piece of a row, converted on its own, gives the bytes that the whole row gives: no surrogate of the
    /// separator or the quote can pair with one of a value.
    bool m_rowsInBytes = false;
    bool m_quoteEveryString = false;
    /// A bit a character below asciiLimit; a special character beyond it makes every such character one to look at.
    std::array<std::uint64_t, asciiLimit / 64> m_specials{};
    bool m_specialsBeyondAscii = false;
    /// 1 for each character below asciiLimit that a text as it is copies as it stands: neither the end of the text
    /// nor one to look at closely.
    std::array<std::uint8_t, asciiLimit> m_copiedAsItIs{};
    /// The characters below asciiLimit that are looked at closely: the quote, the line's ends and the separator's
    /// first, or a line feed in place of one that is not below it; each eight times, to be compared with eight
    /// characters of a text at once.
    std::array<std::array<std::uint16_t, 8>, 4> m_lookedAtLanes{};
    /// No value that plainValueText writes can hold a character that calls for quotes: such values are not looked at.
    bool m_plainValuesNeedNoQuotes = false;
    std::wstring m_row;
    /// The value of the column being written; kept, with the row, so that a row allocates nothing.
    std::wstring m_value;
    /// A plan stays where it was placed as others are added: the details' plans are kept by their places.
    std::deque<std::pair<const AreaPairRecord*, AreaPlan>> m_areaPlans;
    std::optional<std::vector<std::pair<const AreaPairRecord*, const AreaPlan*>>> m_detailPlans;
    bool m_started = false;
    bool m_rowsChosen = false;
    /// The details show nothing: the group and report areas give the rows, each as the records open and close it.
    bool m_rowsOfSummaries = false;
    /// A group or report area shows a cross-tab: those areas are entered as the records open and close them.
    bool m_reportHoldsGrids = false;
    GridLines m_gridLines;
};

} // namespace zentyr
