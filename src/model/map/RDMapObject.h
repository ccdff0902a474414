// The map as a report object: an analysis object whose definition is an RDMapDefinition, which names the value grid,
// the field of the regions' names and the map's style. It writes itself as record 182 around the analysis object's
// 179, then its part records, its definition and 183, and is copied with its definition, its size pair and the report
// that it came from.
//
//     auto map = std::make_unique<RDMapObject>(section, definition);   // named from "Map"
#pragma once

#include "model/chart/RDAnalysisObject.h"

namespace zentyr {

class RDMapDefinition;

class RDMapObject final : public RDAnalysisObject
{
    DECLARE_PERSISTENT_CLASS(RDMapObject, RDAnalysisObject)

public:
    static constexpr TwipsSize defaultSizePair{1440, 1440};

    /// For a reader.
    RDMapObject() = default;
    /// A new map in the section, named from "Map"; it takes a use of the definition.
    RDMapObject(RDSection& section, RDMapDefinition* definition);

    const ObjectKindRow& kind() const override;
    RDMapDefinition* getMapDefinition() const;
    RDMapStyle* getMapStyle() const override;
    TwipsSize getSizePair() const { return m_sizePair; }
    void setSizePair(TwipsSize size) { m_sizePair = size; }

    /// "Map", or the object's tool tip.
    bool hasObjectFormatText(std::wstring& text) const override;
    Status validate() override;
    /// In the designer a map shows the map control's sample map in its frame; nothing without the control.
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status readObjectRecords(CSRecordStream& stream, RDSection& section) override;
    Status store(CSArchive& archive) const override;
    Status loadFromClipboard(CSArchive& archive, IDataObject* data, RDSection& section) override;

private:
    TwipsSize m_sizePair = defaultSizePair;
};

} // namespace zentyr
