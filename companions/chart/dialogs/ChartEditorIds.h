// The control ids of the chart editors, which their templates and their tests name.
#pragma once

// Every editor: the line that says why a value was refused.
#define chartEditorMessageLabel 1100

// Chart types.
#define chartTypeList 1110
#define chartTypeHorizontalCheck 1111

// Chart options.
#define chartOptionsLegendCheck 1120
#define chartOptionsLegendPlaceCombo 1121
#define chartOptionsValueLabelsCheck 1122
#define chartOptionsNameLabelsCheck 1123

// Series options.
#define seriesOptionsGapEdit 1130
#define seriesOptionsMarkerSizeEdit 1131
#define seriesOptionsLineMarkersCheck 1132

// Grid and scale.
#define gridMajorCheck 1140
#define gridMinorCheck 1141
#define gridDivisionsEdit 1142
#define gridManualRangeCheck 1143
#define gridLowestEdit 1144
#define gridHighestEdit 1145

// Titles.
#define titleTitleEdit 1150
#define titleSubtitleEdit 1151
#define titleFootnoteEdit 1152
#define titleGroupsEdit 1153
#define titleSeriesEdit 1154
#define titleFirstValueEdit 1155
#define titleSecondValueEdit 1156

// Formatting.
#define formattingObjectCombo 1160
#define formattingFaceEdit 1161
#define formattingPointsEdit 1162
#define formattingBoldCheck 1163
#define formattingItalicCheck 1164

// Model presets.
#define modelPresetList 1170

// 3D view angles.
#define viewAngleList 1180

// Data analyser.
#define dataSizeLabel 1190
#define dataBySeriesRadio 1191
#define dataByGroupsRadio 1192
