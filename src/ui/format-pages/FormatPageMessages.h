// The strings of the Format Editor's object pages.
#pragma once

#include "support/Status.h"

namespace zentyr::ui::FormatPageText {

// The horizontal alignments, in the order of their values.
DEFINE_STRING(alignDefault, 21258, "Default");
// An entry's place is its value: with Default at 0, Left is 1, Centered 2, Right 3 and Justified
// 4. The Paragraph page's list has another order, so an index from one list must not be used in
// the other.
DEFINE_STRING(alignLeft, 21259, "Left");
DEFINE_STRING(alignCentred, 21260, "Centered");
DEFINE_STRING(alignRight, 21261, "Right");
DEFINE_STRING(alignJustified, 21262, "Justified");

// The text rotations.
DEFINE_STRING(rotationNone, 20489, "0");
// These are shown as text; the list goes from 90 to 270 without a 180, so an index times 90 does
// not give the angle: the third entry, index 2, is 270.
DEFINE_STRING(rotationQuarter, 20490, "90");
DEFINE_STRING(rotationThreeQuarters, 20491, "270");

// The line styles, in the order of their values.
DEFINE_STRING(lineNone, 21248, "None");
// The Border page adds these names in this order to its four line lists, so an entry put in the
// middle would shift the style that each later name selects.
DEFINE_STRING(lineSingle, 21249, "Single");
DEFINE_STRING(lineDouble, 21250, "Double");
DEFINE_STRING(lineDashed, 21251, "Dashed");
DEFINE_STRING(lineDotted, 21252, "Dotted");

// The marker %1s takes the refused name, and a translation has to keep it.
DEFINE_STRING(nameTaken, 26553, "\"%1s\" already exists, please assign a unique report Object Name.");
// The text spells out the naming rule, so it has to change along with the check: Text_1 fits the
// rule, while 1Text and Text-1 do not.
DEFINE_STRING(nameNotValid, 26554,
              "\"%1s\" is not a valid Object Name.\n\nObject Names can contain only alphanumeric characters and the "
              "underscore (\"_\").\nObject Names must start with an alphabetic character.");

// The standard colours of the named colour lists.
DEFINE_STRING(colourBlack, 22240, "Black");
// The sixteen named colours have consecutive numbers from 22240 to 22255, and Custom follows as
// 22256.
DEFINE_STRING(colourMaroon, 22241, "Maroon");
DEFINE_STRING(colourGreen, 22242, "Green");
DEFINE_STRING(colourOlive, 22243, "Olive");
DEFINE_STRING(colourNavy, 22244, "Navy");
DEFINE_STRING(colourPurple, 22245, "Purple");
DEFINE_STRING(colourTeal, 22246, "Teal");
DEFINE_STRING(colourGray, 22247, "Gray");
DEFINE_STRING(colourSilver, 22248, "Silver");
DEFINE_STRING(colourRed, 22249, "Red");
DEFINE_STRING(colourLime, 22250, "Lime");
DEFINE_STRING(colourYellow, 22251, "Yellow");
DEFINE_STRING(colourBlue, 22252, "Blue");
DEFINE_STRING(colourFuchsia, 22253, "Fuchsia");
DEFINE_STRING(colourAqua, 22254, "Aqua");
DEFINE_STRING(colourWhite, 22255, "White");
DEFINE_STRING(colourCustom, 22256, "Custom");

// The Font page's refusals of a size.
DEFINE_STRING(notAValidNumber, 4364, "This is not a valid number.");
// The limits are written into the text and not filled in, so a change to the accepted range needs
// a change here too.
DEFINE_STRING(sizeOutOfRange, 4365, "The number must be between 1 and 1638.");

// The Paragraph page's lists, in the order of their entries.
DEFINE_STRING(spacingMultiple, 22771, "Multiple");
// Multiple and Exact are the kinds of line spacing; the units further down, "times normal" and
// "pts", stand in the same order.
DEFINE_STRING(spacingExact, 22772, "Exact");
DEFINE_STRING(paragraphLeft, 21505, "Left");
// Right comes second here and Centered third, the reverse of the object alignment names above.
DEFINE_STRING(paragraphRight, 21506, "Right");
DEFINE_STRING(paragraphCentred, 21507, "Centered");
DEFINE_STRING(paragraphJustified, 21508, "Justified");
DEFINE_STRING(interpretationNone, 22773, "none");
DEFINE_STRING(interpretationRtf, 22774, "RTF Text");
DEFINE_STRING(interpretationHtml, 22775, "HTML Text");
// What the line spacing's value is counted in: the custom kind's, then one a kind.
DEFINE_STRING(spacingCustom, 22799, "Custom");
DEFINE_STRING(spacingTimesNormal, 22800, "times normal");
// With the custom string in front, a kind's unit is one place further on than the kind itself:
// Multiple, at 0, has its unit at 1.
DEFINE_STRING(spacingPoints, 22801, "pts");
DEFINE_STRING(chooseLineSpacing, 26000, "Please choose a value for line spacing.");

// The Line and Box pages: their captions, and the names of the line widths, a width a string.
DEFINE_STRING(lineCaption, 21139, "Line");
DEFINE_STRING(boxCaption, 21140, "Box");
DEFINE_STRING(lineAndBoxCaption, 25925, "Line and Box");
// The ampersand marks the next letter as the access key, here M.
DEFINE_STRING(moveToBottom, 17174, "&Move to Bottom of Section when Printing");
DEFINE_STRING(widthHairline, 21000, "Hairline");
// The widths are fixed strings, so the decimal point does not follow the user's regional settings.
// Their numbers rise evenly from 21000, unlike the ids of the width buttons, so the one cannot be
// worked out from the other by a fixed offset.
DEFINE_STRING(widthHalfPoint, 21001, "0.5 pt");
DEFINE_STRING(widthOnePoint, 21002, "1 pt");
DEFINE_STRING(widthOneAndHalfPoints, 21003, "1.5 pt");
DEFINE_STRING(widthTwoPoints, 21004, "2 pt");
DEFINE_STRING(widthTwoAndHalfPoints, 21005, "2.5 pt");
DEFINE_STRING(widthThreePoints, 21006, "3 pt");
DEFINE_STRING(widthThreeAndHalfPoints, 21007, "3.5 pt");

// The Picture page's refusals of a crop.
DEFINE_STRING(cropWidthTooGreat, 17138, "Cropping values on left and right sides are too great.");
// The numbers of the two crop messages run against their order here: width is 17138 and height
// 17137.
DEFINE_STRING(cropHeightTooGreat, 17137, "Cropping values on top and bottom are too great.");

// The Hyperlink page: what the address is called for each kind, the hint for each, and what it offers.
DEFINE_STRING(websiteAddressLabel, 26530, "Webs&ite Address:");
DEFINE_STRING(emailAddressLabel, 26531, "E-ma&il Address:");
DEFINE_STRING(fileNameLabel, 26532, "F&ile Name:");
DEFINE_STRING(reportFileNameLabel, 26533, "Zentyr Report F&ile Name:");
DEFINE_STRING(websiteFieldLabel, 26534, "Website F&ield Name:");
DEFINE_STRING(emailFieldLabel, 26535, "E-mail F&ield Name:");
DEFINE_STRING(noHyperlinkLabel, 26536, "No Hyperlink Defined:");
DEFINE_STRING(mixedHyperlinkLabel, 26537, "Non-uniform Hyperlink:");
DEFINE_STRING(websiteHint, 26540,
              "Use this type of hyperlink to go to an Internet Web site address (URL), for example "
              "http://www.example.com.\n\nUse the formula button to choose a hyperlink that is based on data from a "
              "field in your data source.");
// The hints carry their own line breaks: a double one sets off a paragraph, and some end in a
// single one.
DEFINE_STRING(emailHint, 26541,
              "Use this type of hyperlink to enable readers of the report to send e-mail through the Internet.\n\nUse "
              "the formula button to create a hyperlink that is based on data from a field in your data source.\n");
DEFINE_STRING(fileHint, 26542,
              "Use this type of hyperlink to link to a file on your computer or your organization's network. Zentyr "
              "Reports will launch the associated application for this file.\n\nUse the formula button to create a "
              "hyperlink that is based on data from a field in your data source.\n");
DEFINE_STRING(reportFileHint, 26543,
              "Use this type of hyperlink to link to another Zentyr Report file.\n\nTo associate a hyperlink with an "
              "existing object, right click on the object and choose Format and then select the hyperlink tab.");
DEFINE_STRING(websiteFieldHint, 26544,
              "This option will automatically create a hyperlink based on the data that is stored in this field in "
              "your data source.\n\nThe data must be formatted as a proper hyperlink in the data source, for example "
              "http://www.example.com\n");
DEFINE_STRING(emailFieldHint, 26545,
              "This option will automatically create a hyperlink based on the data that is stored in this field in "
              "your data source.\n\nThe data must be formatted as a proper e-mail address in the data source, for "
              "example someone@example.com.\n");
DEFINE_STRING(noHyperlinkHint, 26546,
              "A hyperlink is not associated with this object. To create a hyperlink, please choose one of the other "
              "hyperlink types.");
DEFINE_STRING(mixedHyperlinkHint, 26547, "Selected objects are associated with different hyperlinks.");
// For an address that could not be read: it tells the user why the page shows no hyperlink
// although the object had one.
DEFINE_STRING(invalidHyperlinkHint, 26548,
              "The original hyperlink data is invalid, so the hyperlink type has been converted to \"No Hyperlink\".");
DEFINE_STRING(reservedHint, 26549, "Reserved!");
// Three slashes, because the host between the second and the third is left empty for a local file.
DEFINE_STRING(filePrefix, 25203, "file:///");
DEFINE_STRING(multipleFields, 26561, "Can not display multiple fields");
// Names and patterns alternate between bars, and a double bar ends the list. The Windows file
// dialog itself expects null characters in their place, so the bars have to be converted before
// the call.
DEFINE_STRING(hyperlinkFileFilter, 24384, "HTML Files|*.htm; *.html|All Files|*.*||");

DEFINE_STRING(notATabStop, 16705, "This is not a valid tab stop.");

} // namespace zentyr::ui::FormatPageText
