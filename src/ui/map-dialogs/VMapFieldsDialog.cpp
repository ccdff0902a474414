/*
 * Pairs report fields with database fields, first by name and type and then by hand in four trees:
 * unmapped report fields and their candidates, and the two halves of the mapped pairs. A pair is
 * one position in both m_mappedReportFields and m_mappedDbFields, which must grow and shrink
 * together. Tree items carry a field's index plus one, so zero means a heading. Changes go into
 * the two lists first and the trees are then refilled from them, with m_filling set so that the
 * notices this causes are ignored. choices() finally turns the pairs into one entry per report
 * field.
 */
#include "ui/map-dialogs/VMapFieldsDialog.h"

#include "fields/FieldMessages.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "ui/dialogs/ControlState.h"
#include "ui/map-dialogs/MapFieldsIds.h"
#include "ui/window/MessageLoop.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

// Positions in the picture that onInitDialog loads as an image list, so the picture's order and
// these numbers must change together.
constexpr int tableImage = 0;
constexpr int fieldImage = 1;

// Goes by the numeric code of the type: 0 to 7 count as numbers. Reordering ValueType would
// therefore change which fields can be matched.
bool isNumeric(ValueType type)
{
    const auto code = static_cast<std::int32_t>(type);
    return code >= 0 && code < 8;
}

bool isText(ValueType type)
{
    return type == ValueType::transientMemo || type == ValueType::persistentMemo;
}

// Compares by the rules of the user's locale. The lengths are passed because a view need not end
// in a null character, as with the parts cut out by unquoted and startsWith.
bool equalIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                           static_cast<int>(b.size()), nullptr, nullptr, 0) == CSTR_EQUAL;
}

bool startsWith(std::wstring_view text, std::wstring_view start)
{
    return text.size() >= start.size() && equalIgnoringCase(text.substr(0, start.size()), start);
}

/// The name inside brackets, double quotes or back quotes, or an empty view when the name is not so quoted.
std::wstring_view unquoted(std::wstring_view name)
{
    // Two characters are at most an empty pair of quotes, which leaves no name. "[City]" has six,
    // so the four from position 1 are answered: "City".
    if (name.size() <= 2)
        return {};
    const wchar_t first = name.front(), last = name.back();
    const bool quoted =
        (first == L'[' && last == L']') || (first == L'"' && last == L'"') || (first == L'`' && last == L'`');
    return quoted ? name.substr(1, name.size() - 2) : std::wstring_view{};
}

/// The item after `item` in the order shown, open or not: its first child, else the next sibling of it or of the
/// nearest parent that has one.
HTREEITEM nextTreeItem(HWND tree, HTREEITEM item)
{
    if (HTREEITEM child = TreeView_GetChild(tree, item))
        return child;
    // Starts with the item itself and climbs until some level has a next sibling. Reaching the top
    // without one means that the item was the last of the tree.
    for (HTREEITEM each = item; each; each = TreeView_GetParent(tree, each))
        if (HTREEITEM sibling = TreeView_GetNextSibling(tree, each))
            return sibling;
    return nullptr;
}

/// One item per field under the second level, carrying the field's index in `source` plus one.
void insertFieldItems(HWND tree, HTREEITEM second, const std::vector<MapFieldsPrompt::Field>& source,
                      const std::vector<std::size_t>& fields)
{
    // A null second level, the sign that beginTree failed, ends the loop before its first pass.
    for (std::size_t at = 0; second && at < fields.size(); ++at) {
        TVINSERTSTRUCTW insert{.hParent = second, .hInsertAfter = TVI_LAST};
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(source[fields[at]].name.c_str());
        insert.item.iImage = insert.item.iSelectedImage = fieldImage;
        // The index is raised by one so that field 0 is carried as 1 and stays distinct from the 0
        // of the headings. Sorting moves items about, so this number and not the position
        // identifies the field.
        insert.item.lParam = static_cast<LPARAM>(fields[at] + 1);
        if (!TreeView_InsertItem(tree, &insert))
            return;
    }
}

} // namespace

// Counts through the whole tree in the order shown: the root is 0, the second level 1 and the
// first field 2. A null or foreign item gives -1, which treeItemAtIndex turns into a null item.
int treeItemIndex(HWND tree, HTREEITEM item)
{
    int index = 0;
    for (HTREEITEM each = TreeView_GetRoot(tree); each; each = nextTreeItem(tree, each), ++index)
        if (each == item)
            return index;
    return -1;
}

