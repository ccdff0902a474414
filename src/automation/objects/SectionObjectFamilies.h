// The families of a section's objects, each the class that adds the objects of some kinds to a section over its
// SectionPlacement, and the deletion of any: what the section proxy hands its `Add` members and `DeleteObject` to.
#pragma once

#include "automation/chart/SectionCharts.h"
#include "automation/crosstab/SectionCrossTabs.h"
#include "automation/objects/SectionDeletion.h"
#include "automation/objects/SectionDrawings.h"
#include "automation/objects/SectionFields.h"
#include "automation/objects/SectionPictures.h"
#include "automation/objects/SectionTexts.h"
#include "automation/objects/subreports/SectionSubreports.h"
