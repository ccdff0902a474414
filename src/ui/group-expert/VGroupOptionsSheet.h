// The group options sheet: the field that a group is based on, the order of its groups, the interval of a date, time
// or Boolean field, the named groups of a specified order and what becomes of the records of none of them, the
// group's name, and the two settings of the group's sections. It serves Insert Group and Change Group Options, a
// cross-tab's row or column group, and the order of a chart's on-change-of condition.
//
//     RDGroupOptions options(&field);
//     bool repeatHeader = false, keepTogether = false;
//     RETURN_IF_ERROR(runInsertGroupSheet(owner, options, report, repeatHeader, keepTogether, true));
//
// The sheet works on a copy of the options: the caller's change only on OK, when every page has applied its part.
#pragma once

#include "fields/FieldList.h"
#include "model/groups/RDGroupOptions.h"
#include "support/Status.h"
#include "ui/controls/buttons/CSImageButton.h"
#include "ui/controls/buttons/FormulaButtonFace.h"
#include "ui/controls/lists/VReportFieldsComboBox.h"
#include "ui/controls/values/VFieldValueList.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace zentyr {
class CSCommand;
class RDFieldManager;
class RDReportDefinition;
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

/// Who opened the sheet, which gives its caption and its pages.
enum class GroupSheetKind { insertGroup, changeGroup, crossTabRow, crossTabColumn, chartSort };

class VGroupOptionsSheet;

class VGroupCommonPage final : public CSPropertyPage
{
public:
    explicit VGroupCommonPage(VGroupOptionsSheet& sheet);

    void setContext(const RDGroupOptions& options);
    /// Fails when no field is chosen.
    Status apply(RDGroupOptions& options) const;
    SortDirection direction() const;
    RDFieldDefinition* field() const { return m_field; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool isCrossTab() const;
    bool hasIntervals() const;
    bool isBoolean() const;
    /// A cross-tab's group on a date or date-time field: its headings print the first or the last date of each period.
    bool offersDateChoice() const;
    void onFieldChanged();
    void onSortChanged();
    void onIntervalChanged();
    void fillIntervals();
    void resetBooleanInterval();

    VGroupOptionsSheet& m_sheet;
    VReportFieldsComboBox m_fields;
    RDFieldDefinition* m_field = nullptr;
    int m_sortIndex = 0;
    int m_intervalIndex = 0;
    GroupCondition m_condition = 0;
    int m_dateIndex = 0; ///< 0 the first date of each period, 1 the last
};

class VGroupNamePage final : public CSPropertyPage
{
public:
    explicit VGroupNamePage(VGroupOptionsSheet& sheet);

    void setContext(const RDGroupOptions& options);
    /// Enables the name's customisation, which a specified order takes away.
    void enableCustomisation(bool enabled);
    void showSectionSettings(bool shown) { m_sectionSettingsShown = shown; }
    /// Fails when a formula of the name is needed and cannot be made. A page never shown leaves the name alone.
    Status apply(RDGroupOptions& options);

    bool m_repeatHeader = false;
    bool m_keepTogether = false;

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void applyEnablingRules();
    void showFormulaState();
    void editFormula();
    void readControls();
    RDFormulaFieldDefinition* makeNameFormula() const;

    VGroupOptionsSheet& m_sheet;
    VReportFieldsComboBox m_fields;
    RDFieldDefinition* m_nameField = nullptr;
    /// The formula that the page works on; it keeps one use of it.
    FieldUse m_formula;
    bool m_customisationEnabled = true;
    bool m_sectionSettingsShown = true;
    bool m_shown = false;
    bool m_customise = false;
    int m_radio = 1;
    FormulaButtonFace m_formulaFace;
};

class VGroupSpecifiedOrderPage final : public CSPropertyPage
{
public:
    explicit VGroupSpecifiedOrderPage(VGroupOptionsSheet& sheet);
    ~VGroupSpecifiedOrderPage() override;

    void setContext(const RDGroupOptions& options);
    void apply(RDGroupOptions& options) const;
    const RDValueRangeList& namedGroups() const { return m_groups; }

