#include "companions/olap/Names.h"
#include "companions/olap/CubeFile.h"

#include "framework/Handles.h"

#include <algorithm>
#include <cwctype>
#include <span>

namespace zentyr::olap {
namespace {

constexpr std::wstring_view fileHead = L"zentyr-cube";
constexpr std::wstring_view fileVersion = L"1";

struct AggregationName
{
    std::wstring_view name;
    Aggregation aggregation;
};

constexpr AggregationName aggregationNames[] = {
    {L"sum", Aggregation::sum},         {L"count", Aggregation::count},
    {L"average", Aggregation::average}, {L"minimum", Aggregation::minimum},
    {L"maximum", Aggregation::maximum}, {L"distinct-count", Aggregation::distinctCount},
};

/// Splits a line into words and quoted texts; a "#" outside quotes begins a comment. Nothing for an open quote.
std::optional<std::vector<std::wstring>> splitLine(std::wstring_view line)
{
    std::vector<std::wstring> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (std::iswspace(line[at])) {
            ++at;
        } else if (line[at] == L'#') {
            break;
        } else if (line[at] == L'"') {
            std::wstring word;
            for (++at;; ++at) {
                if (at == line.size())
                    return std::nullopt;
                if (line[at] == L'"' && at + 1 < line.size() && line[at + 1] == L'"') {
                    word += L'"';
                    ++at;
                } else if (line[at] == L'"') {
                    ++at;
                    break;
                } else {
                    word += line[at];
                }
            }
            words.push_back(std::move(word));
        } else {
            const std::size_t start = at;
            while (at < line.size() && !std::iswspace(line[at]) && line[at] != L'"' && line[at] != L'#')
                ++at;
            words.emplace_back(line.substr(start, at - start));
        }
    }
    return words;
}

/// Reads the lines of one file into cubes, remembering the first fault.
class Reader
{
public:
    explicit Reader(std::wstring& message) : m_message(message) {}

    std::optional<CubeFile> read(std::wstring_view text)
    {
        if (text.size() > maximumCubeFileLength)
            return fail(L"it is longer than a cube file can be");
        bool headRead = false;
        while (!text.empty()) {
            ++m_line;
            const std::size_t end = std::min(text.find(L'\n'), text.size());
            std::wstring_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            if (!line.empty() && line.back() == L'\r')
                line.remove_suffix(1);
            std::optional<std::vector<std::wstring>> words = splitLine(line);
            if (!words)
                return fail(L"a quoted text has no closing quote");
            if (words->empty())
                continue;
            if (!headRead) {
                if (words->size() != 2 || (*words)[0] != fileHead)
                    return fail(L"it is not a cube file: it must begin with \"zentyr-cube 1\"");
                if ((*words)[1] != fileVersion)
                    return fail(L"its version " + (*words)[1] + L" is newer than this engine reads");
                headRead = true;
                continue;
            }
            if (!readStatement(*words))
                return std::nullopt;
        }
        if (!headRead)
            return fail(L"it is empty");
        if (!finishCube())
            return std::nullopt;
        if (m_file.cubes.empty())
            return fail(L"it describes no cube");
        return std::move(m_file);
    }

private:
    std::nullopt_t fail(const std::wstring& reason)
    {
        m_message = m_line > 0 ? L"line " + std::to_wstring(m_line) + L": " + reason : reason;
        return std::nullopt;
    }

    bool refuse(const std::wstring& reason)
    {
        fail(reason);
        return false;
    }

    bool checkName(const std::wstring& name, std::wstring_view what)
    {
        if (name.empty())
            return refuse(std::wstring(what) + L" has an empty name");
        if (name.size() > maximumNameLength)
            return refuse(std::wstring(what) + L" has a name longer than " + std::to_wstring(maximumNameLength) +
                          L" characters");
        if (std::ranges::any_of(name, [](wchar_t c) { return c < L' '; }))
            return refuse(std::wstring(what) + L" has a control character in its name");
        return true;
    }

    bool expectArguments(std::span<const std::wstring> words, std::size_t count, std::wstring_view form)
    {
        if (words.size() != count + 1)
            return refuse(L"\"" + words[0] + L"\" takes the form: " + std::wstring(form));
        for (const std::wstring& word : words.subspan(1))
            if (!checkName(word, L"\"" + words[0] + L"\""))
                return false;
        return true;
    }

    bool readStatement(std::span<const std::wstring> words)
    {
        const std::wstring& keyword = words[0];
        if (keyword == L"cube")
            return readCube(words);
        if (!m_cube)
            return refuse(L"\"" + keyword + L"\" stands before the first \"cube\"");
        if (keyword == L"fact")
            return readFact(words);
        if (keyword == L"measure")
            return readMeasure(words);
        if (keyword == L"dimension")
            return readDimension(words);
        if (keyword == L"link" || keyword == L"level") {
            if (m_cube->dimensions.empty())
                return refuse(L"\"" + keyword + L"\" stands before the first \"dimension\" of its cube");
            return keyword == L"link" ? readLink(words) : readLevel(words);
        }
        return refuse(L"\"" + keyword + L"\" is not a word of a cube file");
    }

    bool readCube(std::span<const std::wstring> words)
    {
        if (!finishCube() || !expectArguments(words, 1, L"cube NAME"))
            return false;
        if (m_file.cubes.size() == maximumCubes)
            return refuse(L"a cube file holds at most " + std::to_wstring(maximumCubes) + L" cubes");
        if (std::ranges::any_of(m_file.cubes,
                                [&](const CubeDescription& cube) { return sameName(cube.name, words[1]); }))
            return refuse(L"the cube " + words[1] + L" is described twice");
        m_cube = &m_file.cubes.emplace_back();
        m_cube->name = words[1];
        return true;
    }

