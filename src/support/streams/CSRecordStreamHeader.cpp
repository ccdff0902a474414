// The compressed form of a CSRecordStream: its header record and the body after it.
#include "support/streams/CSRecordStream.h"

#include "support/files/CSTempFile.h"
#include "support/streams/CSAesCipher.h"
#include "support/streams/CSZFileBufferCompressor.h"
#include "support/streams/StreamDocument.h"

namespace zentyr {

namespace {

constexpr std::uint16_t headerTag = 0xFFFF;
constexpr std::uint16_t trailerWord = 1;

RecordType headerRecord(std::uint16_t version)
{
    return {.tag = headerTag, .version = version, .width = LengthWidth::byte};
}

} // namespace

Status CSRecordStream::writeHeader()
{
    StreamSettings defaults;
    StreamSettings& settings = getDocument() ? getDocument()->streamSettings() : defaults;
    settings.headerWordA = StreamSettings::currentHeaderWordA;

    // The header says whether the body is enciphered, so that is settled now and not when the body is finished.
    const bool enciphered = settings.encryptOnSave || settings.encryptionOn;
    m_iv = {};
    if (enciphered)
        RETURN_IF_ERROR(generateRandomBytes(m_iv));
    m_bodyCipher = cipherIf(enciphered, settings.key, m_iv);
    RETURN_IF_ERROR(writeRecord(
        headerRecord(m_defaultVersion), asWord(enciphered), settings.headerWordA, settings.headerWordB,
        [&] { return enciphered ? write(m_iv) : Status::ok; }, trailerWord));

    // Lengths are filled in afterwards, so the records cannot be compressed as they come.
    auto bodyFile = std::make_unique<CSTempFile>();
    RETURN_IF_ERROR(bodyFile->openTempFile());
    m_bodyBuffer = std::make_unique<CSFileBuffer>(bodyFile.get());
    m_bodyFile = std::move(bodyFile);
    m_active = m_bodyBuffer.get();
    return Status::ok;
}

Status CSRecordStream::finishWrite()
{
    if (m_bodyFile) {
        const ScopeExit discardBody([this] { endBody(); });
        RETURN_IF_ERROR(m_bodyBuffer->flush());
        std::uint32_t compressedSize = 0;
        RETURN_IF_ERROR(CSZFileBufferCompressor::compressAll(*m_bodyFile, m_file, compressedSize, m_bodyCipher));
    }
    return m_file.flush();
}

Status CSRecordStream::isHeaderNext(bool& next)
{
    return peekRecordTag(headerTag, next);
}

Status CSRecordStream::readHeader()
{
    StreamSettings defaults;
    StreamSettings& settings = getDocument() ? getDocument()->streamSettings() : defaults;
    m_iv = {};
    RETURN_IF_ERROR(readRecord(headerRecord(m_defaultVersion), asWord(settings.encryptionOn), settings.headerWordA,
                               settings.headerWordB, [&] { return settings.encryptionOn ? read(m_iv) : Status::ok; }));
    // The first word tells of this body alone: the batches of saved data beside it are enciphered in either case.
    settings.batchesEnciphered = true;

    auto body = std::make_unique<CSZFileBufferCompressor>(m_file, m_file.getPosition());
    if (settings.encryptionOn)
        body->setKeyAndIV(settings.key, m_iv);
    body->beginRead();
    m_expandedBody = std::move(body);
    m_active = m_expandedBody.get();
    return Status::ok;
}

void CSRecordStream::finishRead()
{
    endBody();
}

void CSRecordStream::endBody()
{
    m_active = &m_file;
    m_expandedBody.reset();
    m_bodyBuffer.reset();
    m_bodyFile.reset();
}

} // namespace zentyr
