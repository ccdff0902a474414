// The description of a module that writes one format, at index 0, made from a traits class, so that such a module's
// Dll file says only what is its own:
//
//     struct ReportDefinitionModule
//     {
//         static constexpr const wchar_t* displayName = L"Report definition";
//         static constexpr ExportFormatKind kind = ExportFormatKind::recordsFlat;
//         static constexpr std::uint16_t pictures = 0;           // FormatPictureFlag bits
//         static std::unique_ptr<FormatJob> makeJob(const ExportOptionBlock* options, const void* reportRecord,
//                                                   std::wstring& error);
//         // Optional: the module's own options dialog (FormatModuleDescription::askOptions).
//         static OptionsAnswer askOptions(HWND parent, const void* reportRecord, OwnedOptionBlock& chosen,
//                                         std::wstring& error);
//     };
//     ZENTYR_FORMAT_MODULE_ENTRY_POINTS(singleFormatModule<ReportDefinitionModule>)
#pragma once

#include "companions/export/common/FormatModule.h"

namespace zentyr {

namespace singleFormat {

template <class Traits>
std::unique_ptr<FormatJob> createJob(std::uint32_t formatIndex, const ExportOptionBlock* options,
                                     const void* reportRecord, std::wstring& error)
{
    if (formatIndex != 0) {
        error = L"This module writes no such format.";
        return nullptr;
    }
    return Traits::makeJob(options, reportRecord, error);
}

template <class Traits>
OptionsAnswer askOptions(HWND parent, std::uint32_t, const void* reportRecord, OwnedOptionBlock& chosen,
                         std::wstring& error)
{
    return Traits::askOptions(parent, reportRecord, chosen, error);
}

template <class Traits>
constexpr auto askOptionsOf()
{
    if constexpr (requires { &Traits::askOptions; })
        return &askOptions<Traits>;
    else
        return static_cast<decltype(FormatModuleDescription::askOptions)>(nullptr);
}

} // namespace singleFormat

template <class Traits>
const FormatModuleDescription& singleFormatModule()
{
    static const ExportFormatEntry entry = {
        .displayName = Traits::displayName,
        .index = 0,
        .kind = static_cast<std::uint16_t>(Traits::kind),
        .pictures = Traits::pictures,
    };
    static const void* const entries[] = {&entry};
    static const ExportModuleList formats = {.count = 1, .entries = entries};
    static const FormatModuleDescription description{
        FormatInterfaceVersion::v0806, formats, &singleFormat::createJob<Traits>, singleFormat::askOptionsOf<Traits>()};
    return description;
}

} // namespace zentyr
