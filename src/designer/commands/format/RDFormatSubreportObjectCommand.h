// "Format Object" of one subreport object from the subreport sheet: its common format and border, the font of its
// caption, the name of the subreport, its on-demand, suppress-blank and re-import options and the two captions of an
// on-demand subreport. Everything is captured when the command is made; do, undo and redo apply captured states.
#pragma once

#include "designer/commands/objects/RDObjectCommand.h"
#include "support/strings/CSCharFormat.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDAdornmentType;
class RDFontColour;
class RDFormatObjectCommand;
class RDFormulaFieldDefinition;
class RDReportObjectFormat;

/// What the subreport sheet changes besides the format and the border. The captions are formula fields or null.
struct SubreportFormatChange
{
    bool onDemand = false;
    bool noReimport = false; ///< The subreport is not re-imported from its file when the report opens.
    const RDFormulaFieldDefinition* onDemandCaption = nullptr;
    const RDFormulaFieldDefinition* previewTabCaption = nullptr;
    bool suppressBlank = false;
    std::wstring name;
};

class RDFormatSubreportObjectCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDFormatSubreportObjectCommand, RDObjectCommand)

public:
    /// A colour of noColourGiven keeps the caption's colour.
    RDFormatSubreportObjectCommand(RDReportDocument& document, const RDReportObject& subreport,
                                   const RDReportObjectFormat& formatDelta, const RDAdornmentType& borderDelta,
                                   const SubreportFormatChange& change, const CSCharFormat& charFormat,
                                   std::uint32_t colour, const RDFontColour& fontDelta);
    ~RDFormatSubreportObjectCommand() override;

    bool canUndo() const override { return true; }
    /// What the capture found: Status::notSupported for a caption without a font or a report without fonts.
    Status prepare() override;
    Status execute() override { return apply(true, false); }
    Status undo() override { return apply(false, false); }
    Status redo() override { return apply(true, true); }

private:
    Status capture(const RDReportObject& subreport, const RDReportObjectFormat& formatDelta,
                   const RDAdornmentType& borderDelta, const SubreportFormatChange& change,
                   const CSCharFormat& charFormat, std::uint32_t colour, const RDFontColour& fontDelta);
    Status apply(bool after, bool again);

    Status m_status = Status::ok;
    std::unique_ptr<RDFormatObjectCommand> m_formatGroup;
    std::wstring m_oldName;
    std::wstring m_newName;
    bool m_oldOnDemand = false;
    bool m_newOnDemand = false;
    bool m_oldNoReimport = false;
    bool m_newNoReimport = false;
    bool m_oldSuppressBlank = false;
    bool m_newSuppressBlank = false;
    std::vector<std::byte> m_oldCaptions;
    std::vector<std::byte> m_newCaptions;
    RDObjectSnapshotPair m_fonts;
};

} // namespace zentyr
