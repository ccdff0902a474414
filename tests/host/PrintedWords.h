// What a report prints, as its PDF export reads back: the words, and the figures among them.
//
//     const auto words = exportedPdfWords(host.report(), folder.file(L"report.pdf"));
//     EXPECT_EQ(printedFigures(words), data.numbers("SELECT amount FROM orders ORDER BY amount"));
#pragma once

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/host/DesignerHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentyr::test {

/// Exports the report to a PDF file at `target` and gives the file's words, page by page in reading order.
inline std::vector<std::string> exportedPdfWords(IReport& report, const std::wstring& target)
{
    ComPtr<IExportOptions> options;
    EXPECT_EQ(report.get_ExportOptions(options.put()), S_OK);
    EXPECT_EQ(options->put_FormatType(ztEFTPortableDocFormat), S_OK);
    EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
    EXPECT_EQ(options->put_DiskFileName(Bstr(target).get()), S_OK);
    EXPECT_EQ(report.Export(Variant(false)), S_OK) << takeHostError();
    std::vector<std::string> words;
    for (const Page& page : readPdfPages(target))
        for (const Word& word : page)
            words.push_back(word.text);
    return words;
}

/// The words that are figures, as numbers, from the least.
inline std::vector<double> printedFigures(const std::vector<std::string>& words)
{
    std::vector<double> figures;
    for (const std::string& word : words)
        if (const std::optional<double> figure = figureOf(word))
            figures.push_back(*figure);
    std::ranges::sort(figures);
    return figures;
}

} // namespace zentyr::test
