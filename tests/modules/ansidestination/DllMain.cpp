// A destination module of the 8-bit interface. It delivers nothing: its error text tells what it was given, so that a
// test can see the server's conversions.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace {

#pragma pack(push, 1)
struct List
{
    std::uint16_t size;
    std::uint16_t count;
    const void* const* entries;
};
struct Entry
{
    std::uint16_t size;
    const char* name;
    std::uint32_t index;
};
struct AnsiDisk
{
    std::uint16_t size;
    const char* fileName;
};
struct WideDisk
{
    std::uint16_t size;
    const wchar_t* fileName;
};
struct JobInfo
{
    std::uint16_t size;
    std::uint32_t formatIndex;
    void* formatJob;
    std::uint16_t entryCount;
    const void* const* entries;
    const char* title;
    const char* reportTitle;
    const char* comments;
    std::uint32_t one;
};
struct Output
{
    std::uint16_t size;
    std::uint32_t values[5];
    std::uint16_t textCount;
    const char* const* texts;
    std::uint32_t moreValues[6];
};
struct Delivery
{
    std::uint16_t size;
    std::uint16_t fileCount;
    const char* const* fileNames;
};
#pragma pack(pop)

const Entry folder{sizeof(Entry), "Test folder", 4};
const void* const entries[] = {&folder};
const List list{sizeof(List), 1, entries};

struct Job
{
    std::string file;
    std::string title;
    std::string text;
    const char* texts[1] = {};
    Output output{};
};

template <class Block, class Char>
Block* blockWith(const Char* text)
{
    const std::size_t length = std::char_traits<Char>::length(text);
    auto* memory = static_cast<char*>(::operator new(sizeof(Block) + (length + 1) * sizeof(Char)));
    auto* copy = reinterpret_cast<Char*>(memory + sizeof(Block));
    std::memcpy(copy, text, (length + 1) * sizeof(Char));
    Block block{sizeof(Block), copy};
    std::memcpy(memory, &block, sizeof block);
    return reinterpret_cast<Block*>(memory);
}

} // namespace

extern "C" {

std::int32_t __stdcall UXDInitialize(std::uint32_t)
{
    return 0;
}

std::int32_t __stdcall UXDTerminate()
{
    return 0;
}

std::uint16_t __stdcall UXDGetVersion()
{
    return 0x0500;
}

const List* __stdcall UXDGetExportDestinations()
{
    return &list;
}

std::int32_t __stdcall UXDInitExportDestination(HWND, std::uint32_t index, const AnsiDisk* options,
                                                const JobInfo* information, Job** job, const Output** output)
{
    if (index != folder.index || !options || !options->fileName || !job || !output)
        return 1;
    auto* made = new (std::nothrow) Job;
    if (!made)
        return 2;
    made->file = options->fileName;
    made->title = information && information->title ? information->title : "";
    made->texts[0] = made->file.c_str();
    made->output.size = sizeof(Output);
    made->output.textCount = 1;
    made->output.texts = made->texts;
    *job = made;
    *output = &made->output;
    return 0;
}

std::int32_t __stdcall UXDTermExportDestination(Job* job, std::int32_t)
{
    delete job;
    return 0;
}

std::int32_t __stdcall UXDEncodeDestinationOptions(Job* job, AnsiDisk** block, std::uint16_t* length)
{
    if (!job || !block)
        return 1;
    *block = blockWith<AnsiDisk>(job->file.c_str());
    if (length)
        *length = sizeof(AnsiDisk);
    return 0;
}

std::int32_t __stdcall UXDDecodeDestinationOptions(Job* job, AnsiDisk** block)
{
    std::uint16_t length = 0;
    return UXDEncodeDestinationOptions(job, block, &length);
}

std::int32_t __stdcall UXDFreeDestinationOptions(std::uint32_t, void* block)
{
    ::operator delete(block);
    return 0;
}

std::int32_t __stdcall UXDExportToDestination(Job* job, const Delivery* request)
{
    if (!job || !request || request->fileCount == 0 || !request->fileNames || !request->fileNames[0])
        return 1;
    job->text = "delivered " + std::string(request->fileNames[0]) + " for " + job->title;
    return 0;
}

const char* __stdcall UXDGetErrorText(Job* job)
{
    return job ? job->text.c_str() : "no job";
}

std::int32_t __stdcall UXDDestinationOptionsW2A(const WideDisk* block, AnsiDisk** converted, std::uint32_t*)
{
    if (!block || !block->fileName || !converted)
        return 1;
    char text[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, block->fileName, -1, text, MAX_PATH - 1, nullptr, nullptr);
    *converted = blockWith<AnsiDisk>(text);
    return 0;
}

std::int32_t __stdcall UXDA2WDestinationOptions(const AnsiDisk* block, WideDisk** converted, std::uint32_t*)
{
    if (!block || !block->fileName || !converted)
        return 1;
    wchar_t text[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, block->fileName, -1, text, MAX_PATH - 1);
    *converted = blockWith<WideDisk>(text);
    return 0;
}
}
