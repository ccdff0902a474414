// The entry points of ztxf_dif.dll (interfaces/ExportModule.h).
#include "companions/export/dif/DataTableModule.h"
#include "companions/export/dif/DifJob.h"

namespace {

struct DataInterchangeModule : zentyr::DataTableModule<DataInterchangeModule, zentyr::DifJob>
{
    static constexpr const wchar_t* displayName = L"Data Interchange Format (DIF)";
    static constexpr const wchar_t* dialogTitle = L"Data Interchange Format Options";
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(zentyr::singleFormatModule<DataInterchangeModule>)