HTREEITEM treeItemAtIndex(HWND tree, int index)
{
    if (index < 0)
        return nullptr;
    HTREEITEM each = TreeView_GetRoot(tree);
    for (int at = 0; each && at < index; ++at)
        each = nextTreeItem(tree, each);
    return each;
}

VMapFieldsDialog::VMapFieldsDialog(std::vector<Field> reportFields, std::vector<Field> secondList,
                                   MapFieldsObject object, bool matchType, HWND parent)
    : CSResizeDialog(mapFieldsTemplate, parent),
      m_reportFields(std::move(reportFields)),
      m_secondList(std::move(secondList)),
      m_object(std::move(object)),
      m_matchType(matchType),
      m_sortFields(getDatabaseOptions().sortFieldNames)
{}

bool VMapFieldsDialog::typesCompatible(bool matchType, ValueType report, ValueType database)
{
    // Without type matching, only broad classes are kept apart: a blob goes with a blob, a memo
    // with anything but a blob, and any other type with anything but a memo or a blob.
    if (!matchType) {
        if (report == ValueType::blob)
            return database == ValueType::blob;
        if (isText(report))
            return database != ValueType::blob;
        return !isText(database) && database != ValueType::blob;
    }
    if (isText(report) && isText(database))
        return true;
    if (report == database)
        return true;
    // This holds in one direction only: a memo in the report accepts a string in the database, but
    // a string in the report does not accept a memo while types are matched.
    if (isText(report) && database == ValueType::string)
        return true;
    return isNumeric(report) && isNumeric(database);
}

Status VMapFieldsDialog::matchAutomatically()
{
    // Tells onInitDialog that the matching is done, so that opening the dialog does not start it
    // over.
    m_matched = true;
    m_dbFields = m_object.fields;
    m_needsUser = false;
    m_unmappedFields.clear();
    m_mappedReportFields.clear();
    m_mappedDbFields.clear();
    for (std::size_t report = 0; report < m_reportFields.size(); ++report)
        matchField(report);
    return Status::ok;
}

// Takes the first database field, in list order, that fits by any of the rules, and records the
// pair. Database fields already taken are not skipped, so two report fields can end up on the same
// one.
void VMapFieldsDialog::matchField(std::size_t report)
{
    const Field& field = m_reportFields[report];
    const std::wstring_view name = field.name;
    const std::wstring_view inner = unquoted(name);
    constexpr std::wstring_view reportExpression = L"(expression)";
    constexpr std::wstring_view databaseExpression = L"expression";
    for (std::size_t database = 0; database < m_dbFields.size(); ++database) {
        const Field& candidate = m_dbFields[database];
        const bool compatible = typesCompatible(m_matchType, field.type, candidate.type);
        bool fits = compatible && equalIgnoringCase(name, candidate.name);
        // The report's name may be quoted where the database's is not: "[City]" also fits "City".
        fits = fits || (compatible && !inner.empty() && equalIgnoringCase(inner, candidate.name));
        // Expressions are compared by what follows their prefixes: "(expression)2" loses 12
        // characters and "expression2" loses 10, which leaves "2" on both sides, a fit.
        fits = fits ||
               (compatible && startsWith(name, reportExpression) && startsWith(candidate.name, databaseExpression) &&
                equalIgnoringCase(name.substr(reportExpression.size()),
                                  std::wstring_view(candidate.name).substr(databaseExpression.size())));
        // Equal alternate names are enough by themselves; this is the one rule that does not ask
        // for compatible types.
        fits =
            fits || (!field.alternateName.empty() && equalIgnoringCase(field.alternateName, candidate.alternateName));
        if (fits) {
            m_mappedDbFields.push_back(database);
            m_mappedReportFields.push_back(report);
            return;
        }
    }
    m_unmappedFields.push_back(report);
}

// Each entry is an index into m_dbFields, or the unmapped mark. With three report fields, mapped
// report fields {2, 0} and mapped database fields {5, 1} give {1, unmapped, 5}.
std::vector<std::ptrdiff_t> VMapFieldsDialog::choices() const
{
    std::vector<std::ptrdiff_t> chosen(m_reportFields.size(), MapFieldsPrompt::unmapped);
    for (std::size_t pair = 0; pair < m_mappedReportFields.size(); ++pair)
        chosen[m_mappedReportFields[pair]] = static_cast<std::ptrdiff_t>(m_mappedDbFields[pair]);
    return chosen;
}

bool VMapFieldsDialog::isMappedReport(std::size_t report) const
{
    return std::ranges::find(m_mappedReportFields, report) != m_mappedReportFields.end();
}