    bool readFact(std::span<const std::wstring> words)
    {
        if (!expectArguments(words, 1, L"fact TABLE"))
            return false;
        if (!m_cube->factTable.empty())
            return refuse(L"the cube " + m_cube->name + L" has a second fact table");
        m_cube->factTable = words[1];
        return true;
    }

    bool readMeasure(std::span<const std::wstring> words)
    {
        if (!expectArguments(words, 3, L"measure NAME AGGREGATION COLUMN"))
            return false;
        if (m_cube->measures.size() == maximumMeasures)
            return refuse(L"a cube has at most " + std::to_wstring(maximumMeasures) + L" measures");
        const auto found = std::ranges::find_if(aggregationNames,
                                                [&](const AggregationName& entry) { return entry.name == words[2]; });
        if (found == std::end(aggregationNames))
            return refuse(L"\"" + words[2] +
                          L"\" is not an aggregation (sum, count, average, minimum, maximum or "
                          L"distinct-count)");
        if (std::ranges::any_of(m_cube->measures,
                                [&](const auto& measure) { return sameName(measure.name, words[1]); }))
            return refuse(L"the measure " + words[1] + L" is described twice");
        m_cube->measures.push_back({words[1], found->aggregation, words[3]});
        return true;
    }

    bool readDimension(std::span<const std::wstring> words)
    {
        if (!expectArguments(words, 1, L"dimension NAME") || !finishDimension())
            return false;
        // The name stands in brackets at the head of its members' unique names.
        if (words[1].find_first_of(L"[]@\\") != std::wstring::npos)
            return refuse(L"the name of the dimension " + words[1] + L" holds one of [ ] @ \\");
        if (sameName(words[1], L"Measures"))
            return refuse(L"\"Measures\" is the name of the dimension of the measures");
        if (m_cube->dimensions.size() == maximumDimensions)
            return refuse(L"a cube has at most " + std::to_wstring(maximumDimensions) + L" dimensions");
        if (std::ranges::any_of(m_cube->dimensions, [&](const auto& each) { return sameName(each.name, words[1]); }))
            return refuse(L"the dimension " + words[1] + L" is described twice");
        m_cube->dimensions.emplace_back().name = words[1];
        return true;
    }

    bool readLink(std::span<const std::wstring> words)
    {
        if (!expectArguments(words, 3, L"link TABLE KEY FACT-COLUMN"))
            return false;
        DimensionDescription& dimension = m_cube->dimensions.back();
        if (!dimension.table.empty() || !dimension.levels.empty())
            return refuse(L"\"link\" must come once, before the levels of the dimension " + dimension.name);
        dimension.table = words[1];
        dimension.key = words[2];
        dimension.factColumn = words[3];
        return true;
    }

    bool readLevel(std::span<const std::wstring> words)
    {
        if (!expectArguments(words, 2, L"level NAME COLUMN"))
            return false;
        DimensionDescription& dimension = m_cube->dimensions.back();
        if (dimension.levels.size() == maximumLevels)
            return refuse(L"a dimension has at most " + std::to_wstring(maximumLevels) + L" levels");
        if (std::ranges::any_of(dimension.levels, [&](const auto& level) { return sameName(level.name, words[1]); }))
            return refuse(L"the level " + words[1] + L" is described twice");
        dimension.levels.push_back({words[1], words[2]});
        return true;
    }

    bool finishDimension()
    {
        if (m_cube->dimensions.empty() || !m_cube->dimensions.back().levels.empty())
            return true;
        return refuse(L"the dimension " + m_cube->dimensions.back().name + L" has no level");
    }

    bool finishCube()
    {
        if (!m_cube)
            return true;
        if (!finishDimension())
            return false;
        if (m_cube->factTable.empty())
            return refuse(L"the cube " + m_cube->name + L" names no fact table");
        if (m_cube->measures.empty())
            return refuse(L"the cube " + m_cube->name + L" has no measure");
        if (m_cube->dimensions.empty())
            return refuse(L"the cube " + m_cube->name + L" has no dimension");
        return true;
    }

    std::wstring& m_message;
    std::size_t m_line = 0;
    CubeFile m_file;
    CubeDescription* m_cube = nullptr;
};

} // namespace

const CubeDescription* CubeFile::find(std::wstring_view name) const
{
    if (name.empty())
        return cubes.empty() ? nullptr : &cubes.front();
    const auto found =
        std::ranges::find_if(cubes, [&](const CubeDescription& cube) { return sameName(cube.name, name); });
    return found == cubes.end() ? nullptr : &*found;
}

std::optional<CubeFile> readCubeFile(std::wstring_view text, std::wstring& message)
{
    return Reader(message).read(text);
}

std::optional<CubeFile> loadCubeFile(const std::wstring& path, std::wstring& message)
{
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        message = L"it cannot be opened";
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > static_cast<LONGLONG>(maximumCubeFileLength) * 4) {
        message = L"it is longer than a cube file can be";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size())) {
        message = L"it cannot be read";
        return std::nullopt;
    }
    std::string_view utf8 = bytes;
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    std::wstring text;
    if (!utf8.empty()) {
        const int length =
            MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
        if (length <= 0) {
            message = L"it is not UTF-8 text";
            return std::nullopt;
        }
        text.resize(static_cast<std::size_t>(length));
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), length);
    }
    return readCubeFile(text, message);
}

} // namespace zentyr::olap
