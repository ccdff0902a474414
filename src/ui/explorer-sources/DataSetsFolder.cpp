/*
 * Each data set becomes a pair of texts, the name shown and the text that the driver connects
 * with, and expandDataSets turns the pairs into connection entries. The project is asked first,
 * and there the class name serves as both texts. Otherwise readDataSetArray takes the pairs from
 * the host's array, where the second text is made from the object's address.
 */
#include "ui/explorer-sources/DataSetsFolder.h"

#include "database/environment/ProjectDataSets.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "ui/explorer/DataExplorerModel.h"

#include <cstdint>
#include <cwchar>

namespace zentyr::ui {
namespace {

// The SafeArray functions count dimensions from 1, whereas the index array in the reading loop
// starts at 0 with the row.
constexpr UINT rowDimension = 1;
constexpr UINT columnDimension = 2;
constexpr LONG cellsRead = 2;

/// The object's own address names it to the driver, which runs in this process.
std::wstring dataSetText(IUnknown* object)
{
    // "DataSet:0x" and at most 16 hex digits with the closing null take 27 characters, so 32
    // suffice. The text holds no reference: the object must be kept alive elsewhere while the text
    // is in use.
    wchar_t text[32] = {};
    std::swprintf(text, std::size(text), L"DataSet:0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(object)));
    return text;
}

/// The cell's object as its IUnknown, null for a null object.
ComPtr<IUnknown> objectOf(const VARIANT& cell)
{
    ComPtr<IUnknown> object;
    // A dispatch pointer is asked for IUnknown because COM gives one such pointer per object,
    // which makes it fit to identify the object. An IUnknown pointer is used as it stands.
    if (cell.vt == VT_UNKNOWN)
        object = ComPtr<IUnknown>(cell.punkVal);
    else if (cell.pdispVal)
        cell.pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object.put()));
    return object;
}

void addEntry(DbItem& folder, const std::wstring& name, const std::wstring& dataSet)
{
    auto entry = std::make_unique<DbItem>(DbItemKind::connection);
    entry->setName(name);
    entry->setImage(dataSetImage);
    entry->setSelectedImage(dataSetImage);
    entry->setProperty(ExplorerName::databaseDll, dataSetDriver);
    entry->setProperty(dataSetServerProperty, dataSet);
    folder.addChild(std::move(entry), true, false);
}

} // namespace

HRESULT readDataSetArray(const VARIANT& array, std::vector<std::wstring>& names, std::vector<std::wstring>& dataSets)
{
    Variant copy;
    // The copy also follows a by-reference variant, so the type tests below see the value itself.
    // Running out of memory is reported as such; every other failure counts as a bad argument.
    if (const HRESULT copied = VariantCopyInd(&copy, const_cast<VARIANT*>(&array)); FAILED(copied))
        return copied == E_OUTOFMEMORY ? E_OUTOFMEMORY : E_INVALIDARG;
    if (copy.vt == VT_EMPTY || copy.vt == VT_NULL || copy.vt == VT_ERROR)
        return S_OK;
    SAFEARRAY* cells = (copy.vt & VT_ARRAY) ? copy.parray : nullptr;
    LONG firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
    // The null test comes first because the calls after it need an array. Bounds may start
    // anywhere: columns 0 to 1 and 1 to 2 both count as two.
    if (!cells || SafeArrayGetDim(cells) != columnDimension || (copy.vt & VT_TYPEMASK) != VT_VARIANT ||
        FAILED(SafeArrayGetLBound(cells, rowDimension, &firstRow)) ||
        FAILED(SafeArrayGetUBound(cells, rowDimension, &lastRow)) ||
        FAILED(SafeArrayGetLBound(cells, columnDimension, &firstColumn)) ||
        FAILED(SafeArrayGetUBound(cells, columnDimension, &lastColumn)) || lastRow < firstRow ||
        lastColumn - firstColumn + 1 < cellsRead)
        return E_INVALIDARG;

    for (LONG row = firstRow; row <= lastRow; ++row) {
        Variant cell[cellsRead];
        bool read = true;
        for (LONG column = 0; column < cellsRead && read; ++column) {
            LONG at[] = {row, firstColumn + column};
            read = SUCCEEDED(SafeArrayGetElement(cells, at, &cell[column]));
        }
        if (!read || cell[0].vt != VT_BSTR || SysStringLen(cell[0].bstrVal) == 0 ||
            (cell[1].vt != VT_UNKNOWN && cell[1].vt != VT_DISPATCH))
            continue;
        // Both lists grow together, and only after the whole row has passed, because
        // expandDataSets pairs them by index. A null object still makes an entry, with the text
        // "DataSet:0x0".
        names.emplace_back(cell[0].bstrVal, SysStringLen(cell[0].bstrVal));
        dataSets.push_back(dataSetText(objectOf(cell[1]).get()));
    }
    return S_OK;
}

bool expandDataSets(DbItem& folder, IUnknown* host, const VARIANT& handed)
{
    std::vector<std::wstring> names, dataSets;
    // The host's array is looked at only when the project gives no list.
    if (listProjectDataSets(host, names))
        dataSets = names;
    else if (handed.vt == VT_EMPTY || FAILED(readDataSetArray(handed, names, dataSets)))
        return false;
    for (std::size_t index = 0; index < names.size(); ++index)
        addEntry(folder, names[index], dataSets[index]);
    return true;
}

} // namespace zentyr::ui
