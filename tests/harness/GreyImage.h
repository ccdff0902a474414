// A PDF page drawn by poppler (pdftoppm) in grey levels, for tests that judge what a page shows by its pixels: lines,
// their styles and where they run.
#pragma once

#include "tests/harness/UnixShell.h"

#include <sstream>
#include <string>
#include <vector>

namespace zentyr::test {

/// 0 black to 255 white, read from the binary form of a portable grey map.
struct GreyImage
{
    int width = 0, height = 0;
    std::string pixels;

    static GreyImage read(const std::string& file)
    {
        GreyImage image;
        std::istringstream in(file);
        std::string magic;
        int maximum = 0;
        in >> magic >> image.width >> image.height >> maximum;
        in.get();
        if (magic != "P5" || maximum != 255 || image.width <= 0 || image.height <= 0)
            return {};
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
        in.read(image.pixels.data(), static_cast<std::streamsize>(image.pixels.size()));
        return in ? image : GreyImage{};
    }

    /// Page `page` (from 1) of a PDF file of this machine's own, at `pixelsPerPoint`; empty when it cannot be drawn.
    static GreyImage ofPdfPage(const std::wstring& unixPdf, int page, int pixelsPerPoint)
    {
        return ofPdfPageAt(unixPdf, page, 72 * pixelsPerPoint);
    }

    /// The same at `dotsPerInch`, such as a printer's 300.
    static GreyImage ofPdfPageAt(const std::wstring& unixPdf, int page, int dotsPerInch)
    {
        const std::wstring root = unixPdf + L"-" + std::to_wstring(page);
        const std::wstring number = std::to_wstring(page);
        if (!runShell(L"pdftoppm -gray -singlefile -f " + number + L" -l " + number + L" -r " +
                          std::to_wstring(dotsPerInch) + L" " + unixPdf + L" " + root,
                      root + L".done"))
            return {};
        GreyImage image = read(fileText(L"Z:" + root + L".pgm"));
        for (const wchar_t* extension : {L".pgm", L".done"})
            DeleteFileW((L"Z:" + root + extension).c_str());
        return image;
    }

    bool inked(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128;
    }

    /// Where the runs of ink met in `steps` pixels from (x, y), a step of (dx, dy) at a time, begin and end, in steps
    /// from (x, y).
    std::vector<std::pair<int, int>> spans(int x, int y, int dx, int dy, int steps) const
    {
        std::vector<std::pair<int, int>> found;
        bool inRun = false;
        for (int step = 0; step < steps; ++step, x += dx, y += dy) {
            const bool ink = inked(x, y);
            if (ink && !inRun)
                found.push_back({step, step});
            if (ink)
                found.back().second = step + 1;
            inRun = ink;
        }
        return found;
    }

    /// The lengths of the runs of ink met in `steps` pixels from (x, y), a step of (dx, dy) at a time.
    std::vector<int> runs(int x, int y, int dx, int dy, int steps) const
    {
        std::vector<int> lengths;
        bool inRun = false;
        for (int step = 0; step < steps; ++step, x += dx, y += dy) {
            const bool ink = inked(x, y);
            if (ink && !inRun)
                lengths.push_back(0);
            if (ink)
                ++lengths.back();
            inRun = ink;
        }
        return lengths;
    }
};

} // namespace zentyr::test
