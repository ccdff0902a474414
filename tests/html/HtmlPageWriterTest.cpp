// What the page translator writes of a page with an in-place subreport, from records encoded here by hand.
#include "companions/export/html/HtmlPageWriter.h"
#include "interfaces/EpfRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentyr::test {
namespace {

/// A record with a two-byte length and big-endian fields; `text` ends a string with its zero.
class Records
{
public:
    Records& add(EpfTag tag, const std::vector<std::vector<std::uint8_t>>& fields = {})
    {
        std::vector<std::uint8_t> body;
        for (const auto& field : fields)
            body.insert(body.end(), field.begin(), field.end());
        const auto number = static_cast<std::uint16_t>(tag);
        const std::uint16_t head = static_cast<std::uint16_t>((body.empty() ? 0 : 2) << 14 | number);
        bytes.push_back(static_cast<std::byte>(head >> 8));
        bytes.push_back(static_cast<std::byte>(head));
        if (!body.empty()) {
            bytes.push_back(static_cast<std::byte>(body.size() >> 8));
            bytes.push_back(static_cast<std::byte>(body.size()));
        }
        for (const std::uint8_t byte : body)
            bytes.push_back(static_cast<std::byte>(byte));
        return *this;
    }

    static std::vector<std::uint8_t> small(std::uint8_t value) { return {value}; }
    /// A compact long below 0x8000.
    static std::vector<std::uint8_t> length(std::uint16_t value)
    {
        return {std::uint8_t(value >> 8), std::uint8_t(value)};
    }
    static std::vector<std::uint8_t> dword(std::uint32_t value)
    {
        return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
    }
    static std::vector<std::uint8_t> text(std::string_view value)
    {
        std::vector<std::uint8_t> out(value.begin(), value.end());
        out.push_back(0);
        return out;
    }

    std::vector<std::byte> bytes;
};

using R = Records;

TEST(HtmlPageWriter, WritesASubPageInsideItsSubreportsFrameAndLeavesAnUnplacedOneOut)
{
    constexpr std::uint8_t shown = 0x08, placed = 0x04 | shown, detail = 0x40;
    const auto section = [](std::uint16_t top) {
        return std::vector<std::vector<std::uint8_t>>{R::length(0),   R::length(top),       R::length(6000),
                                                      R::length(600), R::dword(0xFFFFFFFF), R::small(detail)};
    };
    const auto field = [](std::string_view line) {
        return std::vector<std::vector<std::uint8_t>>{R::small(placed), R::small(0),    R::small(0),     R::small(0),
                                                      R::length(100),   R::length(100), R::length(3000), R::length(300),
                                                      R::small(0),      R::small(0),    R::length(1),    R::small(0),
                                                      R::text(line),    R::text(""),    R::text("")};
    };
    const auto subreport = [](std::uint8_t flags, std::uint8_t index) {
        return std::vector<std::vector<std::uint8_t>>{R::small(flags | 0x04),
                                                      R::small(0),
                                                      R::small(0),
                                                      R::small(0),
                                                      R::length(1000),
                                                      R::length(500),
                                                      R::length(4000),
                                                      R::length(1200),
                                                      R::small(0),
                                                      R::small(index),
                                                      R::text(""),
                                                      R::text(""),
                                                      R::text("")};
    };
    Records page;
    page.add(EpfTag::startOfPage)
        .add(EpfTag::pageGeometry, {R::length(10800), R::length(15120), R::length(720), R::length(360), R::length(720),
                                    R::length(360), R::length(1)})
        .add(EpfTag::section, section(0))
        .add(EpfTag::inPlaceSubreport, subreport(shown, 0))
        .add(EpfTag::inPlaceSubreport, subreport(0, 1))
        .add(EpfTag::endOfSection)
        .add(EpfTag::startOfNestedPage, {R::small(0)})
        .add(EpfTag::section, section(0))
        .add(EpfTag::field, field("Widget & <Co>"))
        .add(EpfTag::endOfSection)
        .add(EpfTag::endOfNestedPage)
        .add(EpfTag::startOfNestedPage, {R::small(1)})
        .add(EpfTag::section, section(0))
        .add(EpfTag::field, field("Hidden"))
        .add(EpfTag::endOfSection)
        .add(EpfTag::endOfNestedPage)
        .add(EpfTag::endOfPage);

    HtmlPageWriter writer({});
    std::string html;
    ASSERT_TRUE(writer.write(page.bytes, html)) << std::string(writer.errorText().begin(), writer.errorText().end());
    // The frame stands where the page puts its object: the printable area's corner (720, 360) and the object's place.
    const std::string frame = "<div class=\"zt-box\" style=\"left:86.00pt;top:43.00pt;width:200.00pt;height:60.00pt;"
                              "overflow:hidden\">\n";
    const std::size_t opened = html.find(frame);
    ASSERT_NE(opened, std::string::npos) << html;
    const std::size_t widget = html.find("Widget &amp; &lt;Co&gt;");
    ASSERT_NE(widget, std::string::npos) << html;
    EXPECT_GT(widget, opened);
    EXPECT_LT(widget, html.find("</div>\n</div>\n</body>")) << "inside the frame";
    EXPECT_NE(html.find("left:5.00pt;top:5.00pt;width:150.00pt"), std::string::npos)
        << "placed from the frame's corner";
    EXPECT_EQ(html.find("Hidden"), std::string::npos) << "the sub-page of a subreport that is not shown";
}

} // namespace
} // namespace zentyr::test
