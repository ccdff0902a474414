// The font changes that a designer's toolbar makes to a selection: the face, the size, or bold, italic or underline.
// Each touches field and text objects only, leaves alone an object whose font is already so, and gives any other the
// new font through applyFontToObject, which resizes it for the font; the object's automation object is then told
// that its font changed. None of them keeps anything to undo: the font list commands run them.
//
//     for (RDReportObject* object : selection)
//         setFontSizeOfObject(document, *object, 10.5); // 210 twips
#pragma once

#include <cstdint>
#include <string_view>

namespace zentyr {

class RDReportDocument;
class RDReportObject;

/// The style values are those of the designer interface.
enum class FontStyleChange : std::uint16_t { bold = 0, italic = 1, underline = 2 };

/// True for an object left alone (another kind, or a font already so); false when no font can be made for it.
bool setFontFaceOfObject(RDReportDocument& document, RDReportObject& object, std::wstring_view face);
/// The size in twips is the points times 20, cut to a whole number.
bool setFontSizeOfObject(RDReportDocument& document, RDReportObject& object, double points);
/// Bold on is weight 700 and off 400; italic and underline are switched on or off.
bool setFontStyleOfObject(RDReportDocument& document, RDReportObject& object, FontStyleChange style, bool on);

/// Tells the object's automation object, when it has one, that the colour and the font of its text changed, so that
/// the font object it hands out next shows the new font.
void notifyFontChanged(const RDReportObject& object);

} // namespace zentyr
