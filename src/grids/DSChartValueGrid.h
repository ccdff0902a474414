// The value grids of charts and maps: a small table of summary values, one row per value of one "on change of" field,
// one column per value of a second, and in every cell one number per summarised field. They are kinds of the run-time
// value grid, kept per group instance by their key, as the cross-tab's grids are.
//
// The grid neither sorts nor caps: rows and columns stand in the order in which the filler adds or inserts them.
//
// A chart grid keeps its headings in its table: row 0 and column 0 hold the heading texts as string values, so that
// data cell (i, j) is table cell (i + 1, j + 1). A map grid keeps its headings in two lists, and its numbers at table
// cell (i, j); its filler addresses them with i and j swapped. The shared getNumber reads table cell (i + 1, j + 1) on
// both kinds, and a map's own reader uses getCellNumber.
//
//     RefPtr<DSChartValueGrid> grid = DSChartValueGrid::create(chart);
//     std::int32_t row = 0;
//     if (!grid->findRow(L"East", row, false)) {
//         RETURN_IF_ERROR(grid->insertRow(row));
//         RETURN_IF_ERROR(grid->setRowLabel(row, L"East"));
//     }
//     RETURN_IF_ERROR(grid->setNumber(row, 0, 0, 125.5)); // adds into the cell
#pragma once

