// Encapsulated pages encoded by hand from the record format, apart from the server's writer, for the modules that
// draw pages: a page of pictures, one with pictures in an in-place subreport and a page with an on-demand subreport's
// caption, with the helpers that build them.
#pragma once

#include "interfaces/EpfRecords.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zentyr::test {

// Page records encoded by hand from the record format, apart from the server's writer: big-endian numbers, compact
// forms, UTF-8 strings with their zero byte.
using Fields = std::vector<std::vector<std::uint8_t>>;

class PageBytes
{
public:
    PageBytes& record(EpfTag tag, const Fields& fields = {}, int width = 2)
    {
        std::vector<std::uint8_t> body;
        for (const auto& field : fields)
            body.insert(body.end(), field.begin(), field.end());
        const auto number = static_cast<std::uint16_t>(tag);
        const std::uint16_t widthCode = width == 0 ? 0 : width == 1 ? 1 : width == 2 ? 2 : 3;
        push(word(static_cast<std::uint16_t>(widthCode << 14 | number)));
        if (width == 1)
            bytes.push_back(static_cast<std::uint8_t>(body.size()));
        else if (width == 2)
            push(word(static_cast<std::uint16_t>(body.size())));
        else if (width == 4)
            push(dword(static_cast<std::uint32_t>(body.size())));
        push(body);
        return *this;
    }
    PageBytes& marker(EpfTag tag) { return record(tag, {}, 0); }
    /// Ends the section, the page's objects, its body and the page.
    PageBytes& endSectionAndPage()
    {
        return marker(EpfTag::endOfSection)
            .marker(EpfTag::endOfObjects)
            .marker(EpfTag::endOfPageBody)
            .marker(EpfTag::endOfPage);
    }

    static std::vector<std::uint8_t> byte(std::uint8_t value) { return {value}; }
    static std::vector<std::uint8_t> word(std::uint16_t value)
    {
        return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    }
    static std::vector<std::uint8_t> dword(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    }
    static std::vector<std::uint8_t> cW(std::uint16_t value)
    {
        return value < 0x80 ? byte(static_cast<std::uint8_t>(value)) : word(static_cast<std::uint16_t>(value | 0x8000));
    }
    static std::vector<std::uint8_t> cL(std::int32_t value)
    {
        return value < 0x8000 ? word(static_cast<std::uint16_t>(value))
                              : dword(static_cast<std::uint32_t>(value) | 0x80000000u);
    }
    static std::vector<std::uint8_t> text(std::string_view utf8)
    {
        std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
        bytes.push_back(0);
        return bytes;
    }

    std::vector<std::uint8_t> bytes;

private:
    void push(const std::vector<std::uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
};

using P = PageBytes;

inline constexpr std::uint32_t black = 0x000000, navy = 0x800000, paleYellow = 0xCCFFFF, none = 0xFFFFFFFF;

inline Fields font(std::string_view face, std::int32_t size, std::uint32_t weight, std::uint32_t colour)
{
    return Fields{P::dword(0xA800000F), P::text(face), P::text(""), P::byte(1),  P::byte(0),
                  P::dword(0),          P::cL(size),   P::cL(0),    P::dword(0), P::dword(weight),
                  P::dword(colour),     P::byte(0),    P::dword(0)};
}

inline Fields objectFormat(std::int16_t alignment, std::uint16_t rotation)
{
    return Fields{P::byte(1), P::cW(static_cast<std::uint16_t>(alignment)), P::cW(rotation), P::word(0xFFFF),
                  P::dword(0)};
}

inline Fields border(std::int16_t style, std::uint32_t colour, std::uint32_t background)
{
    return Fields{P::cW(style), P::cW(style),     P::cW(style),         P::cW(style),
                  P::byte(0),   P::dword(colour), P::dword(background), P::cL(20)};
}

/// A whole record 15, as the server writes it: line styles left, right, top and bottom; flags (4 a drop shadow, 8 a gap
/// between the lines and the object); the line width; the placement (0 outside, 1 inside, 2 mirrored); the width and
/// height of the ellipse that rounds the corners.
inline Fields placedBorder(std::array<std::int16_t, 4> styles, std::uint8_t flags, std::int32_t width,
                           std::int16_t placement, std::uint32_t background = none, std::int32_t corner = 0)
{
    const std::int32_t gap = width < 1 ? 20 : width;
    Fields fields;
    for (const std::int16_t style : styles)
        fields.push_back(P::cW(static_cast<std::uint16_t>(style)));
    for (const auto& part : {P::byte(flags), P::dword(black), P::dword(background), P::cL(width), P::cW(1),
                             P::cW(static_cast<std::uint16_t>(placement)), P::cL(gap), P::cL(width), P::cL(width),
                             P::cL(gap + width), P::cL(gap + 2 * width), P::cL(corner), P::cL(corner), P::dword(0)})
        fields.push_back(part);
    return fields;
}

/// A page begun with the head that most pages here share, up to its end: one object format of this alignment, not
/// turned; regular black Arial of size 200; and a border without lines.
inline PageBytes pageWithPlainHead(std::int16_t alignment)
{
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(alignment, 0))
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead);
    return page;
}

