// The titles that the chart expert's Text page makes from what the Data page chose: the values shown, the fields whose
// change starts an entry, the placement and the kind of chart. A title that cannot be made is empty.
//
//     ChartTextData data = sheet.textData();
//     look.title(ChartTitle::title) = makeAutoText(ChartTitle::title, data, look);
#pragma once

#include "model/chart/ChartLook.h"
#include "model/chart/ValueGridKind.h"

#include <string>
#include <vector>

namespace zentyr::ui {

/// The Data page's choice, as the titles read it.
struct ChartTextData
{
    int shownValueCount = 0;
    /// The Advanced pane's mode: 0 on change of, 1 for each record, 2 for all records; 0 in other layouts.
    int advancedMode = 0;
    int placementLevel = 0;
    /// Whether the sheet's OK may be pressed: the titles are made only for a complete choice.
    bool okEnabled = false;
    ValueGridKind layout = ValueGridKind::detail;
    /// The name of what the values show: the first value, the summary or the summarised field.
    std::wstring valueTitle;
    /// The fields whose change starts an entry, at most two.
    std::vector<std::wstring> onChangeOf;
    /// The values shown, by name.
    std::vector<std::wstring> shownValues;
    /// The name of the field of the group of the placement; empty once per report.
    std::wstring placementGroupField;
};

/// The title as the data makes it.
std::wstring makeAutoText(ChartTitle which, const ChartTextData& data, const ChartLook& look);

} // namespace zentyr::ui
