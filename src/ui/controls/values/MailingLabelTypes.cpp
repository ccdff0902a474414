/*
 * Finds a labels file by trying language codes in turn, decodes its bytes and makes a label type
 * of each record line. The first file that can be read ends the search, even if it holds no record
 * and leaves the list empty. Within a file the bytes pass through `decode` to a `RecordReader`,
 * which keeps one position in the text and only moves forward. The reader merely views the decoded
 * string, which must therefore outlive it.
 */
#include "ui/controls/values/MailingLabelTypes.h"

#include "model/InstallationPaths.h"
#include "support/errors/ErrorMessages.h"
#include "support/strings/Strings.h"
#include "support/system/Locale.h"

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace zentyr::ui {
namespace {

constexpr wchar_t fileStart[] = L"labels_";
constexpr wchar_t fileEnd[] = L".txt";
/// The first code tried, before the user interface's language.
constexpr wchar_t firstLanguage[] = L"XX";
/// The code when the locale gives none, and the last one tried.
constexpr wchar_t englishAbbreviation[] = L"ENC";
constexpr wchar_t lastLanguage[] = L"EN";
/// The numbers of a record are in twentieths of what the record keeps.
constexpr double twipsPerUnit = 20.0;
// `makeType` uses the indexes 0 to 7, so this count and its assignments must change together.
constexpr std::size_t numbersOfRecord = 8;

constexpr unsigned char utf16LittleEndian[] = {0xFF, 0xFE};
constexpr unsigned char utf16BigEndian[] = {0xFE, 0xFF};
constexpr unsigned char utf8Mark[] = {0xEF, 0xBB, 0xBF};

bool startsWith(const std::string& bytes, const unsigned char* mark, std::size_t length)
{
    // The length is tested first, so a file shorter than the mark is not read past its end.
    return bytes.size() >= length && std::memcmp(bytes.data(), mark, length) == 0;
}

Status decode(const std::string& bytes, std::wstring& text)
{
    if (bytes.empty())
        return FileError::invalidFile;
    if (startsWith(bytes, utf16LittleEndian, sizeof utf16LittleEndian)) {
        // The two bytes of the mark are left out and an odd last byte is dropped: 9 bytes give 3
        // characters.
        text.assign((bytes.size() - 2) / 2, L'\0');
        std::memcpy(text.data(), bytes.data() + 2, text.size() * sizeof(wchar_t));
        return Status::ok;
    }
    // Refused here because they would otherwise be read as code page text; the search then goes on
    // to the next language.
    if (startsWith(bytes, utf16BigEndian, sizeof utf16BigEndian) || startsWith(bytes, utf8Mark, sizeof utf8Mark))
        return Status::notImplemented;
    text = toWide(bytes, CP_ACP);
    return Status::ok;
}

/// Reads the records of a text, one a line.
class RecordReader
{
public:
    explicit RecordReader(std::wstring_view text) : m_text(text) {}

    /// False at the end of the text or at a record that cannot be read.
    bool next(VMailingLabelType& type)
    {
        if (!findRecordLine())
            return false;
        std::wstring name, description;
        std::array<double, numbersOfRecord> numbers{};
        if (!readQuoted(name) || !readQuoted(description))
            return false;
        for (double& number : numbers) {
            if (!readNumber(number))
                return false;
        }
        // Whatever follows the eighth number is ignored. The next search must begin at the start
        // of a line.
        skipLine();
        // Assigned only once the whole record is read, so a broken line leaves the caller's `type`
        // untouched.
        type = makeType(name, description, numbers);
        return true;
    }

private:
    bool atLineEnd() const { return m_at >= m_text.size() || m_text[m_at] == L'\r' || m_text[m_at] == L'\n'; }

    // CR, LF and the pair CR LF each count as one line end.
    void skipLine()
    {
        while (!atLineEnd())
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == L'\r')
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == L'\n')
            ++m_at;
    }

    // Expects to stand at a line start and looks at the first character only, so a line with
    // blanks before its quote is passed over as a note.
    bool findRecordLine()
    {
        while (m_at < m_text.size() && m_text[m_at] != L'"')
            skipLine();
        return m_at < m_text.size();
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == L' ' || m_text[m_at] == L'\t'))
            ++m_at;
    }

    // The text may be empty but cannot run over the line end or contain a double quote. On success
    // the position is just after the closing quote.
    bool readQuoted(std::wstring& text)
    {
        skipBlanks();
        if (atLineEnd() || m_text[m_at] != L'"')
            return false;
        ++m_at;
        const std::size_t start = m_at;
        while (!atLineEnd() && m_text[m_at] != L'"')
            ++m_at;
        if (atLineEnd())
            return false;
        text = m_text.substr(start, m_at - start);
        ++m_at;
        return true;
    }

    bool readNumber(double& number)
    {
        skipBlanks();
        // A number must begin with a digit: "-5" or ".5" fails, which ends the reading of the
        // file.
        if (atLineEnd() || !std::iswdigit(m_text[m_at]))
            return false;
        const std::size_t start = m_at;
        while (!atLineEnd() && (std::iswdigit(m_text[m_at]) || m_text[m_at] == L'.'))
            ++m_at;
        number = std::wcstod(std::wstring(m_text.substr(start, m_at - start)).c_str(), nullptr);
        return true;
    }

    static VMailingLabelType makeType(const std::wstring& name, const std::wstring& description,
                                      const std::array<double, numbersOfRecord>& numbers)
    {
        std::array<Twips, numbersOfRecord> twips{};
        // The fraction is cut after scaling, not before: 12.34 becomes 246.8 and then 246, where
        // cutting first would give 240.
        for (std::size_t index = 0; index < numbersOfRecord; ++index)
            twips[index] = static_cast<Twips>(std::trunc(numbers[index] * twipsPerUnit));
        VMailingLabelType type;
        type.displayName = description.empty() ? name : name + L" (" + description + L")";
        // RECT takes left, top, right, bottom, so a line with 36 18 36 18 gives 360, 360, 720,
        // 720.
        type.rectangle = {twips[1], twips[3], twips[0], twips[2]};
        type.settings.labelName = name;
        type.settings.labelDescription = description;
        // The numbers 252 72 9 0 become a width of 5040, a height of 1440 and gaps of 180 and 0.
        type.settings.detailWidth = twips[4];
        type.settings.detailHeight = twips[5];
        type.settings.horizontalGap = twips[6];
        type.settings.verticalGap = twips[7];
        type.settings.direction = PrintingDirection::downThenAcross;
        type.settings.formatsGroupsInColumns = false;
        return type;
    }

    std::wstring_view m_text;
    std::size_t m_at = 0;
};

