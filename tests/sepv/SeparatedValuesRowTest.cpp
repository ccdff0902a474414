#include "companions/export/common/StrictUtf8.h"
#include "companions/export/sepv/SeparatedValuesJob.h"
#include "tests/sepv/FakeServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace zentyr {
namespace {

/// A report of one details section of `count` fields side by side, whose values at each record the test places where
/// it likes (`values`, in the fields' order), and the server's side of the job: the values handed out and each write
/// kept.
template <std::size_t count>
struct DetailsRowReport : KeptOutputAnswers<DetailsRowReport<count>>
{
    FieldRecord fields[count];
    FieldObjectRecord fieldObjects[count];
    ObjectRecord objects[count];
    ObjectRecord* placed[count] = {};
    SectionRecord section;
    SectionRecord* sections[1] = {&section};
    AreaPairRecord details;
    AreaPairRecord* areas[1] = {&details};
    ReportRecord report;
    const void* values[count] = {};

    explicit DetailsRowReport(const ExportValueType (&types)[count])
    {
        for (std::size_t index = 0; index < count; ++index) {
            fields[index].valueType = static_cast<std::uint16_t>(types[index]);
            fieldObjects[index].field = &fields[index];
            objects[index].objectKind = static_cast<std::uint16_t>(ExportObjectKind::field);
            objects[index].kindRecord = &fieldObjects[index];
            placed[index] = &objects[index];
        }
        section.objectCount = count;
        section.objects = placed;
        details.bandKind = static_cast<std::uint16_t>(ExportBandKind::details);
        details.sectionCount = 1;
        details.sections = sections;
        report.areaPairCount = 1;
        report.areaPairs = areas;
    }
    ExportEngineCallbacks callbacks() { return callbacksOf(*this); }
    // The rest of the answers, of the callback table's own convention.
    static std::int32_t __stdcall fieldValue(void* context, const FieldObjectRecord* field, const void** value,
                                             std::int32_t*)
    {
        auto& self = *static_cast<DetailsRowReport*>(context);
        *value = self.values[field - self.fieldObjects];
        return 0;
    }
};

/// A report of one details section of one text field.
struct OneTextReport : DetailsRowReport<1>
{
    OneTextReport() : DetailsRowReport({ExportValueType::string}) {}
};

/// The row of a text as a reader of separated values takes it: quoted where it holds the separator whole, the quote or
/// a line's end, its quotes doubled.
std::string expectedRow(const std::wstring& text, const std::wstring& separator = L",")
{
    if (text.find_first_of(L"\"\r\n") == std::wstring::npos && text.find(separator) == std::wstring::npos)
        return utf8FromWide(text) + "\r\n";
    std::wstring quoted = L"\"";
    for (const wchar_t character : text) {
        if (character == L'"')
            quoted += L'"';
        quoted += character;
    }
    return utf8FromWide(quoted + L"\"") + "\r\n";
}

/// Readable pages followed by one that cannot be read, given back at the end of the test.
class PagesBeforeAGuard
{
public:
    explicit PagesBeforeAGuard(std::size_t readable)
    {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        page = system.dwPageSize;
        m_pages =
            static_cast<char*>(VirtualAlloc(nullptr, (readable + 1) * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD was = 0;
        if (m_pages && !VirtualProtect(m_pages + readable * page, page, PAGE_NOACCESS, &was)) {
            VirtualFree(m_pages, 0, MEM_RELEASE);
            m_pages = nullptr;
        }
    }
    ~PagesBeforeAGuard()
    {
        if (m_pages)
            VirtualFree(m_pages, 0, MEM_RELEASE);
    }
    PagesBeforeAGuard(const PagesBeforeAGuard&) = delete;
    PagesBeforeAGuard& operator=(const PagesBeforeAGuard&) = delete;

    /// Null where the pages could not be had.
    char* begin() const { return m_pages; }

    std::size_t page = 0;

private:
    char* m_pages = nullptr;
};

TEST(SeparatedValuesRow, ATextIsWrittenWhateverItsLengthWhereverItLiesAndWhereverItsSpecialCharacterFalls)
{
    // Plain texts of every length up to beyond the short ones, and short texts with a character that calls for
    // quotes or lies beyond ASCII at each place. Each text lies at a page's start, a little after it, and at its
    // end, its terminator the page's last character before one that cannot be read.
    std::vector<std::wstring> texts;
    for (std::size_t length = 0; length <= 140; ++length)
        texts.push_back(std::wstring(length, L'a'));
    for (const wchar_t special : {L',', L'"', L'\r', L'\n', L'\u00e9', L'\u4e2d', L'\xD83D'})
        for (std::size_t length = 1; length <= 20; ++length)
            for (std::size_t at = 0; at < length; ++at) {
                std::wstring text(length, L'y');
                text.replace(0, at, at, L'x');
                text[at] = special;
                texts.push_back(text);
            }
    const PagesBeforeAGuard guarded(1);
    char* const pages = guarded.begin();
    ASSERT_NE(pages, nullptr);
    const std::size_t page = guarded.page;
    for (const std::size_t placement : {std::size_t{0}, std::size_t{6}, std::size_t{page}}) {
        SCOPED_TRACE(placement);
        OneTextReport report;
        SeparatedValuesJob job(SeparatedValuesFormat::commaSeparated, nullptr, &report.report);
        const ExportEngineCallbacks callbacks = report.callbacks();
        ASSERT_EQ(job.start(callbacks), ExportResult::ok);
        std::string expected;
        ExportRecordPosition position;
        for (const std::wstring& text : texts) {
            const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
            char* const place = placement == page ? pages + page - bytes : pages + placement;
            std::memcpy(place, text.c_str(), bytes);
            report.values[0] = place;
            ++position.recordNumber;
            ASSERT_EQ(job.processRecord(position), ExportResult::ok);
            expected += expectedRow(text);
        }
        ASSERT_EQ(job.end(), ExportResult::ok);
        EXPECT_EQ(report.file, expected);
    }
}

TEST(SeparatedValuesRow, ATextRunningOnIntoTheNextPageIsWrittenUnderEachSeparator)
{
    // Each separator of its own kind: the comma and the tab of their formats, and chosen ones of one character, of
    // several and beyond ASCII. Each text starts at each place of a page's last characters and runs on into the next
    // page, or ends with that page before one that cannot be read; what calls for quotes, or only looks as if it
    // might, stands at each place of a short text and around the end of the short ones.
    struct Separator
    {
        SeparatedValuesFormat format;
        const wchar_t* chosen;
        std::wstring written;
    };
    const Separator separators[] = {{SeparatedValuesFormat::commaSeparated, nullptr, L","},
                                    {SeparatedValuesFormat::tabSeparated, nullptr, L"\t"},
                                    {SeparatedValuesFormat::characterSeparated, L"|", L"|"},
                                    {SeparatedValuesFormat::characterSeparated, L";;", L";;"},
                                    {SeparatedValuesFormat::characterSeparated, L"\u00e9", L"\u00e9"}};
    const PagesBeforeAGuard guarded(2);
    char* const pages = guarded.begin();
    ASSERT_NE(pages, nullptr);
    const std::size_t page = guarded.page;
    for (const Separator& separator : separators) {
        SCOPED_TRACE(utf8FromWide(separator.written));
        std::vector<std::wstring> texts;
        for (std::size_t length = 0; length <= 130; ++length)
            texts.push_back(std::wstring(length, L'a'));
        const std::wstring specials[] = {separator.written.substr(0, 1),
                                         L"\"",
                                         L"\r",
                                         L"\n",
                                         L"\t",
                                         L",",
                                         L";;",
                                         L"\u0080",
                                         L"\u00e9",
                                         L"\u00ff",
                                         L"\u0100",
                                         L"\x7f"};
        for (const std::wstring& special : specials)
            for (const std::size_t length : {std::size_t{24}, std::size_t{130}})
                for (std::size_t at = 0; at < length; ++at) {
                    std::wstring text(length, L'y');
                    text.replace(at, special.size(), special);
                    texts.push_back(text.substr(0, length));
                }
        ExportSeparatedValuesOptions options;
        options.fieldDelimiter = separator.chosen;
        OneTextReport report;
        SeparatedValuesJob job(separator.format, separator.chosen ? &options : nullptr, &report.report);
        const ExportEngineCallbacks callbacks = report.callbacks();
        ASSERT_EQ(job.start(callbacks), ExportResult::ok);
        std::string expected;
        ExportRecordPosition position;
        for (std::size_t before = 2; before <= 40; before += 2)
            for (const std::wstring& text : texts) {
                const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
                char* const place = before == 40 ? pages + 2 * page - bytes : pages + page - before;
                std::memcpy(place, text.c_str(), bytes);
                report.values[0] = place;
                ++position.recordNumber;
                ASSERT_EQ(job.processRecord(position), ExportResult::ok);
                expected += expectedRow(text, separator.written);
            }
        ASSERT_EQ(job.end(), ExportResult::ok);
        // The rows about the first that differs: the whole file is too long for a difference to be shown.
        const auto differs = std::ranges::mismatch(report.file, expected).in1 - report.file.begin();
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(differs - 300, 0));
        EXPECT_EQ(report.file.size(), expected.size());
        EXPECT_EQ(report.file.substr(from, 600), expected.substr(from, 600));
    }
}

/// The plain form of a value, as every module of records writes it.
struct PlainValues : RecordFormatJob
{
    using RecordFormatJob::plainValuePut;
    using RecordFormatJob::plainValueRoom;
};

TEST(SeparatedValuesRow, ADateIsWrittenInItsPlainFormWhetherOrNotItsDayWasMetBefore)
{
    // Days met again, days that share a place among those already written (a multiple of 1,024 apart) in turn, days
    // before the first (no text), days of years of five digits and more, and a record without a value between them.
    std::vector<std::int32_t> days;
    for (const std::int32_t day : {0, 1, 700000, 738000, 738365, 3000000, 10000000, INT32_MAX, -1, INT32_MIN})
        for (const std::int32_t step : {0, 1024, -1024, 2048, 1})
            if (const std::int64_t other = std::int64_t{day} + step; other >= INT32_MIN && other <= INT32_MAX)
                for (int again = 0; again < 3; ++again) {
                    days.push_back(day);
                    days.push_back(static_cast<std::int32_t>(other));
                }
    for (std::int32_t day = 738000; day < 738000 + 3000; day += 7)
        days.push_back(day);
    OneTextReport report;
    report.fields[0].valueType = static_cast<std::uint16_t>(ExportValueType::date);
    SeparatedValuesJob job(SeparatedValuesFormat::commaSeparated, nullptr, &report.report);
    const ExportEngineCallbacks callbacks = report.callbacks();
    ASSERT_EQ(job.start(callbacks), ExportResult::ok);
    const auto put = PlainValues::plainValuePut(report.fields[0]);
    ASSERT_NE(put, nullptr);
    std::string expected;
    ExportRecordPosition position;
    std::int32_t day = 0;
    for (std::size_t index = 0; index <= days.size(); ++index) {
        // One record in the middle has no value, and gives an empty row.
        const bool none = index == days.size() / 2;
        if (!none)
            day = days[index < days.size() / 2 ? index : index - 1];
        report.values[0] = none ? nullptr : &day;
        std::string text(PlainValues::plainValueRoom, '#');
        if (!none)
            text.resize(static_cast<std::size_t>(put(&day, text.data()) - text.data()));
        expected += (none ? std::string() : text) + "\r\n";
        ++position.recordNumber;
        ASSERT_EQ(job.processRecord(position), ExportResult::ok);
    }
    ASSERT_EQ(job.end(), ExportResult::ok);
    EXPECT_EQ(report.file, expected);
    // The days are written as dates at all: some of them fall in a January.
    EXPECT_NE(expected.find("-01-"), std::string::npos);
}

/// A report of one details section of a text field and a date field after it.
struct TextAndDateReport : DetailsRowReport<2>
{
    TextAndDateReport() : DetailsRowReport({ExportValueType::string, ExportValueType::date}) {}
};

TEST(SeparatedValuesRow, AValueAfterALongTextIsWrittenWhereverTheTextLeftTheOutputsRoom)
{
    // Texts short and long, plain and quoted, some longer than the output's whole room, each followed by a date in
    // the same row: the date goes where the text ended, whatever room the text took.
    std::vector<std::wstring> texts;
    for (const std::size_t length : {std::size_t{0}, std::size_t{127}, std::size_t{128}, std::size_t{129},
                                     std::size_t{60000}, std::size_t{70000}, std::size_t{200000}})
        for (const wchar_t last : {L'a', L'"'})
            texts.push_back(std::wstring(length, L'a') + last);
    TextAndDateReport report;
    SeparatedValuesJob job(SeparatedValuesFormat::commaSeparated, nullptr, &report.report);
    const ExportEngineCallbacks callbacks = report.callbacks();
    ASSERT_EQ(job.start(callbacks), ExportResult::ok);
    const auto put = PlainValues::plainValuePut(report.fields[1]);
    std::string expected;
    ExportRecordPosition position;
    std::int32_t day = 0;
    report.values[1] = &day;
    for (int round = 0; round < 3; ++round)
        for (const std::wstring& text : texts) {
            report.values[0] = text.c_str();
            day = 738000 + static_cast<std::int32_t>(position.recordNumber % 5);
            std::string date(PlainValues::plainValueRoom, '#');
            date.resize(static_cast<std::size_t>(put(&day, date.data()) - date.data()));
            std::string row = expectedRow(text);
            row.insert(row.size() - 2, "," + date);
            expected += row;
            ++position.recordNumber;
            ASSERT_EQ(job.processRecord(position), ExportResult::ok);
        }
    ASSERT_EQ(job.end(), ExportResult::ok);
    EXPECT_EQ(report.file.size(), expected.size());
    EXPECT_TRUE(report.file == expected);
}

/// A report of one text whose output refuses the write of one piece with the answer the test chooses.
struct RefusingReport : OneTextReport
{
    std::size_t writes = 0;
    std::size_t refused = 0;
    std::int32_t answer = 0;

