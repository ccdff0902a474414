// The choices of the report creation wizard, kept in one working object while the user goes through its pages, and
// turned into a report when the user finishes (applyWizardInfo, WizardApplication.h). Nothing of it is stored.
//
// A host that builds reports from choices of its own fills a WizardInfo directly:
//
//     WizardInfo choices(WizardKind::standard);
//     choices.document = &document;
//     choices.addField(customer);
//     auto& group = choices.groups.emplace_back(std::make_unique<GroupWizardInfo>(RDGroupOptions(customer)));
//     group->summaries.push_back(std::make_unique<SummaryWizardInfo>(amount, SummaryOperation::sum));
//     applyWizardInfo(document, choices);
//
// Each group is a GroupWizardInfo and each summary a SummaryWizardInfo; the group experts use the same two classes as
// their working model. Every field that a choice names keeps one use while the choice holds it.
#pragma once

#include "fields/FieldRef.h"
#include "fields/SummaryKey.h"
#include "model/RDReportKindLayout.h"
#include "model/crosstab/VCrossTabDescription.h"
#include "model/groups/RDGroupOptions.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDChartDefinition;
class RDChartStyle;
class RDFieldDefinition;
class RDReportDocument;

/// The kinds of report that the wizard makes.
enum class WizardKind : std::int32_t { standard = 4, crossTab = 6, mailingLabels = 7 };

/// The operation that a new summary of the field starts with: a sum of a number, a count of a memo, else a maximum.
SummaryOperation defaultSummaryOperation(const RDFieldDefinition& field);
/// Whether the field's name begins with the table's name and a ".": the case counts.
bool fieldNameHasTablePrefix(const RDFieldDefinition& field, std::wstring_view table);
/// Whether the field comes from the table: a summary by its summarized field, a formula by any field it names or by
/// its own name, any other field by its name.
bool fieldUsesTable(const RDFieldDefinition& field, std::wstring_view table);

class SummaryWizardInfo final : public CSObject
{
public:
    /// No group order: the summary decides no top or bottom N.
    static constexpr std::int32_t noGroupSort = 2;

    explicit SummaryWizardInfo(RDFieldDefinition* field, SummaryOperation operation = SummaryOperation::sum,
                               RDFieldDefinition* secondField = nullptr, std::uint16_t parameter = 0,
                               bool forReport = false, std::uint16_t option1 = 0, std::uint16_t option2 = 0);
    SummaryWizardInfo(const SummaryWizardInfo& other);
    SummaryWizardInfo& operator=(const SummaryWizardInfo&) = delete;

    RDFieldDefinition* getField() const { return m_field.get(); }
    void setField(RDFieldDefinition* field) { m_field.set(field); }
    RDFieldDefinition* getSecondField() const { return m_secondField.get(); }
    void setSecondField(RDFieldDefinition* field) { m_secondField.set(field); }

    /// A summary of a number, or a count of anything, can be charted.
    bool isChartable() const;
    /// The summary's name as its field definition would give it, in the long form.
    std::wstring getDisplayText() const;
    /// Field, operation, second field and parameter agree.
    bool sameSummaryAs(const SummaryWizardInfo& other) const;

    SummaryOperation operation;
    std::uint16_t parameter;
    /// 1 orders the groups by this summary for a top N, 0 for a bottom N, noGroupSort neither.
    std::int32_t groupSortDirection = noGroupSort;
    bool forReport;
    std::uint16_t option1;
    std::uint16_t option2;

private:
    FieldRef<> m_field;
    FieldRef<> m_secondField;
};

class GroupWizardInfo final : public CSObject
{
    DECLARE_CLASS(GroupWizardInfo, CSObject)

public:
    explicit GroupWizardInfo(const RDGroupOptions& groupOptions = RDGroupOptions()) : options(groupOptions) {}
    GroupWizardInfo(const GroupWizardInfo& other);
    GroupWizardInfo& operator=(const GroupWizardInfo&) = delete;

    RDFieldDefinition* getField() const { return options.getConditionField(); }
    bool hasChartableSummary() const;
    bool hasGroupSortSummary() const;

    RDGroupOptions options;
    std::vector<std::unique_ptr<SummaryWizardInfo>> summaries;
};

/// The chart that the user chose, when any.
class ChartWizardInfo final : public CSObject
{
public:
    ChartWizardInfo();
    ~ChartWizardInfo() override;

    /// Gives the chart up: the definition goes, and the style with it unless another holder keeps a use of it.
    void release();

    std::unique_ptr<RDChartDefinition> definition;
    RDChartStyle* context = nullptr;
    std::uint16_t baseGroup = 0;
    std::uint16_t group = 0;
    std::uint16_t summary = 0;
    bool wanted = true;
};

class WizardInfo final : public CSObject
{
public:
    explicit WizardInfo(WizardKind wizardKind);
    ~WizardInfo() override;
    WizardInfo(const WizardInfo&) = delete;
    WizardInfo& operator=(const WizardInfo&) = delete;

    const std::vector<RDFieldDefinition*>& getFields() const { return m_fieldList; }
    /// Appends a field to display, which keeps one use while it is chosen.
    void addField(RDFieldDefinition& field);
    /// Moves a chosen field to the front.
    void moveFieldToFront(std::size_t index);
    /// Lets every field to display go.
    void clearFields();
    /// The groups' fields first among the fields to display, in the groups' order: a group's field that is not
    /// displayed yet becomes so.
    void putGroupFieldsFirst();

    /// Drops every choice that depends on the table, after the table left the report. True.
    bool removeTableFields(std::wstring_view table);
    /// The report summaries anew: each summary of a group that is wanted for the report too, once.
    void rebuildReportSummaries();

    /// The tests of isComplete: 0 fields, 3 labels, 4 a cross-tab.
    enum class CompletionItem : std::int32_t { fields = 0, labels = 3, crossTab = 4 };
    /// Whether the choices make a report of the kind; the test of `item` answers `value` instead.
    bool isComplete(std::int32_t item, bool value) const;
    bool hasChartableGroups() const;
    bool hasCrossTabChartData() const;
    bool hasGroupSummaries() const;

    const WizardKind kind;
    bool finished = false;
    RDReportDocument* document = nullptr;
    VCrossTabDescription crossTab;
    /// Left, top, right, bottom; unsetTwips until the report's margins are read.
    Twips margins[4] = {unsetTwips, unsetTwips, unsetTwips, unsetTwips};
    RDReportKindLayout labelLayout;
    std::vector<std::unique_ptr<GroupWizardInfo>> groups;
    std::vector<std::unique_ptr<SummaryWizardInfo>> reportSummaries;
    /// The report style, 0 to 9.
    std::int32_t style = 0;
    std::unique_ptr<ChartWizardInfo> chart = std::make_unique<ChartWizardInfo>();

private:
    void removeField(std::size_t index);

    std::vector<FieldRef<>> m_fields;
    std::vector<RDFieldDefinition*> m_fieldList;
};

} // namespace zentyr
