// How records fall into groups, in which order the groups come, how many of them remain and what they are called.
//
// A group's area pair owns its options, and so does each row or column group of a grid. Those are "attached": they keep
// the group's two generated fields, its group name field and its order formula, in step with every change. A copy is
// not attached and generates nothing: edit one, and hand it back with RDGroupAreaPair::setGroupOptions.
#pragma once

#include "fields/FieldHost.h"
#include "fields/FieldKind.h"
#include "fields/FieldUse.h"
#include "model/groups/GroupConditions.h"
#include "model/groups/RDValueRangeList.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace zentyr {

class CSFileBase;
class FieldCollector;
class RDFieldManager;
class RDGroupAreaPair;
class RDGroupNameFieldDefinition;

/// Report files store the codes.
enum class CustomGroupNameKind : std::int32_t { none = 0, field = 1, formula = 2 };

/// The values that a group's name is made from.
enum class GroupNameSource {
    conditionText = 0,
    nameFormula = 1,
    formattedCondition = 2,
    order = 3,
    orderAndCondition = 4,
    orderAndNameFormula = 5,
};

/// What an order formula yields. Of n named groups, the one at index i yields i - n - 1.
namespace GroupOrderValue {
inline constexpr int lastNamedGroup = -2;
inline constexpr int topNOthers = -1;
inline constexpr int others = 0;
inline constexpr int discarded = 1;
inline constexpr int ownGroup = 2;
} // namespace GroupOrderValue

/// One of the summaries by which a grid's groups are ranked.
struct SummarySort
{
    SortDirection direction = SortDirection::ascending; ///< Descending for a top selection.
    std::int32_t summaryPosition = 0;

    bool operator==(const SummarySort&) const = default;
};

/// The name of the order formula that the options of a group of this kind and number generate.
std::wstring orderFormulaName(GroupNameKind kind, std::uint16_t groupNumber);

class RDGroupOptions final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDGroupOptions, CSObject)

