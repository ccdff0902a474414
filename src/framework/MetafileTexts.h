// Texts written to a metafile as the characters they are. A picture drawn with cairo onto a metafile's context gets
// its shapes from cairo's printing surface, which writes its texts as glyph numbers of fonts that whoever plays the
// metafile may not have; a drawer that wants its texts read back gathers them instead and writes them here, after
// the shapes, in a font of the given face.
//
//     std::vector<MetafileText> texts;   // gathered while drawing
//     if (isMetafileContext(dc))
//         writeMetafileTexts(dc, texts, L"Arial");
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace zentyr {

/// One text, in the context's units: from the start of its baseline, turned `angle` radians clockwise, its em `size`
/// high, in an RGB colour reference.
struct MetafileText
{
    std::string text; ///< UTF-8
    double x = 0, y = 0, size = 0, angle = 0;
    bool bold = false;
    std::uint32_t colour = 0;
    std::wstring face; ///< Empty: the face that the writer is given.
};

/// An enhanced or old metafile's context, which answers the device questions as the screen it refers to does.
bool isMetafileContext(HDC dc);

/// Writes each text with its own font, transparently, and leaves the context's state as it was.
void writeMetafileTexts(HDC dc, std::span<const MetafileText> texts, const wchar_t* face);

} // namespace zentyr
