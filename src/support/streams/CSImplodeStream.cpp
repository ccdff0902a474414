#include "support/streams/CSImplodeStream.h"

#include "support/files/CSFileBase.h"
#include "support/files/CSMemFile.h"
#include "support/system/ImplodeLibrary.h"

#include <vector>

namespace zentyr {
namespace {

/// Binary data (not text), with the largest dictionary.
constexpr ImplodeType packingType = ImplodeType::binary;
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
    // An unbuffered file takes a read at its end for an error: here it is the end of the data.
    const std::uint32_t position = files.source.getPosition();
    const std::uint32_t length = files.source.getLength();
    if (position != CSFileBase::unknown && length != CSFileBase::unknown && position >= length)
        return 0;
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
        unsigned type = static_cast<unsigned>(packingType);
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