// An on-demand subreport's caption: its lines first, then the object's record, in a box 3000 twips wide at 1000.
inline std::vector<std::uint8_t> captionPage(std::int32_t characterSpacing = 0)
{
    PageBytes page = pageWithPlainHead(2);
    page.marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::subreportDefinitionObject, {P::cL(1000), P::cL(500), P::cL(3000), P::cL(400)})
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(2000), P::dword(none), P::byte(4)})
        .record(EpfTag::onDemandSubreportStart, {P::cW(0), P::cL(0)})
        .record(EpfTag::textParagraph,
                {P::cW(1), P::cL(0), P::cL(0), P::cL(0), P::cW(0), P::dword(0), P::dword(0), P::byte(0)})
        .record(EpfTag::textLine, {P::cL(180), P::cL(180), P::cL(40), P::cL(3000)}, 1)
        .record(static_cast<EpfTag>(95), {P::cW(0), P::cL(0), P::cW(0), P::cL(0), P::cW(1), P::cW(0)}, 1)
        .record(EpfTag::textRun, {P::cW(0), P::text("Order lines"), P::cL(characterSpacing), P::byte(0), P::cW(0)}, 4)
        .marker(static_cast<EpfTag>(33))
        .marker(static_cast<EpfTag>(31))
        .record(EpfTag::onDemandSubreport, {P::byte(0x08), P::cW(0), P::cW(0), P::cW(0), P::cW(0),
                                            P::text("Order lines"), P::text(""), P::text(""), P::text("")})
        .endSectionAndPage();
    return page.bytes;
}

