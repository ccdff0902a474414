// What the tests of the Hyperlink page's panels share: the panels of the page that the Format Editor shows.
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/format-pages/VHyperlinkFormatPage.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDlg.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"

#include <gtest/gtest.h>

namespace zentyr::ui::test {

enum class HyperlinkPanel { reportPart, drillDown };

/// The window of a panel of the shown Hyperlink page; null, and a failure, when there is none.
inline HWND panelOfShownPage(HWND sheet, HyperlinkPanel which)
{
    const auto* page = dynamic_cast<VHyperlinkFormatPage*>(Window::fromHandle(zentyr::test::shownPage(sheet)));
    const Window* panel = !page                                 ? nullptr
                          : which == HyperlinkPanel::reportPart ? static_cast<const Window*>(page->reportPartPanel())
                                                                : page->drillDownPanel();
    EXPECT_TRUE(panel) << "the Hyperlink page shows its panels";
    return panel ? panel->handle() : nullptr;
}

} // namespace zentyr::ui::test
