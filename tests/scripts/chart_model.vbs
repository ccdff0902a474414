' A script puts a chart of a cross-tab into the report header: the sum of the amounts by customer, as a pie with a
' title of its own. The report is saved and opened again, and the same chart is found in it. Refused kinds and
' sections reach Err. Charts of the details and of the groups take their own condition fields and summaries, and
' keep them through a save.

Const invalidArgument = 5 ' E_INVALIDARG
Const summaryCountNotAppropriate = &H80047CBF
Const crossTabGraph = 2
Const pie = 30
Const stackedArea = 21
Const placeLeft = 5
Const placeBottom = 6
Const majorAndMinorGridlines = 3
Const smallPie = 48
Const largestSliceDetached = 2
Const amountLegend = 1
Const invalidCrossTabField = &H800478F2 ' 30450 + 512
Const invalidFieldName = &H800478CB ' 30411 + 512
Const groupGraph = 0
Const detailGraph = 1

Sub Main
    Dim report, header, crossTab, chart
    Set report = NewOrdersReport()
    Set header = report.Areas("RH").Sections(1)
    Set crossTab = header.AddCrossTabObject(100, 100)
    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.SummaryFields.Add "{Orders.Amount}"

    Set chart = header.AddGraphObject(crossTabGraph, 100, 1500, crossTab)
    CheckEqual chart.Kind, 7, "a chart's kind"
    CheckEqual chart.DataType, crossTabGraph, "what the chart shows"
    CheckEqual chart.GraphType, 0, "a new chart's type"
    CheckEqual chart.Width, 5760, "a new chart's width"
    chart.GraphType = stackedArea
    CheckEqual chart.GraphType, stackedArea, "a stacked area"
    chart.GraphType = pie
    chart.Title = "Sales by customer"
    chart.YAxisTitle = "Amount"
    CheckEqual chart.Title, "Sales by customer", "the title"
    chart.LegendPosition = placeLeft
    chart.DataAxisGridline = majorAndMinorGridlines
    chart.MaxDataAxisValue = 1250.5
    chart.AutoRangeDataAxis = False
    chart.PieSize = smallPie
    chart.SliceDetachment = largestSliceDetached
    chart.ZAxisTitle = "Years"
    CheckEqual chart.SeriesTitle, "Years", "the series title by its other name"
    chart.LegendPosition = 7 ' a custom place is not set from a script
    CheckEqual chart.LegendPosition, placeLeft, "the legend's place"
    Refusals report, crossTab, chart
    DataAndFonts crossTab, chart

    Dim path, reopened
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("chart.rpt")
    report.Save path
    Set report = Nothing
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(path)
    Set reopened = report.Areas("RH").Sections(1).ReportObjects(2)
    CheckEqual reopened.Kind, 7, "the reopened chart"
    CheckEqual reopened.Name, chart.Name, "its name"
    CheckEqual reopened.GraphType, pie, "its type"
    CheckEqual reopened.Title, "Sales by customer", "its title"
    CheckEqual reopened.YAxisTitle, "Amount", "its data title"
    CheckEqual reopened.DataType, crossTabGraph, "what it shows"
    CheckEqual reopened.LegendPosition, placeLeft, "its legend's place"
    CheckEqual reopened.DataAxisGridline, majorAndMinorGridlines, "its grid lines"
    CheckEqual reopened.MaxDataAxisValue, 1250.5, "its data axis's top"
    CheckEqual reopened.AutoRangeDataAxis, False, "its fixed range"
    CheckEqual reopened.PieSize, smallPie, "its pie's size"
    CheckEqual reopened.SliceDetachment, largestSliceDetached, "its detached slice"
    CheckEqual reopened.Y2AxisTitle, "Years", "its series title"
    CheckEqual reopened.LegendLayout, amountLegend, "its pie's legend"
    CheckEqual reopened.EnableAutoScaleDataAxis, True, "its data axis's scale"
    CheckEqual reopened.IsSubTitleByDefault, False, "its subtitle is its own"
    CheckEqual reopened.TitleFont.Name, "Courier New", "its title's font"
    CheckEqual reopened.ConditionFormula("Suppress"), "false", "its formula of suppression"

    ' Saved again, the report opens once more with the same chart.
    report.Save path
    Set report = Nothing
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(path)
    CheckEqual report.Areas("RH").Sections(1).ReportObjects(2).Title, "Sales by customer", "the title after two saves"

    ChartsOfTheirOwnData
End Sub

