/*
 * Remembers where a report came from and decides whether it must be imported again. The location
 * is either a file path or a repository address, told apart by its scheme. Two stamps are kept:
 * the source document's own modification time, and the time its file was written, which
 * needsReimport compares with the disk. The location, both stamps and the re-import choice go into
 * one record.
 */
#include "model/RDReportSourceRef.h"

#include "document/RDReportDocument.h"
#include "document/RDReportSource.h"
#include "model/ModelMessages.h"
#include "model/NewObjectOptions.h"
#include "support/files/FileSystem.h"
#include "support/files/NetworkPath.h"
#include "support/streams/CSRecordStream.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {
namespace {

constexpr RecordType sourceRecord{.tag = 322, .version = 0x0700, .width = LengthWidth::word};
constexpr std::wstring_view repositorySchemes[] = {L"qxcuid:///", L"qxruid:///"};
/// Day zero of automation dates.
constexpr SYSTEMTIME unknownFileTime{1899, 12, 0, 30, 0, 0, 0, 0};

// Milliseconds are dropped, so two writes within the same second give equal stamps.
RDReportSourceRef::Stamp stampOf(const SYSTEMTIME& time)
{
    return {dateToDayNumber(time.wYear, time.wMonth, time.wDay),
            timeToSecondOfDay(time.wHour, time.wMinute, time.wSecond)};
}

} // namespace

// The file stamp stays at day 0, second 0 until it is taken, set or read.
RDReportSourceRef::RDReportSourceRef(std::wstring_view location)
    : m_reimportsOnOpening(getNewObjectOptions().reimportSubreportsOnFileOpen)
{
    const DateTime now = getNow();
    m_sourceStamp = {now.day, now.second};
    setLocation(location);
}

// Leaves both stamps as they were, so a new location is still compared with the stamp of the old
// file.
void RDReportSourceRef::setLocation(std::wstring_view path)
{
    m_location = toNetworkPath(path);
}

bool RDReportSourceRef::isRepositoryLocation() const
{
    return std::ranges::any_of(repositorySchemes, [&](auto scheme) { return m_location.starts_with(scheme); });
}

std::wstring RDReportSourceRef::repositoryObjectId() const
{
    for (const std::wstring_view scheme : repositorySchemes) {
        if (m_location.starts_with(scheme))
            return m_location.substr(scheme.size());
    }
    return {};
}

bool RDReportSourceRef::sourceFileExists() const
{
    return fileExists(m_location);
}

bool RDReportSourceRef::needsReimport(ReimportOccasion occasion) const
{
    if (!hasLocation())
        return false;
    // Neither the occasion nor a stamp counts for a repository location; the stored choice alone
    // decides.
    if (isRepositoryLocation())
        return m_reimportsOnOpening;
    // A request overrides the stored choice and the stamps: it is enough that the file is there.
    if (occasion == ReimportOccasion::onRequest)
        return sourceFileExists();
    FileTimes times;
    // Any difference counts, an older file as well as a newer one. If the times can't be read, the
    // report keeps its contents.
    return m_reimportsOnOpening && sourceFileExists() && getFileTimes(m_location, times) &&
           fileStampDiffers(stampOf(times.modified));
}

void RDReportSourceRef::takeSourceStamp(const RDReportDocument& source)
{
    m_sourceStamp = {source.getModificationDate(), source.getModificationTime()};
}

void RDReportSourceRef::takeFileStamp(const std::wstring& path)
{
    FileTimes times;
    // A file whose time can't be read gets the stamp of the unknown time, so an ordinary time read
    // later differs from it.
    m_fileStamp = stampOf(getFileTimes(path, times) ? times.modified : unknownFileTime);
}

Status RDReportSourceRef::openSource(RDReportDocument& document) const
{
    return document.openDocument(m_location);
}

std::wstring RDReportSourceRef::locateMissingSource(std::wstring_view location)
{
    const std::wstring question = formatMessageText(ModelText::searchForReport, location);
    if (showMessageBox(nullptr, question, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return {};
    // The chooser offers report files; the repository, which would offer its reports too, refuses every session.
    const std::unique_ptr<RDFileReportSource> chosen = showOpenReportDialog(std::wstring(location));
    return chosen ? chosen->getPath() : std::wstring();
}

// False leaves the location untouched, whether the user declined the question or chose nothing.
bool RDReportSourceRef::relocate()
{
    const std::wstring found = locateMissingSource(m_location);
    if (!found.empty())
        setLocation(found);
    return !found.empty();
}

Status RDReportSourceRef::writeRecords(CSRecordStream& stream) const
{
    // The record holds the choice inverted, as "never re-import"; readRecord turns it back.
    return stream.writeRecord(sourceRecord, m_location, m_sourceStamp.date, m_sourceStamp.time,
                              asCompact(!m_reimportsOnOpening), m_fileStamp.date, m_fileStamp.time);
}

Status RDReportSourceRef::readRecord(CSRecordStream& stream)
{
    bool neverReimports = false;
    RETURN_IF_ERROR(stream.readRecord(sourceRecord, m_location, m_sourceStamp.date, m_sourceStamp.time,
                                      asCompact(neverReimports), m_fileStamp.date, m_fileStamp.time));
    m_reimportsOnOpening = !neverReimports;
    return Status::ok;
}

} // namespace zentyr
