// The option groups of the support library, for code that uses several: `getDatabaseOptions().useIndexesForSpeed`.
#pragma once

#include "support/options/DatabaseOptions.h"
#include "support/options/ExportOptions.h"
#include "support/options/FormatOptions.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "support/options/ReportViewOptions.h"
#include "support/options/SavedDataOptions.h"