Sub ChartsOfTheirOwnData
    Dim report, header, detail, groups, path
    Set report = NewOrdersReport()
    Set header = report.Areas("RH").Sections(1)
    Set detail = header.AddGraphObject(detailGraph, 100, 100)
    CheckEqual detail.DataType, detailGraph, "a chart of the details"
    detail.ConditionFields.Add "{Orders.Customer}"
    detail.SummaryFields.Add "{Orders.Amount}"
    detail.SummaryFields.Add "{Orders.Region}"
    CheckEqual detail.ConditionFields.Count, 1, "its own condition"
    CheckEqual detail.ConditionFields(1).Name, "{Orders.Customer}", "the condition's field"
    CheckEqual detail.SummaryFields.Count, 2, "its own summaries"
    CheckEqual detail.EnableSummarizeValues, True, "values summarized at first"
    detail.EnableSummarizeValues = False
    CheckEqual detail.EnableSummarizeValues, False, "each value as it is"
    detail.SummaryFields.Delete 2
    CheckEqual detail.SummaryFields.Count, 1, "a summary gone"

    Set groups = header.AddGraphObject(groupGraph, 100, 3200)
    CheckEqual groups.DataType, groupGraph, "a chart of the groups"
    CheckEqual groups.ConditionFields.Count, 0, "no group yet"
    On Error Resume Next
    groups.ConditionFields.Add "{Orders.Customer}"
    CheckError invalidFieldName, "Invalid field name.", "a field that the report does not group on"
    groups.SummaryFields.Add "{Orders.Amount}"
    CheckError invalidFieldName, "Invalid field name.", "a field that is no summary"
    groups.EnableForEachRecord = True
    CheckError invalidArgument, "", "a detail chart's option on a chart of the groups"
    On Error GoTo 0

    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("chart-own-data.rpt")
    report.Save path
    Set report = Nothing
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(path)
    Set detail = report.Areas("RH").Sections(1).ReportObjects(1)
    CheckEqual detail.DataType, detailGraph, "the reopened chart of the details"
    CheckEqual detail.ConditionFields(1).Name, "{Orders.Customer}", "its condition"
    CheckEqual detail.SummaryFields.Count, 1, "its summary"
    CheckEqual detail.EnableSummarizeValues, False, "its values as they are"
    detail.EnableForEachRecord = True
    CheckEqual detail.ConditionFields.Count, 0, "one category for each record drops the condition"
End Sub

' The members of fonts, titles made from the data and what the chart charts.
Sub DataAndFonts(crossTab, chart)
    chart.LegendLayout = amountLegend
    CheckEqual chart.LegendLayout, amountLegend, "the pie's legend shows amounts"
    chart.EnableAutoScaleDataAxis = True
    CheckEqual chart.EnableAutoScaleDataAxis, True, "the data axis's scale follows the data"
    CheckEqual chart.DataTitle, "Amount", "the data title is the values' axis title"
    CheckEqual chart.Data2Title, "Years", "the second data title is the series title"
    CheckEqual chart.IsDataTitleByDefault, False, "a title set by the script is not made"
    chart.IsSubTitleByDefault = False
    CheckEqual chart.IsSubTitleByDefault, False, "the subtitle is no longer made"

    Dim font
    Set font = chart.TitleFont
    font.Size = 18
    font.Name = "Courier New"
    CheckEqual chart.TitleFont.Size, 18, "a change to the font object reaches the chart"
    CheckEqual chart.TitleFont Is font, True, "the same font object again"

    CheckEqual chart.ConditionFields.Count, 1, "a cross-tab's chart groups on its row"
    CheckEqual chart.ConditionFields(1).Name, "{Orders.Customer}", "the row's field"
    CheckEqual chart.CrossTabObject.Name, crossTab.Name, "the cross-tab that it charts"
    chart.ConditionFormula("Suppress") = "false"
    CheckEqual chart.ConditionFormula(60), "false", "the formula of suppression by its number"
    chart.HyperlinkText = "https://example.org/sales"
    CheckEqual chart.HyperlinkText, "https://example.org/sales", "the hyperlink"

    On Error Resume Next
    chart.LegendLayout = 4
    CheckError invalidArgument, "", "a pie's legend that is not offered"
    chart.EnableForEachRecord = True
    CheckError invalidArgument, "", "a detail chart's option on a cross-tab's chart"
    Dim order
    order = chart.ConditionFieldSortOrder(1)
    CheckError invalidArgument, "", "a detail chart's order on a cross-tab's chart"
    chart.ConditionFields.Add "{Orders.Amount}"
    CheckError invalidCrossTabField, "Invalid row or column field in cross-tab.", _
        "a field that is none of the cross-tab's groups"
    chart.ConditionFormula(66) = "true"
    CheckError invalidArgument, "", "a formula that a chart does not have"
    On Error GoTo 0
    CheckEqual chart.LegendLayout, amountLegend, "the pie's legend after the refusal"
End Sub

Sub Refusals(report, crossTab, chart)
    On Error Resume Next
    chart.GraphType = 50
    CheckError summaryCountNotAppropriate, "Number of Summary fields is not appropriate for Chart type.", _
        "a 3D chart of one summary by one field"
    CheckEqual chart.GraphType, pie, "the kind before the refusal"
    chart.PieSize = 40
    CheckError invalidArgument, "", "a pie size that is not offered"
    chart.ViewingAngle = 17
    CheckError invalidArgument, "", "a viewing angle past the last"
    chart.DataValueNumberFormat = 8
    CheckError invalidArgument, "", "a custom format for the values"
    CheckEqual chart.PieSize, smallPie, "the pie size after refusals"
    Dim refused
    Set refused = report.Areas("D").Sections(1).AddGraphObject(crossTabGraph, 0, 0, crossTab)
    CheckError invalidArgument, "", "a chart in the details"
    Set refused = report.Areas("RH").Sections(1).AddGraphObject(crossTabGraph, 0, 0)
    CheckError invalidArgument, "", "a cross-tab's chart without its cross-tab"
    On Error GoTo 0
End Sub
