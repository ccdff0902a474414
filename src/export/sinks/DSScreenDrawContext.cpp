/*
 * Holds the screen's device context from construction to destruction; without a report definition
 * or a printer no reference context is set.
 */
#include "export/sinks/DSScreenDrawContext.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "pages/printers/Printer.h"

namespace zentyr {

DSScreenDrawContext::DSScreenDrawContext(RDReportDocument& document) : m_screen(GetDC(nullptr))
{
    attach(DeviceContext(m_screen));
    if (RDReportDefinition* definition = document.getReportDefinition()) {
        if (Printer* printer = definition->getPrinter())
            setReferenceContext(&printer->getDC());
    }
}

DSScreenDrawContext::~DSScreenDrawContext()
{
    // Done before the release, so that the base class's destructor, which runs later, no longer
    // has the handle.
    detach();
    if (m_screen)
        ReleaseDC(nullptr, m_screen);
}

} // namespace zentyr
