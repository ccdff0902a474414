// DSPrintSink prints a range of a report's pages, formatted by its page generator sink, on the report's printer or
// on a print device that the caller gives. It splits the copies between the driver and its own loop, prints a page
// wider than the printable area on as many sheets as it needs, and shows the page and the copy in a progress window
// whose Cancel stops the print. The print and export job makes one for each print.
//
//     DSPrintSink sink(nullptr, dataSource, document);
//     PrintOptions options;
//     options.copies = 2;
//     RETURN_IF_ERROR(sink.print(options, parent));
#pragma once

#include "export/sinks/DSPageGeneratorSink.h"
#include "export/sinks/PrintDevice.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr {

/// What print() is asked to do.
struct PrintOptions
{
    std::uint32_t firstPage = 1;
    std::uint32_t lastPage = 0xFFFFFFFF;
    bool collated = true;
    std::uint32_t copies = 1;
    std::wstring outputFileName; ///< empty: to the printer
};

/// Prints a range of pages on the report's printer.
class DSPrintSink final : public DSPageGeneratorSink
{
    DECLARE_CLASS(DSPrintSink, DSPageGeneratorSink)

public:
    using DSPageGeneratorSink::DSPageGeneratorSink;

    Status getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page) override;
    /// Prints on the report's printer; without one, nothing is printed.
    Status print(const PrintOptions& options, HWND parent);
    /// Prints on `device`, whose printable area is `printable` (the paper less the report's margins, twips). Copies
    /// and collation go to the driver where it can make them, else they are printed here; a page wider than the
    /// printable area is printed on as many sheets as its width needs. With progress shown, a progress window shows
    /// the page and the copy, and its Cancel stops the print.
    Status print(const PrintOptions& options, HWND parent, PrintDevice& device, const TwipsRect& printable);
    /// Formats the whole report to count its pages (-1 while not counted).
    Status countPages(std::int32_t& pageCount);
};

} // namespace zentyr