#include "fields/values/DSFieldDataValue.h"
#include "grids/DSValueGrid.h"
#include "grids/OwnCountInterface.h"
#include "support/Status.h"

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentyr {

class CSRecordStream;
class DSDataSource;
class DSFieldDataValue;
class RDAnalysisObject;
class RDFieldDefinition;

/// One stored value: a wide text for a string (type 11), else a block of 16-bit words.
class GridValue
{
public:
    static constexpr std::int32_t emptyType = 255;
    static constexpr std::int32_t stringType = 11;
    static constexpr std::int32_t numberType = 6;

    GridValue() = default;
    /// A string copies the text and takes `length` as its character count; any other type copies `length` bytes,
    /// rounded down to an even count.
    GridValue(const void* data, std::int32_t type, std::uint32_t length);
    static std::unique_ptr<GridValue> ofNumber(double number) { return std::make_unique<GridValue>(&number, 6, 8); }
    static std::unique_ptr<GridValue> ofText(const std::wstring& text)
    {
        return std::make_unique<GridValue>(text.c_str(), stringType, static_cast<std::uint32_t>(text.size()));
    }

    std::int32_t getType() const { return m_type; }
    /// Characters for a string, 16-bit words otherwise.
    std::uint16_t getCount() const { return m_count; }
    const void* getData() const { return m_words.empty() ? nullptr : m_words.data(); }
    void* getData() { return m_words.empty() ? nullptr : m_words.data(); }
    bool isString() const { return m_type == stringType; }
    bool isNumeric() const { return !isString(); }
    std::wstring getText() const;
    /// The double that a number value holds; null for any other.
    double* getNumberPointer();
    const double* getNumberPointer() const;

    /// Compact type, word count, then the count words.
    Status writeRecords(CSRecordStream& stream) const;
    /// With `narrowPayload` (saved data of the older non-Unicode form), count bytes follow instead of words.
    Status readRecords(CSRecordStream& stream, bool narrowPayload = false);

private:
    std::int32_t m_type = emptyType;
    std::uint16_t m_count = 0;
    std::vector<std::uint16_t> m_words;
};

/// Which group instance a grid serves.
struct DSGridKey
{
    std::int32_t groupNumber = 0;
    std::uint16_t groupLevel = 0;
    const RDAnalysisObject* object = nullptr;
    DSDataSource* dataSource = nullptr;

    /// Same group, level, object and data source.
    static bool equals(const DSGridKey& a, const DSGridKey& b);
    void setDataSource(DSDataSource* source) { dataSource = source; }
};

/// What the record of a key names by place: the object by its locator and the data source by its index in the
/// report's list. The grid manager of a report gives the report's; readers and writers of a grid ask it.
class GridKeyPlaces
{
public:
    virtual ~GridKeyPlaces() = default;
    /// The six locator words of the object; unused words are 0xFFFF.
    virtual Status locate(const RDAnalysisObject& object, std::uint16_t (&words)[6]) const = 0;
    virtual Status indexOf(const DSDataSource* source, std::uint16_t& index) const = 0;
    /// Status::notSupported when no object stands there.
    virtual Status findObject(const std::uint16_t (&words)[6], const RDAnalysisObject*& object) const = 0;
    /// Status::notSupported for an index past the list's end.
    virtual Status dataSourceAt(std::uint16_t index, DSDataSource*& source) const = 0;
    /// The field behind a list of heading values, by its kind and its index in kind among the report's fields.
    virtual Status writeFieldReference(const RDFieldDefinition& field, CSRecordStream& stream) const = 0;
    /// Null for a reference to no field.
    virtual Status readFieldReference(CSRecordStream& stream, RDFieldDefinition*& field) const = 0;
};

/// The identifier of the interface through which the chart side reads a grid.
// {5B0C3A1E-7F2D-4C8B-9E61-2A4D7C90B3F5}
inline constexpr GUID IID_IDSGridValues = {
    0x5b0c3a1e, 0x7f2d, 0x4c8b, {0x9e, 0x61, 0x2a, 0x4d, 0x7c, 0x90, 0xb3, 0xf5}};

/// The COM-style interface that every chart and map grid carries beside itself. Its count never deletes the grid:
/// DeleteOwner does.
struct IDSGridValues : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetRowCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColumnCount(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRowLabel(long row, BSTR* label) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRowLabel(long row, BSTR label) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColumnLabel(long column, BSTR* label) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValue(long row, long column, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumber(long row, long column, double* number) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetColour(long index, long isColumn, DWORD* colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTipText(long row, long column, long headingOnly, BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteOwner() = 0;
};

class DSGridValueBase : public DSValueGrid
{
public:
    /// The colour of a heading that has none of its own: the chart side uses its default.
    static constexpr std::uint32_t defaultColour = 0xFF000000;

    const RDAnalysisObject* getAnalysisObject() const { return m_object; }
    void setAnalysisObject(const RDAnalysisObject* object) { m_object = object; }
    const DSGridKey* getKey() const { return m_key.get(); }
    DSGridKey* key() { return m_key.get(); }
    void setKey(std::unique_ptr<DSGridKey> key) { m_key = std::move(key); }
    virtual bool isMapGrid() const { return false; }
    /// The object's value grid is that of a cube.
    bool isOlapGrid() const;

    std::uint16_t getDataGeneration() const { return m_dataGeneration; }
    void setDataGeneration(std::uint16_t generation) { m_dataGeneration = generation; }
    /// Takes the generation of the data of its key's data source, which it now shows.
    void refreshDataGeneration();
    /// Built from records that its key's data source has let go of since.
    bool isStale() const;
    /// One more than the highest value index stored.
    std::uint16_t getValueCount() const { return m_valueCount; }
    std::uint32_t getLocale() const { return m_locale; }
    bool localeDiffers() const { return m_localeDiffers; }
    /// Its headings are labelled for the current locale again when it is next handed out.
    void markForRelabel() { m_localeDiffers = true; }
    /// The headings were written again for a new locale.
    bool wasRelabelled() const { return m_relabelled; }
    /// When marked, writes every heading that stands for a value of a storable field again as that value's text in
    /// the default format of its type under the current locale; a null value or one without text keeps its heading.
    void relabelForLocale();
    /// Whether the headings of the field's values can be written out and written again from the values.
    bool isStorableField(const RDFieldDefinition* field) const;

    /// Data rows and columns, headings left out.
    virtual std::int32_t getRowCount() const;
    virtual std::int32_t getColumnCount() const;
    virtual Status insertRow(std::int32_t row) = 0;
    virtual Status insertColumn(std::int32_t column) = 0;

    /// The number of value `value` of data cell (row, column): table cell (row + 1, column + 1); 0.0 when none.
    double getNumber(std::int32_t row, std::int32_t column, std::int32_t value) const;
    const double* getNumberPointer(std::int32_t row, std::int32_t column, std::int32_t value) const;
    /// Adds the number into the kind's cell.
    virtual Status setNumber(std::int32_t row, std::int32_t column, std::int32_t value, double number) = 0;
    virtual Status setValueFromVariant(std::int32_t row, std::int32_t column, std::int32_t value,
                                       const VARIANT& variant);
    /// `data` is in the form of the system's value type `type`; null for no value.
    virtual Status setValueFromData(std::int32_t row, std::int32_t column, std::int32_t value, const void* data,
                                    std::int32_t type);

    virtual std::wstring getRowLabel(std::int32_t row) const;
    virtual Status setRowLabel(std::int32_t row, const std::wstring& text);
    /// With `append`, answers false with the place a new row takes, without looking.
    virtual bool findRow(const std::wstring& text, std::int32_t& row, bool append) const;
    virtual std::wstring getColumnLabel(std::int32_t column) const;
    virtual Status setColumnLabel(std::int32_t column, const std::wstring& text);
    /// Looks only when `search` is set; else answers false with the place a new column takes.
    virtual bool findColumn(const std::wstring& text, std::int32_t& column, bool search) const;

    // The field values behind the headings, one reference each.

    /// Appends the value; `index` is the column it stands for.
    bool addColumnValue(const RefPtr<DSFieldDataValue>& value, std::int32_t& index);
    /// Appends the value unless an equal one is held: then false, and `index` is that one's place.
    bool addRowValue(const RefPtr<DSFieldDataValue>& value, std::int32_t& index);
    /// Null past the end.
    DSFieldDataValue* getColumnValue(std::int32_t index) const;
    DSFieldDataValue* getRowValue(std::int32_t index) const;
    void clearHeadingValues();

    void setColour(std::uint16_t index, bool isColumn, std::uint32_t colour);
    std::uint32_t getColour(std::uint16_t index, bool isColumn) const;
    void clearColours();

    /// "column: row : number", with the zeros after the point taken off.
    std::wstring getTipText(std::int32_t row, std::int32_t column, bool headingOnly) const;

    /// The value at a table position, or null.
    const GridValue* getCell(std::int32_t tableRow, std::int32_t tableColumn, std::int32_t value) const;
    std::int32_t getTableRowCount() const { return static_cast<std::int32_t>(m_table.size()); }
    std::int32_t getTableColumnCount() const { return m_tableColumns; }

    /// The interface for the chart side, which holds the grid until it calls DeleteOwner.
    IDSGridValues* handOutInterface();
    /// The grid behind an interface that a grid handed out; null for any other.
    static DSGridValueBase* ofInterface(IDSGridValues* values);

    /// The kind's opening records, then records 100, 108, 99 (the key) and 101.
    Status writeRecords(CSRecordStream& stream, const GridKeyPlaces& places) const;
    /// Reads the next grid of either kind; Status::notSupported for another record.
    static Status readValueGrid(CSRecordStream& stream, const GridKeyPlaces& places, RefPtr<DSGridValueBase>& grid,
                                bool narrowPayload = false);

protected:
    explicit DSGridValueBase(const RDAnalysisObject* object);
    ~DSGridValueBase() override = default;

    std::unique_ptr<DSGridCell> makeCell(DSGridRowHeading* row, std::uint16_t column) const override;

    /// Stores the value at a table position, inserting a row or column there when the position lies past the end.
    void setCell(std::unique_ptr<GridValue> value, std::int32_t tableRow, std::int32_t tableColumn,
                 std::int32_t valueIndex);
    GridValue* cellAt(std::int32_t tableRow, std::int32_t tableColumn, std::int32_t value) const;
    /// Adds into the value at a table position, or stores a new number there.
    void addNumberAt(std::int32_t tableRow, std::int32_t tableColumn, std::int32_t value, double number);
    void insertTableRow(std::int32_t at);
    void insertTableColumn(std::int32_t at);

    virtual Status writeOpening(CSRecordStream& stream) const = 0;
    virtual Status readOpening(CSRecordStream& stream) = 0;
    Status readBody(CSRecordStream& stream, const GridKeyPlaces& places, bool narrowPayload);

private:
    class Interface final : public OwnCountInterface<IDSGridValues>
    {
    public:
        explicit Interface(DSGridValueBase& grid) : m_grid(grid) {}
        DSGridValueBase& grid() const { return m_grid; }
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        HRESULT STDMETHODCALLTYPE GetRowCount(long* count) override;
        HRESULT STDMETHODCALLTYPE GetColumnCount(long* count) override;
        HRESULT STDMETHODCALLTYPE GetRowLabel(long row, BSTR* label) override;
        HRESULT STDMETHODCALLTYPE SetRowLabel(long row, BSTR label) override;
        HRESULT STDMETHODCALLTYPE GetColumnLabel(long column, BSTR* label) override;
        HRESULT STDMETHODCALLTYPE GetValue(long row, long column, VARIANT* value) override;
        HRESULT STDMETHODCALLTYPE GetNumber(long row, long column, double* number) override;
        HRESULT STDMETHODCALLTYPE GetColour(long index, long isColumn, DWORD* colour) override;
        HRESULT STDMETHODCALLTYPE GetTipText(long row, long column, long headingOnly, BSTR* text) override;
        HRESULT STDMETHODCALLTYPE DeleteOwner() override;

    private:
        DSGridValueBase& m_grid;
    };

    using HeadingValues = std::vector<RefPtr<DSFieldDataValue>>;

    Status writeCells(CSRecordStream& stream, const GridKeyPlaces& places) const;
    Status readCells(CSRecordStream& stream, const GridKeyPlaces& places, std::int32_t rows, std::int32_t columns,
                     std::int32_t values, bool narrowPayload);
    /// Word n, then the field's reference and its n values in their stored form; n is 0 for an empty list and for
    /// one whose field's values do not make headings again.
    Status writeHeadingValues(CSRecordStream& stream, const GridKeyPlaces& places, const HeadingValues& values) const;
    /// At most `headings` values, one for each heading of the list.
    Status readHeadingValues(CSRecordStream& stream, const GridKeyPlaces& places, std::int32_t headings,
                             HeadingValues& values);
    /// Writes heading `index` of the rows or the columns again in place.
    virtual Status relabelHeading(bool row, std::int32_t index, const std::wstring& text);

    using Cell = std::vector<std::unique_ptr<GridValue>>;
    /// Rows of columns of cells; a null cell holds nothing.
    std::vector<std::vector<std::unique_ptr<Cell>>> m_table;
    std::int32_t m_tableColumns = 1;
    const RDAnalysisObject* m_object;
    std::unique_ptr<DSGridKey> m_key;
    std::uint16_t m_dataGeneration = 0;
    std::uint16_t m_valueCount = 1;
    std::unordered_map<std::wstring, std::int32_t> m_rowIndexByLabel;
    std::unordered_map<std::wstring, std::int32_t> m_columnIndexByLabel;
    HeadingValues m_columnValues;
    HeadingValues m_rowValues;
    std::map<std::uint16_t, std::uint32_t> m_rowColours;
    std::map<std::uint16_t, std::uint32_t> m_columnColours;
    std::uint32_t m_locale;
    bool m_localeDiffers = false;
    bool m_relabelled = false;
    bool m_handedOut = false;
    Interface m_interface{*this};
};

class DSChartValueGrid final : public DSGridValueBase
{
public:
    static RefPtr<DSChartValueGrid> create(const RDAnalysisObject* object)
    {
        return RefPtr<DSChartValueGrid>(new DSChartValueGrid(object));
    }

    Status insertRow(std::int32_t row) override;
    Status insertColumn(std::int32_t column) override;
    Status setNumber(std::int32_t row, std::int32_t column, std::int32_t value, double number) override;

private:
    using DSGridValueBase::DSGridValueBase;
    Status writeOpening(CSRecordStream& stream) const override;
    Status readOpening(CSRecordStream& stream) override;
};

class DSMapValueGrid final : public DSGridValueBase
{
public:
    static RefPtr<DSMapValueGrid> create(const RDAnalysisObject* object)
    {
        return RefPtr<DSMapValueGrid>(new DSMapValueGrid(object));
    }

    bool isMapGrid() const override { return true; }
    /// The map's regions are fixed: its groups are the named groups of its first condition, each of which lists its
    /// regions ("{Orders.Country} in [...]"). So the control draws every region, also those without values.
    bool hasOnlyInGroups() const;
    /// The number stored by setNumber(row, column, 0): table cell (row, column); 0.0 when none.
    double getCellNumber(std::int32_t row, std::int32_t column) const { return getNumber(row - 1, column - 1, 0); }
    /// Whether setNumber(row, column, 0) stored a number in table cell (row, column).
    bool hasCellNumber(std::int32_t row, std::int32_t column) const
    {
        return getNumberPointer(row - 1, column - 1, 0) != nullptr;
    }
    /// Whether the grid is grouped on two levels: a group grid of two or more conditions, whose regions are the
    /// values of its first condition and whose value columns are those of the second. Such a map draws each
    /// first-level value as one region made of the regions that its second-level values name.
    bool hasLevels() const;
    /// For a grid grouped on two levels: a grid of the same regions, each with the sum of its first summary over the
    /// second level as its one value, and the second-level values that hold a number in its row as the names of the
    /// regions to combine into it.
    RefPtr<DSMapValueGrid> deriveGrid() const;
    /// The names of the regions that region `row` (from 0) of a derived grid combines; none for any other grid.
    const std::vector<std::wstring>& getNamesToCombine(std::int32_t row) const;

    std::int32_t getRowCount() const override { return static_cast<std::int32_t>(m_columnLabels.size()); }
    std::int32_t getColumnCount() const override { return static_cast<std::int32_t>(m_rowLabels.size()); }
    Status insertRow(std::int32_t) override { return Status::ok; }
    Status insertColumn(std::int32_t) override { return Status::ok; }
    Status setNumber(std::int32_t row, std::int32_t column, std::int32_t value, double number) override;
    Status setValueFromVariant(std::int32_t row, std::int32_t column, std::int32_t value,
                               const VARIANT& variant) override;
    Status setValueFromData(std::int32_t row, std::int32_t column, std::int32_t value, const void* data,
                            std::int32_t type) override;

    std::wstring getRowLabel(std::int32_t row) const override;
    Status setRowLabel(std::int32_t row, const std::wstring& text) override;
    bool findRow(const std::wstring& text, std::int32_t& row, bool append) const override;
    std::wstring getColumnLabel(std::int32_t column) const override;
    Status setColumnLabel(std::int32_t column, const std::wstring& text) override;
    bool findColumn(const std::wstring& text, std::int32_t& column, bool append) const override;

    const std::vector<std::wstring>& getRowLabels() const { return m_rowLabels; }
    const std::vector<std::wstring>& getColumnLabels() const { return m_columnLabels; }

private:
    using DSGridValueBase::DSGridValueBase;
    Status writeOpening(CSRecordStream& stream) const override;
    Status readOpening(CSRecordStream& stream) override;
    Status relabelHeading(bool row, std::int32_t index, const std::wstring& text) override;

    std::vector<std::wstring> m_columnLabels;
    std::vector<std::wstring> m_rowLabels;
    std::vector<std::vector<std::wstring>> m_namesToCombine;
};

} // namespace zentyr
