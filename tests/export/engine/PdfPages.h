// A report exported through the print and export job into a PDF by the real format module, and read back by poppler
// (pdftotext -bbox): the words of each page, and where they stand.
#pragma once

#include "document/RDReportDocument.h"
#include "export/job/PrintExportJob.h"
#include "tests/harness/GreyImage.h"
#include "tests/harness/PdfWords.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/UnixShell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace zentyr::test {

/// The words of each line of a page, top to bottom, left to right.
inline std::vector<std::vector<Word>> linesOfPage(const Page& page)
{
    std::vector<Word> words = page;
    std::ranges::sort(words, [](const Word& a, const Word& b) {
        return std::fabs(a.top - b.top) > 1.0 ? a.top < b.top : a.left < b.left;
    });
    std::vector<std::vector<Word>> lines;
    for (const Word& word : words) {
        if (lines.empty() || std::fabs(lines.back().front().top - word.top) > 1.0)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    return lines;
}

/// A figure as the page prints it, "1,234.50", "-5", "(5.00)" or "12.50%"; none for another word.
inline std::optional<double> figureOf(std::string word)
{
    if (word.size() > 1 && word.back() == '%')
        word.pop_back();
    bool negative = false;
    if (word.size() > 2 && word.front() == '(' && word.back() == ')') {
        negative = true;
        word = word.substr(1, word.size() - 2);
    }
    std::string digits;
    for (const char character : word)
        if (character != ',')
            digits += character;
    if (digits.empty() || digits.find_first_not_of("-.0123456789") != std::string::npos ||
        digits.find_first_of("0123456789") == std::string::npos)
        return std::nullopt;
    const double value = std::stod(digits);
    return negative ? -value : value;
}

/// Exports the report of `document` through the print and export job, in the format of that type, to a file on disk;
/// what the job gives.
inline HRESULT exportReportResult(RDReportDocument& document, std::int32_t formatType, const std::wstring& target)
{
    constexpr std::int32_t toDisk = 1;
    PrintExportJob& job = PrintExportJob::of(document);
    DSExportOptions& options = job.ensureExportOptions();
    EXPECT_HRESULT_SUCCEEDED(options.putFormatType(formatType));
    EXPECT_HRESULT_SUCCEEDED(options.putDestinationType(toDisk));
    options.diskFileName = target;
    VARIANT prompt;
    VariantInit(&prompt);
    prompt.vt = VT_BOOL;
    prompt.boolVal = VARIANT_FALSE;
    return job.exportReport(prompt, IID_IUnknown);
}

/// The same, which must succeed.
inline void exportReportToFile(RDReportDocument& document, std::int32_t formatType, const std::wstring& target)
{
    EXPECT_HRESULT_SUCCEEDED(exportReportResult(document, formatType, target));
}

/// Reads the pages of the PDF at `target` back; the PDF must pass qpdf's check. With `images`, each page is drawn
/// too, at `dotsPerInch`.
inline std::vector<Page> readPdfPagesAt(const std::wstring& target, std::vector<GreyImage>* images, int dotsPerInch)
{
    // The file as this machine names it, in a folder of this run's own: other Wine prefixes reuse process ids.
    const UnixScratch scratch(L"zentyr-layout");
    CopyFileW(target.c_str(), scratch.drivePath(L"report.pdf").c_str(), FALSE);
    const std::wstring pdf = scratch.hostPath(L"report.pdf"), check = scratch.hostPath(L"report.check");
    runShell(L"pdftotext -bbox " + pdf + L" " + scratch.hostPath(L"report.html") + L"; qpdf --check " + pdf + L" > " +
                 check + L" 2>&1; echo $? >> " + check,
             scratch.hostPath(L"report.done"));
    const std::string checked = fileText(scratch.drivePath(L"report.check"));
    EXPECT_NE(checked.find("No syntax or stream encoding errors found"), std::string::npos) << checked;
    const std::string boxes = fileText(scratch.drivePath(L"report.html"));
    const std::vector<Page> pages = pagesOf(boxes);
    for (int page = 1; images && page <= static_cast<int>(pages.size()); ++page)
        images->push_back(GreyImage::ofPdfPageAt(pdf, page, dotsPerInch));
    return pages;
}

/// The same, each page drawn at `pixelsPerPoint`.
inline std::vector<Page> readPdfPages(const std::wstring& target, std::vector<GreyImage>* images = nullptr,
                                      int pixelsPerPoint = 2)
{
    return readPdfPagesAt(target, images, 72 * pixelsPerPoint);
}

/// Exports the report of `document` to a PDF and reads its pages back, as readPdfPagesAt.
inline std::vector<Page> exportPdfPagesAt(RDReportDocument& document, std::vector<GreyImage>* images, int dotsPerInch)
{
    constexpr std::int32_t pdf = 31;
    TempFolder folder;
    const std::wstring target = folder.file(L"report.pdf");
    exportReportToFile(document, pdf, target);
    return readPdfPagesAt(target, images, dotsPerInch);
}

/// The same, each page drawn at `pixelsPerPoint`.
inline std::vector<Page> exportPdfPages(RDReportDocument& document, std::vector<GreyImage>* images = nullptr,
                                        int pixelsPerPoint = 2)
{
    return exportPdfPagesAt(document, images, 72 * pixelsPerPoint);
}

/// The words of the report's PDF pages in reading order: by line, then from the left.
inline std::vector<std::string> printedWords(RDReportDocument& document)
{
    std::vector<std::string> words;
    for (Page& page : exportPdfPages(document)) {
        std::ranges::sort(page, {}, [](const Word& word) { return std::pair(std::lround(word.top), word.left); });
        for (const Word& word : page)
            words.push_back(word.text);
    }
    return words;
}

} // namespace zentyr::test
