// A list box of field list items (headings, tables, fields), each drawn with the picture of its kind, which can show
// only the fields of one value type and opens a table in place on a double click. VFieldDropListBox is the target
// list of a field picker: it adds, inserts, moves, finds and removes items, and takes items dropped on it.
//
//     VFieldListBox fields(report.getFieldManager());
//     RETURN_IF_ERROR(fields.subclassItem(dialog, fieldListId));
//     fields.items() = list;
//     fields.fill(ValueType::string);
#pragma once

#include "fields/FieldList.h"
#include "fields/ValueType.h"
#include "ui/controls/lists/CSDragListBox.h"

#include <memory>
#include <optional>
#include <vector>

namespace zentyr::ui {

class VFieldListBox : public CSDragListBox
{
public:
    /// The message shown, with its cause, when a table cannot be opened.
    static constexpr unsigned tableNotOpened = 28968;
    /// The least height of an entry, in pixels.
    static constexpr int leastItemHeight = 15;

    explicit VFieldListBox(RDFieldManager& fields) : m_fields(fields) {}

    std::vector<FieldListItem>& items() { return m_items; }
    /// Shows the items in order; with a type, only the fields of that type, and the tables that may hold one.
    void fill(std::optional<ValueType> type);
    const FieldListItem* getItem(int index) const;
    /// Takes the item out of the list and the array, and selects the same place or the new last one.
    void removeItem(int index);
    void clear();
    /// Moves an item, selecting it; false when it could not be put back.
    bool moveItem(int from, int to);
    /// Selects the item when the list holds its field already, else appends it; false when it could not be added.
    virtual bool addItem(const FieldListItem& item);
    virtual bool insertItemAt(int position, const FieldListItem& item);
    /// The place of the first item of the same field; -1 for none.
    virtual int findItem(const FieldListItem& item);

    bool m_expandable = true;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;
    void beginDrag() override {}
    HWND getOwnerWindow() override { return GetParent(handle()); }
    /// The text of an item's entry.
    virtual std::wstring entryText(const FieldListItem& item) const { return item.text; }
    bool isShown(std::size_t index) const;
    RDFieldManager& fields() const { return m_fields; }

private:
    void drawItem(const DRAWITEMSTRUCT& item) const;
    void openTable();
    int indexOfEntry(int entry) const;

    RDFieldManager& m_fields;
    std::vector<FieldListItem> m_items;
    std::optional<ValueType> m_type;
};

/// The target list of a field picker: items dropped on it are told to its parent.
class VFieldDropListBox : public VFieldListBox
{
public:
    using VFieldListBox::VFieldListBox;
    bool wasDropped() const { return m_dropped; }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool m_dropped = false;
};

} // namespace zentyr::ui
