// One layer of a map's remembered geography, as the map control showed it: its display flags, bounds, name, file,
// kind, two values and its label settings, each mirroring a property of the control's layer. A geoset (DSGeoset) owns
// its layers.
//
// Record 74 (version 0x701): showFlag6 (16); the bounds X1, X2, Y1, Y2 (32 each); showFlag3 (16); the kind (compact
// 16); showFlag7 (16); the second kind (compact 16); value 11 and value 10 (doubles); the name; showFlag8 (16); the
// file; showFlag2 (16); the labels' flags 10, 11 and 3 and their value 12 (16 each), their values 5 and 4 (doubles).
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string>

namespace zentyr {

class CSArchive;
class CSRecordStream;

struct DSMapLayerLabels
{
    std::uint16_t labelFlag10 = 0;
    std::uint16_t labelFlag11 = 0;
    std::uint16_t labelFlag3 = 0;
    std::uint16_t labelValue12 = 0;
    double labelValue4 = 0;
    double labelValue5 = 0;

    bool operator==(const DSMapLayerLabels&) const = default;
};

struct DSMapLayer
{
    std::uint16_t showFlag6 = 0;
    /// Layers with this set are drawn in light grey when the map builds its data set.
    std::uint16_t showFlag8 = 0;
    std::uint16_t showFlag3 = 0;
    std::uint16_t showFlag2 = 0;
    std::uint16_t showFlag7 = 0;
    std::int32_t boundsX1 = 0;
    std::int32_t boundsY1 = 0;
    std::int32_t boundsX2 = 0;
    std::int32_t boundsY2 = 0;
    std::wstring layerName;
    std::wstring fileSpec;
    /// Both kinds travel as 16-bit values.
    std::int32_t layerKind = 0;
    std::int32_t layerKind15 = 0;
    DSMapLayerLabels labels;
    double layerValue10 = 0;
    double layerValue11 = 0;
    /// A layer that the map made itself, never added from a file; not stored.
    bool generated = false;

    /// Compares what is stored.
    bool sameStoredForm(const DSMapLayer& other) const;

    Status writeRecords(CSRecordStream& stream) const;
    /// The next record 74.
    Status readRecords(CSRecordStream& stream);
    /// The archive form: the record's fields in its order, but the bounds as X1, Y1, X2, Y2 and the kinds as 16 bits.
    Status storeToArchive(CSArchive& archive) const;
    Status loadFromArchive(CSArchive& archive);
};

} // namespace zentyr
