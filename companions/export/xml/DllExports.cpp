// The entry points of ztxf_xml.dll (interfaces/ExportModule.h).
#include "companions/export/common/FormatModule.h"
#include "companions/export/xml/XmlJob.h"
#include "companions/export/xml/XmlOptionsDialog.h"

#include <iterator>

namespace {

using namespace zentyr;

// The module's one format. createJob gives formats.count to the check of an asked index, so index
// 0 is the one that falls within the list.
const ExportFormatEntry xmlFormat = {
    .displayName = L"XML", .index = 0, .kind = static_cast<std::uint16_t>(ExportFormatKind::recordsFlat)};
// The list holds untyped pointers. Its count comes from the array itself, so an entry added here
// is counted without another change.
const void* const formatEntries[] = {&xmlFormat};
const ExportModuleList formats = {.count = std::size(formatEntries), .entries = formatEntries};

std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                     const void* reportRecord, std::wstring& error)
{
    if (!canStartRecordJob(formatIndex, formats.count, reportRecord, error))
        return nullptr;
    // The cast alone proves nothing about the block's form: XmlJob compares the block's size
    // before it copies the rest.
    return std::make_unique<XmlJob>(reinterpret_cast<const ExportXmlOptions*>(options),
                                    static_cast<const ReportRecord*>(reportRecord));
}

// A prompted export asks for the options in the module's dialog.
OptionsAnswer askOptions(HWND parent, std::uint32_t, const void*, OwnedOptionBlock& chosen, std::wstring& error)
{
    return askXmlOptions(parent, chosen, error);
}

const FormatModuleDescription& module()
{
    // Built at the first call and kept, so the returned reference stays valid between calls.
    static const FormatModuleDescription description{FormatInterfaceVersion::v0806, formats, &createJob, &askOptions};
    return description;
}

} // namespace

ZENTYR_FORMAT_MODULE_ENTRY_POINTS(module)