bool VMapFieldsDialog::isMappedDatabase(std::size_t database) const
{
    return std::ranges::find(m_mappedDbFields, database) != m_mappedDbFields.end();
}

BOOL VMapFieldsDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    if (!m_matched && failed(matchAutomatically()))
        clearCurrentError();
    // The list is kept in a member because a tree view uses its image list without owning it, so
    // the list has to live as long as the trees show it.
    m_images.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(mapFieldsPicture), 16, 0, RGB(255, 255, 255),
                                        IMAGE_BITMAP, LR_CREATEDIBSECTION));
    for (const int id :
         {mapFieldsReportTree, mapFieldsDatabaseTree, mapFieldsMappedReportTree, mapFieldsMappedDatabaseTree})
        TreeView_SetImageList(GetDlgItem(handle(), id), m_images.get(), TVSIL_NORMAL);
    check(handle(), mapFieldsMatchType, m_matchType);
    fillLists();

    addControl(mapFieldsReportTree, {0.5, 0.5, 0, 0}, true);
    addControl(mapFieldsMappedReportTree, {0.5, 0.5, 0, 0.5}, true);
    addControl(mapFieldsDatabaseTree, {0.5, 0.5, 0.5, 0}, true);
    addControl(mapFieldsMappedDatabaseTree, {0.5, 0.5, 0.5, 0.5}, true);
    addControl(mapFieldsMap, {0, 0, 1, 0}, true);
    addControl(mapFieldsMatchType, {0, 0, 1, 0}, true);
    addControl(mapFieldsUnmap, {0, 0, 1, 0.5}, true);
    addControl(mapFieldsMappedLabel, {0, 0, 0, 0.5}, true);
    addControl(mapFieldsSeparator, {1, 0, 0, 0.5}, false);
    for (const int id : {IDOK, IDCANCEL, mapFieldsHelp})
        addControl(id, {0, 0, 1, 1}, true);
    updateButtons();
    return TRUE;
}

// Empties a tree and gives it its two headings, answering the second, under which the fields go.
// Redrawing is turned off here and comes back only in endTree, so each call needs its endTree even
// when null is answered.
HTREEITEM VMapFieldsDialog::beginTree(int id, const std::wstring& root, const std::wstring& second)
{
    HWND tree = GetDlgItem(handle(), id);
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree);
    TVINSERTSTRUCTW insert{.hParent = TVI_ROOT, .hInsertAfter = TVI_LAST};
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(root.c_str());
    insert.item.iImage = insert.item.iSelectedImage = tableImage;
    insert.item.lParam = 0;
    HTREEITEM rootItem = TreeView_InsertItem(tree, &insert);
    if (!rootItem)
        return nullptr;
    // The structure is used again for the second heading, which thus keeps the table image and the
    // zero that marks an item without a field.
    insert.hParent = rootItem;
    insert.item.pszText = const_cast<wchar_t*>(second.c_str());
    return TreeView_InsertItem(tree, &insert);
}

void VMapFieldsDialog::endTree(int id, HTREEITEM second, bool sort)
{
    HWND tree = GetDlgItem(handle(), id);
    if (second) {
        if (sort)
            TreeView_SortChildren(tree, second, FALSE);
        TreeView_Expand(tree, TreeView_GetRoot(tree), TVE_EXPAND);
        TreeView_Expand(tree, second, TVE_EXPAND);
    }
    // Done outside the check of `second`, so that a tree whose headings could not be inserted is
    // still drawn again.
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
}

void VMapFieldsDialog::fillReportTree(int id, const std::vector<std::size_t>& fields, bool selectFirst)
{
    HWND tree = GetDlgItem(handle(), id);
    HTREEITEM second = beginTree(id, std::wstring(loadString(FieldText::reportFields)), m_object.name);
    insertFieldItems(tree, second, m_reportFields, fields);
    // Only the tree of unmapped fields may be sorted. The mapped trees keep the order of the
    // pairs, because followSelection and onUnmap match their items by position.
    endTree(id, second, id == mapFieldsReportTree && m_sortFields);
    if (!selectFirst)
        return;
    // Position 2 is the first field, after the two headings. With no field left the item is null
    // and m_selectedType keeps its former value.
    if (HTREEITEM first = treeItemAtIndex(tree, 2)) {
        TreeView_SelectItem(tree, first);
        const std::ptrdiff_t field = fieldOf(id, first);
        // The type is stored here directly because the selection notice is ignored while m_filling
        // is set, and candidateFields depends on it.
        if (field > 0)
            m_selectedType = m_reportFields[static_cast<std::size_t>(field - 1)].type;
    }
}

