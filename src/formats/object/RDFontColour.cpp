#include "formats/object/RDFontColour.h"

#include "document/DefinitionBeingRead.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <algorithm>

namespace zentyr {

namespace {

using Property = FormatPropertyId;

constexpr RecordType endRecord = formatRecord(258, LengthWidth::none);

constexpr OptionRow options[] = {{option<&RDFontColourInstance::colour>}};

constexpr ConditionRow conditionRows[] = {
    {Property::fontColor, 0x200000, option<&RDFontColourInstance::colour>, anyColour},
    {.property = Property::fontSize, .bit = 0x10000, .stored = Stored::ifMore},
    {.property = Property::fontStrikeout, .bit = 0x20000, .stored = Stored::ifMore},
    {.property = Property::fontUnderline, .bit = 0x40000, .stored = Stored::ifMore},
    {.property = Property::fontStyle, .bit = 0x80000, .stored = Stored::ifMore},
    {.property = Property::fontName, .bit = 0x100000, .stored = Stored::ifMore},
};

/// By HighlightFontStyle.
constexpr std::wstring_view highlightedStyles[] = {L"", L"ztRegular", L"ztItalic", L"ztBold", L"ztBoldItalic"};

/// What a name formula yields to leave the face alone.
constexpr wchar_t defaultFaceName[] = L"DefaultFont";
/// The face of a font whose characters are turned for writing downwards begins with this.
constexpr wchar_t verticalFacePrefix = L'@';
constexpr std::uint32_t charSetBit = 0x08000000;

// The bits of a style formula's result
constexpr int boldStyle = 1;
constexpr int italicStyle = 2;

constexpr double smallestSize = 20;
constexpr double largestSize = 32760;

/// The font as its formulas see it.
struct FontChoices
{
    explicit FontChoices(const LogicalFont& font)
        : points(font.style().size / twipsPerPoint),
          styleCode((font.isBold() ? boldStyle : 0) | (font.style().italic ? italicStyle : 0)),
          strikeOut(font.style().strikeOut),
          underline(font.style().underline)
    {}

    double points;
    double styleCode;
    bool strikeOut;
    bool underline;
    bool hasSize = false;
    std::optional<std::wstring> faceName;
};

Status evaluateFontFormulas(const ConditionFormulas& formulas, DSRecordWindow& record, const FLFormatContext& context,
                            FontChoices& font)
{
    if (auto* formula = formulas.getCompiled(Property::fontSize)) {
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, anyNumber, font.points));
        font.hasSize = true;
    }
    if (auto* formula = formulas.getCompiled(Property::fontStrikeout))
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, font.strikeOut));
    if (auto* formula = formulas.getCompiled(Property::fontUnderline))
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, font.underline));
    if (auto* formula = formulas.getCompiled(Property::fontStyle))
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, anyWholeNumber, font.styleCode));
    if (auto* formula = formulas.getCompiled(Property::fontName))
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, font.faceName.emplace(defaultFaceName)));
    return Status::ok;
}

FontStyle chooseStyle(const LogicalFont& design, const FontChoices& choices)
{
    FontStyle style = design.style();
    style.strikeOut = choices.strikeOut;
    style.underline = choices.underline;
    if (choices.hasSize)
        style.size = static_cast<Twips>(std::clamp(choices.points * twipsPerPoint, smallestSize, largestSize));

    const double code = choices.styleCode;
    if (code != FontChoices(design).styleCode && code >= 0 && code <= (boldStyle | italicStyle)) {
        style.weight = static_cast<int>(code) & boldStyle ? FW_BOLD : FW_NORMAL;
        style.italic = static_cast<int>(code) & italicStyle;
    }
    return style;
}

/// The design font where no other can be had.
LogicalFont& chooseFont(LogicalFont& design, const FontChoices& choices)
{
    FontManager* fonts = design.getManager();
    if (!fonts)
        return design;

    const FontFace* face = nullptr;
    if (choices.faceName && *choices.faceName != defaultFaceName && fonts->getPrinter())
        face = fonts->getPrinter()->findFace(*choices.faceName);

    const FontStyle style = chooseStyle(design, choices);
    if (!face && style == design.style())
        return design;
    LogicalFont* font = fonts->getFont(face ? *face : design.face(), style);
    return font ? *font : design;
}

FontManager* fontsOf(const RDReportDefinition* report)
{
    return report ? report->getFontManager() : nullptr;
}

/// All of an archived font but its weight.
Status transferCharFormat(CSArchive& archive, CSCharFormat& format)
{
    return archive.transfer(format.faceName, unused<std::wstring>(), unused<std::uint8_t>(DEFAULT_CHARSET),
                            asByte(format.pitchAndFamily), format.faceData, format.size, format.mask, format.effects);
}

/// The oldest archives only tell whether the font is bold.
std::int32_t weightFromEffects(const CSCharFormat& format)
{
    if (!(format.mask & CSCharFormat::boldBit))
        return FW_DONTCARE;
    return format.effects & CSCharFormat::boldBit ? FW_BOLD : FW_NORMAL;
}

} // namespace

constinit const FormatTable RDFontColourInstance::table{
    .options = options,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(256, LengthWidth::byte),
    .conditionRecord = formatRecord(257, LengthWidth::byte),
};

