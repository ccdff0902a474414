// A report-style list view whose every row holds one cell a column, drawn by the control: the argument tables of the
// formula expert and of the custom function dialogs. Columns are editable, or read-only and tinted. A current cell,
// always in an editable column, moves with the arrow keys; F2, a typed character or a click on an editable cell asks
// the parent to begin editing it (LVN_BEGINLABELEDITW with the row as item and the column as sub-item, the cell's
// text, and lParam 1 for a typed character). An in-place editor (VCellEdit, VCellComboBox) reports the end.
//
//     VCellListCtrl arguments(3);
//     RETURN_IF_ERROR(arguments.subclassItem(dialog, argumentListId));
//     arguments.setColumns({L"Name", L"Type", L"Default"});
//     arguments.setEditableFlags({false, true, true});
//     arguments.addRow(0, {L"amount", L"Number", L""});
#pragma once

#include "ui/window/ImageListHandle.h"
#include "ui/window/Window.h"
#include "ui/workshop-tree/cells/VListCell.h"

#include <commctrl.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr::ui {

class VCellListCtrl : public Window
{
public:
    /// What a read-only column's tint is made from: the face colour with these bits turned over.
    static constexpr COLORREF readOnlyTintBits = 0x14353D;

    explicit VCellListCtrl(int columns);
    ~VCellListCtrl() override;

    int columnCount() const { return m_columns; }
    void setColumns(std::span<const std::wstring> headers);

    /// The index of a new row of empty cells; -1 on a failure.
    int insertRow(int index);
    /// A row of text cells; -1 with fewer texts than columns.
    int addRow(int index, std::span<const std::wstring> texts);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool setCellText(int row, int column, std::wstring text);
    bool setCell(int row, int column, std::unique_ptr<VListCell> cell);
    VListCell* getCell(int row, int column) const;
    std::wstring getCellText(int row, int column) const;
    void deleteAllRows();

    void setEditableFlags(std::span<const bool> editable);
    bool isEditable(int column) const;
    void setColumnColours(std::span<const COLORREF> colours);
    void setImageList(HIMAGELIST images) { m_images = images; }
    void setRowHeight(int height);

    void setCurrentCell(int row, int column);
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    /// Scrolls the cell into view and gives its rectangle within the client area.
    bool getCellRect(int row, int column, RECT& rect);
    /// Sizes the columns from `from` to `to` to their widest text; when all are sized and they exceed the client
    /// width, the widest give up what they have above the average.
    void autoSizeColumns(int from, int to);
    /// The widths that autoSizeColumns gives, from each column's widest text and the client width.
    static std::vector<int> fitColumnWidths(std::vector<int> widths, int clientWidth, bool allColumns);

    bool preTranslateMessage(MSG& message) override;

protected:
    void afterSubclass() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool reflectedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& letParentSee) override;

private:
    using Row = std::vector<std::unique_ptr<VListCell>>;

    bool onKey(WPARAM key);
    void onChar(wchar_t character);
    void onClick(LPARAM position);
    void moveTo(int row, int column);
    void askToEdit(const std::wstring& text, LPARAM typed);
    void drawItem(const DRAWITEMSTRUCT& item);
    int nextEditable(int column, int step) const;
    COLORREF columnColour(int column) const;

    int m_columns;
    std::vector<COLORREF> m_colours;
    std::vector<bool> m_editable;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    int m_lastWidth = -1;
    int m_rowHeight = 0;
    HIMAGELIST m_images = nullptr;
    bool m_inSize = false;
    std::vector<std::unique_ptr<Row>> m_rows;
};

} // namespace zentyr::ui
