// "Edit Chart": the change that the chart library's editor dialogs made to a chart's graph. The command holds the
// graph from before (the chart style's, when prepared) and the edited one, each with a reference to its holder, and
// swaps them in the style without copying either: a do or redo gives the style the edited graph, an undo the one from
// before. Each time the style reads its settings back from the graph it now has, and takes the subtitle and its
// by-default mark that went with that graph.
//
// The edited subtitle is made from the data again only when the edit left it as it was; a new one stays as the user
// wrote it.
//
//     auto edited = std::make_shared<ChartGraphHolder>(*graphs, copy);
//     RETURN_IF_ERROR(document.history().doCommandConfirmed(
//         std::make_unique<RDEditChartCommand>(document, chart, std::move(edited))));
#pragma once

#include "designer/commands/objects/RDObjectCommand.h"
#include "model/chart/ChartLook.h"

#include <array>
#include <memory>
#include <string>

namespace zentyr {

class ChartGraphHolder;
class RDChartObject;

class RDEditChartCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDEditChartCommand, RDObjectCommand)

public:
    RDEditChartCommand(RDReportDocument& document, const RDChartObject& chart,
                       std::shared_ptr<ChartGraphHolder> graphAfter);
    ~RDEditChartCommand() override;

    bool canUndo() const override { return true; }
    /// Takes the style's graph and the two subtitles; Status::notSupported without a chart, a style or a chart
    /// interface.
    Status prepare() override;
    Status execute() override;
    Status undo() override;

private:
    /// The chart takes that graph, subtitle and mark, and the document and its views hear of it.
    Status install(const std::shared_ptr<ChartGraphHolder>& graph, const std::wstring& subtitle,
                   bool subtitleByDefault);

    std::shared_ptr<ChartGraphHolder> m_graphBefore;
    std::shared_ptr<ChartGraphHolder> m_graphAfter;
    /// The titles and their by-default marks before: made from the data again, they may read otherwise now, and undo
    /// gives them back as the chart had them.
    std::array<std::wstring, chartTitleCount> m_titlesBefore;
    std::array<bool, chartTitleCount> m_titlesByDefaultBefore{};
    std::wstring m_subtitleBefore;
    std::wstring m_subtitleAfter;
    bool m_byDefaultBefore = false;
    bool m_byDefaultAfter = false;
};

} // namespace zentyr
