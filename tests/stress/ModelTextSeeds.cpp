/*
 * Makes a stored text of a report object, damages such texts, and tries whether a report object
 * takes a given one on. The seed comes from a text object in a new report, which is serialized and
 * written as UTF-8. Reading goes the other way: the text is put into a repository under an id, and
 * a fresh text object linked to that id is refreshed from it. The repository is chosen through a
 * user profile entry and a session shared beyond this code, so both are set up and given up within
 * one reading.
 */
#include "tests/stress/ModelTextSeeds.h"

#include "document/RDReportDocument.h"
#include "formats/object/RDAdornmentType.h"
#include "framework/Bstr.h"
#include "framework/Handles.h"
#include "interfaces/RepositorySession.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/text/RDTextObject.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"
#include "support/system/Utf8.h"
#include "tests/stress/ReportImage.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace zentyr::stress {
namespace {

constexpr TwipsRect textPlace{100, 100, 2100, 700};
constexpr wchar_t textClass[] = L"ZentyrEnterprise.MetaData.MetaDataTextObject";
// The characters of the text's grammar: value kinds, braces, counts and the digits of class ids.
constexpr std::string_view grammar = "0123456789-nlcdszbo{}: ABF";
// Counts and values at the edges that a reader must not believe.
constexpr std::string_view tellingNumbers[] = {"0",           "-1",         "2147483647",
                                               "-2147483648", "4294967296", "99999999999999999999"};
// The count is drawn as 1 + random() % 3, so a text gets one to three changes.
constexpr int mostChanges = 3;
// One text in this many is damaged as raw bytes.
constexpr std::size_t rawEvery = 4;

bool isDigit(std::uint8_t character)
{
    // Bytes of 128 and above, as in UTF-8 sequences of several bytes, are never taken for digits.
    return character >= '0' && character <= '9';
}

/// The number at or after the place becomes a telling one; false if none follows.
bool replaceNumber(Bytes& file, std::size_t at, std::string_view number)
{
    const auto begin = std::find_if(file.begin() + static_cast<std::ptrdiff_t>(at), file.end(), isDigit);
    if (begin == file.end())
        return false;
    const auto end = std::find_if_not(begin, file.end(), isDigit);
    // A minus sign directly before the digits goes with them. In "n-15}" a place of 2 finds "15",
    // and the number 0 gives "n0}"; a place of 3 finds only the "5", and the result is "n-10}".
    const auto start = begin != file.begin() && *(begin - 1) == '-' ? begin - 1 : begin;
    // Erasing invalidates the iterators found above, so the insertion uses the one that erase
    // returns.
    const auto place = file.erase(start, end);
    file.insert(place, number.begin(), number.end());
    return true;
}

/// A new report's detail section, or null.
RDSection* detailOf(RDReportDocument& document)
{
    document.startOver();
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition || failed(definition->initialise()))
        return nullptr;
    // The section belongs to the document, so the caller must keep its reference to the document
    // for as long as it uses the pointer.
    return definition->getSection(AreaPairKind::detail, 0, 0, true);
}

std::wstring addToRepository(const std::wstring& text)
{
    ComPtr<IRepositorySession> session;
    ComPtr<IRepositoryObject> content;
    Bstr top, id;
    // The order matters: the content must exist before its text is set, and AddObject needs both
    // the content and the top folder's id. The first failure ends the chain, and the caller reads
    // the empty id as failure.
    if (FAILED(getRepositorySession(session.put())) || FAILED(session->CreateObject(content.put())) ||
        FAILED(content->put_Content(Bstr(text).get())) || FAILED(session->GetTopFolderId(top.put())) ||
        FAILED(session->AddObject(top.get(), Bstr(textClass).get(), Bstr(L"Shared").get(), content.get(), id.put())))
        return {};
    return id.str();
}

} // namespace

