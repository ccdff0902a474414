// The records and versions in which paragraphs are stored.
#pragma once

#include "support/streams/CSRecordStream.h"

namespace zentyr::TextRecord {

constexpr std::uint16_t version = 0x0700;
// The version given to readLegacyVersion, both for the prologue and for a text run's own part.
constexpr std::uint16_t legacyVersion = 0x0500;

constexpr RecordType paragraph{192, version, LengthWidth::byte};
constexpr RecordType paragraphEnd{193, version, LengthWidth::none};
// A length held in one byte ends at 255, which the text of a run can exceed.
constexpr RecordType text{194, version, LengthWidth::dword};
constexpr RecordType textEnd{195, version, LengthWidth::none};
constexpr RecordType field{196, version, LengthWidth::byte};
constexpr RecordType fieldEnd{197, version, LengthWidth::none};
constexpr RecordType tabStop{202, version, LengthWidth::byte};

} // namespace zentyr::TextRecord
