// The server's callback table of a job, pointed at a fake server's own functions.
#pragma once

#include "companions/export/common/RecordFormatJob.h"

#include <string>

namespace zentyr {

/// The answers of a fake server that only takes the output: the output opens, sections begin and end, and the
/// position is left as it is. Functions of the table's own convention: a lambda does not become one in the 32-bit
/// build.
struct OutputOnlyAnswers
{
    static std::int32_t __stdcall open(void*, std::uint16_t, std::uint32_t, std::uint32_t*) { return 0; }
    static std::int32_t __stdcall beginSections(void*, const void*, std::int32_t) { return 0; }
    static std::int32_t __stdcall endSection(void*) { return 0; }
    static std::int32_t __stdcall position(void*, ExportPositionRecord*) { return 0; }
};

/// The answers of a fake server that keeps its output in `file` and gives no field's value as text. `Report` derives
/// from it and is the context of its calls.
template <class Report>
struct KeptOutputAnswers : OutputOnlyAnswers
{
    std::string file;

    static std::int32_t __stdcall fieldText(void*, const FieldObjectRecord*, const ValueTextRecord**, std::int32_t*)
    {
        return 1;
    }
    static std::int32_t __stdcall write(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        static_cast<Report*>(context)->file.append(static_cast<const char*>(data), length);
        return 0;
    }
};

/// `Fake` has static functions of the table's own convention (a lambda does not become one in the 32-bit build):
/// open, write, fieldValue, fieldText, beginSections, endSection and position; each is called with `fake` as its
/// context.
template <class Fake>
ExportEngineCallbacks callbacksOf(Fake& fake)
{
    ExportEngineCallbacks table;
    table.context = &fake;
    table.openOutput = &Fake::open;
    table.writeOutput = &Fake::write;
    table.getFieldValue = &Fake::fieldValue;
    table.getFieldText = &Fake::fieldText;
    table.beginSections = &Fake::beginSections;
    table.endSection = &Fake::endSection;
    table.getPosition = &Fake::position;
    return table;
}

} // namespace zentyr