public:
    static constexpr std::uint16_t noGroupNumber = 0xFFFF;

    explicit RDGroupOptions(RDFieldDefinition* conditionField = nullptr, GroupCondition condition = 0,
                            SortDirection direction = SortDirection::ascending);
    RDGroupOptions(const RDGroupOptions& other);
    /// Attached options stay so, and keep their generated fields and their pair where the other has none.
    RDGroupOptions& operator=(const RDGroupOptions& other);
    ~RDGroupOptions() override;

    // What is grouped. Each field may be null.

    RDFieldDefinition* getConditionField() const { return m_conditionField.get(); }
    /// Another field ends hierarchical grouping.
    void setConditionField(RDFieldDefinition* field);
    GroupCondition getGroupCondition() const { return m_values.condition; }
    void setGroupCondition(GroupCondition condition);

    bool isHierarchical() const { return m_values.isHierarchical; }
    void setHierarchical(bool hierarchical) { m_values.isHierarchical = hierarchical; }
    RDFieldDefinition* getParentIDField() const { return m_parentIDField.get(); }
    void setParentIDField(RDFieldDefinition* field) { setFieldSlot(m_parentIDField, field); }
    RDFieldDefinition* getInstanceIDField() const { return m_instanceIDField.get(); }
    void setInstanceIDField(RDFieldDefinition* field) { setFieldSlot(m_instanceIDField, field); }

    // The order

    SortDirection getSortDirection() const { return m_values.direction; }
    /// Any but SortDirection::specified drops the named groups.
    void setSortDirection(SortDirection direction);
    /// Null when there are none.
    const RDValueRangeList* getSpecifiedGroups() const;
    /// The name of the group that an order formula's value (GroupOrderValue) gives: a named group's, one of the two
    /// names of other records (or "Others" where it has none), or nothing for a discarded record. None for a record
    /// that keeps its own group, whose name is its value's.
    std::optional<std::wstring> nameOfOrderValue(int number) const;
    /// Takes a copy. Null and an empty list both leave none.
    void setSpecifiedGroups(const RDValueRangeList* groups);
    const std::wstring& getOthersName() const { return m_values.othersName; }
    /// An empty name stands for "Others".
    void setOthersName(std::wstring_view name);
    bool discardsOthers() const { return isSpecifiedWith(OthersMode::discard); }
    bool keepsOthersInOwnGroups() const { return isSpecifiedWith(OthersMode::ownGroups); }
    /// Records and gives a failure for a specified order without named groups.
    Status checkSpecifiedGroups() const;
    /// A new, unused formula that is true for the records of any named group; null without a report.
    RDFormulaFieldDefinition* createSpecifiedGroupsTest() const;

    // The conditions of the named groups follow the fields that they name.
    void renameFieldInSpecifiedGroups(std::wstring_view oldName, std::wstring_view newName, FieldKind kind);
    void remapFieldInSpecifiedGroups(const ColumnRename& rename, bool qualified = true);
    /// Makes them name the condition field's column, if the first of them names another.
    void syncSpecifiedGroupFieldName();

    // Keeping only the top or bottom groups: a number of them, or a percentage

    bool hasSelection() const { return m_values.topN != 0 || m_values.percentage != 0; }
    std::uint16_t getTopN() const { return m_values.topN; }
    double getPercentage() const { return m_values.percentage; }
    /// If not, the groups beyond the selection are kept as one.
    bool getDiscardOthers() const { return m_values.discardOthers; }
    bool getIncludeTies() const { return m_values.includeTies; }
    void setGroupSortOptions(std::uint16_t topN, bool discardOthers, bool includeTies);
    void setGroupSortPercentage(double percentage, bool discardOthers, bool includeTies);
    const std::wstring& getTopNOthersName() const { return m_values.topNOthersName; }
    /// An empty name stands for "Others".
    void setTopNOthersName(std::wstring_view name);
    /// Takes the name as a stored form holds it, an empty one included: reading the options leaves it as it was read.
    void restoreTopNOthersName(std::wstring name) { m_values.topNOthersName = std::move(name); }

    /// In order of priority. The report's own groups are ranked by its group sort fields instead.
    const std::vector<SummarySort>& summarySorts() const { return m_values.summarySorts; }
    void setSummarySorts(std::vector<SummarySort> sorts) { m_values.summarySorts = std::move(sorts); }
    bool hasEqualSummarySorts(std::span<const SummarySort> sorts) const;
    bool usesSummaryPosition(std::int32_t position) const;

    // The name

    GroupNameSource getGroupNameSource() const;
    CustomGroupNameKind getCustomGroupNameKind() const { return m_values.customNameKind; }
    void setCustomGroupNameKind(CustomGroupNameKind kind) { m_values.customNameKind = kind; }
    RDFormulaFieldDefinition* getGroupNameFormula() const;
    void setGroupNameFormula(RDFormulaFieldDefinition* formula);

    // The flags of a grid's group, which report groups carry unused: its subtotal hidden, its label hidden, and for a
    // cross-tab's group by a period of dates, whether its headings print the last date of the period (else the first).

    bool suppressesSubtotalInGrid() const { return m_values.spareWords[0] != 0; }
    void setSuppressSubtotalInGrid(bool suppress) { m_values.spareWords[0] = suppress ? 1 : 0; }
    bool suppressesLabelInGrid() const { return m_values.spareWords[1] != 0; }
    void setSuppressLabelInGrid(bool suppress) { m_values.spareWords[1] = suppress ? 1 : 0; }
    bool printsLastDate() const { return m_values.spareWords[3] != 0; }
    void setPrintLastDate(bool last) { m_values.spareWords[3] = last ? 1 : 0; }

    // The generated fields. When attached options let one of the three go, all that shows or uses it hears that it is
    // destroyed.

    RDGroupNameFieldDefinition* getGroupNameField() const;
    void setGroupNameField(RDGroupNameFieldDefinition* field);
    /// Yields a GroupOrderValue for each record.
    RDFormulaFieldDefinition* getOrderFormula() const;
    void setOrderFormula(RDFormulaFieldDefinition* formula);
    /// Whether the groups cannot be formed without it.
    bool usesOrderFormula() const;

    void collectFieldReferences(FieldCollector& collector, bool withGroupNameFormula = true) const;

    // The owner

    bool isAttached() const { return m_isAttached; }
    void setAttached(bool attached);
    RDGroupAreaPair* getOwnerPair() const { return m_ownerPair; }
    /// Takes the pair's report and its group number. Without a pair, a report's group loses its generated fields.
    void setOwnerPair(RDGroupAreaPair* pair);
    void attachToGrid(GroupNameKind gridKind, std::uint16_t groupNumber, RDReportDefinition* report, bool attached);
    GroupNameKind getGridKind() const { return m_gridKind; }
    std::uint16_t getGroupNumber() const { return m_groupNumber; }
    RDReportDefinition* getReportDefinition() const { return m_report; }

    void onDependencyChanged(CSObject& sender, Notice notice, NoticeData data) override;

    // Stored forms. Each reads into options that have just been made.

    Status writeGroupRecords(CSRecordStream& stream) const;
    /// `ownerPair` is null for a grid's group.
    Status readGroupRecords(CSRecordStream& stream, RDGroupAreaPair* ownerPair);
    /// In an archive of the report's document, with fields by their positions.
    Status serializeDocument(CSArchive& archive);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;

    // Snapshots for undo and the clipboard, without the generated fields. `fields` is of the report that is read into.
    Status writeToArchive(CSArchive& archive) const;
    /// Reads what follows the class.
    Status readFromArchive(CSArchive& archive, RDFieldManager& fields);
    Status writeSnapshot(CSFileBase& file) const;
    static Status readSnapshot(CSFileBase& file, RDFieldManager& fields, std::unique_ptr<RDGroupOptions>& options);

