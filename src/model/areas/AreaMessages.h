// The statuses and texts of areas, sections and groups.
#pragma once

#include "support/Status.h"

namespace zentyr::AreaError {

DEFINE_STATUS(noSpecifiedGroups, 29849, "");

} // namespace zentyr::AreaError

namespace zentyr::AreaText {

// Where a text has inserts, the digit in it gives the insert's position and the letter its type,
// so a translation may reorder them but must keep both.
DEFINE_STRING(others, 16882, "Others");

// The inserts are a group's level and a section's letter.
DEFINE_STRING(reportHeaderSection, 17011, "Report Header %1s");
DEFINE_STRING(pageHeaderSection, 17012, "Page Header %1s");
// Levels are shown from 1 although keys count from 0: for group number 0, RDArea::getDisplayName
// passes 1 and an empty letter, which this form would turn into "Group Header #1".
DEFINE_STRING(groupHeaderSection, 17013, "Group Header #%1d%2s");
DEFINE_STRING(detailSection, 17014, "Details %1s");
DEFINE_STRING(groupFooterSection, 17015, "Group Footer #%1d%2s");
DEFINE_STRING(pageFooterSection, 17017, "Page Footer %1s");
DEFINE_STRING(reportFooterSection, 17018, "Report Footer %1s");
DEFINE_STRING(reportHeaderShort, 17019, "RH%1s");
DEFINE_STRING(pageHeaderShort, 17020, "PH%1s");
DEFINE_STRING(groupHeaderShort, 17021, "GH%1d%2s");
DEFINE_STRING(detailShort, 17022, "D%1s");
DEFINE_STRING(groupFooterShort, 17023, "GF%1d%2s");
DEFINE_STRING(pageFooterShort, 17025, "PF%1s");
DEFINE_STRING(reportFooterShort, 17026, "RF%1s");

// Unlike the section names these take no inserts. None is for a group, whose name needs its level.
DEFINE_STRING(reportHeaderArea, 25215, "Report Header");
DEFINE_STRING(reportFooterArea, 25216, "Report Footer");
DEFINE_STRING(pageHeaderArea, 25217, "Page Header");
DEFINE_STRING(pageFooterArea, 25218, "Page Footer");
DEFINE_STRING(detailArea, 25219, "Details");

DEFINE_STRING(pagePair, 17062, "Page Area");
DEFINE_STRING(reportPair, 17063, "Report Area");
DEFINE_STRING(groupPair, 17064, "Group #%1d");
DEFINE_STRING(detailPair, 17065, "Detail");
DEFINE_STRING(pagePairShort, 17066, "P");
DEFINE_STRING(reportPairShort, 17067, "R");
DEFINE_STRING(groupPairShort, 17068, "G %1d");
DEFINE_STRING(detailPairShort, 17069, "D");

DEFINE_STRING(noGroupField, 17028, "?");
DEFINE_STRING(groupCaption, 17029, "Group #%1d");
// Has one insert more than `grouping`, in third place, so the last one is %4s here and %3s there:
// the two need different argument lists.
DEFINE_STRING(groupingWithCondition, 17030, "%1s: %2s (%3s) - %4s");
DEFINE_STRING(grouping, 17031, "%1s: %2s - %3s");
DEFINE_STRING(ascendingLetter, 20959, "A");
// The same letter as detailPairShort, but under its own id, so that each can be translated alone.
DEFINE_STRING(descendingLetter, 20960, "D");
DEFINE_STRING(originalLetter, 20961, "O");
DEFINE_STRING(specifiedLetter, 20962, "S");

} // namespace zentyr::AreaText
