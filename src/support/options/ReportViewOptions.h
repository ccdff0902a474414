// How the designer shows a report, and what a new report starts with. The option store owns it.
#pragma once

#include "support/options/CSOptionStore.h"

#include <cstdint>

namespace zentyr {

class ReportViewOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"ReportView";

    ReportViewOptions();
    void load() override;

    static constexpr std::int32_t defaultGridSize = 120;

    bool useFrontEndDialog = true;
    std::int16_t defaultDataType = 0;
    std::int16_t maxSubreportTabTextChars = 50;
    std::int32_t gridSize = defaultGridSize; ///< In twips.
    bool gridVisibleInEditWindow = false;
    bool snapToGrid = true;
    bool showRulerInEditWindow = true;
    COLORREF suppressedFieldTextColour = RGB(0x96, 0x96, 0x96);
    COLORREF suppressedFieldBackColour = RGB(0xFF, 0xFF, 0xFF);
    bool showPageBreaksInWidePages = true;
    bool showToolTipInEditWindow = true;
    bool showToolTipInPrintWindow = true;
    bool showHiddenSectionInEditWindow = true;
    bool showFields = true; ///< Field names in place of sample values.
    bool updateRepositoryObjects = false;
    bool showObjectNames = false;
    bool showFieldView = true;
    bool addViewer = true;
    bool setViewerStartupPage = true;
    bool promptToAddViewer = true;
    std::int16_t useBitmapBuffer = 1;
    bool saveThumbnail = false;

    // Not kept in the registry.
    std::int16_t previewPagesStartWith = 0;
    bool createGroupTree = true;
    std::int32_t runTimePageLimit = 300;
    bool displayAlertsOnRefresh = true;
};

inline ReportViewOptions& getReportViewOptions()
{
    return getOptionGroup<ReportViewOptions>();
}

} // namespace zentyr
