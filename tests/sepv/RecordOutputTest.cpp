#include "companions/export/common/RecordFormatJob.h"
#include "companions/export/common/StrictUtf8.h"
#include "tests/sepv/FakeServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {
namespace {

/// The output file of a job, as the server's callbacks take it: each write kept in order.
struct Output : OutputOnlyAnswers
{
    std::string file;

    ExportEngineCallbacks callbacks() { return callbacksOf(*this); }
    // The rest of the answers, of the callback table's own convention.
    static std::int32_t __stdcall fieldValue(void*, const FieldObjectRecord*, const void**, std::int32_t*) { return 0; }
    static std::int32_t __stdcall fieldText(void*, const FieldObjectRecord*, const ValueTextRecord**, std::int32_t*)
    {
        return 0;
    }
    static std::int32_t __stdcall write(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        auto& self = *static_cast<Output*>(context);
        self.file.append(static_cast<const char*>(data), length);
        return 0;
    }
};

/// A record job that writes what it is given.
class WritingJob final : public RecordFormatJob
{
public:
    explicit WritingJob(const ReportRecord* report) : RecordFormatJob(report, L"txt") {}
    using RecordFormatJob::plainValuePut;
    using RecordFormatJob::plainValueRoom;
    using RecordFormatJob::write;
    std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> encodeOptions() const override
    {
        return {nullptr, [](ExportOptionBlock*) {}};
    }

protected:
    std::unique_ptr<RecordFormatJob> subreportJob(const SubreportRecord&, const ObjectRecord&) override
    {
        return nullptr;
    }
};

TEST(RecordOutput, ALongTextIsWrittenAsItsUtf8WhereverItsPairsFall)
{
    // The output takes a long text a piece at a time: a pair of surrogates at any place, the end of a piece too,
    // stays one character, and a lone surrogate becomes the replacement character as it does in a short text.
    constexpr std::size_t piece = 64 * 1024;
    const std::wstring pair = L"\U0001F600";
    struct Case
    {
        const char* name;
        std::wstring text;
    };
    for (const Case& each : {
             Case{"a pair across the first piece's end", std::wstring(piece - 1, L'a') + pair + L"b"},
             Case{"a pair just after it", std::wstring(piece, L'a') + pair},
             Case{"pairs throughout",
                  [&] {
                      std::wstring text;
                      while (text.size() < 3 * piece)
                          text += L"x\u00e9" + pair;
                      return text;
                  }()},
             Case{"a lone high surrogate at the end of a piece", std::wstring(piece - 1, L'a') + L"\xD83Dz"},
             Case{"a lone high surrogate at the end of the text", std::wstring(piece + 5, L'a') + L"\xD83D"},
         }) {
        SCOPED_TRACE(each.name);
        ReportRecord report;
        WritingJob job(&report);
        Output output;
        const ExportEngineCallbacks callbacks = output.callbacks();
        ASSERT_EQ(job.start(callbacks), ExportResult::ok);
        ASSERT_EQ(job.write(L"head "), ExportResult::ok);
        ASSERT_EQ(job.write(each.text), ExportResult::ok);
        ASSERT_EQ(job.end(), ExportResult::ok);
        EXPECT_EQ(output.file, "head " + utf8FromWide(each.text));
    }
}

TEST(RecordOutput, WholeNumbersAreWrittenWithEveryDigitAtEachCountOfDigits)
{
    // Each count of digits that a value of each width can have, at both of its ends, and each count of digits of the
    // units of a number of whole hundredths.
    struct Case
    {
        ExportValueType type;
        std::int64_t value;
    };
    std::vector<Case> cases;
    const auto add = [&cases](ExportValueType type, std::int64_t lowest, std::int64_t highest) {
        cases.push_back({type, lowest});
        cases.push_back({type, highest});
        for (std::int64_t power = 1; power <= highest / 10; power *= 10)
            for (const std::int64_t value : {power * 10 - 1, power * 10, power * 10 + 7})
                for (const std::int64_t sign : {1, -1})
                    if (value * sign >= lowest && value * sign <= highest)
                        cases.push_back({type, value * sign});
    };
    add(ExportValueType::int8, std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max());
    add(ExportValueType::uint8, 0, std::numeric_limits<std::uint8_t>::max());
    add(ExportValueType::int16, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    add(ExportValueType::uint16, 0, std::numeric_limits<std::uint16_t>::max());
    add(ExportValueType::int32, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    add(ExportValueType::uint32, 0, std::numeric_limits<std::uint32_t>::max());
    // Numbers are held as hundredths: whole ones are written exactly below a thousand million million hundredths.
    add(ExportValueType::number, -999'999'999'999'999, 999'999'999'999'999);
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(each.type)) + ": " + std::to_string(each.value));
        FieldRecord field;
        field.valueType = static_cast<std::uint16_t>(each.type);
        unsigned char bytes[sizeof(double)] = {};
        std::string expected = std::to_string(each.value);
        switch (each.type) {
        case ExportValueType::int8:
        case ExportValueType::uint8: bytes[0] = static_cast<unsigned char>(each.value); break;
        case ExportValueType::int16:
        case ExportValueType::uint16: {
            const auto value = static_cast<std::uint16_t>(each.value);
            std::memcpy(bytes, &value, sizeof value);
            break;
        }
        case ExportValueType::number: {
            const auto hundredths = static_cast<double>(each.value);
            std::memcpy(bytes, &hundredths, sizeof hundredths);
            const std::int64_t units = each.value / 100;
            const std::int64_t cents = (each.value < 0 ? -each.value : each.value) % 100;
            expected = (each.value < 0 && units == 0 ? "-" : "") + std::to_string(units);
            if (cents != 0)
                expected += (cents < 10 ? ".0" : ".") + std::to_string(cents % 10 == 0 ? cents / 10 : cents);
            break;
        }
        default: {
            const auto value = static_cast<std::uint32_t>(each.value);
            std::memcpy(bytes, &value, sizeof value);
            break;
        }
        }
        std::string out(WritingJob::plainValueRoom, '#');
        const char* const end = WritingJob::plainValuePut(field)(bytes, out.data());
        EXPECT_EQ(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())), expected);
    }
}

} // namespace
} // namespace zentyr
