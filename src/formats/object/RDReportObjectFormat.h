// The options that all report objects share, whatever they show. The object owns its format.
#pragma once

#include "formats/ConditionalFormat.h"
#include "formats/HorizontalAlignment.h"
#include "formats/HyperlinkType.h"
#include "formula/FormulaTraits.h"

#include <unknwn.h>

#include <string>

namespace zentyr {

/// Files have a place for it, but text always hangs from the top.
enum class VerticalAlignment : std::int32_t { top = 6 };

/// The bits of the option mask.
namespace ObjectOption {
constexpr OptionBits visible = 0x0001;
constexpr OptionBits horizontalAlignment = 0x0002;
constexpr OptionBits verticalAlignment = 0x0004;
constexpr OptionBits keepTogether = 0x0008;
constexpr OptionBits splitBorder = 0x0010;
constexpr OptionBits canGrow = 0x0020;
constexpr OptionBits hyperlink = 0x0040;
constexpr OptionBits rotation = 0x0080;
constexpr OptionBits cssClass = 0x0100;
constexpr OptionBits lockPositionAndSize = 0x0200;
constexpr OptionBits readOnly = 0x0400;
constexpr OptionBits toolTipText = 0x0800;
constexpr OptionBits repeatOnHorizontalPages = 0x1000;
constexpr OptionBits hyperlinkFormula = 0x1000000;
} // namespace ObjectOption

class RDReportObjectFormatInstance : public RDFormatOptionsBase
{
    DECLARE_PERSISTENT_CLASS(RDReportObjectFormatInstance, RDFormatOptionsBase)

public:
    // The bits of formulaChangedFlags
    static constexpr std::uint32_t visibleChanged = 0x01;
    static constexpr std::uint32_t splitBorderChanged = 0x02;
    static constexpr std::uint32_t canGrowChanged = 0x04;
    static constexpr std::uint32_t alignmentChanged = 0x08;
    static constexpr std::uint32_t rotationChanged = 0x10;
    static constexpr std::uint32_t cssClassChanged = 0x20;

    RDReportObjectFormatInstance();

    bool visible = true; ///< Users see its opposite, "Suppress".
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::byValueType;
    VerticalAlignment verticalAlignment = VerticalAlignment::top;
    bool keepTogether = true;
    bool splitBorder = false; ///< The border stays open at a page break.
    bool canGrow = false;
    std::wstring toolTipText;
    std::wstring hyperlinkText;
    HyperlinkType hyperlinkType = HyperlinkType::none; ///< Change it with setHyperlinkType.
    std::uint16_t rotation = 0;                        ///< In degrees: 0, 90 or 270.
    std::wstring cssClass;
    bool lockPositionAndSize = false;
    bool readOnly = false;
    bool repeatOnHorizontalPages = false;

    // What formulas yield, which report files do not keep
    std::wstring toolTipResult;
    std::wstring displayString;
    std::uint32_t formulaChangedFlags = 0;

    std::uint32_t reserved = 0; ///< Only carried through the stored forms.

    /// HyperlinkType::none takes away the text and its formula.
    void setHyperlinkType(HyperlinkType type);

    /// HyperlinkType::mixed is never taken.
    void copyChangedFrom(const RDFormatOptionsBase& other) override;

    Status readRecords(CSRecordStream& stream, RDFieldManager& fields) override;
    /// The CSS class is written as its index in the stream's PageTables.
    Status writeExportRecord(CSRecordStream& stream) const;

    /// With the format of a repository object. Each stops at the first call that fails.
    virtual HRESULT exportToExternal(IUnknown* objectFormat) const;
    HRESULT importFromExternal(IUnknown* objectFormat);

    static const FormatTable table;

protected:
    void repairLoadedOptions() override;
};

class RDReportObjectFormat final : public ConditionalFormat<RDReportObjectFormatInstance>
{
    DECLARE_PERSISTENT_CLASS(RDReportObjectFormat, RDReportObjectFormatInstance)

public:
    using ConditionalFormat::ConditionalFormat;

    /// Drops the fraction.
    void setRotationDegrees(double degrees) { rotation = fromOptionValue<std::uint16_t>({.number = degrees}); }

    /// Whether a field shows `displayString` in place of its value.
    bool hasDisplayString() const { return conditions().getCompiled(FormatPropertyId::displayString) != nullptr; }
    /// `hasCompiledConditionsWithFlag(&FormulaTraits::usesTotalPageCount)`
    bool hasCompiledConditionsWithFlag(bool FormulaTraits::* flag) const;

    HRESULT exportToExternal(IUnknown* objectFormat) const override;
    HRESULT importFromExternalWithFormulas(IUnknown* objectFormat, RDFieldManager* fields);

private:
    Status applyConditions(RDReportObjectFormatInstance& instance, DSRecordWindow& record,
                           const FLFormatContext& context) const override;
};

} // namespace zentyr
