/*
 * Fills a ComboBoxEx control with the report's groups and then its fields beneath their table and
 * heading rows, and turns the chosen row back into a field definition. fillFields stores an Entry
 * for each row in m_entries and the row keeps a pointer to it in lParam; entryAt reads that
 * pointer and fieldOf resolves it, through m_manager for fields and columns. Entries must
 * therefore keep their address while their rows exist. onSelectionChanged moves the selection off
 * table and heading rows, using m_lastSelection to tell the direction.
 */
#include "ui/controls/lists/VReportFieldsComboBox.h"

#include "fields/FieldMessages.h"
#include "fields/RDFieldDefinition.h"
#include "framework/ResourceStrings.h"
#include "model/RDReportDefinition.h"
#include "model/groups/RDGroupAreaPair.h"
#include "ui/resources/UiResourceIds.h"

#include <commctrl.h>

namespace zentyr::ui {
namespace {

using Kind = FieldListItem::Kind;

constexpr int pictureSize = 16;
constexpr COLORREF pictureMask = RGB(0, 255, 0);
/// A blank entry of a list, which the combo box never shows.
constexpr std::wstring_view blankText = L" ";
constexpr ValueType lastNumericType = ValueType::currency;

// Relies on the numeric types coming first among the enumerators, up to currency; a negative value
// is not numeric.
bool isNumeric(ValueType type)
{
    return static_cast<std::int32_t>(type) >= 0 &&
           static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(lastNumericType);
}

ValueType typeOf(const FieldListItem& item)
{
    if (item.field)
        return item.field->getValueType();
    return item.column ? item.column->valueType : ValueType::unknown;
}

ReportFieldPicture pictureOfField(const RDFieldDefinition* field)
{
    if (!field)
        return ReportFieldPicture::databaseField;
    switch (field->getFieldKind()) {
    case FieldKind::formula: return ReportFieldPicture::formula;
    case FieldKind::parameter: return ReportFieldPicture::parameter;
    case FieldKind::summary: return ReportFieldPicture::summary;
    case FieldKind::runningTotal: return ReportFieldPicture::runningTotal;
    case FieldKind::sqlExpression: return ReportFieldPicture::sqlExpression;
    default: return ReportFieldPicture::databaseField;
    }
}

} // namespace

std::vector<ReportGroupEntry> collectReportGroups(const RDReportDefinition& report)
{
    std::vector<ReportGroupEntry> groups;
    for (const RDGroupAreaPair* group : report.getGroupAreaPairs())
        groups.push_back({group->getGroupCaption(), group->getGroupOptions().getConditionField()});
    return groups;
}

void VReportFieldsComboBox::ensureImages()
{
    if (m_images)
        return;
    // Kept in m_images because the control uses the image list without owning it. A failed load
    // leaves the rows without pictures and is tried again at the next fill.
    m_images.reset(ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(reportFieldsPicture), pictureSize, 0,
                                        pictureMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
    if (m_images)
        SendMessageW(handle(), CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.get()));
}

int VReportFieldsComboBox::count() const
{
    return static_cast<int>(SendMessageW(handle(), CB_GETCOUNT, 0, 0));
}

int VReportFieldsComboBox::selection() const
{
    return static_cast<int>(SendMessageW(handle(), CB_GETCURSEL, 0, 0));
}

void VReportFieldsComboBox::select(int entry)
{
    SendMessageW(handle(), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so onSelectionChanged won't run to note the new row.
    m_lastSelection = entry;
}

void VReportFieldsComboBox::insert(int position, const std::wstring& text, int indent, ReportFieldPicture picture,
                                   const Entry* data)
{
    COMBOBOXEXITEMW row{};
    row.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    row.iItem = position;
    row.pszText = const_cast<wchar_t*>(text.c_str());
    row.iIndent = indent;
    row.iImage = row.iSelectedImage = static_cast<int>(picture);
    row.lParam = reinterpret_cast<LPARAM>(data);
    SendMessageW(handle(), CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

const VReportFieldsComboBox::Entry* VReportFieldsComboBox::entryAt(int entry) const
{
    COMBOBOXEXITEMW row{.mask = CBEIF_LPARAM, .iItem = entry};
    // An index of -1 means the edit part of a ComboBoxEx, not a row, so it is stopped before the
    // message is sent. Null also comes back for a row inserted without data.
    if (entry < 0 || !SendMessageW(handle(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row)))
        return nullptr;
    return reinterpret_cast<const Entry*>(row.lParam);
}

std::wstring VReportFieldsComboBox::entryText(int entry) const
{
    wchar_t text[512] = {};
    COMBOBOXEXITEMW row{.mask = CBEIF_TEXT, .iItem = entry, .pszText = text, .cchTextMax = 511};
    SendMessageW(handle(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
    return text;
}

int VReportFieldsComboBox::entryIndent(int entry) const
{
    COMBOBOXEXITEMW row{.mask = CBEIF_INDENT, .iItem = entry};
    SendMessageW(handle(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
    return row.iIndent;
}

int VReportFieldsComboBox::entryPicture(int entry) const
{
    COMBOBOXEXITEMW row{.mask = CBEIF_IMAGE, .iItem = entry};
    SendMessageW(handle(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row));
    return row.iImage;
}

void VReportFieldsComboBox::fillFields(RDFieldManager& manager, ReportFieldsMode mode,
                                       std::span<const FieldListItem> fields, std::span<const ReportGroupEntry> groups)
{
    m_manager = &manager;
    // The rows go before the entries they point to. The groups are inserted at positions counted
    // from 0 and the fields appended after them, and headings can be judged only once all fields
    // are in.
    SendMessageW(handle(), CB_RESETCONTENT, 0, 0);
    m_entries.clear();
    m_lastSelection = -1;
    ensureImages();
    addGroups(groups);
    addFields(mode, fields);
    removeEmptyHeadings();
}

void VReportFieldsComboBox::addGroups(std::span<const ReportGroupEntry> groups)
{
    int position = 0;
    for (const ReportGroupEntry& group : groups) {
        // position counts only the groups shown and serves as the indent too: captions Country,
        // blank, City become row 0 with indent 0 and row 1 with indent 1.
        if (group.caption == blankText)
            continue;
        const Entry& entry = m_entries.emplace_back(
            Entry{Role::group, FieldListItem{.kind = Kind::field, .text = group.caption}, group.conditionField});
        insert(position, group.caption, position, ReportFieldPicture::group, &entry);
        ++position;
    }
}

void VReportFieldsComboBox::addFields(ReportFieldsMode mode, std::span<const FieldListItem> fields)
{
    const std::wstring heading = loadString(FieldText::reportFields);
    for (const FieldListItem& item : fields) {
        const bool isReportField = item.kind == Kind::field;
        const bool isColumn = item.kind == Kind::column;
        // Tables and headings pass both filters even if all their fields are left out;
        // removeEmptyHeadings takes them away afterwards.
        if (mode == ReportFieldsMode::numbersOnly && (isReportField || isColumn) && !isNumeric(typeOf(item)))
            continue;
        if (mode == ReportFieldsMode::noFormulas && isReportField && item.field && item.field->isFormulaField())
            continue;
        if (item.text == blankText)
            continue;
        if (isColumn) {
            insert(-1, item.text, 1, ReportFieldPicture::databaseField,
                   &m_entries.emplace_back(Entry{Role::column, item}));
        } else if (isReportField) {
            insert(-1, item.text, 1, pictureOfField(item.field), &m_entries.emplace_back(Entry{Role::field, item}));
        } else if (item.kind == Kind::table || item.kind == Kind::olapTable) {
            insert(-1, item.text, 0, ReportFieldPicture::table, &m_entries.emplace_back(Entry{Role::table, item}));
        } else if (item.text == heading) {
            // Of the remaining kinds only the report fields heading gets a row; an item matching
            // no branch is dropped.
            insert(-1, item.text, 0, ReportFieldPicture::heading, &m_entries.emplace_back(Entry{Role::heading, item}));
        }
    }
}

void VReportFieldsComboBox::removeEmptyHeadings()
{
    int fieldsBelow = 0;
    // Going from the bottom up, the number of fields below a heading is known when it is reached,
    // and a deletion shifts only rows already seen. For rows table A, table B, one field: the
    // field counts 1, table B stays and sets the count to 0, table A is deleted.
    for (int entry = count() - 1; entry >= 0; --entry) {
        const Entry* data = entryAt(entry);
        if (!data || data->role == Role::group)
            continue;
        if (data->role == Role::table || data->role == Role::heading) {
            if (fieldsBelow == 0)
                SendMessageW(handle(), CBEM_DELETEITEM, static_cast<WPARAM>(entry), 0);
            fieldsBelow = 0;
        } else if (data->role == Role::field || data->role == Role::column) {
            ++fieldsBelow;
        }
    }
}

RDFieldDefinition* VReportFieldsComboBox::fieldOf(const Entry& entry)
{
    if (entry.role == Role::group)
        return entry.groupField;
    // Stays null when no manager is set yet or the row is neither field nor column; the status is
    // dropped, so callers must test the pointer.
    RDFieldDefinition* field = nullptr;
    if (m_manager && (entry.role == Role::field || entry.role == Role::column))
        ignoreStatus(getFieldDefinition(*m_manager, entry.item, field));
    return field;
}

int VReportFieldsComboBox::findField(std::wstring_view formulaForm)
{
    for (int entry = 0, entries = count(); entry < entries; ++entry) {
        const Entry* data = entryAt(entry);
        // Group rows are passed over, so a field that is only a group's condition is not found.
        if (!data || (data->role != Role::field && data->role != Role::column))
            continue;
        if (const RDFieldDefinition* field = fieldOf(*data); field && field->getFormulaForm() == formulaForm)
            return entry;
    }
    return -1;
}

int VReportFieldsComboBox::findText(std::wstring_view text) const
{
    for (int entry = 0, entries = count(); entry < entries; ++entry) {
        if (entryText(entry) == text)
            return entry;
    }
    return -1;
}

void VReportFieldsComboBox::insertEntry(int position, const std::wstring& text, const FieldListItem* item)
{
    // Without an item the row has no data, so selectedField gives null for it. With one it takes
    // the field role whatever the item's kind.
    const Entry* data = item ? &m_entries.emplace_back(Entry{Role::field, *item}) : nullptr;
    insert(position, text, 0, ReportFieldPicture::group, data);
}

void VReportFieldsComboBox::appendEntry(const std::wstring& text, int indent)
{
    // The text role has no field behind it, yet the row can stay selected, unlike a table or
    // heading.
    insert(-1, text, indent, ReportFieldPicture::group, &m_entries.emplace_back(Entry{Role::text, {}}));
}

RDFieldDefinition* VReportFieldsComboBox::selectedField()
{
    const Entry* data = entryAt(selection());
    return data ? fieldOf(*data) : nullptr;
}

void VReportFieldsComboBox::onSelectionChanged()
{
    const int chosen = selection();
    const Entry* data = entryAt(chosen);
    if (data && (data->role == Role::table || data->role == Role::heading)) {
        // Coming from row 4 onto a heading at 3 goes to 2; coming from 2 goes to 4. Row 0 has
        // nothing above it, so the selection goes down to 1. One step is enough after fillFields,
        // since removeEmptyHeadings leaves no two headings next to each other.
        const bool goingUp = m_lastSelection > chosen && chosen != 0;
        const int next = goingUp ? chosen - 1 : chosen + 1;
        if (next < count()) {
            select(next);
            return;
        }
    }
    m_lastSelection = chosen;
}

bool VReportFieldsComboBox::reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             bool& letParentSee)
{
    // The step off a heading is made before the message goes on, so the base class's handling
    // finds the final selection.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE)
        onSelectionChanged();
    return Window::reflectedMessage(message, wParam, lParam, result, letParentSee);
}

} // namespace zentyr::ui