    /// The named group of this value (a formula literal) and name, or the selection of the one of that name.
    void addNamedGroup(const std::wstring& value, const std::wstring& name);

    bool preTranslateMessage(MSG& message) override;

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void takeField(RDFieldDefinition* field);
    void refillList(int selection);
    void updateButtons();
    int selection() const;
    void onEnterInCombo();
    void onPicked();
    void onNew();
    void onEdit();
    void onDelete();
    void onMove(int by);
    void reportCount(std::size_t before);

    VGroupOptionsSheet& m_sheet;
    RDFieldDefinition* m_field = nullptr;
    RDValueRangeList m_groups;
    std::unique_ptr<VFieldValueList> m_values;
    CSImageButton m_up;
    CSImageButton m_down;
    bool m_listOpen = false;
};

class VGroupOthersPage final : public CSPropertyPage
{
public:
    VGroupOthersPage();

    void setContext(const RDGroupOptions& options);
    void apply(RDGroupOptions& options) const;

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void readControls();

    /// 0 discard, 1 together, 2 leave.
    int m_radio = 1;
    std::wstring m_name;
};

class VGroupOptionsSheet final : public CSPropertySheet
{
public:
    VGroupOptionsSheet(GroupSheetKind kind, RDReportDefinition& report, const RDGroupOptions& options, HWND parent);
    ~VGroupOptionsSheet() override;

    /// On OK: the Common page first, and only when it succeeds the others, each into the same options.
    Status applyTo(RDGroupOptions& options);

    GroupSheetKind kind() const { return m_kind; }
    bool isCrossTab() const
    {
        return m_kind == GroupSheetKind::crossTabRow || m_kind == GroupSheetKind::crossTabColumn;
    }
    RDReportDefinition& report() const { return m_report; }
    RDFieldManager& fieldManager() const;
    RDGroupOptions& workingCopy() { return m_work; }
    const FieldList& fields() const { return m_fieldList; }
    VGroupNamePage& namePage() { return m_namePage; }

    // For the pages.

    /// The Common page's order, after its first fill and after each change of its field or order.
    void onSortDirection(SortDirection direction);
    /// The Specified Order page's count of named groups, after each change.
    void onNamedGroupCount(std::size_t before, std::size_t now);

private:
    void buildFieldList();
    bool isShown(const CSPropertyPage& page) const { return pageIndex(page) >= 0; }

    GroupSheetKind m_kind;
    RDReportDefinition& m_report;
    RDGroupOptions m_work;
    FieldList m_fieldList;
    VGroupCommonPage m_commonPage;
    VGroupNamePage m_namePage;
    VGroupSpecifiedOrderPage m_specifiedPage;
    VGroupOthersPage m_othersPage;
    std::optional<SortDirection> m_direction;
};

/// Insert Group for a new group on `field` (none lets the user choose): the "Insert Group" command of the options,
/// their section settings and a field of the group's name in the new header. Status::userCancelled when the user
/// cancels.
Status makeInsertGroupCommand(HWND owner, RDReportDocument& document, RDFieldDefinition* field,
                              std::unique_ptr<CSCommand>& command);

/// The sheet as "Insert Group" (`insert`) or "Change Group Options": on OK the options and the two section settings
/// take the user's choices; else nothing changes.
Status runInsertGroupSheet(HWND owner, RDGroupOptions& options, RDReportDefinition& report, bool& repeatHeader,
                           bool& keepTogether, bool insert);

/// "Chart Sort Order", without the Options page.
Status runChartSortOrderSheet(HWND owner, RDReportDefinition& report, RDGroupOptions& options);

/// "Cross-Tab Group Options" for a row or a column group. The name's formula is edited in a copy, so that a cancel
/// leaves the formula that the options had as it was.
Status runCrossTabGroupOptionsSheet(HWND owner, RDReportDefinition& report, RDGroupOptions& options, bool row);

/// The runner of the designer's Insert Group.
Status runInsertGroupDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
