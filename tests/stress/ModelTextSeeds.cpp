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

namespace zentyr::stress {
namespace {

constexpr TwipsRect textPlace{100, 100, 2100, 700};
constexpr wchar_t textClass[] = L"ZentyrEnterprise.MetaData.MetaDataTextObject";

/// A new report's detail section, or null.
RDSection* detailOf(RDReportDocument& document)
{
    document.startOver();
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition || failed(definition->initialise()))
        return nullptr;
    return definition->getSection(AreaPairKind::detail, 0, 0, true);
}

std::wstring addToRepository(const std::wstring& text)
{
    ComPtr<IRepositorySession> session;
    ComPtr<IRepositoryObject> content;
    Bstr top, id;
    if (FAILED(getRepositorySession(session.put())) || FAILED(session->CreateObject(content.put())) ||
        FAILED(content->put_Content(Bstr(text).get())) || FAILED(session->GetTopFolderId(top.put())) ||
        FAILED(session->AddObject(top.get(), Bstr(textClass).get(), Bstr(L"Shared").get(), content.get(), id.put())))
        return {};
    return id.str();
}

} // namespace

bool makeModelTextSeed(const std::wstring& path)
{
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    RDSection* detail = detailOf(*document);
    if (!detail)
        return false;
    RDTextObject& text = static_cast<RDTextObject&>(document->getReportDefinition()->insertObject(
        RDTextObject::createTextObject(*detail, L"First line\nSecond line"), *detail, textPlace));
    text.setMaxNumberOfLines(3);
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
    const ScopeExit forget([] {
        releaseRepositorySession();
        writeUserProfileString(repositorySection, repositoryFileEntry, L"");
    });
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
    return succeeded(object.refreshFromRepository(false));
}

} // namespace zentyr::stress
