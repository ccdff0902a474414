#include "formats/object/RDReportObjectFormat.h"

#include "fields/RDFormulaFieldDefinition.h"
#include "formats/PageTables.h"

#include <algorithm>

namespace zentyr {

namespace {

using Format = RDReportObjectFormatInstance;
using Property = FormatPropertyId;

/// The formula language's alignment constants include the vertical ones.
constexpr ResultRange alignments{0, 8};

constexpr OptionAccess toolTipResult = option<&Format::toolTipResult>;
/// Records have a place for the result, and leave it empty.
constexpr OptionAccess blankToolTipResult{OptionType::text, [](const RDFormatOptionsBase&) { return OptionValue{}; },
                                          toolTipResult.assign, toolTipResult.set};

constexpr OptionRow options[] = {
    {option<&Format::visible>, ObjectOption::visible},
    {option<&Format::horizontalAlignment>, ObjectOption::horizontalAlignment},
    {option<&Format::verticalAlignment>},
    {option<&Format::keepTogether>, ObjectOption::keepTogether},
    {option<&Format::splitBorder>, ObjectOption::splitBorder},
    {option<&Format::canGrow>, ObjectOption::canGrow},
    {blankToolTipResult, 0, Stored::sinceSecondLegacy},
    {option<&Format::hyperlinkText>, ObjectOption::hyperlink, Stored::ifMore},
    {option<&Format::rotation>, ObjectOption::rotation, Stored::ifMore},
    {option<&Format::cssClass>, ObjectOption::cssClass, Stored::ifMore},
    {option<&Format::lockPositionAndSize>, ObjectOption::lockPositionAndSize, Stored::ifMore},
    {option<&Format::readOnly>, ObjectOption::readOnly, Stored::ifMore},
    {option<&Format::toolTipText>, ObjectOption::toolTipText, Stored::ifMore},
    {option<&Format::hyperlinkType, &Format::setHyperlinkType>, ObjectOption::hyperlink, Stored::ifMore},
    {option<&Format::reserved>, 0, Stored::ifMore},
    {option<&Format::repeatOnHorizontalPages>, ObjectOption::repeatOnHorizontalPages, Stored::ifMore},
};

/// As in a record, but with the tool-tip result.
constexpr auto archiveOptions = [] {
    std::array<OptionAccess, std::size(options)> accesses;
    std::ranges::transform(options, accesses.begin(), [](const OptionRow& row) {
        return row.stored == Stored::sinceSecondLegacy ? toolTipResult : row.access;
    });
    return accesses;
}();

constexpr ConditionRow conditionRows[] = {
    {Property::objectVisibility, 0x10000, negatedOption<&Format::visible>},
    {Property::horAlignment, 0x20000, option<&Format::horizontalAlignment>, alignments},
    {.property = Property::verAlignment, .bit = 0x40000, .use = ConditionUse::dropped},
    {Property::keepObjectTogether, 0x80000, option<&Format::keepTogether>},
    {Property::splitAdornment, 0x100000, negatedOption<&Format::splitBorder>},
    {Property::expand, 0x200000, option<&Format::canGrow>},
    {Property::toolTipText, 0x400000, toolTipResult, {}, Stored::sinceSecondLegacy},
    {Property::hyperlinkText, ObjectOption::hyperlinkFormula, option<&Format::hyperlinkText>, {}, Stored::ifMore},
    {Property::rotation, 0x800000, option<&Format::rotation>, anyNumber, Stored::ifMore, ConditionUse::storedOnly},
    {Property::cssClassText, 0x2000000, option<&Format::cssClass>, {}, Stored::ifMore},
    {Property::displayString, 0x4000000, option<&Format::displayString>, {}, Stored::ifMore},
};

std::uint32_t findChanges(const Format& evaluated, const Format& design)
{
    const auto flagIfChanged = [&](auto member, std::uint32_t flag) {
        return evaluated.*member != design.*member ? flag : 0;
    };
    return flagIfChanged(&Format::visible, Format::visibleChanged) |
           flagIfChanged(&Format::splitBorder, Format::splitBorderChanged) |
           flagIfChanged(&Format::canGrow, Format::canGrowChanged) |
           flagIfChanged(&Format::horizontalAlignment, Format::alignmentChanged) |
           flagIfChanged(&Format::rotation, Format::rotationChanged) |
           flagIfChanged(&Format::cssClass, Format::cssClassChanged);
}

} // namespace

constinit const FormatTable RDReportObjectFormatInstance::table{
    .options = options,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(252, LengthWidth::dword),
    .conditionRecord = formatRecord(253, LengthWidth::dword),
    .archiveOptions = archiveOptions,
};

RDReportObjectFormatInstance::RDReportObjectFormatInstance() : RDFormatOptionsBase(table)
{
    markOption(ObjectOption::verticalAlignment);
}

void RDReportObjectFormatInstance::setHyperlinkType(HyperlinkType type)
{
    hyperlinkType = type;
    if (type == HyperlinkType::none) {
        hyperlinkText.clear();
        setConditionFormula(nullptr, Property::hyperlinkText);
    }
}

void RDReportObjectFormatInstance::copyChangedFrom(const RDFormatOptionsBase& other)
{
    const HyperlinkType ownType = hyperlinkType;
    const HyperlinkType otherType = static_cast<const Format&>(other).hyperlinkType;
    RDFormatOptionsBase::copyChangedFrom(other);

    if (otherType == HyperlinkType::mixed)
        hyperlinkType = ownType;
    else if (getConditions() && other.hasOption(ObjectOption::hyperlinkFormula))
        hyperlinkType = otherType;
}

void RDReportObjectFormatInstance::repairLoadedOptions()
{
    if (horizontalAlignment < HorizontalAlignment::byValueType || horizontalAlignment > HorizontalAlignment::justified)
        horizontalAlignment = HorizontalAlignment::byValueType;
    verticalAlignment = VerticalAlignment::top;
}

Status RDReportObjectFormatInstance::readRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    const Status status = RDFormatOptionsBase::readRecords(stream, fields);
    toolTipResult.clear();
    return status;
}

Status RDReportObjectFormatInstance::writeExportRecord(CSRecordStream& stream) const
{
    const PageTables* tables = PageTables::of(stream);
    return stream.writeRecord(formatExportRecord(14),
                              packFlags({visible, splitBorder, canGrow, lockPositionAndSize, readOnly}),
                              asCompact(horizontalAlignment), asCompact(rotation),
                              tables ? tables->stringIndex(cssClass) : PageTables::absent, formulaChangedFlags);
}

bool RDReportObjectFormat::hasCompiledConditionsWithFlag(bool FormulaTraits::* flag) const
{
    return std::ranges::any_of(conditionRows, [&](const ConditionRow& row) {
        const RDFormulaFieldDefinition* formula = conditions().getCompiled(row.property);
        return formula && formula->getTraits().*flag;
    });
}

Status RDReportObjectFormat::applyConditions(RDReportObjectFormatInstance& instance, DSRecordWindow& record,
                                             const FLFormatContext& context) const
{
    RETURN_IF_ERROR(conditions().apply(instance, &record, context));
    if (instance.rotation != 0)
        instance.canGrow = false;
    instance.formulaChangedFlags = findChanges(instance, *this);
    return Status::ok;
}

} // namespace zentyr
