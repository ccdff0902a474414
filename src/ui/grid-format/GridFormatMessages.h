// The strings of the grid's format dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::GridFormatText {

// The kinds of grid line, as the Format Grid Lines dialog lists them.
DEFINE_STRING(rowLabelsHorizontal, 24313, "Row labels horizontal lines");
DEFINE_STRING(rowLabelsVertical, 24314, "Row labels vertical lines");
DEFINE_STRING(rowLabelsTop, 24315, "Row labels top border");
DEFINE_STRING(rowLabelsBottom, 24316, "Row labels bottom border");
DEFINE_STRING(rowLabelsLeft, 24317, "Row labels left border");
DEFINE_STRING(rowLabelsRight, 24318, "Row labels right border");
DEFINE_STRING(columnLabelsHorizontal, 24319, "Column labels horizontal lines");
DEFINE_STRING(columnLabelsVertical, 24320, "Column labels vertical lines");
DEFINE_STRING(columnLabelsTop, 24321, "Column labels top border");
DEFINE_STRING(columnLabelsBottom, 24322, "Column label bottom border");
DEFINE_STRING(columnLabelsLeft, 24323, "Column label left border");
DEFINE_STRING(columnLabelsRight, 24324, "Column label right border");
DEFINE_STRING(cellsHorizontal, 24325, "Cells horizontal lines");
DEFINE_STRING(cellsVertical, 24326, "Cells vertical lines");
DEFINE_STRING(cellsBottom, 24327, "Cells bottom border");
DEFINE_STRING(cellsRight, 24328, "Cells right border");

// The widths of a grid line.
DEFINE_STRING(widthHairline, 21000, "Hairline");
DEFINE_STRING(widthHalfPoint, 21001, "0.5 pt");
DEFINE_STRING(widthOnePoint, 21002, "1 pt");
DEFINE_STRING(widthOneAndHalfPoints, 21003, "1.5 pt");
DEFINE_STRING(widthTwoPoints, 21004, "2 pt");
DEFINE_STRING(widthTwoAndHalfPoints, 21005, "2.5 pt");
DEFINE_STRING(widthThreePoints, 21006, "3 pt");
DEFINE_STRING(widthThreeAndHalfPoints, 21007, "3.5 pt");

// The predefined grid styles, in the order of the style page's list.
DEFINE_STRING(gridStyle0, 22781, "Original");
DEFINE_STRING(gridStyle1, 22782, "Basic - Blue");
DEFINE_STRING(gridStyle2, 22783, "Basic - Indigo");
DEFINE_STRING(gridStyle3, 22784, "Basic - Community Blue");
DEFINE_STRING(gridStyle4, 22785, "Basic - Teal");
DEFINE_STRING(gridStyle5, 22786, "Basic - Gold");
DEFINE_STRING(gridStyle6, 22787, "Basic - Terra Cotta");
DEFINE_STRING(gridStyle7, 22788, "Basic - Gray Scale");
DEFINE_STRING(gridStyle8, 22789, "Silver Sage 1");
DEFINE_STRING(gridStyle9, 22790, "Silver Sage 2");
DEFINE_STRING(gridStyle10, 22791, "Old Photograph");
DEFINE_STRING(gridStyle11, 22792, "Sepia");
DEFINE_STRING(gridStyle12, 22793, "Honey Mustard");
DEFINE_STRING(gridStyle13, 22794, "Dijon");
DEFINE_STRING(gridStyle14, 22795, "Beach Blue");
DEFINE_STRING(gridStyle15, 22796, "Grape Gelato");
DEFINE_STRING(gridStyle16, 22797, "Blue Jeans");
DEFINE_STRING(gridStyle17, 22798, "Boarder Orange");
DEFINE_STRING(gridStyle18, 22799, "Custom");
DEFINE_STRING(
    keepNewStyle, 22850,
    "You have selected a new style. Would you like to keep this style\nand lose any customized changes that you "
    "have made?");

DEFINE_STRING(aliasInUse, 18092, "The alias \"%1s\" is in use in the grid.  Please enter a unique alias.");

} // namespace zentyr::ui::GridFormatText