std::vector<std::wstring> languageCodes()
{
    std::wstring abbreviation;
    const LCID userInterface = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (!getLanguageAbbreviation(abbreviation, userInterface) || abbreviation.empty())
        abbreviation = englishAbbreviation;
    // The order is the order of preference. For "ENU" it is XX, ENU, EN, EN; the repeated code
    // merely tries the same file again.
    return {firstLanguage, abbreviation, abbreviation.substr(0, 2), lastLanguage};
}

} // namespace

Status readMailingLabelFile(const std::wstring& path, MailingLabelTypes& types)
{
    types.clear();
    // Binary mode, because translating line ends would damage UTF-16 text.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file)
        return FileError::fileNotFound;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::wstring text;
    RETURN_IF_ERROR(decode(bytes, text));
    RecordReader reader(text);
    // `next` assigns the whole value each time, so moving it into the list does no harm to the
    // following round.
    for (VMailingLabelType type; reader.next(type);)
        types.push_back(std::move(type));
    return Status::ok;
}

Status loadMailingLabelTypesFrom(const std::wstring& prefix, MailingLabelTypes& types)
{
    Status last = FileError::fileNotFound;
    for (const std::wstring& language : languageCodes()) {
        // Each attempt replaces the status, so an earlier file's decoding error is lost when a
        // later file is simply not found.
        last = readMailingLabelFile(prefix + language + fileEnd, types);
        if (succeeded(last))
            return Status::ok;
    }
    types.clear();
    return last;
}

Status loadMailingLabelTypes(MailingLabelTypes& types)
{
    types.clear();
    std::wstring folder;
    if (failed(readCommonFilesPath(folder)) || folder.empty())
        return Status::notSupported;
    return loadMailingLabelTypesFrom(folder + fileStart, types);
}

} // namespace zentyr::ui