// A packed bitmap of `width` × `height` pixels in 24 bits, the left half black and the right half white.
inline std::vector<std::uint8_t> halfBlackBitmap(std::int32_t width, std::int32_t height)
{
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> dib(40 + stride * static_cast<std::size_t>(height), 0xFF);
    std::fill_n(dib.begin(), 40, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    dib[12] = 1;
    dib[14] = 24;
    for (std::int32_t row = 0; row < height; ++row)
        std::fill_n(dib.begin() + 40 + static_cast<std::ptrdiff_t>(stride * row), width / 2 * 3, 0);
    return dib;
}

// The same in 32 bits with bit fields, behind the header of the fifth version, which holds the masks itself.
inline std::vector<std::uint8_t> halfBlackBitmapWithBitFields(std::int32_t width, std::int32_t height)
{
    constexpr std::size_t headerSize = 124;
    std::vector<std::uint8_t> dib(headerSize + std::size_t(width) * std::size_t(height) * 4, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            dib[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put32(0, headerSize);
    put32(4, static_cast<std::uint32_t>(width));
    put32(8, static_cast<std::uint32_t>(height));
    dib[12] = 1;
    dib[14] = 32;
    put32(16, 3); // bit fields
    put32(40, 0x00FF0000);
    put32(44, 0x0000FF00);
    put32(48, 0x000000FF);
    put32(56, 0x73524742); // sRGB
    for (std::int32_t row = 0; row < height; ++row)
        for (std::int32_t column = width / 2; column < width; ++column)
            put32(headerSize + (std::size_t(row) * width + column) * 4, 0x00FFFFFF);
    return dib;
}

// The frame of an enhanced metafile of that many of the screen's pixels, in hundredths of a millimetre of the screen.
inline RECT screenPixelFrame(LONG width, LONG height)
{
    const HDC screen = GetDC(nullptr);
    const LONG across = MulDiv(width, GetDeviceCaps(screen, HORZSIZE) * 100, GetDeviceCaps(screen, HORZRES));
    const LONG down = MulDiv(height, GetDeviceCaps(screen, VERTSIZE) * 100, GetDeviceCaps(screen, VERTRES));
    ReleaseDC(nullptr, screen);
    return RECT{0, 0, across, down};
}

// The bytes of a metafile recorded on `dc`, which is closed, and the metafile deleted.
inline std::vector<std::uint8_t> closedMetafileBytes(HDC dc)
{
    const HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

// An enhanced metafile of 200 × 100 of the screen's pixels whose left half is black.
inline std::vector<std::uint8_t> halfBlackMetafile()
{
    const RECT frame = screenPixelFrame(200, 100);
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    const RECT left{0, 0, 100, 100};
    FillRect(dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return closedMetafileBytes(dc);
}

// A page of one section that shows one picture object in the frame `place`, whose record is `tag` (a database
// picture's, or a chart's or a map's, which are laid out the same), and whose picture, entry 0, is `metafile`.
inline std::vector<std::uint8_t> oneMetafilePicturePage(EpfTag tag, const std::vector<std::uint8_t>& metafile,
                                                        std::array<std::int32_t, 4> place)
{
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(9000), P::dword(none), P::byte(0x40)})
        .record(tag, {P::byte(0x08 | 0x04), P::cW(0), P::cW(0), P::cW(0), P::cL(place[0]), P::cL(place[1]),
                      P::cL(place[2]), P::cL(place[3]), P::cW(0), P::text(""), P::text("")})
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .record(EpfTag::startOfPictures, {P::cW(0)}, 1)
        .record(EpfTag::metafile, {P::cW(0), metafile}, 4)
        .marker(EpfTag::endOfPictures)
        .marker(EpfTag::endOfPage);
    return page.bytes;
}

// Four picture objects: a BLOB picture and an OLE picture whose bitmaps come at the page's end (the second with bit
// fields), a hidden one whose bitmap must not be drawn, and one that comes as a metafile only; a damaged bitmap and
// one for an entry that nobody placed are passed over.
inline std::vector<std::uint8_t> picturePage()
{
    const auto place = [](std::int32_t x, std::int32_t y) {
        return Fields{P::cL(x), P::cL(y), P::cL(2000), P::cL(1000), P::text("Photo"), P::text(""), P::text("")};
    };
    const auto object = [](std::uint8_t flags, std::uint16_t definition, std::uint16_t entry) {
        return Fields{P::byte(flags), P::cW(0), P::cW(0), P::cW(definition), P::cW(entry), P::text(""), P::text("")};
    };
    Fields ole = object(0x08, 1, 1);
    ole.push_back(P::word(0));
    std::vector<std::uint8_t> damaged = halfBlackBitmap(80, 40);
    damaged[8] = 0x7F; // a height that the bytes do not hold
    const auto bitmap = [](std::uint16_t entry, const std::vector<std::uint8_t>& dib) {
        return Fields{P::cW(entry), dib};
    };
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .record(EpfTag::pageCounts, {P::cW(0), P::cW(3), P::cW(0)}, 1)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::blobDefinitionObject, place(1000, 1000))
        .record(EpfTag::oleDefinitionObject, place(1000, 3000))
        .record(EpfTag::blobDefinitionObject, place(1000, 5000))
        .record(EpfTag::oleDefinitionObject, place(1000, 7000))
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(9000), P::dword(none), P::byte(0x40)})
        .record(EpfTag::blobPicture, object(0x08, 0, 0))
        .record(EpfTag::olePicture, ole)
        .record(EpfTag::blobPicture, object(0x00, 2, 2))
        .record(EpfTag::olePicture,
                [&] {
                    Fields fields = object(0x08, 3, 3);
                    fields.push_back(P::word(0));
                    return fields;
                }())
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .record(EpfTag::startOfPictures, {P::cW(0)}, 1)
        .record(EpfTag::bitmap, bitmap(0, halfBlackBitmap(80, 40)), 4)
        .record(EpfTag::bitmap, bitmap(1, damaged), 4)
        .record(EpfTag::bitmap, bitmap(1, halfBlackBitmapWithBitFields(80, 40)), 4)
        .record(EpfTag::bitmap, bitmap(2, halfBlackBitmap(80, 40)), 4)
        .record(EpfTag::bitmap, bitmap(9, halfBlackBitmap(80, 40)), 4)
        .record(EpfTag::metafile, bitmap(3, halfBlackMetafile()), 4)
        .marker(EpfTag::endOfPictures)
        .marker(EpfTag::endOfPage);
    return page.bytes;
}