private:
    /// All that a copy takes over as it stands.
    struct Values
    {
        GroupCondition condition = 0;
        SortDirection direction = SortDirection::ascending;
        std::optional<RDValueRangeList> specifiedGroups;
        std::wstring othersName;
        std::uint16_t topN = 0;
        double percentage = 0;
        bool discardOthers = true;
        bool includeTies = false;
        std::wstring topNOthersName;
        std::vector<SummarySort> summarySorts;
        CustomGroupNameKind customNameKind = CustomGroupNameKind::none;
        bool isHierarchical = false;
        std::array<std::uint16_t, 4> spareWords = {}; ///< Only carried through the stored forms.
    };

    bool isSpecifiedWith(OthersMode mode) const;
    void setSelection(std::uint16_t topN, double percentage, bool discardOthers, bool includeTies);
    bool keepsUnselectedGroups() const { return hasSelection() && !m_values.discardOthers; }
    void rewriteSpecifiedGroups(const std::function<std::wstring(std::wstring_view)>& rewrite);

    bool holdsField(const RDFieldDefinition* field) const;
    void setFieldSlot(FieldUse& slot, RDFieldDefinition* field);
    void setGeneratedField(FieldUse& slot, RDFieldDefinition* field);
    void clearGeneratedFields();
    void onFieldRemoved(const CSObject& field);
    void watchPair(RDGroupAreaPair* pair);

    RDFieldManager* prepareToGenerate();
    void ensureGroupNameField();
    void ensureOrderFormula();
    void shareGroupNameFormula();
    void notifyOfGroupName(Notice notice, NoticeData data = 0) const;

    void repairLoadedValues();
    Status readLaterItems(CSRecordStream& stream, RDFieldManager& fields, std::int16_t formerSummaryPosition);
    Status storeInDocument(CSArchive& archive, RDFieldManager& fields);
    Status loadFromDocument(CSArchive& archive, RDFieldManager& fields);
    Status transferOthers(CSArchive& archive);
    Status transferSideArchives(CSArchive& archive);
    Status writeOwnerPair(CSArchive& archive) const;
    Status readOwnerPair(CSArchive& archive, const RDReportDefinition* report);

    Values m_values;

    // The options are a dependent of each of these once, however many slots have it.
    FieldUse m_conditionField;
    FieldUse m_parentIDField;
    FieldUse m_instanceIDField;
    FieldUse m_groupNameField;
    FieldUse m_orderFormula;
    FieldUse m_groupNameFormula;

    bool m_isAttached = false;
    GroupNameKind m_gridKind = GroupNameKind::reportGroup;
    std::uint16_t m_groupNumber = noGroupNumber;
    RDReportDefinition* m_report = nullptr;
    RDGroupAreaPair* m_ownerPair = nullptr;
};

} // namespace zentyr
