// PrintDevice is what printing needs of the printer's driver: where pages are drawn, the copies that the driver makes,
// and the document and page brackets. The print sink (DSPrintSink) speaks to the real one over the report's printer
// (PrinterDevice); tests give one that notes what would have reached the driver. Every call comes on the host's
// thread, between the print sink's startDocument and endDocument.
#pragma once

#include "support/Status.h"
#include "support/drawing/CSDrawContext.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <string>

namespace zentyr {

class PFFormattedPage;

/// What printing needs of the printer's driver. The print sink speaks to the real one over the report's printer;
/// tests give one that notes what would have reached the driver.
class PrintDevice
{
public:
    virtual ~PrintDevice() = default;

    /// Where pages are drawn.
    virtual CSDrawContext& drawing() = 0;
    /// The most copies of each page that the driver makes itself; 1 when it makes none.
    virtual std::uint32_t maxCopies() = 0;
    /// Asks the driver for `copies` of each page of the next document; false when it refuses.
    virtual bool setCopies(std::uint32_t copies, bool collated) = 0;
    /// `outputFile` empty: to the printer.
    virtual bool startDocument(const std::wstring& name, const std::wstring& outputFile) = 0;
    virtual bool startPage() = 0;
    /// Draws one sheet of the page: the page moved by `offset` and clipped to `printable`, both in twips.
    virtual Status drawSheet(PFFormattedPage& page, TwipsPoint offset, const TwipsRect& printable) = 0;
    virtual void endPage() = 0;
    /// Ends the document, or, with `abort`, throws it away.
    virtual void endDocument(bool abort) = 0;
};

} // namespace zentyr
