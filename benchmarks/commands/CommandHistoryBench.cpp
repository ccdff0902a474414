// Times commands through a document's history on a report of many objects: doing them, then undoing them all, and the
// memory that the history holds meanwhile. scripts/bench does not run it; run it by hand (docs/performance.md).
//
//     command_bench.exe [OBJECTS] [COMMANDS]
#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/strings/CSCharFormat.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/text/RDTextObject.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <new>
#include <cstdio>
#include <cstdlib>

using namespace zentyr;

namespace {

// The bytes held by everything allocated through new, counted as each block goes: the process's pages show too little
// of a history whose blocks are small.
std::atomic<std::int64_t> liveBytes{0};
// Each block's size is kept in a header in front of it. The header is as wide as the strictest
// fundamental alignment, so the pointer handed out stays as aligned as malloc's own: with 16
// bytes, a block at 0x1000 is handed out as 0x1010.
constexpr std::size_t sizeHeader = alignof(std::max_align_t);

// Reads the counter of live bytes, not the process's pages. The count runs from the program's
// start, so only the difference between two readings tells anything.
std::size_t privateBytes()
{
    return static_cast<std::size_t>(liveBytes.load());
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Replaces the program's global operator. The plain array form is counted too, as its default
// version calls this one.
void* operator new(std::size_t size)
{
    void* block = std::malloc(size + sizeHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    // Only the size asked for is counted, without the header. The counter is atomic because
    // allocations may come from more than one thread.
    liveBytes += static_cast<std::int64_t>(size);
    return static_cast<char*>(block) + sizeHeader;
}

void operator delete(void* pointer) noexcept
{
    if (!pointer)
        return;
    // free takes only the address that malloc gave, so this steps back over the header; the size
    // there must be read before the block goes.
    void* block = static_cast<char*>(pointer) - sizeHeader;
    liveBytes -= static_cast<std::int64_t>(*static_cast<std::size_t*>(block));
    std::free(block);
}

// The size passed is ignored, as the header already holds it; both forms thus take the same amount
// off the counter.
void operator delete(void* pointer, std::size_t) noexcept
{
    operator delete(pointer);
}

int wmain(int argc, wchar_t** argv)
{
    const int objectCount = argc > 1 ? _wtoi(argv[1]) : 1000;
    const int commandCount = argc > 2 ? _wtoi(argv[2]) : 10000;

    RefPtr<RDReportDocument> document = RDReportDocument::create();
    document->startOver();
    RDReportDefinition& report = *document->getReportDefinition();
    if (failed(report.initialise()))
        return 1;
    std::vector<RDSection*> sections = report.sectionOrder();
    for (int index = 0; index < objectCount; ++index) {
        // The objects go round the sections in turn: with five sections, objects 0, 5 and 10 land
        // in the first.
        RDSection& section = *sections[index % sections.size()];
        // The factors spread the objects without chance: object 300 gets 11100 % 8000 = 3100 and
        // 3900 % 150 = 0.
        const TwipsRect rect = TwipsRect::at({(index * 37) % 8000, (index * 13) % 150}, {900, 200});
        report.insertObject(RDTextObject::createTextObject(section, L"Label"), section, rect);
    }

    // Read once the report is filled, so that its objects do not count towards the history.
    const std::size_t memoryBefore = privateBytes();
    const auto doing = std::chrono::steady_clock::now();
    // A fixed seed makes each run with the same arguments draw the same numbers.
    std::srand(1);
    for (int index = 0; index < commandCount; ++index) {
        // Collected anew for each command, as a format style can change which objects the report
        // has. This work falls within the time for doing, while undoing has nothing like it.
        std::vector<RDReportObject*> objects = report.collectAllObjects();
        // The lines and boxes that the styles draw take no font; the commands go to the texts and fields.
        std::erase_if(objects, [](const RDReportObject* each) { return !each->isText() && !each->isField(); });
        RDReportObject& object = *objects[static_cast<std::size_t>(std::rand()) % objects.size()];
        std::unique_ptr<CSCommand> command;
        // This test must come first: 999, 1999 and so on leave 3 when divided by 4 and would
        // otherwise change an object's format. The default 10000 commands give ten styles,
        // numbered 0 to 9, 2500 each of the next three kinds and 2490 format changes.
        if (index % 1000 == 999) {
            // A format style every thousand commands lays the whole report out anew.
            const auto style = static_cast<ReportFormatStyle>(index / 1000 % 10);
            command = std::make_unique<RDReportFormatStyleCommand>(*document, style);
        } else if (index % 4 == 0) {
            RDSection& target = *sections[static_cast<std::size_t>(std::rand()) % sections.size()];
            command = std::make_unique<RDMoveObjectCommand>(
                *document, object, MoveRequest{.section = &target, .to = {std::rand() % 8000, std::rand() % 150}});
        } else if (index % 4 == 1) {
            // The position is kept, so only the size changes: a width of 400 to 1899 twips and a
            // height of 200.
            const TwipsPoint at = object.getPosition();
            command = std::make_unique<RDResizeObjectCommand>(
                *document, object, ResizeRequest{.rect = TwipsRect::at(at, {400 + std::rand() % 1500, 200})});
        } else if (index % 4 == 2) {
            CSCharFormat format;
            format.mask = CSCharFormat::sizeBit;
            // From 8 to 17 points, held in twips.
            format.size = (8 + std::rand() % 10) * twipsPerPoint;
            command = std::make_unique<RDChangeFontGroupCommand>(
                *document, std::vector{&object}, format, static_cast<std::uint32_t>(RGB(std::rand() % 256, 0, 0)));
        } else {
            RDReportObjectFormat format(object.getObjectFormat());
            // Flipping this flag makes the new format differ from the old one even when the
            // alignment drawn is the one already set.
            format.canGrow = !format.canGrow;
            format.horizontalAlignment = static_cast<HorizontalAlignment>(std::rand() % 5);
            command = std::make_unique<RDChangeObjectFormatCommand>(*document, object, format);
        }
        // The history takes over the command. A failure ends the run, since the figures would then
        // cover fewer commands than they name.
        if (const Status status = document->doCommand(std::move(command)); failed(status)) {
            std::printf("command %d failed with %d\n", index, static_cast<int>(status));
            return 2;
        }
    }
    const double doneIn = secondsSince(doing);
    // Read before anything is undone, while the history is full. The difference from the first
    // reading also includes whatever the document itself gained through the commands.
    const std::size_t memoryAfter = privateBytes();

    const auto undoing = std::chrono::steady_clock::now();
    while (document->history().canUndo()) {
        if (failed(document->history().undo()))
            return 3;
    }
    const double undoneIn = secondsSince(undoing);
    // The ratio is undoing over doing, so below 1 means that undoing was faster. A growth of 5 MB
    // over 10000 commands shows as 524 bytes a command.
    std::printf("%d objects, %d commands: done in %.3f s, undone in %.3f s (%.2f times), history %.1f MB "
                "(%.0f bytes a command)\n",
                objectCount, commandCount, doneIn, undoneIn, undoneIn / doneIn,
                (memoryAfter - memoryBefore) / 1048576.0,
                static_cast<double>(memoryAfter - memoryBefore) / commandCount);
    return 0;
}
