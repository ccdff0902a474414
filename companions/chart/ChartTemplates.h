// The sixteen chart templates that new charts start from, as graph files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace chart {

// The names of the templates, in the order the resources are made.
const std::vector<std::string>& templateNames();

// The graph file of the template with this name; empty for a name that is not a template's.
std::vector<unsigned char> templateFile(const std::string& name);

} // namespace chart
