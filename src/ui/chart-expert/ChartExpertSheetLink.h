// What the chart expert's Data page asks of its sheet: the OK button, which follows whether the data is complete, the
// end of the sheet from a pane, and that the page was visited.
#pragma once

#include <windows.h>

namespace zentyr::ui {

class ChartExpertSheetLink
{
public:
    virtual void enableOkButton(bool enabled) = 0;
    virtual bool isOkButtonEnabled() const = 0;
    virtual void endSheet(INT_PTR result) = 0;
    virtual void dataPageVisited() = 0;

protected:
    ~ChartExpertSheetLink() = default;
};

} // namespace zentyr::ui