/// A picture at (1000, 1000) of the page and one at (100, 100) of an in-place subreport's frame at (1000, 3000), both
/// 2000 × 1000 twips, each number 0 of its report definition's group: the page's 0, the subreport's 1.
inline std::vector<std::uint8_t> subreportPicturePage()
{
    const auto blob = [](std::int32_t x, std::int32_t y) {
        return Fields{P::cL(x), P::cL(y), P::cL(2000), P::cL(1000), P::text("Photo"), P::text(""), P::text("")};
    };
    const auto picture = [](std::uint16_t definition) {
        return Fields{P::byte(0x08), P::cW(0), P::cW(0), P::cW(definition), P::cW(0), P::text(""), P::text("")};
    };
    Fields frame{P::byte(0x08), P::cW(0),    P::cW(0),    P::cW(1),   P::cW(0),
                 P::cW(0),      P::text(""), P::text(""), P::text("")};
    const auto bitmap = [](std::uint16_t entry) { return Fields{P::cW(entry), halfBlackBitmap(80, 40)}; };
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::objectFormat, objectFormat(1, 0))
        .record(EpfTag::border, border(0, black, none))
        .marker(EpfTag::endOfPageHead)
        .record(EpfTag::pageCounts, {P::cW(0), P::cW(1), P::cW(0)}, 1)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::blobDefinitionObject, blob(1000, 1000))
        .record(EpfTag::subreportDefinitionObject,
                {P::cL(1000), P::cL(3000), P::cL(6000), P::cL(2000), P::text(""), P::text(""), P::text("")})
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(1), P::cL(10800), P::cL(15120)})
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(10800), P::cL(9000), P::dword(none), P::byte(0x40)})
        .record(EpfTag::blobPicture, picture(0))
        .record(EpfTag::inPlaceSubreport, frame)
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .record(EpfTag::startOfSubreport, {P::cW(1), P::cW(1), P::cW(0)}, 1)
        .marker(EpfTag::startOfDefinitionObjects)
        .record(EpfTag::blobDefinitionObject, blob(100, 100))
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::startOfNestedPage, {P::cW(0)}, 1)
        .record(EpfTag::section, {P::cL(0), P::cL(0), P::cL(6000), P::cL(2000), P::dword(none), P::byte(0x40)})
        .record(EpfTag::blobPicture, picture(0))
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfNestedPage)
        .marker(EpfTag::endOfSubreport)
        .record(EpfTag::startOfPictures, {P::cW(0)}, 1)
        .record(EpfTag::bitmap, bitmap(0), 4)
        .marker(EpfTag::endOfPictures)
        .record(EpfTag::startOfPictures, {P::cW(1)}, 1)
        .record(EpfTag::bitmap, bitmap(0), 4)
        .marker(EpfTag::endOfPictures)
        .marker(EpfTag::endOfPage);
    return page.bytes;
}

