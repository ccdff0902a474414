/*
 * Checks that a font manager gives out one shared font per face and style, measures it on the
 * printer it currently has, and reads a stored font back as that same object. The fixture builds a
 * new printer and manager for each of its tests. The lifetime test makes its own pair, to destroy
 * them while a font is still held, and the last test works on character formats alone.
 */
#include "pages/fonts/FontManager.h"

#include "pages/printers/SpecificPrinter.h"
#include "pages/printers/UnPrinter.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

class Fonts : public testing::Test
{
protected:
    // Declared before the manager, which takes its address: the printer is built first and
    // destroyed last.
    UnPrinter printer;
    FontManager fonts{&printer};
};

TEST_F(Fonts, EachFontExistsOnceAndItsFaceKeepsItsFirstFamily)
{
    LogicalFont* font = fonts.getFont({L"Arial", FF_SWISS}, {.size = 200});
    ASSERT_TRUE(font);
    // The family is no part of the lookup: the first request fixed Arial as FF_SWISS, even for
    // size 220 later. The name's case does count.
    EXPECT_EQ(fonts.getFont({L"Arial", FF_ROMAN}, {.size = 200}), font);
    EXPECT_EQ(fonts.getFont({L"Arial", FF_ROMAN}, {.size = 220})->getFamily(), FF_SWISS);
    EXPECT_NE(fonts.getFont({L"ARIAL"}, {.size = 200}), font);

    CSCharFormat format = font->getCharFormat();
    EXPECT_EQ(fonts.getFontForCharFormat(format), font);
    // With only the bold bit in its mask the format no longer describes a whole font, so the
    // lookup gives null; merging takes face and size from the font.
    format.mask = CSCharFormat::boldBit;
    format.weight = FW_BOLD;
    EXPECT_FALSE(fonts.getFontForCharFormat(format));
    EXPECT_EQ(fonts.mergeCharFormat(format, *font), fonts.getFont({L"Arial"}, {.size = 200, .weight = FW_BOLD}));
    EXPECT_EQ(fonts.getFontForOleFont(*font->createOleFont())->style(), font->style());
}

TEST_F(Fonts, AFontGetsItsMetricsOnceThereIsADevice)
{
    SpecificPrinter absent({L"winspool", L"No Such Printer", L"LPT9:"});
    EXPECT_FALSE(fonts.setPrinter(&absent));
    LogicalFont* font = fonts.getFont({L"Arial"}, {.size = 1440});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->metrics().height, 0);

    EXPECT_TRUE(fonts.setPrinter(&printer));
    EXPECT_NEAR(font->metrics().ascent, 1440 * 0.905, 30);
    EXPECT_NEAR(font->metrics().descent, 1440 * 0.212, 30);
}

TEST_F(Fonts, AFontThatFailedIsNeverGivenOutWithoutMetrics)
{
    // A metafile's context has no measures to tell.
    class MutePrinter final : public Printer
    {
        DcHandle createDCOrIC(ContextKind) override { return DcHandle(CreateMetaFileW(nullptr)); }
    };
    MutePrinter mute;
    fonts.setPrinter(&mute);
    // Asked twice, because a font that failed the first time must not stay behind for the second
    // request to find.
    EXPECT_FALSE(fonts.getFont({L"Arial"}, {.size = 200}));
    EXPECT_FALSE(fonts.getFont({L"Arial"}, {.size = 200}));

    EXPECT_TRUE(fonts.setPrinter(&printer));
    EXPECT_GT(fonts.getFont({L"Arial"}, {.size = 200})->metrics().height, 200);
}

TEST_F(Fonts, TheRecordHasTheSizeInPointsAndInTwips)
{
    const LogicalFont& font = *fonts.getFont({L"Arial", FF_SWISS | VARIABLE_PITCH}, {.size = 250, .italic = true});
    // 250 twips are 12.5 points, stored as 000C (12), with the exact 000000FA at the end.
    auto bytes = storedRecords([&](CSRecordStream& stream) { return FontManager::writeFont(stream, font); });
    EXPECT_TRUE(hasBytes(bytes, "4008 17 'Arial' 00 20 02 01 000C 0001 0000 0000 0190 000000FA"));

    LogicalFont* read = nullptr;
    const auto readFont = [&](CSRecordStream& stream) { return fonts.readFont(stream, read); };
    ASSERT_OK(loadRecords(bytes, readFont));
    EXPECT_EQ(read, &font);
    // Without the last four bytes the size comes from the points: 12 * 20 = 240.
    ASSERT_OK(loadRecords(fromHex("4008 13 'Arial' 00 20 02 01 000C 0001 0000 0000 0190"), readFont));
    EXPECT_EQ(read->style().size, 240);
}

TEST(FontLifetime, AFontInUseOutlivesItsPrinterAndItsManager)
{
    GuardPages guardPages;
    ScriptedUser user;
    auto printer = std::make_unique<UnPrinter>();
    auto fonts = std::make_unique<FontManager>(printer.get());
    const RefPtr<LogicalFont> font(fonts->getFont({L"Arial"}, {.size = 200}));
    printer->getDC().setFont(fonts->getFont({L"Arial"}, {.size = 240}));

    printer.reset();
    fonts.reset();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Font still in use.");
    EXPECT_EQ(font->getFaceName(), L"Arial");
    EXPECT_FALSE(font->getManager());
}

TEST(CharFormats, IntersectingKeepsWhatBothAgreeOn)
{
    CSCharFormat a{CSCharFormat::completeMask, L"Arial", 0, 0, 200, CSCharFormat::italicBit, FW_BOLD};
    CSCharFormat b = a;
    b.size = 240;
    b.mask &= ~CSCharFormat::italicBit;
    EXPECT_TRUE(a.isChangedBy(b));

    // The sizes differ and b lacks the italic bit, so both drop out, while face and weight stay.
    a.intersectWith(b);
    EXPECT_EQ(a, (CSCharFormat{0x2000000D, L"Arial", 0, 0, 0, 0, FW_BOLD}));
    EXPECT_FALSE(b.isChangedBy(a));
}

} // namespace
} // namespace zentyr::test
