/*
 * Turns one input file, a page or a group tree, into one HTML file, driven by three structures
 * that the caller fills in. create() checks those structures and copies their settings into a job;
 * run() then reads the whole input, lets the writer for the job's mode build the document in
 * memory, and writes it out. The output file is opened only after the document is complete, so
 * damaged input leaves an earlier output file as it was. Failures in run() end in fail(), which
 * keeps the text for the caller.
 */
#include "companions/export/html/HtmlTranslationJob.h"

#include "companions/export/html/HtmlGroupTreeWriter.h"
#include "companions/export/html/HtmlPageWriter.h"
#include "framework/Handles.h"

#include <vector>

namespace zentyr {
namespace {

// A page or a tree file is never near this size; a larger one is refused before it is read.
constexpr std::uint64_t largestInput = 256u << 20;

// Optional strings may come as null, from which a std::string must not be constructed.
std::string copied(const char* text)
{
    return text ? std::string(text) : std::string();
}

bool readWholeFile(const std::string& name, std::vector<std::byte>& bytes)
{
    const KernelHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<std::uint64_t>(size.QuadPart) > largestInput)
        return false;
    // The limit of 256 MiB, checked above, also keeps the size within the DWORD that ReadFile
    // takes.
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file counts as read, without a call to ReadFile; a short read counts as a failure.
    return bytes.empty() || (ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
                             read == bytes.size());
}

// CREATE_ALWAYS empties an existing file first, so a failed write can leave it cut short. A text
// too long for a DWORD fails the comparison with its full size.
bool writeWholeFile(const std::string& name, const std::string& text)
{
    const KernelHandle file(
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

} // namespace

std::unique_ptr<HtmlTranslationJob> HtmlTranslationJob::create(const HtmlTranslationRequest* request,
                                                               const HtmlTranslationOptions* options,
                                                               const HtmlOutputFile* output)
{
    // A structure larger than the one known here is accepted, a smaller one refused, since its
    // last fields could not be read.
    if (!request || !options || !output || request->size < sizeof *request || options->size < sizeof *options ||
        output->size < sizeof *output || !request->inputFile || !output->name)
        return nullptr;
    std::unique_ptr<HtmlTranslationJob> job(new HtmlTranslationJob);
    // The mode is not checked here: an unknown one gets a job, and run() refuses it once the input
    // has been read.
    job->m_mode = request->mode;
    job->m_inputFile = request->inputFile;
    job->m_outputFile = output->name;
    job->m_baseAddress = copied(request->baseAddress);
    job->m_groupPath = copied(request->groupPath);
    job->m_drillDownLinks = options->drillDownLinks != 0;
    if (request->mode == HtmlTranslationMode::groupTree) {
        job->m_linkTarget = copied(options->linkTarget);
    } else {
        job->m_toolbarAtTop = options->toolbarAtTop != 0;
        job->m_toolbarAtBottom = options->toolbarAtBottom != 0;
        job->m_refreshButton = options->refreshButton != 0;
        job->m_searchBox = options->searchBox != 0;
    }
    return job;
}

bool HtmlTranslationJob::fail(std::wstring text)
{
    m_error = std::move(text);
    return false;
}

bool HtmlTranslationJob::run()
{
    std::vector<std::byte> input;
    if (!readWholeFile(m_inputFile, input))
        return fail(L"The input file cannot be read.");

    std::string document;
    if (m_mode == HtmlTranslationMode::groupTree) {
        // The group path serves both modes: here it is the writer's open path, for a page the path
        // of its view.
        HtmlGroupTreeWriter writer({.baseAddress = m_baseAddress,
                                    .drillDownLinks = m_drillDownLinks,
                                    .linkTarget = m_linkTarget,
                                    .openPath = m_groupPath});
        if (!writer.write(input, document))
            return fail(writer.errorText());
    } else if (m_mode == HtmlTranslationMode::page) {
        HtmlPageWriter writer({.baseAddress = m_baseAddress,
                               .groupPath = m_groupPath,
                               .drillDownLinks = m_drillDownLinks,
                               .toolbarAtTop = m_toolbarAtTop,
                               .toolbarAtBottom = m_toolbarAtBottom,
                               .refreshButton = m_refreshButton,
                               .searchBox = m_searchBox});
        if (!writer.write(input, document))
            return fail(writer.errorText());
    } else {
        return fail(L"The input is neither a page nor a group tree.");
    }
    if (!writeWholeFile(m_outputFile, document))
        return fail(L"The HTML file cannot be written.");
    return true;
}

} // namespace zentyr