std::string damageModelText(Bytes& file, Random& random)
{
    // An empty text has no position to draw, so it goes to the raw damage before any remainder by
    // its size is taken.
    if (file.empty() || random() % rawEvery == 0)
        return Mutator::damageTextFile(file, random);
    std::string description = "model text:";
    const int changes = 1 + static_cast<int>(random() % mostChanges);
    // Taking out a character may empty the text, and the next remainder by its size would then
    // divide by zero.
    for (int change = 0; change < changes && !file.empty(); ++change) {
        // Positions count in the text as earlier changes left it: once 5 is taken out, a further
        // change at 5 meets what was at 6.
        const std::size_t at = random() % file.size();
        const char character = grammar[random() % grammar.size()];
        char text[64];
        switch (random() % 4) {
        case 0:
            file[at] = static_cast<std::uint8_t>(character);
            std::snprintf(text, sizeof text, " %zu became '%c';", at, character);
            break;
        case 1:
            file.erase(file.begin() + static_cast<std::ptrdiff_t>(at));
            std::snprintf(text, sizeof text, " %zu taken out;", at);
            break;
        case 2:
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(character));
            std::snprintf(text, sizeof text, " '%c' put in at %zu;", character, at);
            break;
        default: {
            const std::string_view number = tellingNumbers[random() % std::size(tellingNumbers)];
            if (replaceNumber(file, at, number))
                std::snprintf(text, sizeof text, " the number after %zu became %.*s;", at,
                              static_cast<int>(number.size()), number.data());
            else
                std::snprintf(text, sizeof text, " no number after %zu;", at);
        }
        }
        description += text;
    }
    return description;
}

bool makeModelTextSeed(const std::wstring& path)
{
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    RDSection* detail = detailOf(*document);
    if (!detail)
        return false;
    // detailOf has returned a section, so the document has a definition and the pointer needs no
    // further check. The cast holds because the inserted object was created as a text object.
    RDTextObject& text = static_cast<RDTextObject&>(document->getReportDefinition()->insertObject(
        RDTextObject::createTextObject(*detail, L"First line\nSecond line"), *detail, textPlace));
    text.setMaxNumberOfLines(3);
    // The border is a separate value; its changes reach the text object only through setAdornment,
    // which must therefore come before the text is serialized.
    RDAdornmentType border(text.getAdornment());
    border.leftLineStyle = LineStyle::dashedLine;
    border.dropShadow = true;
    border.backColour = RGB(10, 20, 30);
    std::wstring stored;
    if (failed(text.setAdornment(border)) || failed(text.toRepositoryText(stored)))
        return false;
    const std::string utf8 = toUtf8(stored);
    return writeWholeFile(path, Bytes(utf8.begin(), utf8.end()));
}

bool readsModelText(const std::wstring& path)
{
    const Bytes bytes = readWholeFile(path);
    const std::wstring text = fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const std::wstring repositoryFile = path + L".repository";
    if (!writeUserProfileString(repositorySection, repositoryFileEntry, repositoryFile))
        return false;
    // Declared before the document, this runs after the document is released, on every return from
    // here on. The next reading then starts without this session and without the entry naming this
    // file.
    const ScopeExit forget([] {
        releaseRepositorySession();
        writeUserProfileString(repositorySection, repositoryFileEntry, L"");
    });
    // The session is first asked for here, after the profile entry has been written.
    const std::wstring id = addToRepository(text);
    if (id.empty())
        return false;
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    RDSection* detail = detailOf(*document);
    if (!detail)
        return false;
    RDReportObject& object = document->getReportDefinition()->insertObject(
        RDTextObject::createTextObject(*detail, L"ours"), *detail, textPlace);
    object.setRepositoryLink({.objectId = id});
    // False means that the text was refused, which is a fair answer for a damaged text; for the
    // undamaged seed the caller stops the run.
    return succeeded(object.refreshFromRepository(false));
}

} // namespace zentyr::stress
