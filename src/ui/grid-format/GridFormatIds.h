// The ids of the grid's format dialogs and their controls. Plain macros, because the resource compiler reads them too.
#pragma once

#define formatGridLinesTemplate 103

#define gridLinesKindList 17637
#define gridLinesShowCheck 17673
#define gridLinesShortGroup 17674
#define gridLinesColourLabel 17671
#define gridLinesColourList 17638
#define gridLinesStyleLabel 17670
#define gridLinesStyleList 17639
#define gridLinesWidthLabel 17669
#define gridLinesWidthList 17668
#define gridLinesDrawCheck 17273
#define gridLinesGrandTotalCheck 17675
#define gridLinesSample 17664
#define gridLinesTallGroup 17676

#define gridStyleTemplate 22007
#define gridStyleTitle 17700
#define gridStyleHint 17701
#define gridStyleList 17588
#define gridStylePreview 17643
#define gridStyleCustomText 17698
/// The preview pictures of the styles are this id and the style's number.
#define gridStyleFirstPreview 16844
