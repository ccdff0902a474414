// The "ADO.NET DataSets" folder of the data explorer, in the development environment whose projects define typed
// datasets: one connection entry a data set, named by the project's class, or, when the project gives none, by the
// data sets that the host handed to the report automation. An entry holds no engine object: its "Database DLL" names
// the ADO.NET driver and its "PreQEServerName" the data set, which that driver connects to.
//
//     if (!expandDataSets(folder, HostDesignContext::current().getDataObject(),
//                         HostDesignContext::current().getDataSets()))
//         ... // neither the project nor the host gave any
#pragma once

#include "ui/explorer/DbItem.h"

#include <oaidl.h>

#include <string>
#include <vector>

namespace zentyr::ui {

/// The driver that an entry of the folder connects through.
inline constexpr wchar_t dataSetDriver[] = L"ztdb_adoplus.dll";
/// The property of an entry that names its data set to that driver.
inline constexpr wchar_t dataSetServerProperty[] = L"PreQEServerName";
inline constexpr std::int32_t dataSetImage = 22744;

/// Reads the host's array of data sets: two dimensions, rows along the first, and in each row a name (a text) and the
/// data set (an object); a row of any other form is passed over, and so is one whose name is a null or empty text (a
/// copy of the array cannot tell the two apart), so that the names and the texts stay pairs. A data set's text is
/// "DataSet:0x" and its object's address in lower-case hex. Nothing is read from an empty, null or error value (S_OK);
/// E_INVALIDARG for anything but such an array with a row and two columns.
HRESULT readDataSetArray(const VARIANT& array, std::vector<std::wstring>& names, std::vector<std::wstring>& dataSets);

/// Fills the folder, its entries in name order, from the project of `host` or else from `handed`. False, the folder
/// left empty, when neither gives data sets.
bool expandDataSets(DbItem& folder, IUnknown* host, const VARIANT& handed);

} // namespace zentyr::ui
