// How an area or a section is printed: whether it is shown, where pages break around it, its background. Every area
// and every section owns one RDSectionOptions; evaluating its formulas for a record gives an RDSectionOptionsInstance.
//
// See RDFormatOptionsBase.h for what all formats can do. setConditionFormula reaches the formulas from
// FormatPropertyId::sectionVisibility to sectionBackColor; `conditions()` also reaches that of the style-sheet class.
#pragma once

#include "formats/ConditionalFormat.h"
#include "model/AreaPairKind.h"
#include "support/drawing/NoBackColour.h"

#include <windows.h>

#include <memory>
#include <string>

namespace zentyr {

class CSFileBase;

/// The bits of formulaChangedMask.
enum class SectionOption : std::uint32_t {
    visible = 1 << 0,
    newPageBefore = 1 << 1,
    newPageAfter = 1 << 2,
    keepTogether = 1 << 3,
    suppressIfBlank = 1 << 4,
    resetPageNumberAfter = 1 << 5,
    printAtBottomOfPage = 1 << 6,
    underlaySection = 1 << 7,
    backColour = 1 << 8,
    areaValue = 1 << 9,
    cssClass = 1 << 10,
    relativePositions = 1 << 11,
};

class RDSectionOptionsInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDSectionOptionsInstance, RDFormatOptionsBase)

public:
    /// With the defaults of that place in a report.
    explicit RDSectionOptionsInstance(AreaPairKind kind = AreaPairKind::none, bool isHeader = false,
                                      bool isSectionLevel = false);

    bool isLocked() const { return readOnly || inheritedReadOnly; }
    bool isChangedByFormula(SectionOption option) const { return formulaChangedMask & static_cast<OptionBits>(option); }

    // Which options the designer offers

    /// Whether these stand for an area and its only section together.
    virtual bool isCombinedView() const { return false; }
    bool canEditSuppress() const { return !inheritedReadOnly; }
    bool canEditHide() const { return !isOfPage() && coversArea() && !inheritedReadOnly; }
    bool canEditNewPageBefore() const { return canEditPageBreak(!isHeader); }
    bool canEditNewPageAfter() const { return canEditPageBreak(isHeader); }
    bool canEditKeepTogether() const { return !isOfPage() && !isLocked(); }
    bool canEditSuppressIfBlank() const { return canEditSectionOption(); }
    bool canEditResetPageNumberAfter() const { return !isLocked(); }
    bool canEditPrintAtBottomOfPage() const { return !isOfPage() && !isLocked(); }
    bool canEditUnderlaySection() const { return canEditSectionOption(); }
    bool canEditFreeFormPlacement() const { return canEditSectionOption(); }
    bool canEditRelativePositions() const { return canEditSectionOption(); }
    bool canEditReserveMinimumPageFooter() const { return isOfPage() && !isHeader && canEditAreaOption(); }
    // Any other option that only sections have, such as the background, or only areas.
    bool canEditSectionOption() const { return (isSectionLevel || isCombinedView()) && !isLocked(); }
    bool canEditAreaOption() const { return coversArea() && !isLocked(); }

    Status readRecords(CSRecordStream& stream, RDFieldManager& fields) override;
    /// Record 92 of an encapsulated page: the CSS class as its index in the stream's PageTables, and which options
    /// formulas changed.
    Status writeExportRecord(CSRecordStream& stream) const;
    /// What a page file tells of a section's format: its switches, its CSS class and its background.
    bool exportsAlike(const RDSectionOptionsInstance& other) const;

    // Whose options these are
    AreaPairKind kind;
    bool isHeader;
    bool isSectionLevel;

    bool visible = true;  ///< The opposite of Suppress (No Drill-Down).
    bool showArea = true; ///< The opposite of Hide (Drill-Down OK).
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool keepTogether = false;
    bool suppressIfBlank = false;
    bool resetPageNumberAfter = false;
    bool printAtBottomOfPage = false;
    bool underlaySection = false;
    COLORREF backColour = noBackColour;
    std::int32_t areaValue = 0; ///< Kept and evaluated, but layout does not read it.
    bool freeFormPlacement = true;
    bool reserveMinimumPageFooter = false;
    bool relativePositions = false;
    std::wstring cssClass;

    // Neither is stored.
    bool readOnly = false;
    bool inheritedReadOnly = false; ///< The section's area is read-only.

    // Both are only carried through the stored forms.
    std::uint16_t spareFlag1 = 0;
    std::uint16_t spareFlag2 = 0;

    OptionBits formulaChangedMask = 0; ///< Of an evaluated instance: the options that differ from the design's.

    static const FormatTable table;

