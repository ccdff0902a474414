// Reading back what an export to separated values wrote, for a test to compare with what SQL selects.
#pragma once

#include "tests/export/engine/PdfPages.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace zentyr::test
