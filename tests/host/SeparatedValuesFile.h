// Reading back what an export to separated values wrote, for a test to compare with what SQL selects.
#pragma once

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/export/engine/PdfPages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace zentyr::test {

/// The first figure of each line of a separated-values file.
inline std::vector<double> firstFigures(const std::wstring& path)
{
    std::vector<double> figures;
    std::ifstream file{std::filesystem::path(path)};
    for (std::string line; std::getline(file, line);) {
        const std::string first = line.substr(0, line.find(','));
        std::string digits;
        for (const char c : first)
            if (c != '"')
                digits += c;
        if (const std::optional<double> figure = figureOf(digits))
            figures.push_back(*figure);
        else
            ADD_FAILURE() << "not a figure: " << line;
    }
    return figures;
}

/// Exports the report to separated values in `target` and gives the first figure of each line, in ascending order.
inline std::vector<double> exportedFirstFigures(IReport& report, const std::wstring& target)
{
    ComPtr<IExportOptions> options;
    EXPECT_EQ(report.get_ExportOptions(options.put()), S_OK);
    EXPECT_EQ(options->put_FormatType(ztEFTCommaSeparatedValues), S_OK);
    EXPECT_EQ(options->put_DestinationType(ztEDTDiskFile), S_OK);
    EXPECT_EQ(options->put_DiskFileName(Bstr(target).get()), S_OK);
    EXPECT_EQ(report.Export(Variant(false)), S_OK);
    std::vector<double> figures = firstFigures(target);
    std::ranges::sort(figures);
    return figures;
}

} // namespace zentyr::test
