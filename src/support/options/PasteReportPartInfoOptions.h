// What was last copied as a report part, for pasting a link to it. The option store owns it.
#pragma once

#include "support/options/CSOptionStore.h"

#include <cstdint>
#include <string>

namespace zentyr {

class PasteReportPartInfoOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"PasteReportPartInfo";

    PasteReportPartInfoOptions();
    void prepareForShutDown() override;

    static constexpr std::int32_t noPackage = -1;

    std::wstring reportUri;
    std::wstring objectName;
    std::wstring repositoryReportIdentifier;
    std::wstring dataContext;
    std::wstring previewDataContext;
    /// The data context of a part that has one for the preview too; otherwise empty. It is kept in memory only.
    std::wstring designDataContext;
    std::int32_t packageId = noPackage;
};

inline PasteReportPartInfoOptions& getPasteReportPartInfoOptions()
{
    return getOptionGroup<PasteReportPartInfoOptions>();
}

} // namespace zentyr