    ExportEngineCallbacks callbacks() { return callbacksOf(*this); }
    static std::int32_t __stdcall write(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        auto& self = *static_cast<RefusingReport*>(context);
        if (++self.writes == self.refused)
            return self.answer;
        self.file.append(static_cast<const char*>(data), length);
        return 0;
    }
};

TEST(SeparatedValuesRow, AWriteThatTheServerRefusesFailsTheRecordThatFilledItsPieceAndWritesNothingAfter)
{
    // A full disk, and a file that the server no longer has (a bad argument): the rows before the refused piece are
    // in the file whole, the record whose row filled the piece fails with the server's reason, and the job writes
    // nothing more.
    struct Case
    {
        std::int32_t answer;
        const wchar_t* message;
    };
    for (const Case& each :
         {Case{3, L"The output file cannot be written. Disk full."}, Case{5, L"The output file cannot be written."}}) {
        SCOPED_TRACE(each.answer);
        RefusingReport report;
        report.refused = 3;
        report.answer = each.answer;
        const std::wstring text(50, L'v');
        report.values[0] = text.c_str();
        SeparatedValuesJob job(SeparatedValuesFormat::commaSeparated, nullptr, &report.report);
        const ExportEngineCallbacks callbacks = report.callbacks();
        ASSERT_EQ(job.start(callbacks), ExportResult::ok);
        ExportRecordPosition position;
        ExportResult result = ExportResult::ok;
        std::size_t written = 0;
        while (result == ExportResult::ok && position.recordNumber < 100000) {
            ++position.recordNumber;
            result = job.processRecord(position);
            if (report.writes < report.refused)
                written = position.recordNumber;
        }
        EXPECT_NE(result, ExportResult::ok);
        EXPECT_EQ(report.writes, report.refused);
        EXPECT_EQ(job.errorText(), each.message);
        // The file holds the rows of the pieces written before, each whole.
        const std::string row = utf8FromWide(text) + "\r\n";
        ASSERT_FALSE(report.file.empty());
        EXPECT_EQ(report.file.size() % row.size(), 0u);
        EXPECT_LT(report.file.size() / row.size(), written);
        EXPECT_EQ(report.file.find_first_not_of("v\r\n"), std::string::npos);
    }
}

/// A report of one details section of a whole number, a number and an amount.
struct NumbersReport : DetailsRowReport<3>
{
    NumbersReport() : DetailsRowReport({ExportValueType::int32, ExportValueType::number, ExportValueType::currency}) {}
};

TEST(SeparatedValuesRow, WholeNumbersNumbersAndAmountsAreWrittenAsTheirPlainFormsWriteThem)
{
    // Whole numbers at their ends and across their counts of digits; numbers and amounts of whole hundredths and not,
    // small, negative, zero of either sign, at and beyond the bound of the whole hundredths, and not finite.
    const std::vector<std::int32_t> wholes = {0, 7, -7, 99, 100, -100, 12345, 999999999, INT32_MAX, INT32_MIN};
    const std::vector<double> hundredths = {0.0,
                                            -0.0,
                                            1.0,
                                            -5.0,
                                            10.0,
                                            12345.0,
                                            -12345.0,
                                            1234.5,
                                            0.001,
                                            -98.76,
                                            1e14,
                                            1e15,
                                            1e15 - 1,
                                            123456789012345678.0,
                                            1e300,
                                            -1e-300,
                                            std::numeric_limits<double>::infinity(),
                                            std::numeric_limits<double>::quiet_NaN()};
    NumbersReport report;
    SeparatedValuesJob job(SeparatedValuesFormat::commaSeparated, nullptr, &report.report);
    const ExportEngineCallbacks callbacks = report.callbacks();
    ASSERT_EQ(job.start(callbacks), ExportResult::ok);
    const auto plainOf = [&report](std::size_t column, const void* value) {
        std::string text(PlainValues::plainValueRoom, '#');
        text.resize(static_cast<std::size_t>(PlainValues::plainValuePut(report.fields[column])(value, text.data()) -
                                             text.data()));
        return text;
    };
    std::string expected;
    ExportRecordPosition position;
    std::int32_t whole = 0;
    double number = 0;
    double amount = 0;
    report.values[0] = &whole;
    report.values[1] = &number;
    report.values[2] = &amount;
    for (std::size_t index = 0; index < wholes.size() * hundredths.size(); ++index) {
        whole = wholes[index % wholes.size()];
        number = hundredths[index % hundredths.size()];
        amount = hundredths[(index / wholes.size()) % hundredths.size()];
        expected += plainOf(0, &whole) + "," + plainOf(1, &number) + "," + plainOf(2, &amount) + "\r\n";
        ++position.recordNumber;
        ASSERT_EQ(job.processRecord(position), ExportResult::ok);
    }
    ASSERT_EQ(job.end(), ExportResult::ok);
    EXPECT_EQ(report.file, expected);
    // The plain forms themselves, of a few.
    for (const char* const piece : {"\n2147483647,", "\n-2147483648,", ",12.345,", ",-0.05\r\n", ",-123.45,", ",0\r\n"})
        EXPECT_NE(expected.find(piece), std::string::npos) << piece;
}

/// A report of two details sections of one whole number each, whose sections the server shows or suppresses at each
/// record as the test says.
struct TwoSectionsReport : KeptOutputAnswers<TwoSectionsReport>
{
    FieldRecord fields[2];
    FieldObjectRecord fieldObjects[2];
    ObjectRecord objects[2];
    ObjectRecord* placed[2][1] = {};
    SectionFormatRecord formats[2];
    SectionFormatRecord evaluated[2];
    SectionRecord sections[2];
    SectionRecord* sectionsPlaced[2] = {&sections[0], &sections[1]};
    AreaPairRecord details;
    AreaPairRecord* areas[1] = {&details};
    ReportRecord report;
    std::int32_t values[2] = {};

