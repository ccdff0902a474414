#include "designer/interfaces/DefaultObjectSizes.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "formats/valuetext/SampleValueText.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/pictures/PictureLoader.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/GdiHelpers.h"

#include <algorithm>

namespace zentyr {
namespace {

/// A longer string, and any memo, is measured as a string of this many characters; unbound samples give their own.
constexpr std::int32_t longestStringSample = 41;
/// Texts are held in UTF-16 with a terminating zero; lengths of string fields are in bytes.
constexpr std::int32_t bytesPerCharacter = sizeof(wchar_t);

constexpr std::int32_t stringBytes(std::int32_t characters)
{
    return (characters + 1) * bytesPerCharacter;
}

/// A text object is as wide as this many average characters.
constexpr int textObjectCharacters = 21;

/// What `measure` finds with `font` selected into a context of the screen; null without such a context.
template <typename Measure>
std::optional<Twips> measureOnScreen(LogicalFont& font, Measure&& measure)
{
    const DcHandle display = createDisplayIC();
    if (!display)
        return std::nullopt;
    CSDrawContext context(DeviceContext(display.get()));
    if (!context.setFont(&font))
        return std::nullopt;
    const std::optional<Twips> width = measure(context);
    context.setFont(nullptr);
    return width;
}

/// The width of the sample of `type` and `length` in `font`, on the screen.
std::optional<Twips> measureSample(LogicalFont& font, ValueType type, std::int32_t length)
{
    NewObjectOptions& options = getNewObjectOptions();
    const RDReportObjectFormat* objectFormat = options.getCommonFormat(type);
    const RDFieldFormat* fieldFormat = getDefaultFieldFormats().getFormatForValueType(type);
    if (!objectFormat || !fieldFormat || !options.getBorderFormat(type))
        return std::nullopt;
    return measureOnScreen(font, [&](CSDrawContext& context) -> std::optional<Twips> {
        FormattedValueText sample;
        const RDFieldFormat format(*fieldFormat);
        const RDFontColour fontColour(&font, RGB(0, 0, 0));
        if (failed(formatSampleWithFontColour(sample, &context, type, length, *objectFormat, format, fontColour)))
            return std::nullopt;
        return context.getTextExtent(sample.buildFullText()).width;
    });
}

/// The width of `text` in `font`, on the screen.
std::optional<Twips> measureText(LogicalFont& font, const std::wstring& text)
{
    return measureOnScreen(
        font, [&](CSDrawContext& context) -> std::optional<Twips> { return context.getTextExtent(text).width; });
}

/// A picture field is as large as the first picture of its records; one without any is a square inch.
TwipsSize measurePictureField(const RDReportDefinition& report, const RDFieldDefinition& field)
{
    static constexpr TwipsSize noPicture{1440, 1440};
    const GlobalMemory sample = report.getSampleBlobPicture(field);
    const std::unique_ptr<CSPicture> picture = sample ? loadPictureFile(sample.get()) : nullptr;
    TwipsSize size;
    if (!picture || !picture->getSize(size) || size.width <= 0 || size.height <= 0)
        return noPicture;
    return size;
}

} // namespace

std::optional<TwipsSize> DefaultObjectSizes::measureField(RDReportDefinition& report, const RDFieldDefinition& field,
                                                          bool withHeading)
{
    if (field.getValueType() == ValueType::blob)
        return measurePictureField(report, field);
    FontManager* fonts = report.getFontManager();
    const auto kind =
        field.getFieldKind() == FieldKind::groupName ? NewObjectFontKind::groupNameField : NewObjectFontKind::field;
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, kind) : nullptr;
    if (!font)
        return std::nullopt;
    ValueType type = field.getValueType();
    std::int32_t length = field.getLength();
    if (field.isMemoType()) {
        type = ValueType::string;
        length = stringBytes(longestStringSample);
    } else if (type == ValueType::string) {
        length = stringBytes(std::min(length / bytesPerCharacter - 1, longestStringSample));
    }
    const auto width = measureSample(*font, type, length);
    if (!width)
        return std::nullopt;
    TwipsSize size{*width, font->metrics().height};
    if (withHeading) {
        // The heading above the field shows its name: the field is at least as wide as that name.
        LogicalFont* headingFont = getNewObjectDefaultFont(*fonts, NewObjectFontKind::fieldHeading);
        if (!headingFont)
            return std::nullopt;
        const auto headingWidth = measureText(*headingFont, field.getName());
        if (!headingWidth)
            return std::nullopt;
        size.width = std::max(size.width, *headingWidth);
    }
    return size;
}

std::optional<TwipsSize> DefaultObjectSizes::measureUnbound(RDReportDefinition& report, ValueType type,
                                                            std::int32_t length)
{
    FontManager* fonts = report.getFontManager();
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::field) : nullptr;
    if (!font)
        return std::nullopt;
    // An unbound string's sample length counts its characters and their closing zero, as its formula shows them;
    // the sample is made from a length in bytes, as a string field gives it.
    if (type == ValueType::string)
        length = stringBytes(length - 1);
    const auto width = measureSample(*font, type, length);
    if (!width)
        return std::nullopt;
    return TwipsSize{*width, font->metrics().height};
}

TwipsSize DefaultObjectSizes::measureTextObject(RDReportDefinition& report)
{
    FontManager* fonts = report.getFontManager();
    const LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
    if (!font)
        return unmeasured;
    return {textObjectCharacters * font->metrics().averageCharWidth, font->metrics().height};
}

} // namespace zentyr
