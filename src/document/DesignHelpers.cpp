/*
 * Works out the size, spread and position of objects being placed, builds the formula that names a
 * group instance, and stores a copied report part in the user's options. The functions stand
 * alone: none calls another declared beside it, and apart from the stored options each gives its
 * result as a return value. Where a result cannot be worked out they return a usable default, such
 * as one inch each way, a single line or an empty formula, and report no error.
 */
#include "document/DesignHelpers.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/valuetext/SampleValueText.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/RDReportObject.h"
#include "pages/fonts/LogicalFont.h"
#include "support/drawing/CSDrawContext.h"
#include "support/options/PasteReportPartInfoOptions.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr int longestSample = 40;
constexpr Twips lineGap = 240;

bool isIntegerValued(const RDFieldDefinition& field)
{
    // Leans on the order of the enumerators: each type up to and including uint32 counts as an
    // integer, so one inserted before it would too.
    return field.getValueType() <= ValueType::uint32;
}

} // namespace

TwipsSize getFieldDefaultSize(RDReportDefinition& report, const RDFieldDefinition& field, int characterCount)
{
    constexpr TwipsSize fallback{twipsPerInch, twipsPerInch};
    constexpr int bytesPerCharacter = sizeof(wchar_t);

    const ValueType type = field.isMemoType() ? ValueType::string : field.getValueType();
    // The length is in bytes and one character is taken off: with two-byte characters, 22 bytes
    // give 22 / 2 - 1 = 10. The sample call below reverses this, (10 + 1) * 2 = 22.
    if (characterCount == 0)
        characterCount = field.getLength() / bytesPerCharacter - 1;
    if (field.isMemoType() || characterCount > longestSample)
        characterCount = longestSample;

    const RDFieldFormat* format = getDefaultFieldFormats().getFormatForValueType(type);
    const auto fontKind =
        field.getFieldKind() == FieldKind::summary ? NewObjectFontKind::summaryField : NewObjectFontKind::field;
    // A type without a default format gets no font either, so the check below also guards the
    // later use of `*format`.
    const LogicalFont* font = format ? getNewObjectDefaultFont(*report.getFontManager(), fontKind) : nullptr;
    if (!font)
        return fallback;

    const WindowDc screen(GetActiveWindow());
    CSDrawContext context(screen.get());
    FormattedValueText sample;
    if (!context.setFont(font) ||
        failed(formatSampleValueText(sample, nullptr, type, (characterCount + 1) * bytesPerCharacter, *format)))
        return fallback;
    // The height comes from the font and not from the sample, so fields in one font start equally
    // high whatever their text.
    return {context.getTextExtent(sample.buildFullText()).width, font->metrics().height};
}

ColumnLayout computeColumnLayout(TwipsSize room, int fieldCount, Twips fieldWidth)
{
    // Catches a zero width before the division below, and multiplies in 64 bits so that many wide
    // fields cannot overflow.
    if (fieldWidth <= 0 || std::int64_t{fieldCount} * fieldWidth <= room.width)
        return {};
    const int fieldsPerLine = std::max(room.width / fieldWidth, 1);
    const int lines = std::max((fieldCount + fieldsPerLine - 1) / fieldsPerLine, 1);
    // Lines have one gap fewer than their number, hence the gap added first. For a room of 9000 by
    // 3000 and ten fields of 2000: 4 per line, 3 lines, (3000 + 240) / 3 - 240 = 840.
    return {fieldsPerLine, lines, std::max((room.height + lineGap) / lines - lineGap, 0)};
}

Twips getLowestObjectBottom(const RDSection& section, const RDReportObject* except)
{
    Twips lowest = 0;
    for (const auto& object : section.objects()) {
        const RDFieldDefinition* field = object->isField() ? object->getFieldDefinition() : nullptr;
        if (&*object != except && !(field && field->getFieldKind() == FieldKind::olapGeneration))
            lowest = std::max(lowest, object->getRect().bottom);
    }
    return lowest;
}

std::wstring buildDataContextFormula(const RDReportObject* object, bool wholeNumbers)
{
    const RDSection* section = object ? object->getSection() : nullptr;
    if (!section)
        return {};

    std::wstring formula;
    for (const RDGroupAreaPair* group : section->getReportDefinition()->getGroupAreaPairs()) {
        const RDFieldDefinition* field = group->getGroupOptions().getConditionField();
        // Stops instead of skipping, so the path has no hole in it; this counts on the pairs being
        // listed from the outermost inwards.
        if (group->getGroupLevel() > section->getLevel() || !field)
            break;
        formula += formula.empty() ? L"\"/\"+" : L"+\"/\"+";
        if (field->getValueType() == ValueType::string)
            formula += field->getFormulaForm();
        else
            formula += L"CStr(" + field->getFormulaForm() + (wholeNumbers && isIntegerValued(*field) ? L",0)" : L")");
    }
    return formula;
}

void storePasteReportPartInfo(const ReportPartInfo& part)
{
    constexpr wchar_t wholeReport[] = L"/";
    PasteReportPartInfoOptions& options = getPasteReportPartInfoOptions();
    options.reportUri = part.reportUri;
    options.objectName = part.objectName;
    options.repositoryReportIdentifier = part.reportIdentifier;
    options.dataContext = part.dataContext.empty() ? wholeReport : part.dataContext;
    // The preview context becomes "/" only when both contexts are empty. With "/A" and no preview
    // context, the preview and design contexts are stored empty; with "/A" and "/B" the design
    // context becomes "/A".
    options.previewDataContext =
        part.previewDataContext.empty() && part.dataContext.empty() ? wholeReport : part.previewDataContext;
    options.designDataContext = part.previewDataContext.empty() ? std::wstring() : part.dataContext;
    options.packageId = part.packageId;
    options.save();
}

} // namespace zentyr
