// The wizard-capable sheet and page on which the resizable sheets, the report wizard and the logon sheet stand: a
// sheet whose pages may come and go while it is open, and pages with a Wizard 97 header's title and subtitle. They add
// nothing to the sheet and page of CSPropertySheet.h, which already give all of it; they name what these sheets build
// on.
#pragma once

#include "ui/dialogs/CSPropertySheet.h"

namespace zentyr::ui {

class CSPropertyPageEx : public CSPropertyPage
{
public:
    using CSPropertyPage::CSPropertyPage;
};

class CSPropertySheetEx : public CSPropertySheet
{
public:
    using CSPropertySheet::CSPropertySheet;
};

} // namespace zentyr::ui
