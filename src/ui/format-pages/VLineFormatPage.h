// The Line page: the Box page's controls without what only boxes have (the fill, the drop shadow, the close border),
// over one line, several lines, or lines and boxes together. Its OK makes one "Format Object" command, or none when
// nothing changed. A horizontal line offers to move, rather than extend, to the bottom of its section.
#pragma once

#include "ui/format-pages/VBoxFormatPage.h"

#include <memory>

namespace zentyr {
class CSCommand;
class RDLineObject;
class RDReportDocument;
} // namespace zentyr

namespace zentyr::ui {

class VLineFormatPage final : public VBoxFormatPage
{
public:
    /// `caption`: "Line", or "Line and Box" over a selection of both.
    explicit VLineFormatPage(StringId caption);

    void loadFromObject(const RDLineObject& line);
    void loadFromObjects(std::span<RDReportObject* const> objects, const RDReportObjectFormat& commonFormat,
                         const RDAdornmentType& commonBorder);
    std::unique_ptr<CSCommand> makeCommand(RDReportDocument& document, const RDLineObject& line) const;
    std::unique_ptr<CSCommand> makeCommandForObjects(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                                     const RDReportObjectFormat& commonFormat,
                                                     const RDAdornmentType& commonBorder) const;

protected:
    BOOL onInitDialog() override;

private:
    int m_horizontal = stateOff;
};

} // namespace zentyr::ui
