// One value as a page shows it: the pieces or lines of its text, and what the layout needs in order to place them.
// Whoever formats the value owns it.
//
//     FormattedValueText text;
//     RETURN_IF_ERROR(text.formatWithFieldFormat(field.getValueType(), value, *format));
//     show(text.buildFullText());
#pragma once

#include "formats/HorizontalAlignment.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formats/valuetext/NumberValueText.h"
#include "support/drawing/Geometry.h"
#include "support/strings/Strings.h"

#include <vector>

namespace zentyr {

class CSDrawContext;
class DSFieldDataValue;
class RDFontColourInstance;
class RDReportObjectFormat;
struct RotationRecord;
class RDReportObjectFormatInstance;

/// One line of a string that was broken into lines.
struct FormattedTextRun
{
    std::wstring text;
    std::uint16_t sourceOffset = 0;
    bool endsWithBreak = false; ///< At a line break or at the end of the string, and not by wrapping.
};

/// The room in which a value is formatted. The default is none: only the text is wanted.
struct ValueFrame
{
    CSDrawContext* drawContext = nullptr;
    TwipsSize size = {};       ///< Of the object. Formatting makes one that can grow taller.
    Twips availableHeight = 0; ///< What is left of the page, for strings.
};

struct ValueStyle
{
    HorizontalAlignment alignment = HorizontalAlignment::byValueType;
    bool canGrow = false;
    const RDFontColourInstance* fontColour = nullptr;
    PageSymbol symbol = PageSymbol::show;
};

/// A field object as it is for the current record.
struct FieldObjectState
{
    const RDFieldDefinition& field;
    const DSFieldDataValue* value;
    const RDReportObjectFormat& designFormat;
    const RDReportObjectFormatInstance& objectFormat;
    const RDFieldFormatInstance& fieldFormat;
    const RDFontColourInstance* fontColour;
};

/// All of a FormattedValueText that the next fragment of a long string takes over.
struct ValueTextSettings
{
    Twips firstLineIndent = 0;
    Twips leftIndent = 0;
    Twips rightIndent = 0;
    bool canGrow = true;
    HorizontalAlignment alignment = HorizontalAlignment::byValueType; ///< One of the others, once formatted.
    bool showCurrencySymbol = true;
    bool allowClipping = true; ///< Without this, a number that does not fit is shown as "#" characters.
    bool hasText = true;
    bool overflowed = false;       ///< The lines did not fit the height.
    std::uint16_t startOffset = 0; ///< Where this fragment starts in the string.
    std::uint16_t linesBefore = 0; ///< In the earlier fragments.
    Twips usedHeight = 0;          ///< By the earlier fragments.
    std::uint16_t rotation = 0;    ///< In degrees.
};

class FormattedValueText : public ValueTextPieces, public ValueTextSettings
{
public:
    FormattedValueText();
    /// Takes the settings and the font, and starts without text.
    FormattedValueText(const FormattedValueText& source);
    FormattedValueText& operator=(const FormattedValueText&) = delete;
    ~FormattedValueText();

    // Formatting replaces the text. A null value has none. Any failure is ValueTextError::cannotFormat, over its cause.

    Status formatValue(ValueType type, const DSFieldDataValue& value, const RDFieldFormatInstance& format,
                       const ValueStyle& style, ValueFrame& frame);
    Status formatWithFieldFormat(ValueType type, const DSFieldDataValue& value, const RDFieldFormatInstance& format);
    /// With the type of the field of `fieldSource`.
    Status formatFieldValue(CSDrawContext* drawContext, const DSFieldDataValue& fieldSource,
                            const DSFieldDataValue& value, const RDFieldFormatInstance& format, PageSymbol symbol);
    /// Clears `hasText` for an object that shows nothing.
    Status formatForReportObject(const FieldObjectState& state, ValueFrame& frame, PageSymbol symbol);

    // Placing and drawing, in the field's rectangle (twips). A rotated text turns about the rectangle.

    /// `drawn` is the rectangle narrowed to what the text takes.
    void draw(CSDrawContext& context, const TwipsRect& rect, TwipsRect& drawn);
    /// The part of `rect` that the text takes, on the axes asked for; the rectangle itself when the font cannot be had.
    TwipsRect tightBounds(const TwipsRect& rect, bool tightHorizontal, bool tightVertical, CSDrawContext& context,
                          std::uint16_t rotation);
    /// Without lines the width of the value; else that of the line with the most characters.
    Twips widestLineWidth(CSDrawContext& context) const;

    /// All the pieces, or all the lines, run together.
    std::wstring buildFullText() const;
    /// The value's text, which the first line replaces if there is one.
    const std::wstring& getText();
    /// Searches the full text from `position` on, and moves that to the match. A no-break space counts as a space.
    bool findText(std::wstring_view pattern, std::size_t& position, Case letterCase, WholeWord wholeWord) const;

    void clearPieces();
    /// As new, but for `truncateAllowed`, `linesBefore` and `rotation`.
    void reset();
    void removeLinesFrom(std::size_t index);

    const RDFontColourInstance* getFontColour() const { return m_fontColour.get(); }
    void setFontColour(const RDFontColourInstance* fontColour);

    std::vector<FormattedTextRun> lines; ///< Empty unless a string was broken into lines.
    bool truncateAllowed = false;        ///< Set by the owner: text that cannot grow may be cut to the width.

private:
    Status formatBytes(ValueType type, const void* bytes, const RDFieldFormatInstance& format, ValueFrame& frame);
    Status formatDateOrTime(ValueType type, const void* bytes, const RDFieldFormatInstance& format,
                            CSDrawContext* drawContext);
    Status formatString(std::wstring_view source, const RDStringFieldFormatInstance& format, ValueFrame& frame);
    Status truncateToFit(const ValueFrame& frame);
    bool linesFit(Twips availableHeight, const TwipsSize& size, Twips lineHeight);
    bool maxLinesReached(std::uint16_t maxLines) const;
    bool lastLineEndedWithBreak() const;
    void mergeFloatingPieces();
    void drawLines(CSDrawContext& context, const TwipsRect& box, const RotationRecord& rotation) const;
    void growToFontHeight(TwipsSize& size) const;

    RefPtr<const RDFontColourInstance> m_fontColour;
};

} // namespace zentyr