    TwoSectionsReport()
    {
        for (std::size_t index = 0; index < 2; ++index) {
            fields[index].valueType = static_cast<std::uint16_t>(ExportValueType::int32);
            fieldObjects[index].field = &fields[index];
            objects[index].objectKind = static_cast<std::uint16_t>(ExportObjectKind::field);
            objects[index].kindRecord = &fieldObjects[index];
            placed[index][0] = &objects[index];
            formats[index].visible = 1;
            // Suppressed by a formula, as the server evaluates it at each record.
            formats[index].formulas[0] = L"{sales.qty} > 5";
            sections[index].sectionFormat = &formats[index];
            sections[index].objectCount = 1;
            sections[index].objects = placed[index];
        }
        details.bandKind = static_cast<std::uint16_t>(ExportBandKind::details);
        details.sectionCount = 2;
        details.sections = sectionsPlaced;
        report.areaPairCount = 1;
        report.areaPairs = areas;
    }
    ExportEngineCallbacks callbacks()
    {
        ExportEngineCallbacks table = callbacksOf(*this);
        table.getSectionFormatRecord = &sectionFormat;
        return table;
    }
    static std::int32_t __stdcall sectionFormat(void* context, const SectionFormatRecord* format,
                                                const SectionFormatRecord** answer)
    {
        auto& self = *static_cast<TwoSectionsReport*>(context);
        *answer = &self.evaluated[format - self.formats];
        return 0;
    }
    static std::int32_t __stdcall fieldValue(void* context, const FieldObjectRecord* field, const void** value,
                                             std::int32_t*)
    {
        auto& self = *static_cast<TwoSectionsReport*>(context);
        *value = &self.values[field - self.fieldObjects];
        return 0;
    }
};

TEST(SeparatedValuesRow, ASectionSuppressedAtARecordLeavesItsOwnColumnsEmptyAndARecordOfNoShownSectionGivesNoRow)
{
    struct Case
    {
        bool first;
        bool second;
        const char* row;
    };
    const Case cases[] = {{true, true, "1,-1\r\n"}, {true, false, "2,\r\n"},  {false, true, ",-3\r\n"},
                          {false, false, ""},       {true, true, "5,-5\r\n"}, {false, true, ",-6\r\n"}};
    TwoSectionsReport report;
    SeparatedValuesJob job(SeparatedValuesFormat::commaSeparated, nullptr, &report.report);
    const ExportEngineCallbacks callbacks = report.callbacks();
    ASSERT_EQ(job.start(callbacks), ExportResult::ok);
    std::string expected;
    ExportRecordPosition position;
    for (int round = 0; round < 2; ++round)
        for (const Case& each : cases) {
            ++position.recordNumber;
            report.values[0] = static_cast<std::int32_t>(position.recordNumber - 6 * round);
            report.values[1] = -report.values[0];
            report.evaluated[0].visible = each.first ? 1 : 0;
            report.evaluated[1].visible = each.second ? 1 : 0;
            expected += each.row;
            ASSERT_EQ(job.processRecord(position), ExportResult::ok);
        }
    ASSERT_EQ(job.end(), ExportResult::ok);
    EXPECT_EQ(report.file, expected);
}

} // namespace
} // namespace zentyr
