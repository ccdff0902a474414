// What the page translator lets through from a page file into HTML: escaped text, harmless links and clean CSS.
#include "companions/export/html/HtmlText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace zentyr::test {
namespace {

// Feeds fixed inputs to the functions that turn page values into HTML and CSS text, and compares
// each result with an exact string or verdict. The tests share no state and may run in any order.
// Text, links and font names are tried with input that would break out of its place in the markup;
// lengths are also compared with `snprintf`.
TEST(HtmlText, EscapesMarkupQuotesAndControls)
{
    EXPECT_EQ(html::escape("<script>alert('x') & \"y\"</script>"),
              "&lt;script&gt;alert(&#39;x&#39;) &amp; &quot;y&quot;&lt;/script&gt;");
    // Of the eight input characters six remain: 0x01 and 0x1F are dropped, while tab, line feed
    // and 0x7F stay.
    EXPECT_EQ(html::escape("a\x01\x1f\tb\nc\x7f"), "a\tb\nc\x7f");
    EXPECT_EQ(html::escape("Grüße €"), "Grüße €") << "UTF-8 passes as it is";
}

TEST(HtmlText, LetsOnlyHarmlessLinksThrough)
{
    // What precedes a colon counts as a scheme, so even `page:2` is refused; blanks, tabs or line
    // feeds do not hide one.
    const struct
    {
        const char* address;
        bool safe;
    } cases[] = {
        {"https://example.com/a?b=1", true},
        {"HTTP://example.com", true},
        {"mailto:sales@example.com", true},
        {"ftp://example.com/file", true},
        {"report.aspx?group=1-2", true},
        {"/viewer/page#3", true},
        {"page:2", false},
        {"javascript:alert(1)", false},
        {"  JaVa\tScRiPt:alert(1)", false},
        {"java\nscript:alert(1)", false},
        {"vbscript:msgbox", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"file:///c:/windows", false},
        {"", false},
        {" \t", false},
    };
    for (const auto& [address, safe] : cases)
        EXPECT_EQ(html::isSafeLink(address), safe) << address;
}

TEST(HtmlText, BuildsCssFromNumbersAndCleanNames)
{
    EXPECT_EQ(html::fontFamily(L"Times New Roman"), "'Times New Roman', sans-serif");
    EXPECT_EQ(html::fontFamily(L"Arial'};</style><script>x"), "'Arialstylescriptx', sans-serif");
    // No character of this name survives, so Arial stands in.
    EXPECT_EQ(html::fontFamily(L"';"), "'Arial', sans-serif");
    // The low byte is red: 0x00FF8000 gives red 00, green 80 and blue ff.
    EXPECT_EQ(html::colour(0x00FF8000), "#0080ff");
    EXPECT_EQ(html::points(250), "12.50pt");
}

// Whole twips are written without the C library's formatter: the digits must be the formatter's own, which judges them.
TEST(HtmlText, PointsHaveTheDigitsOfTheFormatterAtEveryLength)
{
    const auto formatted = [](double twips) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2fpt", twips / 20.0);
        return std::string(text);
    };
    for (const double twips : {0.0, 1.0, -1.0, 3.0, 19.0, 20.0, -21.0, 250.0, 1999.0, 12240.0, -15840.0, 1e7 + 3,
                               -123456789.0, 2147483647.0, 123.5, -0.25, 1e-9, 99999.999})
        EXPECT_EQ(html::points(twips), formatted(twips)) << twips;
    // Steps of 7 share no factor with 20, so the loop meets every remainder of a point.
    for (std::int32_t twips = -30000; twips <= 30000; twips += 7)
        ASSERT_EQ(html::points(twips), formatted(twips)) << twips;
    // The formatter would give `inf`, which is no CSS length.
    EXPECT_EQ(html::points(std::numeric_limits<double>::infinity()), "0.00pt");
}

TEST(HtmlText, WritesBase64AsItsStandardDoes)
{
    // The test vectors of RFC 4648.
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors)
        EXPECT_EQ(html::base64(std::as_bytes(std::span(plain.data(), plain.size()))), encoded) << plain;
}

} // namespace
} // namespace zentyr::test
