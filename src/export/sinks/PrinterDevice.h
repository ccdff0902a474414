// PrinterDevice is the print device of the report's printer: it speaks to the driver over a device context made for
// printing, which stays its caller's, as does the printer. The print sink makes one for each print on the printer.
//
//     DcHandle dc = printer.createPrintingDC();
//     PrinterDevice device(printer, dc.get());
//     RETURN_IF_ERROR(sink.print(options, parent, device, printable));
#pragma once

#include "export/sinks/PrintDevice.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/printers/Printer.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace zentyr {

/// The driver of the report's printer, over a device context made for printing.
class PrinterDevice final : public PrintDevice
{
public:
    PrinterDevice(Printer& printer, HDC dc) : m_printer(printer), m_dc(dc), m_drawing(DeviceContext(dc)) {}

    CSDrawContext& drawing() override { return m_drawing; }
    std::uint32_t maxCopies() override { return static_cast<std::uint32_t>(std::max(m_printer.getMaxCopies(), 1)); }
    bool setCopies(std::uint32_t copies, bool collated) override
    {
        return m_printer.resetForJob(m_dc, static_cast<int>(std::min<std::uint32_t>(copies, 0x7FFF)), collated);
    }
    bool startDocument(const std::wstring& name, const std::wstring& outputFile) override
    {
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name.c_str();
        info.lpszOutput = outputFile.empty() ? nullptr : outputFile.c_str();
        return StartDocW(m_dc, &info) > 0;
    }
    bool startPage() override { return StartPage(m_dc) > 0; }
    Status drawSheet(PFFormattedPage& page, TwipsPoint offset, const TwipsRect& printable) override
    {
        // The device's origin is the corner of the area that it can print on, not of the paper.
        const TwipsSize unprintable = m_drawing.getPhysicalOffset();
        const TwipsRect sheet{printable.left - unprintable.width, printable.top - unprintable.height,
                              printable.right - unprintable.width, printable.bottom - unprintable.height};
        const int saved = SaveDC(m_dc);
        const RECT clip = m_drawing.mapRect(sheet);
        IntersectClipRect(m_dc, clip.left, clip.top, clip.right, clip.bottom);
        const Status status = page.draw(m_drawing, sheet.left + offset.x, sheet.top + offset.y, 0);
        RestoreDC(m_dc, saved);
        return status;
    }
    void endPage() override { EndPage(m_dc); }
    void endDocument(bool abort) override
    {
        if (abort)
            AbortDoc(m_dc);
        else
            EndDoc(m_dc);
    }

private:
    Printer& m_printer;
    HDC m_dc;
    CSDrawContext m_drawing;
};

} // namespace zentyr
