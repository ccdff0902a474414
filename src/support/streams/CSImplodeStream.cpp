#include "support/streams/CSImplodeStream.h"

#include "support/files/CSFileBase.h"
#include "support/files/CSMemFile.h"
#include "support/system/ImplodeLibrary.h"

#include <vector>

namespace zentyr {
namespace {

// The work areas that the module asks for.
constexpr std::size_t implodeWorkSize = 36312;
constexpr std::size_t explodeWorkSize = 12596;
/// Binary data (not text), with a dictionary of 4096 bytes.
constexpr unsigned binaryType = 0;
constexpr unsigned dictionarySize = 4096;

struct Files
{
    CSFileBase& source;
    CSFileBase& destination;
    bool failed = false;
};

unsigned __cdecl readSource(char* buffer, unsigned* size, void* parameter)
{
    auto& files = *static_cast<Files*>(parameter);
    std::uint32_t actual = 0;
    if (failed(files.source.read(buffer, *size, actual)))
        files.failed = true;
    return files.failed ? 0 : actual;
}

void __cdecl writeDestination(char* buffer, unsigned* size, void* parameter)
{
    auto& files = *static_cast<Files*>(parameter);
    if (!files.failed && failed(files.destination.write(buffer, *size)))
        files.failed = true;
}

/// Runs the module into a file in memory first, so that a failure leaves the destination untouched.
template <class Call>
Status run(CSFileBase& source, CSFileBase& destination, std::size_t workSize, Call call)
{
    if (!loadImplodeLibrary())
        return Status::notSupported;
    CSMemFile output;
    Files files{source, output};
    std::vector<char> work(workSize);
    if (call(work.data(), &files) != 0 || files.failed)
        return Status::notSupported;
    const std::span<const std::byte> bytes = output.bytes();
    return destination.write(bytes.data(), bytes.size());
}

} // namespace

Status CSImplodeStream::implode(CSFileBase& source, CSFileBase& destination)
{
    return run(source, destination, implodeWorkSize, [](char* work, Files* files) {
        unsigned type = binaryType;
        unsigned dictionary = dictionarySize;
        return callImplode(readSource, writeDestination, work, files, &type, &dictionary);
    });
}

Status CSImplodeStream::explode(CSFileBase& source, CSFileBase& destination)
{
    return run(source, destination, explodeWorkSize,
               [](char* work, Files* files) { return callExplode(readSource, writeDestination, work, files); });
}

} // namespace zentyr