bool RDFontColourInstance::operator==(const RDFontColourInstance& other) const
{
    if (colour != other.colour || conditionChangedFlags != other.conditionChangedFlags)
        return false;
    if (!m_font || !other.m_font || m_font == other.m_font)
        return m_font == other.m_font;
    return m_font->style() == other.m_font->style() && m_font->face() == other.m_font->face();
}

Status RDFontColourInstance::writeExportRecord(CSRecordStream& stream) const
{
    const CSCharFormat format = getCharFormat();
    const Twips height = m_font ? m_font->metrics().height : 0;
    return stream.writeRecord(formatExportRecord(13), format.mask | charSetBit, format.faceName, L"",
                              std::uint8_t{DEFAULT_CHARSET}, asByte(format.pitchAndFamily), format.faceData,
                              asCompactLong(format.size), asCompactLong(height), format.effects, format.weight, colour,
                              asByte(format.faceName.starts_with(verticalFacePrefix)), conditionChangedFlags);
}

Status RDFontColourInstance::storeToArchive(CSArchive& archive) const
{
    CSCharFormat format = getCharFormat();
    RETURN_IF_ERROR(transferCharFormat(archive, format));
    RETURN_IF_ERROR(archive.write(format.weight));
    return RDFormatOptionsBase::storeToArchive(archive);
}

Status RDFontColourInstance::loadFromArchive(CSArchive& archive, RDFieldManager& fields)
{
    FontManager* fonts = fontsOf(fields.getReportDefinition());
    if (!fonts)
        return reportError(Status::notSupported);

    CSCharFormat format;
    RETURN_IF_ERROR(transferCharFormat(archive, format));
    RETURN_IF_ERROR(archive.read(format.weight));
    setFont(fonts->getFontForCharFormat(format));
    return RDFormatOptionsBase::loadFromArchive(archive, fields);
}

Status RDFontColourInstance::serialize(CSArchive& archive)
{
    Stored newest = Stored::always;
    RETURN_IF_ERROR(archive.readLegacyVersion(formatLegacyVersion));
    RETURN_IF_ERROR(readFormatLegacyVersion(archive, true, newest));

    CSCharFormat format;
    RETURN_IF_ERROR(transferCharFormat(archive, format));
    format.weight = weightFromEffects(format);
    if (newest != Stored::always)
        RETURN_IF_ERROR(archive.read(format.weight));
    RETURN_IF_ERROR(archive.read(colour));

    FontManager* fonts = fontsOf(definitionOfArchive(archive));
    if (!fonts)
        return reportError(Status::notSupported);
    setFont(fonts->getFontForCharFormat(format));
    return getConditions() ? getConditions()->loadLegacy(archive) : Status::ok;
}

Status RDFontColour::generateHighlightingFormulas(const HighlightingSource& source)
{
    m_highlighting.clear();
    const Status colourStatus =
        m_highlighting.generate(source, Property::fontColor, FormulaResultKind::foregroundColour,
                                [](const HighlightingRule& rule) { return highlightingColourText(rule.fontColour); });
    const auto styleText = [](const HighlightingRule& rule) {
        const auto row = static_cast<std::size_t>(rule.fontStyle);
        return row < std::size(highlightedStyles) ? std::wstring(highlightedStyles[row]) : std::wstring();
    };
    RETURN_IF_ERROR(m_highlighting.generate(source, Property::fontStyle, FormulaResultKind::fontStyle, styleText));
    return colourStatus;
}

void RDFontColour::visitConditionFormulas(FieldCollector& collector) const
{
    conditions().collectFields(collector);
    m_highlighting.collectFields(collector);
}

Status RDFontColour::writeRecords(CSRecordStream& stream) const
{
    if (!getFont())
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(RDFormatOptionsBase::writeRecords(stream));
    RETURN_IF_ERROR(FontManager::writeFont(stream, *getFont()));
    return stream.writeRecord(endRecord);
}

Status RDFontColour::readRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    FontManager* fonts = fontsOf(fields.getReportDefinition());
    if (!fonts)
        return reportError(Status::notSupported);

    RETURN_IF_ERROR(RDFormatOptionsBase::readRecords(stream, fields));
    LogicalFont* font = nullptr;
    RETURN_IF_ERROR(fonts->readFont(stream, font));
    setFont(font);
    return stream.readRecord(endRecord);
}

Status RDFontColour::applyConditions(RDFontColourInstance& instance, DSRecordWindow& record,
                                     const FLFormatContext& context) const
{
    const ConditionRow& colourRow = conditionRows[0];
    if (auto* formula = conditions().getCompiled(Property::fontColor))
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, colourRow, instance));

    std::optional<FontChoices> choices;
    if (getFont())
        RETURN_IF_ERROR(evaluateFontFormulas(conditions(), record, context, choices.emplace(*getFont())));

    if (auto* formula = m_highlighting.getCompiled(Property::fontColor))
        RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, colourRow, instance));
    if (choices) {
        if (auto* formula = m_highlighting.getCompiled(Property::fontStyle))
            RETURN_IF_ERROR(evaluateFormatFormula(*formula, &record, context, anyWholeNumber, choices->styleCode));
        instance.setFont(&chooseFont(*getFont(), *choices));
    }

    instance.conditionChangedFlags =
        (instance.colour != colour ? colourChanged : 0) | (instance.getFont() != getFont() ? fontChanged : 0);
    return Status::ok;
}

} // namespace zentyr
