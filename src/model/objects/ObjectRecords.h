// The records and versions of the report objects' stored forms (docs/report-files.md has the layouts).
#pragma once

#include "interfaces/EpfRecords.h"
#include "model/objects/ObjectKind.h"
#include "model/objects/ObjectRecordTags.h"
#include "support/drawing/Geometry.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>
#include <cstdlib>

namespace zentyr::ObjectFileRecord {

// Record types for report files carry this version, while those made by inPages carry pageVersion.
inline constexpr std::uint16_t version = 0x0700;
inline constexpr std::uint16_t pageVersion = 0x0550;
inline constexpr std::uint16_t legacyVersion = 0x0500;
/// The newest archived form of a subreport object.
inline constexpr std::uint16_t legacySubreportVersion = 0x0601;

// Where a kind has an end record, its tag is one above the opening tag, as with 159 and 160 for a
// field. The lookup of kinds knows only the opening tags.
inline constexpr RecordType reportObject{158, version, LengthWidth::dword};
inline constexpr RecordType field{ObjectRecordTag::field, version, LengthWidth::word};
inline constexpr RecordType fieldEnd{160, version, LengthWidth::none};
inline constexpr RecordType fieldInCrossTab{ObjectRecordTag::fieldInCrossTab, version, LengthWidth::word};
inline constexpr RecordType fieldInCrossTabEnd{162, version, LengthWidth::none};
inline constexpr RecordType subreport{ObjectRecordTag::subreport, version, LengthWidth::byte};
inline constexpr RecordType subreportEnd{164, version, LengthWidth::none};
inline constexpr RecordType text{ObjectRecordTag::text, version, LengthWidth::dword};
inline constexpr RecordType textEnd{166, version, LengthWidth::none};
inline constexpr RecordType textInCrossTab{ObjectRecordTag::textInCrossTab, version, LengthWidth::dword};
inline constexpr RecordType textInCrossTabEnd{168, version, LengthWidth::none};
inline constexpr RecordType drawing{169, version, LengthWidth::byte};
inline constexpr RecordType line{ObjectRecordTag::line, version, LengthWidth::byte};
inline constexpr RecordType lineEnd{171, version, LengthWidth::none};
inline constexpr RecordType box{ObjectRecordTag::box, version, LengthWidth::byte};
inline constexpr RecordType boxEnd{173, version, LengthWidth::none};
inline constexpr RecordType ole{ObjectRecordTag::ole, version, LengthWidth::byte};
inline constexpr RecordType blobField{ObjectRecordTag::blobField, version, LengthWidth::byte};
inline constexpr RecordType inSection{190, version, LengthWidth::byte};
inline constexpr RecordType inGrid{330, version, LengthWidth::byte};
inline constexpr RecordType inGridSectionHeading{331, version, LengthWidth::byte};
inline constexpr RecordType xmlTag{337, version, LengthWidth::word};
// Takes its tag, 337, from xmlTag and differs only in its length width, so a reader that goes by
// the tag meets both forms under one number.
inline constexpr RecordType emptyXmlTag{xmlTag.tag, version, LengthWidth::none};
inline constexpr RecordType xmlTagEnd{338, version, LengthWidth::none};
inline constexpr RecordType xmlAttribute{339, version, LengthWidth::byte};
inline constexpr RecordType reportPartLink{357, version, LengthWidth::word};
inline constexpr RecordType headingFieldName{358, version, LengthWidth::dword, textEnd.tag};

// Turns a page tag into a record type. The cast is needed because a scoped enum does not convert
// to a number by itself.
constexpr RecordType inPages(EpfTag tag, LengthWidth width = LengthWidth::word)
{
    return {static_cast<std::uint16_t>(tag), pageVersion, width};
}

/// Kilometres beyond any page, yet so far below the type's limit that adding a few stored lengths cannot overflow.
inline constexpr Twips largestLength = 0x0FFFFFFF;

/// A stored position, brought into range.
constexpr TwipsPoint checkedPoint(TwipsPoint point)
{
    // A negative coordinate becomes 0 and is not mirrored: (-5, 0x10000000) gives (0, 0x0FFFFFFF).
    // Even eight lengths at the limit add up to 0x7FFFFFF8, which still fits a 32-bit int.
    return {std::clamp(point.x, 0, largestLength), std::clamp(point.y, 0, largestLength)};
}

/// A stored size, made positive and brought into range.
inline TwipsSize checkedSize(TwipsSize size)
{
    // Clamping has to come before std::abs, whose result for the lowest int is undefined because
    // its positive counterpart does not fit. A width of -300 becomes 300, and the lowest int
    // becomes largestLength.
    const auto checked = [](Twips length) { return std::abs(std::clamp(length, -largestLength, largestLength)); };
    return {checked(size.width), checked(size.height)};
}

} // namespace zentyr::ObjectFileRecord
