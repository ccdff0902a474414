/*
 * Turns the border words, font, colour and alignment of a grid style's format into the adornment,
 * text format and object format used by the objects of a grid. Texts go through makeGridTextFormat
 * and take the full border, while fields go through applyGridFieldFormat and take the four line
 * styles alone. Both paths end in applyGridBorderLines, so line styles are converted in one place.
 */
#include "model/grid/GridObjectFormats.h"

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {

void applyGridBorderLines(const GridBorderWords& words, RDAdornmentType& border)
{
    border.leftLineStyle = static_cast<LineStyle>(words[GridBorderWord::leftStyle]);
    border.rightLineStyle = static_cast<LineStyle>(words[GridBorderWord::rightStyle]);
    border.topLineStyle = static_cast<LineStyle>(words[GridBorderWord::topStyle]);
    border.bottomLineStyle = static_cast<LineStyle>(words[GridBorderWord::bottomStyle]);
}

void applyGridBorder(const GridBorderWords& words, RDAdornmentType& border)
{
    applyGridBorderLines(words, border);
    // Flag words are cut to their low 16 bits before the test, so 1 gives true but 0x10000 gives
    // false.
    border.tightHorizontal = static_cast<std::uint16_t>(words[GridBorderWord::tightHorizontal]) != 0;
    border.dropShadow = static_cast<std::uint16_t>(words[GridBorderWord::dropShadow]) != 0;
    border.borderColour = static_cast<COLORREF>(words[GridBorderWord::borderColour]);
    border.backColour = static_cast<COLORREF>(words[GridBorderWord::backColour]);
    border.lineWidth = words[GridBorderWord::thickness];
    // The carried words land in the fill style, the gap flag and the corner ellipse. The default
    // words therefore give fill style 1 with the gap on.
    border.fillStyle = static_cast<FillStyle>(words[GridBorderWord::firstCarried]);
    border.gapOn = static_cast<std::uint16_t>(words[GridBorderWord::secondCarried]) != 0;
    border.placement = static_cast<BorderPlacement>(words[GridBorderWord::placement]);
    border.cornerEllipseWidth = words[GridBorderWord::thirdCarried];
    border.cornerEllipseHeight = words[GridBorderWord::fourthCarried];
}

CellTextFormat makeGridTextFormat(const ObjectInGridFmtOptions& format, const CSCharFormat& defaultFont,
                                  HorizontalAlignment byDefault, RDAdornmentType& border)
{
    // The returned format keeps the address of `border`, so the caller's border must outlive it.
    applyGridBorder(format.getBorder(), border);
    CellTextFormat text{.charFormat = defaultFont, .colour = format.getTextColour(), .border = &border};
    // A style that gives no font, or only some of its items, keeps the rest of the default font.
    text.charFormat.mergeFrom(format.getFont());
    text.alignment = format.getAlignment() == GridObjectAlignment::byDefault
                         ? byDefault
                         : toHorizontalAlignment(format.getAlignment());
    return text;
}

Status applyGridFieldFormat(RDReportObject& object, const ObjectInGridFmtOptions* format)
{
    // The format is changed as a copy and set back at the end. Growing is switched off even when
    // `format` is null.
    RDReportObjectFormat objectFormat = object.getObjectFormat();
    objectFormat.canGrow = false;
    if (format) {
        objectFormat.horizontalAlignment = toHorizontalAlignment(format->getAlignment());
        RDAdornmentType border = object.getAdornment();
        // Starting from the object's own adornment keeps its colours, thickness and other border
        // settings.
        applyGridBorderLines(format->getBorder(), border);
        RETURN_IF_ERROR(object.setAdornment(border));
    }
    return object.setObjectFormat(objectFormat);
}

} // namespace zentyr
