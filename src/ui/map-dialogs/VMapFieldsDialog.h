// The "Map Fields" dialog: the report's fields are matched to the fields of a changed or replaced database object,
// first automatically, by name and value type, and then by hand for those that found no partner.
//
//     VMapFieldsDialog dialog(reportFields, {}, object, matchType, owner);
//     dialog.matchAutomatically();
//     if (!dialog.needsDialog() || dialog.doModal() == IDOK) ... dialog.choices() ...
//
// The upper trees hold the report fields still unmapped and the database fields that could take the one selected; the
// lower trees hold the pairs made so far, row by row, and a selection on one side follows on the other.
#pragma once

#include "database/location/MapFieldsPrompt.h"
#include "ui/dialogs/CSResizeDialog.h"
#include "ui/window/ImageListHandle.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace zentyr::ui {

/// The database object whose fields the report fields are matched with.
struct MapFieldsObject
{
    /// What the object belongs to, the tree's root.
    std::wstring sourceText;
    /// The object's own name, the level under the root.
    std::wstring name;
    std::vector<MapFieldsPrompt::Field> fields;
};

class VMapFieldsDialog : public CSResizeDialog
{
public:
    using Field = MapFieldsPrompt::Field;

    VMapFieldsDialog(std::vector<Field> reportFields, std::vector<Field> secondList, MapFieldsObject object,
                     bool matchType, HWND parent);

    /// Matches every report field once, by the rules of `matchField`.
    Status matchAutomatically();
    bool needsDialog() const { return !m_unmappedFields.empty() || m_needsUser; }
    /// Whether a report field of type `report` may take a database field of type `database`.
    static bool typesCompatible(bool matchType, ValueType report, ValueType database);

    /// For each report field, the index of its database field, or MapFieldsPrompt::unmapped.
    std::vector<std::ptrdiff_t> choices() const;
    bool matchType() const { return m_matchType; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void matchField(std::size_t report);
    bool isMappedReport(std::size_t report) const;
    bool isMappedDatabase(std::size_t database) const;

    void fillLists();
    void fillReportTree(int id, const std::vector<std::size_t>& fields, bool selectFirst);
    void fillDatabaseTree(int id, const std::vector<std::size_t>& fields);
    /// Makes a tree's root and second level; the second level, or null when an item could not be made.
    HTREEITEM beginTree(int id, const std::wstring& root, const std::wstring& second);
    void endTree(int id, HTREEITEM second, bool sort);
    std::vector<std::size_t> candidateFields() const;
    void refillCandidates();

    void updateButtons();
    void onMap();
    void onUnmap();
    void onMatchType();
    void onSelectionChanged(int id, HTREEITEM item);
    void followSelection(int from, int to, bool& ownGuard, bool& otherGuard);

    /// The field that an item carries: its index in the tree's list plus one, 0 for the root and second level.
    std::ptrdiff_t fieldOf(int id, HTREEITEM item) const;
    HTREEITEM selectedItem(int id) const;

    std::vector<Field> m_reportFields;
    std::vector<Field> m_secondList;
    MapFieldsObject m_object;
    std::vector<Field> m_dbFields;
    std::vector<std::size_t> m_unmappedFields;
    std::vector<std::size_t> m_mappedReportFields;
    std::vector<std::size_t> m_mappedDbFields;
    ValueType m_selectedType = ValueType::unknown;
    bool m_matchType;
    bool m_sortFields;
    bool m_syncLeft = true;
    bool m_syncRight = true;
    bool m_matched = false;
    bool m_needsUser = true;
    bool m_filling = false;
    ImageListHandle m_images;
};

/// Item positions of a tree in the order they are shown, counting every item, open or not: the first root is 0.
int treeItemIndex(HWND tree, HTREEITEM item);
HTREEITEM treeItemAtIndex(HWND tree, int index);

} // namespace zentyr::ui
