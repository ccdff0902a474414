// The ids of the controls of the spreadsheet options dialog, which its layout and its tests name.
#pragma once

namespace zentyr::excelDialog {

enum : int {
    tabularCheck = 1001,
    headingsCheck,
    functionsCheck,
    pageBreaksCheck,
    datesAsTextCheck,
    chopPageHeaderCheck,
    alignmentCheck,
    relativePositionCheck,
    gridlinesCheck,
    formatsInDataOnlyCheck,
    imagesInDataOnlyCheck,
    constantWidthRadio,
    constantWidthEdit,
    areaWidthRadio,
    areaCombo,
    groupNumberEdit,
    pageAreaPairCombo,
    allPagesRadio,
    pageRangeRadio,
    firstPageEdit,
    lastPageEdit,
    /// Where a refused value says why.
    messageLabel,
};

} // namespace zentyr::excelDialog
