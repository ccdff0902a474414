// The labels file: its records in twips, the notes between them, where reading stops, the text's encodings, and the
// order of the language codes tried.
#include "support/errors/ErrorMessages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TempFolder.h"
#include "ui/controls/values/MailingLabelTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

// Each character becomes one byte and no byte-order mark is put in front, so a test that needs a
// mark writes it itself or uses utf16Of.
std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// UTF-16 little-endian, with its byte-order mark.
std::vector<std::uint8_t> utf16Of(std::wstring_view text)
{
    std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
    for (const wchar_t c : text) {
        // The low byte goes first, to agree with the FF FE mark: É, U+00C9, is written as C9 00.
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return bytes;
}

struct LabelsFile : testing::Test
{
    MailingLabelTypes load(Status expected = Status::ok)
    {
        // The list starts with one blank entry, so the sizes the tests expect also prove that
        // loading drops what was there, even when it fails.
        MailingLabelTypes types(1);
        EXPECT_EQ(loadMailingLabelTypesFrom(prefix, types), expected);
        return types;
    }
    void write(std::wstring_view language, const std::vector<std::uint8_t>& bytes)
    {
        test::writeFileBytes(prefix + std::wstring(language) + L".txt", bytes);
    }

    test::TempFolder folder;
    // Must stay declared after folder, since members are initialised in that order and this one
    // calls folder.file.
    const std::wstring prefix = folder.file(L"labels_");
};

TEST_F(LabelsFile, RecordsGiveTheirNamesAndTwipsAndReadingStopsAtOneThatCannotBeRead)
{
    // The eight numbers are points, and a point is 20 twips. They come as right, left, bottom,
    // top, width, height, horizontal gap and vertical gap: 36 gives 720, 18 gives 360, 252 gives
    // 5040 and 9 gives 180. The last record is well formed, so reading past the unclosed text
    // would make the count 3.
    write(L"XX", bytesOf("Labels of the office\r\n"
                         "\"Make\" \"Label 1\" 36 18 36 18 252 72 9 0 the rest is passed over\r\n"
                         "  \"indented\" \"\" 1 1 1 1 1 1 1 1\r\n"
                         "\"Plain\"  \"\"   0.5 1.26 2 3 4 5 6 7\n"
                         "\"Open\" \"Label 2 1 2 3 4 5 6 7 8\r\n"
                         "\"After\" \"\" 1 2 3 4 5 6 7 8\r\n"));
    const MailingLabelTypes types = load();
    ASSERT_EQ(types.size(), 2U) << "the indented line is a note; reading stops at the unclosed text";

    const VMailingLabelType& make = types[0];
    EXPECT_EQ(make.displayName, L"Make (Label 1)");
    EXPECT_EQ(make.rectangle.left, 360);
    EXPECT_EQ(make.rectangle.top, 360);
    EXPECT_EQ(make.rectangle.right, 720);
    EXPECT_EQ(make.rectangle.bottom, 720);
    EXPECT_EQ(make.settings.labelName, L"Make");
    EXPECT_EQ(make.settings.labelDescription, L"Label 1");
    EXPECT_EQ(make.settings.detailWidth, 5040);
    EXPECT_EQ(make.settings.detailHeight, 1440);
    EXPECT_EQ(make.settings.horizontalGap, 180);
    EXPECT_EQ(make.settings.verticalGap, 0);
    EXPECT_EQ(make.settings.direction, PrintingDirection::downThenAcross);

    EXPECT_EQ(types[1].displayName, L"Plain") << "no description";
    EXPECT_EQ(types[1].rectangle.right, 10) << "0.5 points";
    EXPECT_EQ(types[1].rectangle.left, 25) << "1.26 points, truncated";
}

TEST_F(LabelsFile, ANumberMustStartWithADigit)
{
    write(L"XX", bytesOf("\"First\" \"\" 1 2 3 4 5 6 7 8\r\n\"Bad\" \"\" 1 2 -3 4 5 6 7 8\r\n"));
    // The minus sign ends the reading at the second record, yet the first is kept and the status
    // is still ok.
    EXPECT_EQ(load().size(), 1U);
}

TEST_F(LabelsFile, IsReadAsUtf16WithItsMarkAndRefusedAsUtf8WithOneSoThatTheNextLanguageIsTried)
{
    // Apart from the three mark bytes this is a complete record, a name, an empty description and
    // eight numbers, so only the mark can be the reason for refusing it.
    write(L"XX", {0xEF, 0xBB, 0xBF, '"', 'A', '"', ' ', '"', '"', ' ', '1', ' ', '1',
                  ' ',  '1',  ' ',  '1', ' ', '1', ' ', '1', ' ', '1', ' ', '1'});
    write(L"ENU", utf16Of(L"\"Étiquette\" \"\" 1 2 3 4 5 6 7 8\r\n"));
    const MailingLabelTypes types = load();
    ASSERT_EQ(types.size(), 1U);
    EXPECT_EQ(types[0].displayName, L"Étiquette");

    // Reading XX directly shows the status that load hides once ENU has succeeded.
    MailingLabelTypes direct;
    EXPECT_EQ(readMailingLabelFile(prefix + L"XX.txt", direct), Status::notImplemented);
}

TEST_F(LabelsFile, TheLastCodeIsEnglishAndWhenNoFileLoadsItsStatusIsTheLastOnes)
{
    load(FileError::fileNotFound);
    write(L"EN", {});
    EXPECT_TRUE(load(FileError::invalidFile).empty()) << "an empty file";
    // No line end follows the last number.
    write(L"EN", bytesOf("\"Last\" \"\" 1 2 3 4 5 6 7 8"));
    const MailingLabelTypes types = load();
    ASSERT_EQ(types.size(), 1U) << "a record that ends with the file";
    EXPECT_EQ(types[0].displayName, L"Last");
}

} // namespace
} // namespace zentyr::ui
