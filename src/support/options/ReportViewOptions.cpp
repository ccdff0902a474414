/*
 * Ties the designer's view settings to value names in two sections, and corrects limits that are
 * too small after each load.
 */
#include "support/options/ReportViewOptions.h"

#include <algorithm>

namespace zentyr {

namespace {

constexpr std::int32_t minGridSize = 15;
constexpr std::int32_t minRunTimePageLimit = 60;

} // namespace

// The two suppressed-field colours are wrapped in ColourAsText because a bare COLORREF pointer
// would select the integer form.
ReportViewOptions::ReportViewOptions() : CSOptionGroup(sectionName)
{
    // clang-format off
    bind({
        {L"MaxSubreportTabTextChars", &maxSubreportTabTextChars},
        {L"GridSize", &gridSize},
        {L"GridVisibleInEditWin", &gridVisibleInEditWindow},
        {L"SnapToGrid", &snapToGrid},
        {L"ShowRulerInEditWin", &showRulerInEditWindow},
        {L"SuppressedFieldTextColour", ColourAsText{&suppressedFieldTextColour}},
        {L"SuppressedFieldBackColour", ColourAsText{&suppressedFieldBackColour}},
        {L"ShowPageBreaksInWidePages", &showPageBreaksInWidePages},
        {L"ShowToolTipInEditWin", &showToolTipInEditWindow},
        {L"ShowToolTipInPrintWin", &showToolTipInPrintWindow},
        {L"ShowHiddenSectionInEditWin", &showHiddenSectionInEditWindow},
        {L"ShowFields", &showFields},
        {L"UpdateRepositoryObjects", &updateRepositoryObjects},
        {L"ShowObjectsNames", &showObjectNames},
        {L"ShowFieldView", &showFieldView},
        {L"AddViewer", &addViewer},
        {L"SetViewerStartupPage", &setViewerStartupPage},
        {L"PromptToAddViewer", &promptToAddViewer},
        {L"UseBitmapBuffer", &useBitmapBuffer},
        {L"SaveThumbnail", &saveThumbnail},
    });
    // These two values live in a section of their own, apart from the one named in the base
    // constructor call.
    bind(L"NewReportOptions", {
        {L"UseFrontEndDialog", &useFrontEndDialog},
        {L"DefaultDataType", &defaultDataType},
    });
    // clang-format on
}

void ReportViewOptions::load()
{
    CSOptionGroup::load();
    // Too small a grid goes back to the default and not to the minimum: 10 becomes 120, while 15
    // stays.
    if (gridSize < minGridSize)
        gridSize = defaultGridSize;
    // This limit is not bound above, so the check works on what the field already holds: 30 is
    // raised to 60, and the initial 300 stays.
    runTimePageLimit = std::max(runTimePageLimit, minRunTimePageLimit);
}

} // namespace zentyr