void VMapFieldsDialog::fillDatabaseTree(int id, const std::vector<std::size_t>& fields)
{
    HWND tree = GetDlgItem(handle(), id);
    const std::wstring& root = m_object.sourceText.empty() ? m_object.name : m_object.sourceText;
    HTREEITEM second = beginTree(id, root, m_object.name);
    insertFieldItems(tree, second, m_dbFields, fields);
    endTree(id, second, id == mapFieldsDatabaseTree && m_sortFields);
}

// Offers the database fields that suit the type of the selected report field and are in no pair
// yet, so mapping by hand cannot take a field twice.
std::vector<std::size_t> VMapFieldsDialog::candidateFields() const
{
    std::vector<std::size_t> candidates;
    for (std::size_t database = 0; database < m_dbFields.size(); ++database)
        if (typesCompatible(m_matchType, m_selectedType, m_dbFields[database].type) && !isMappedDatabase(database))
            candidates.push_back(database);
    return candidates;
}

void VMapFieldsDialog::refillCandidates()
{
    m_filling = true;
    fillDatabaseTree(mapFieldsDatabaseTree, candidateFields());
    fillDatabaseTree(mapFieldsMappedDatabaseTree, m_mappedDbFields);
    // Cleared outright and not restored to an earlier value, so a caller that sets the flag itself
    // must not count on it after this call.
    m_filling = false;
    updateButtons();
}

void VMapFieldsDialog::fillLists()
{
    m_filling = true;
    std::vector<std::size_t> left;
    for (std::size_t report = 0; report < m_reportFields.size(); ++report)
        if (!isMappedReport(report) && std::ranges::find(left, report) == left.end())
            left.push_back(report);
    // The report tree comes first because selecting its first field sets m_selectedType, by which
    // refillCandidates then picks the database fields.
    fillReportTree(mapFieldsReportTree, left, true);
    fillReportTree(mapFieldsMappedReportTree, m_mappedReportFields, false);
    m_filling = false;
    refillCandidates();
}

HTREEITEM VMapFieldsDialog::selectedItem(int id) const
{
    return TreeView_GetSelection(GetDlgItem(handle(), id));
}

// Answers the field's index plus one. Zero covers a missing item, a failed query and a heading
// alike, so callers test for more than zero and then subtract one.
std::ptrdiff_t VMapFieldsDialog::fieldOf(int id, HTREEITEM item) const
{
    if (!item)
        return 0;
    TVITEMW data{.mask = TVIF_PARAM, .hItem = item};
    if (!TreeView_GetItem(GetDlgItem(handle(), id), &data))
        return 0;
    return static_cast<std::ptrdiff_t>(data.lParam);
}

void VMapFieldsDialog::updateButtons()
{
    const auto carries = [&](int id) { return fieldOf(id, selectedItem(id)) > 0; };
    EnableWindow(GetDlgItem(handle(), mapFieldsMap), carries(mapFieldsReportTree) && carries(mapFieldsDatabaseTree));
    EnableWindow(GetDlgItem(handle(), mapFieldsUnmap),
                 carries(mapFieldsMappedReportTree) && carries(mapFieldsMappedDatabaseTree));
}

void VMapFieldsDialog::onMap()
{
    // Both fields are read before anything changes, because fillLists deletes the items that they
    // come from.
    const std::ptrdiff_t report = fieldOf(mapFieldsReportTree, selectedItem(mapFieldsReportTree));
    const std::ptrdiff_t database = fieldOf(mapFieldsDatabaseTree, selectedItem(mapFieldsDatabaseTree));
    if (report <= 0 || database <= 0)
        return;
    m_mappedReportFields.push_back(static_cast<std::size_t>(report - 1));
    m_mappedDbFields.push_back(static_cast<std::size_t>(database - 1));
    fillLists();
    HWND mapped = GetDlgItem(handle(), mapFieldsMappedReportTree);
    HTREEITEM second = TreeView_GetChild(mapped, TreeView_GetRoot(mapped));
    HTREEITEM last = nullptr;
    // The new pair was added at the end and the mapped trees are unsorted, so the last child is
    // the one just mapped.
    for (HTREEITEM each = TreeView_GetChild(mapped, second); each; each = TreeView_GetNextSibling(mapped, each))
        last = each;
    // Both guards are opened before the selection, so that selecting the report field also selects
    // its partner in the other tree.
    m_syncLeft = m_syncRight = true;
    if (last) {
        TreeView_SelectItem(mapped, last);
        TreeView_EnsureVisible(mapped, last);
    }
    updateButtons();
}

