// DSScreenDrawContext is a drawing context over the screen at 1:1 whose reference device is the report's printer, so
// that text measured through it lays out as it prints. The export engine and the text search measure through one;
// it holds the screen's device context for its lifetime.
#pragma once

#include "support/drawing/CSDrawContext.h"

#include <windows.h>

namespace zentyr {

class RDReportDocument;

/// A drawing context over the screen at 1:1 whose reference device is the report's printer: the export engine and
/// the text search measure through it.
class DSScreenDrawContext final : public CSDrawContext
{
public:
    explicit DSScreenDrawContext(RDReportDocument& document);
    ~DSScreenDrawContext() override;

private:
    HDC m_screen = nullptr;
};

} // namespace zentyr
