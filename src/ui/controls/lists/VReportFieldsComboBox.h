// The drop-down list in which the summary and group dialogs choose a field: an extended combo box whose entries show
// a picture of their kind, the report's groups first (each indented one step more than the one before), then the
// fields of a field list (fields/FieldList.h) indented under their table or under the heading "Report Fields".
// Tables and the heading are shown but cannot be chosen: the selection steps over them in the direction it moves.
//
//     VReportFieldsComboBox fields;
//     RETURN_IF_ERROR(fields.subclassItem(dialog, fieldComboId));
//     fields.fillFields(manager, ReportFieldsMode::numbersOnly, list, groups);
//     RDFieldDefinition* chosen = fields.selectedField();
//
// The combo box copies the entries it shows; a list is good until the report changes.
#pragma once

#include "fields/FieldList.h"
#include "ui/window/ImageListHandle.h"
#include "ui/window/Window.h"

#include <deque>
#include <span>
#include <string>
#include <vector>

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

/// Which fields the combo box offers.
enum class ReportFieldsMode : std::int32_t {
    all = 0,
    numbersOnly = 1, ///< fields and columns of the integer, number and currency types
    noFormulas = 2,  ///< report fields that are not formulas, and every column
};

/// A group of the report, as its caption and the field it groups on.
struct ReportGroupEntry
{
    std::wstring caption;
    RDFieldDefinition* conditionField = nullptr;
};

/// The report's groups, the outermost first, each captioned "Group #1: Orders.Region - A" and standing for the field
/// that it groups on.
std::vector<ReportGroupEntry> collectReportGroups(const RDReportDefinition& report);

/// The pictures of the strip, by index.
enum class ReportFieldPicture : int {
    table = 0,
    databaseField = 1,
    group = 3,
    formula = 4,
    parameter = 5,
    summary = 6,
    runningTotal = 8,
    sqlExpression = 9,
    heading = 10,
};

class VReportFieldsComboBox : public Window
{
public:
    /// Empties the combo box and shows the groups and then the fields of the mode; tables and the heading that keep
    /// no field go.
    void fillFields(RDFieldManager& manager, ReportFieldsMode mode, std::span<const FieldListItem> fields,
                    std::span<const ReportGroupEntry> groups = {});
    /// The first field or column entry whose field (made for a column when the report has none) has this formula
    /// form ("{Orders.Amount}", "{@Tax}"), else -1.
    int findField(std::wstring_view formulaForm);
    /// The first entry of exactly this text, else -1.
    int findText(std::wstring_view text) const;
    /// An entry of a group's picture, with the item as its data when one is given.
    void insertEntry(int position, const std::wstring& text, const FieldListItem* item);
    void appendEntry(const std::wstring& text, int indent);

    int count() const;
    int selection() const;
    void select(int entry);
    /// The text of an entry as shown.
    std::wstring entryText(int entry) const;
    /// The indent and picture of an entry.
    int entryIndent(int entry) const;
    int entryPicture(int entry) const;
    /// The field of the selected entry: a field's own, a column's (made when the report has none), a group's
    /// condition field; null for none.
    RDFieldDefinition* selectedField();

protected:
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    enum class Role { group, table, field, column, heading, text };
    struct Entry
    {
        Role role;
        FieldListItem item;
        RDFieldDefinition* groupField = nullptr;
    };

    void ensureImages();
    void insert(int position, const std::wstring& text, int indent, ReportFieldPicture picture, const Entry* data);
    const Entry* entryAt(int entry) const;
    RDFieldDefinition* fieldOf(const Entry& entry);
    void addGroups(std::span<const ReportGroupEntry> groups);
    void addFields(ReportFieldsMode mode, std::span<const FieldListItem> fields);
    void removeEmptyHeadings();
    void onSelectionChanged();

    ImageListHandle m_images;
    std::deque<Entry> m_entries;
    RDFieldManager* m_manager = nullptr;
    int m_lastSelection = -1;
};

} // namespace zentyr::ui
