/*
 * Collects what a report and its subreports need at run time and keeps it as tagged records in a
 * stream of the report's storage. collectReportInfo goes through the document tree and fills the
 * struct, which writeReportInfo then stores between a start and an end marker. On the way back,
 * readReportInfo opens the stream and readLibraries takes the library names and then the functions
 * of each. Writer and reader must agree on tags, count widths and order.
 */
#include "document/RDReportInfo.h"

#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/RDReportFormulaInterface.h"
#include "model/objects/RDReportObject.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

constexpr std::uint16_t version = 0x800;
constexpr std::uint16_t versionWhenUnstated = 0x700;

constexpr RecordType startMarker{.tag = 0, .version = version, .width = LengthWidth::none};
constexpr RecordType endMarker{.tag = 1, .version = version, .width = LengthWidth::none};
constexpr RecordType usesLibrariesRecord{.tag = 5, .version = version};
// Its stop tag is that of the record writeReportInfo puts right after it, so the two must be kept
// in step if the order changes.
constexpr RecordType librariesRecord{.tag = 4, .version = version, .stopTag = usesLibrariesRecord.tag};
constexpr RecordType interpretedTextRecord{.tag = 6, .version = version};
constexpr RecordType chartsRecord{.tag = 7, .version = version};
constexpr RecordType mapsRecord{.tag = 8, .version = version};

// Names and function lists are paired by position: names A and B are followed by A's functions,
// then B's. If B's list can't be read, A has already been added and stays.
Status readLibraries(CSRecordStream& stream, std::vector<UFUsedFunctionsInUFL>& libraries)
{
    std::vector<std::wstring> names;
    RETURN_IF_ERROR(stream.openRecord(librariesRecord));
    RETURN_IF_ERROR(stream.read(listOf<std::uint16_t>(names)));
    // A record that ends after the names adds no libraries at all.
    if (!stream.moreInRecord())
        return Status::ok;

    for (std::wstring& name : names) {
        std::vector<std::wstring> functions;
        RETURN_IF_ERROR(stream.read(listOf<std::uint32_t>(functions)));
        for (std::wstring& function : functions)
            function = std::wstring(trim(function));
        libraries.push_back({std::move(name), std::move(functions)});
    }
    return Status::ok;
}

} // namespace

// Only adds to what the struct holds: a flag once set stays set, whatever later reports contain. A
// failure leaves the part collected so far.
Status RDReportInfo::collectReportInfo(RDReportDocument& document)
{
    for (RDReportDocument* report : document.getDocumentTree()) {
        for (const RDReportObject* object : report->getReportDefinition()->collectAllObjects()) {
            hasCharts |= object->isChart();
            hasMaps |= object->isMap();
            hasInterpretedText |= object->hasInterpretedText();
        }
        if (RDReportFormulaInterface* formulas = report->getFormulaInterface()) {
            bool isUsed = false;
            RETURN_IF_ERROR(formulas->userFunctionLibraries().getUsedLibraries(libraries, isUsed));
            usesLibraryFunctions |= isUsed;
        }
    }
    return Status::ok;
}

Status RDReportInfo::writeReportInfo(IStorage& storage) const
{
    CSOleStreamFile file;
    if (const Status status = file.createStream(storage, streamName); failed(status))
        return reportError(Status::memoryFull, status);
    CSRecordStream stream(file, version);
    stream.options() = {.prefixedStrings = true, .alwaysWriteVersion = true, .allowNarrowLengths = false};

    const auto nameOf = [&](const UFUsedFunctionsInUFL& library) { return stream.write(library.libraryName); };
    // The lists must follow the order of the names and keep their 32-bit counts, as readLibraries
    // expects both.
    const auto functionLists = [&] {
        for (const UFUsedFunctionsInUFL& library : libraries)
            RETURN_IF_ERROR(stream.write(listOf<std::uint32_t>(library.functionNames)));
        return Status::ok;
    };
    RETURN_IF_ERROR(stream.writeRecord(startMarker));
    RETURN_IF_ERROR(stream.writeRecord(librariesRecord, listOf<std::uint16_t>(libraries, nameOf), functionLists));
    RETURN_IF_ERROR(stream.writeRecord(usesLibrariesRecord, asWord(usesLibraryFunctions)));
    RETURN_IF_ERROR(stream.writeRecord(interpretedTextRecord, asWord(hasInterpretedText)));
    RETURN_IF_ERROR(stream.writeRecord(chartsRecord, asWord(hasCharts)));
    RETURN_IF_ERROR(stream.writeRecord(mapsRecord, asWord(hasMaps)));
    RETURN_IF_ERROR(stream.writeRecord(endMarker));
    return stream.finishWrite();
}

// If the stream can't be opened, the libraries stay as they were.
void RDReportInfo::readReportInfo(IStorage& storage)
{
    CSOleStreamFile file;
    if (failed(file.openStream(storage, streamName)))
        return;
    CSRecordStream stream(file, versionWhenUnstated);
    ignoreStatus(readLibraries(stream, libraries));
}

} // namespace zentyr