protected:
    void repairLoadedOptions() override;

private:
    bool isOfPage() const { return kind == AreaPairKind::page; }
    bool coversArea() const { return !isSectionLevel || isCombinedView(); }
    bool canEditPageBreak(bool isInsideReport) const;
};

class RDSectionOptions : public ConditionalFormat<RDSectionOptionsInstance>
{
    DECLARE_PERSISTENT_CLASS(RDSectionOptions, RDSectionOptionsInstance)

public:
    /// The row of the table for the formula of areaValue, which has no property.
    static constexpr FormatPropertyId areaValueProperty = FormatPropertyId::none;

    RDSectionOptions() = default;
    RDSectionOptions(AreaPairKind kind, bool isHeader, bool isSectionLevel, bool inheritedReadOnly = false);

    /// Takes the values, and clones of the formulas. A plain instance has none, and so leaves none.
    void assign(const RDSectionOptionsInstance& source);

    bool hasFormula(FormatPropertyId property) const { return conditions().get(property) != nullptr; }
    /// Present and compiled.
    bool hasActiveFormula(FormatPropertyId property) const { return conditions().getCompiled(property) != nullptr; }
    bool hasActiveSuppressFormula() const { return hasActiveFormula(FormatPropertyId::sectionVisibility); }
    // Whatever the record.
    bool isAlwaysSuppressed() const { return !visible && !hasActiveSuppressFormula(); }
    bool isAlwaysHidden() const { return !showArea && !hasActiveFormula(FormatPropertyId::showArea); }

    /// Whether the option is switched on, or has a formula.
    bool asksFor(FormatPropertyId property) const;
    /// Moves one option and its formula here, and leaves the other's switched off.
    void takeOptionFrom(RDSectionOptions& other, FormatPropertyId property);
    /// The same for what happens after a section: the new page and the reset of its number.
    void takePageBreakOptionsFrom(RDSectionOptions& other);

    void collectFieldReferences(FieldCollector& collector) const { visitConditionFormulas(collector); }

    /// The automation code of the formula of "Suppress", "BackColor" ..., in any letter case; else E_INVALIDARG.
    static HRESULT conditionFormulaTypeFromName(std::wstring_view name, std::int32_t& type);

    // Snapshots for undo. The formulas are made anew in `fields`.
    Status writeCopy(CSFileBase& file) const;
    static Status readCopy(CSFileBase& file, RDFieldManager& fields, std::unique_ptr<RDSectionOptions>& options);

protected:
    Status applyConditions(RDSectionOptionsInstance& instance, DSRecordWindow& record,
                           const FLFormatContext& context) const override;
};

/// The options of an area and of its only section as one set, which is how the user sees them.
class RDCombinedSectionOptions final : public RDSectionOptions
{
public:
    RDCombinedSectionOptions(const RDSectionOptions& area, const RDSectionOptions& section);

    bool isCombinedView() const override { return true; }
};

/// Gives each of the two its share of the combined set; `areaPart` and `sectionPart` come holding the area's and the
/// section's own options, and keep those that the combined set takes from the other.
void splitCombinedOptions(const RDSectionOptions& combined, RDSectionOptions& areaPart, RDSectionOptions& sectionPart);

} // namespace zentyr
