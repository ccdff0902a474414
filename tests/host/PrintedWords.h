// What a report prints, read back by an independent reader: the report exports itself to a PDF file, and poppler reads
// the words of its pages.
#pragma once

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/automation/LoadedServer.h"
#include "tests/export/engine/PdfPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zentyr::test {

/// The words of the report's PDF, written to the path, in the order in which the reader finds them.
inline std::vector<std::string> printedWords(IReport& report, const std::wstring& target)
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

/// The words that are figures, sorted.
inline std::vector<double> figuresOf(const std::vector<std::string>& words)
{
    std::vector<double> figures;
    for (const std::string& word : words)
        if (const std::optional<double> figure = figureOf(word))
            figures.push_back(*figure);
    std::ranges::sort(figures);
    return figures;
}

} // namespace zentyr::test