// Ends a page's one section and its body, and the page without pictures.
inline void endWithoutPictures(PageBytes& page)
{
    page.marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .record(EpfTag::startOfPictures, {P::cW(0)}, 1)
        .marker(EpfTag::endOfPictures)
        .marker(EpfTag::endOfPage);
}

// Ends a page's one section and its body, and gives the page's picture 0 of group 0 as a bitmap whose left half is
// black.
inline void endWithHalfBlackPicture(PageBytes& page)
{
    page.marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .record(EpfTag::startOfPictures, {P::cW(0)}, 1)
        .record(EpfTag::bitmap, {P::cW(0), halfBlackBitmap(80, 40)}, 4)
        .marker(EpfTag::endOfPictures)
        .marker(EpfTag::endOfPage);
}

// A page whose lines and boxes come before their sections, as the page records give them: a line across a filled
// box on a section of the colour `pageBackground`, with a text below them, and an in-place subreport over the page's
// right half whose sub-page holds the same on a section of `subPageBackground`, its places measured from the frame.
inline std::vector<std::uint8_t> layeredPage(std::uint32_t pageBackground, std::uint32_t subPageBackground)
{
    constexpr std::uint8_t shown = 0x08 | 0x04;
    const auto line = [](std::int32_t y) {
        return Fields{P::cL(1000), P::cL(y), P::cL(4000), P::cL(y), P::cW(0), P::cW(0), P::cW(0)};
    };
    const auto filledBox = [](std::int32_t top) {
        return Fields{P::cL(500), P::cL(top), P::cL(4500), P::cL(top + 1000), P::cW(0), P::cW(0), P::cW(1), P::byte(3)};
    };
    const auto section = [](std::uint32_t background) {
        return Fields{P::cL(0), P::cL(0), P::cL(10800), P::cL(7000), P::dword(background), P::byte(4)};
    };
    const auto field = [](std::string_view text) {
        return Fields{P::byte(shown), P::cW(0),    P::cW(0),      P::cW(0),    P::cL(600),
                      P::cL(5000),    P::cL(3000), P::cL(300),    P::cW(0),    P::cW(0),
                      P::word(1),     P::byte(0),  P::text(text), P::text(""), P::text("")};
    };
    PageBytes page;
    page.marker(EpfTag::startOfPage)
        .record(EpfTag::fontColour, font("Arial", 200, 400, black))
        .record(EpfTag::border, placedBorder({0, 0, 1, 0}, 0, 20, 2))
        .record(EpfTag::border, placedBorder({1, 1, 1, 1}, 0, 20, 1, paleYellow))
        .marker(EpfTag::endOfPageHead)
        .marker(EpfTag::startOfDefinitionObjects)
        .marker(EpfTag::endOfDefinitionObjects)
        .record(EpfTag::pageGeometry, {P::cL(10800), P::cL(15120), P::cL(720), P::cL(360), P::cL(720), P::cL(360),
                                       P::cL(1), P::cL(1), P::byte(0), P::cW(0), P::cL(10800), P::cL(15120)})
        .record(EpfTag::pageLines, line(1500))
        .record(EpfTag::pageBoxes, filledBox(1000))
        .record(EpfTag::section, section(pageBackground))
        .record(EpfTag::field, field("Page text"))
        .record(EpfTag::inPlaceSubreport,
                {P::byte(shown), P::cW(0), P::cW(0), P::cW(0), P::cL(5000), P::cL(0), P::cL(5000), P::cL(7000),
                 P::cW(0), P::cW(0), P::text(""), P::text(""), P::text("")})
        .marker(EpfTag::endOfSection)
        .record(EpfTag::startOfNestedPage, {P::cW(0)})
        .record(EpfTag::pageLines, line(2500))
        .record(EpfTag::pageBoxes, filledBox(2000))
        .record(EpfTag::section, section(subPageBackground))
        .record(EpfTag::field, field("Sub-page text"))
        .marker(EpfTag::endOfSection)
        .marker(EpfTag::endOfNestedPage)
        .marker(EpfTag::endOfObjects)
        .marker(EpfTag::endOfPageBody)
        .marker(EpfTag::endOfPage);
    return page.bytes;
}

} // namespace zentyr::test