void VMapFieldsDialog::onUnmap()
{
    HWND reports = GetDlgItem(handle(), mapFieldsMappedReportTree);
    HWND databases = GetDlgItem(handle(), mapFieldsMappedDatabaseTree);
    HTREEITEM reportItem = selectedItem(mapFieldsMappedReportTree);
    HTREEITEM databaseItem = selectedItem(mapFieldsMappedDatabaseTree);
    // The two selections must stand at the same position, which means that they are halves of one
    // pair; otherwise nothing is removed.
    if (!reportItem || !databaseItem || treeItemIndex(reports, reportItem) != treeItemIndex(databases, databaseItem))
        return;
    const std::ptrdiff_t report = fieldOf(mapFieldsMappedReportTree, reportItem);
    // The pair is looked up by its report field, which occurs once at most, whereas a database
    // field may be in several pairs. A heading gives 0, and the test below turns it away before
    // the result is used.
    const auto found = std::ranges::find(m_mappedReportFields, static_cast<std::size_t>(report - 1));
    if (report <= 0 || found == m_mappedReportFields.end())
        return;
    // The position is taken before the erase, which makes the iterator invalid, and is then used
    // to remove the other half from the second list.
    const auto pair = found - m_mappedReportFields.begin();
    m_mappedReportFields.erase(found);
    m_mappedDbFields.erase(m_mappedDbFields.begin() + pair);
    m_syncLeft = m_syncRight = true;
    fillLists();
}

void VMapFieldsDialog::onMatchType()
{
    m_matchType = !m_matchType;
    m_filling = true;
    // Only the candidates depend on the switch. Pairs already made stay, even if their types would
    // no longer be accepted.
    fillDatabaseTree(mapFieldsDatabaseTree, candidateFields());
    m_filling = false;
    updateButtons();
}

// Selects in the other mapped tree the item at the same position. That selection sends a notice of
// its own, which would come straight back here, so the other tree's guard is lowered first. The
// nested call finds its guard down, selects nothing and raises it again.
void VMapFieldsDialog::followSelection(int from, int to, bool& ownGuard, bool& otherGuard)
{
    HWND source = GetDlgItem(handle(), from);
    HWND target = GetDlgItem(handle(), to);
    HTREEITEM other = treeItemAtIndex(target, treeItemIndex(source, selectedItem(from)));
    // An item with children, such as a heading above fields, is not followed; only the guard is
    // raised.
    if (other && !TreeView_GetChild(target, other) && ownGuard) {
        otherGuard = false;
        TreeView_SelectItem(target, other);
        TreeView_EnsureVisible(target, other);
        return;
    }
    ownGuard = true;
}

void VMapFieldsDialog::onSelectionChanged(int id, HTREEITEM item)
{
    if (m_filling)
        return;
    if (id == mapFieldsReportTree) {
        const std::ptrdiff_t field = fieldOf(id, item);
        // The candidates depend on the type alone, so moving between report fields of one type
        // leaves the database tree and its selection as they are.
        if (field > 0 && m_reportFields[static_cast<std::size_t>(field - 1)].type != m_selectedType) {
            m_selectedType = m_reportFields[static_cast<std::size_t>(field - 1)].type;
            refillCandidates();
        }
    } else if (id == mapFieldsMappedReportTree) {
        followSelection(mapFieldsMappedReportTree, mapFieldsMappedDatabaseTree, m_syncLeft, m_syncRight);
    } else if (id == mapFieldsMappedDatabaseTree) {
        // The guards are passed the other way round, since here the right-hand tree is the one
        // that leads.
        followSelection(mapFieldsMappedDatabaseTree, mapFieldsMappedReportTree, m_syncRight, m_syncLeft);
    }
    updateButtons();
}

bool VMapFieldsDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The buttons are also brought up to date on the idle message, apart from any selection
    // notice.
    if (message == kickIdleMessage) {
        updateButtons();
        result = 0;
        return true;
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TVN_SELCHANGEDW) {
            onSelectionChanged(static_cast<int>(header->idFrom),
                               reinterpret_cast<const NMTREEVIEWW*>(lParam)->itemNew.hItem);
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case mapFieldsMap: onMap(); return true;
        case mapFieldsUnmap: onUnmap(); return true;
        case mapFieldsMatchType: onMatchType(); return true;
        default: break;
        }
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
