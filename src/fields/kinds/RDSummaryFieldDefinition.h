// A total over a group, over the whole report, or over the cells of a cross-tab or of a chart's value grid.
//
// RDFieldManager::getSummaryField makes and owns those of groups, reports and cross-tabs, which remove themselves once
// nothing uses or holds them. A value grid makes and owns its own.
#pragma once

#include "fields/kinds/RDSummaryFieldDefinitionBase.h"
#include "model/AreaPairKind.h"

#include <memory>

namespace zentyr {

class GroupAxis;

/// Report files store the codes.
enum class SummaryPlacement : std::int16_t { crossTab = 0, areaPair = 1, valueGrid = 2 };

/// Where in the report a value is asked for.
struct SummaryPosition
{
    AreaPairKind kind{};
    std::uint16_t groupNumber = 0;
    bool isAfterTotalling = false;
};

class RDSummaryFieldDefinition final : public RDSummaryFieldDefinitionBase
{
    DECLARE_PERSISTENT_CLASS(RDSummaryFieldDefinition, RDSummaryFieldDefinitionBase)

public:
    static constexpr FieldKind fieldKind = FieldKind::summary;

    // `refresh` comes after either.
    explicit RDSummaryFieldDefinition(RDFieldManager* owner = nullptr, const SummaryKey& key = {});
    /// The grid must outlive the summary. Ignores the key's place.
    RDSummaryFieldDefinition(RDFieldManager* owner, const GroupAxis& valueGrid, const SummaryKey& key);
    ~RDSummaryFieldDefinition() override;

    // The place. At most one of the three is set.

    SummaryPlacement getPlacement() const { return m_placement; }
    RDAreaPair* getAreaPair() const { return m_areaPair; }
    RDReportObject* getCrossTab() const { return m_crossTab; }
    const GroupAxis* getValueGrid() const { return m_valueGrid; }
    bool isForCrossTab() const { return m_placement == SummaryPlacement::crossTab; }
    /// Anything but a grand total.
    bool isGroupSummary() const { return getGroupLevel() != 0; }
    bool isAvailableAt(const SummaryPosition& position) const;
    /// A group or report summary that outlived its area pair, because something else still used it, takes the pair
    /// again when the pair comes back. A summary with a place, or of another placement, is left as it is.
    void returnToAreaPair(RDAreaPair& areaPair);
    /// The same for a summary of a cross-tab that went while something (an undo) still held the summary: the summary
    /// keeps the grid id, saves it as its place, and takes the cross-tab that comes back with that id.
    void returnToCrossTab(RDReportObject& crossTab, std::uint16_t gridId);

    SummaryKey getKey() const override;
    int getGroupLevel() const override;
    bool isEqual(const CSObject& other) const override;
    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Names: "Sum of Orders.Amount", with the field's name in one of its forms

    std::wstring getFullName() const override { return buildFullName(); }
    std::wstring getDisplayName(bool forceBoth = false) const override;
    /// "Report Area:Sum of Orders.Amount".
    std::wstring getPlainDisplayName() const override;
    /// "Sum of Amount".
    std::wstring getPlainName() const;
    std::wstring getListName() const override;
    /// Only the field's part of that.
    std::wstring getBareListName() const;

    // Formula texts, each empty where no formula can say it

    /// "Sum ({Orders.Amount}, {Orders.Date}, "weekly")".
    std::wstring getFormulaForm() const override;
    /// The two totals that a percentage is the ratio of.
    std::wstring getPercentNumeratorForm() const;
    std::wstring getPercentDenominatorForm() const;

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    Status readRecords(CSRecordStream& stream, PendingFieldRefs& pending) override;
    /// Finds the area pair or the cross-tab that the record named, once the report has them.
    Status resolvePlacement();
    Status writeExportRecord(CSRecordStream& stream) const override;
    Status store(CSArchive& archive) const override;
    Status serialize(CSArchive& archive) override;

    Status storeGridSummary(CSArchive& archive) const;
    static Status loadGridSummary(CSArchive& archive, const GroupAxis& valueGrid, RDFieldManager& manager,
                                  std::unique_ptr<RDSummaryFieldDefinition>& summary);

protected:
    std::wstring buildFullName() const override;
    void onLastUse() override { removeIfUnwanted(); }
    void onLastHold() override { removeIfUnwanted(); }

private:
    enum class Term { numerator, denominator };

    /// A cross-tab comes before an area pair. With neither the placement stays as it is.
    void setPlace(RDAreaPair* areaPair, RDReportObject* crossTab);
    CSObjectWithDependencies* getPlace() const;
    void removeIfUnwanted();
    std::wstring buildName(const std::wstring& fieldName) const;
    std::wstring getOpenPercentageCall() const;
    /// The fields of the groups around the summary, the outermost first. A cross-tab has other groups for each term.
    std::vector<const RDFieldDefinition*> getScopeFields(Term term) const;
    std::wstring closeCall(const RDFieldDefinition* groupField) const;
    std::uint16_t getPlacementNumber() const;

    RDAreaPair* m_areaPair = nullptr;
    RDReportObject* m_crossTab = nullptr;
    const GroupAxis* m_valueGrid = nullptr;
    SummaryPlacement m_placement = SummaryPlacement::areaPair;
    std::uint16_t m_storedPlacementNumber = 0;
    /// The cross-tab went; m_storedPlacementNumber holds its grid id.
    bool m_crossTabGone = false;
};

} // namespace zentyr
