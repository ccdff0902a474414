// The entry points of ztxf_rec.dll (interfaces/ExportModule.h).
#include "companions/export/dif/DataTableModule.h"
#include "companions/export/rec/RecordStyleJob.h"

namespace {

// The struct passes itself and its job type to the DataTableModule template, so it holds no state
// and adds only the two texts.
struct RecordStyleModule : zentyr::DataTableModule<RecordStyleModule, zentyr::RecordStyleJob>
{
    static constexpr const wchar_t* displayName = L"Record style (columns of values)";
    static constexpr const wchar_t* dialogTitle = L"Record Style Options";
};

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(zentyr::singleFormatModule<RecordStyleModule>)
