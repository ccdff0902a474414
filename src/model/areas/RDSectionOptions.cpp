#include "model/areas/RDSectionOptions.h"

#include "model/areas/LayoutStorage.h"
#include "formats/PageTables.h"
#include "support/strings/Strings.h"

#include <tuple>

namespace zentyr {
namespace {

using Options = RDSectionOptionsInstance;
using Property = FormatPropertyId;

constexpr OptionRow optionRows[] = {
    {option<&Options::kind>},
    {option<&Options::isHeader>},
    {option<&Options::isSectionLevel>},
    {option<&Options::visible>},
    {option<&Options::showArea>},
    {option<&Options::newPageBefore>},
    {option<&Options::newPageAfter>},
    {option<&Options::keepTogether>},
    {option<&Options::suppressIfBlank>},
    {option<&Options::resetPageNumberAfter>},
    {option<&Options::printAtBottomOfPage>},
    {option<&Options::underlaySection>},
    {option<&Options::backColour>},
    {option<&Options::freeFormPlacement>, 0, Stored::sinceSecondLegacy},
    {option<&Options::reserveMinimumPageFooter>, 0, Stored::ifMore},
    {option<&Options::areaValue>, 0, Stored::ifMore},
    {option<&Options::cssClass>, 0, Stored::ifMore},
    {option<&Options::spareFlag1>, 0, Stored::ifMore},
    {option<&Options::spareFlag2>, 0, Stored::ifMore},
    {option<&Options::relativePositions>, 0, Stored::ifMore},
};

// The first two formulas say whether to suppress and whether to hide.
constexpr ConditionRow conditionRows[] = {
    {Property::sectionVisibility, 0, negatedOption<&Options::visible>},
    {Property::showArea, 0, negatedOption<&Options::showArea>},
    {Property::newPageBefore, 0, option<&Options::newPageBefore>},
    {Property::newPageAfter, 0, option<&Options::newPageAfter>},
    {Property::keepAreaOrSectionTogether, 0, option<&Options::keepTogether>},
    {Property::suppressBlankSection, 0, option<&Options::suppressIfBlank>},
    {Property::resetPageNAfter, 0, option<&Options::resetPageNumberAfter>},
    {Property::printAtBottomOfPage, 0, option<&Options::printAtBottomOfPage>},
    {Property::underlaySection, 0, option<&Options::underlaySection>},
    {Property::sectionBackColor, 0, option<&Options::backColour>, anyColour},
    {RDSectionOptions::areaValueProperty, 0, option<&Options::areaValue>, anyWholeNumber, Stored::ifMore,
     ConditionUse::storedOnly},
    {Property::cssClassText, 0, option<&Options::cssClass>, {}, Stored::ifMore, ConditionUse::storedOnly},
};

constexpr std::pair<SectionOption, OptionAccess> watchedOptions[] = {
    {SectionOption::visible, option<&Options::visible>},
    {SectionOption::newPageBefore, option<&Options::newPageBefore>},
    {SectionOption::newPageAfter, option<&Options::newPageAfter>},
    {SectionOption::keepTogether, option<&Options::keepTogether>},
    {SectionOption::suppressIfBlank, option<&Options::suppressIfBlank>},
    {SectionOption::resetPageNumberAfter, option<&Options::resetPageNumberAfter>},
    {SectionOption::printAtBottomOfPage, option<&Options::printAtBottomOfPage>},
    {SectionOption::underlaySection, option<&Options::underlaySection>},
    {SectionOption::backColour, option<&Options::backColour>},
    {SectionOption::areaValue, option<&Options::areaValue>},
    {SectionOption::cssClass, option<&Options::cssClass>},
    {SectionOption::relativePositions, option<&Options::relativePositions>},
};

/// In a combined view these belong to the section, and the other rows to the area.
constexpr Property sectionProperties[] = {Property::sectionVisibility, Property::suppressBlankSection,
                                          Property::keepAreaOrSectionTogether, Property::underlaySection,
                                          Property::sectionBackColor};

/// In the order of their automation codes.
constexpr std::wstring_view conditionNames[] = {
    L"Suppress",        L"PrintAtBottomOfPage",  L"NewPageAfter",    L"NewPageBefore", L"KeepTogether",
    L"SuppressIfBlank", L"ResetPageNumberAfter", L"UnderlaySection", L"BackColor",     L"ShowArea",
};

void copyOption(RDSectionOptions& target, const RDSectionOptions& source, Property property)
{
    const OptionAccess& access = findConditionRow(Options::table, property)->access;
    access.assign(target, access.get(source));
    target.conditions().copyFrom(&source.conditions(), property);
}

void switchOff(RDSectionOptions& options, Property property)
{
    // Options that belong nowhere have everything off.
    copyOption(options, RDSectionOptions(), property);
}

} // namespace

constinit const FormatTable RDSectionOptionsInstance::table{
    .options = optionRows,
    .conditions = conditionRows,
    .instanceRecord = formatRecord(254, LengthWidth::byte),
    .conditionRecord = formatRecord(255, LengthWidth::word),
    .hasLegacyBaseVersion = false,
};

RDSectionOptionsInstance::RDSectionOptionsInstance(AreaPairKind kind, bool isHeader, bool isSectionLevel)
    : RDFormatOptionsBase(table), kind(kind), isHeader(isHeader), isSectionLevel(isSectionLevel)
{
    keepTogether = isOfPage() || isSectionLevel;
    if (isSectionLevel)
        return;
    newPageBefore = kind == AreaPairKind::report && isHeader;
    newPageAfter = (isOfPage() || kind == AreaPairKind::report) && !isHeader;
    printAtBottomOfPage = isOfPage() && !isHeader;
}

bool RDSectionOptionsInstance::canEditPageBreak(bool isInsideReport) const
{
    // A report always begins and ends with a page break.
    const bool isAtEndOfReport = kind == AreaPairKind::report && !isInsideReport && coversArea();
    return !isOfPage() && !isAtEndOfReport && !isLocked();
}

Status RDSectionOptionsInstance::writeExportRecord(CSRecordStream& stream) const
{
    const PageTables* tables = PageTables::of(stream);
    return stream.writeRecord(formatExportRecord(92), tables ? tables->stringIndex(cssClass) : PageTables::absent,
                              formulaChangedMask);
}

bool RDSectionOptionsInstance::exportsAlike(const RDSectionOptionsInstance& other) const
{
    const auto switches = [](const RDSectionOptionsInstance& options) {
        return std::tuple(options.visible, options.showArea, options.newPageBefore, options.newPageAfter,
                          options.keepTogether, options.suppressIfBlank, options.resetPageNumberAfter,
                          options.printAtBottomOfPage, options.underlaySection, options.freeFormPlacement,
                          options.reserveMinimumPageFooter, options.relativePositions, options.formulaChangedMask);
    };
    return switches(*this) == switches(other) && cssClass == other.cssClass && backColour == other.backColour;
}

Status RDSectionOptionsInstance::readRecords(CSRecordStream& stream, RDFieldManager& fields)
{
    reserveMinimumPageFooter = false;
    areaValue = 0;
    return RDFormatOptionsBase::readRecords(stream, fields);
}

void RDSectionOptionsInstance::repairLoadedOptions()
{
    if (backColour != noBackColour)
        backColour &= RGB(255, 255, 255);
}

RDSectionOptions::RDSectionOptions(AreaPairKind kind, bool isHeader, bool isSectionLevel, bool inheritedReadOnly)
    : ConditionalFormat(Options(kind, isHeader, isSectionLevel))
{
    this->inheritedReadOnly = inheritedReadOnly;
}

void RDSectionOptions::assign(const RDSectionOptionsInstance& source)
{
    if (&source == this)
        return;
    assignOptions(source);
    if (const ConditionFormulas* formulas = source.getConditions())
        conditions() = *formulas;
    else
        conditions().clear();
}

bool RDSectionOptions::asksFor(FormatPropertyId property) const
{
    const OptionAccess& access = findConditionRow(table, property)->access;
    return hasFormula(property) || access.get(*this) != access.get(RDSectionOptions());
}

void RDSectionOptions::takeOptionFrom(RDSectionOptions& other, FormatPropertyId property)
{
    copyOption(*this, other, property);
    switchOff(other, property);
}

void RDSectionOptions::takePageBreakOptionsFrom(RDSectionOptions& other)
{
    takeOptionFrom(other, Property::newPageAfter);
    takeOptionFrom(other, Property::resetPageNAfter);
}

Status RDSectionOptions::applyConditions(RDSectionOptionsInstance& instance, DSRecordWindow& record,
                                         const FLFormatContext& context) const
{
    RETURN_IF_ERROR(ConditionalFormat::applyConditions(instance, record, context));
    instance.freeFormPlacement = true;
    instance.formulaChangedMask = 0;
    for (const auto& [bit, access] : watchedOptions) {
        if (access.get(instance) != access.get(*this))
            instance.formulaChangedMask |= static_cast<OptionBits>(bit);
    }
    return Status::ok;
}

HRESULT RDSectionOptions::conditionFormulaTypeFromName(std::wstring_view name, std::int32_t& type)
{
    const auto* found = std::ranges::find_if(conditionNames, [&](auto known) { return equalsNoCase(known, name); });
    if (found == std::end(conditionNames))
        return E_INVALIDARG;
    type = static_cast<std::int32_t>(found - conditionNames);
    return S_OK;
}

Status RDSectionOptions::writeCopy(CSFileBase& file) const
{
    return writeThroughArchive(file, [this](CSArchive& archive) { return storeToArchive(archive); });
}

Status RDSectionOptions::readCopy(CSFileBase& file, RDFieldManager& fields, std::unique_ptr<RDSectionOptions>& options)
{
    options.reset();
    CSArchive archive(file, ArchiveMode::load);
    auto loaded = std::make_unique<RDSectionOptions>();
    RETURN_IF_ERROR(loaded->loadFromArchive(archive, fields));
    options = std::move(loaded);
    return Status::ok;
}

RDCombinedSectionOptions::RDCombinedSectionOptions(const RDSectionOptions& area, const RDSectionOptions& section)
    : RDSectionOptions(area)
{
    isSectionLevel = false;
    for (const Property property : sectionProperties)
        copyOption(*this, section, property);
    freeFormPlacement = section.freeFormPlacement;
    relativePositions = section.relativePositions;
}

void splitCombinedOptions(const RDSectionOptions& combined, RDSectionOptions& areaPart, RDSectionOptions& sectionPart)
{
    // The combined set shows no option twice: what it does not show of the area or of the section stays as it was, so
    // that an area suppressed or kept together, or a section's own page breaks, outlive an edit of the line.
    const RDSectionOptions area(areaPart);
    const bool areaFreeForm = areaPart.freeFormPlacement;
    const bool areaRelative = areaPart.relativePositions;
    const RDSectionOptions section(sectionPart);
    areaPart.assign(combined);
    sectionPart.assign(combined);
    for (const ConditionRow& row : conditionRows) {
        const bool isOfSection = std::ranges::count(sectionProperties, row.property) != 0;
        if (isOfSection)
            copyOption(areaPart, area, row.property);
        else
            copyOption(sectionPart, section, row.property);
    }
    areaPart.isSectionLevel = false;
    areaPart.freeFormPlacement = areaFreeForm;
    areaPart.relativePositions = areaRelative;
    sectionPart.isSectionLevel = true;
}

} // namespace zentyr
