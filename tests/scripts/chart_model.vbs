' A script puts a chart of a cross-tab into the report header: the sum of the amounts by customer, as a pie with a
' title of its own. The report is saved and opened again, and the same chart is found in it. Refused kinds and
' sections reach Err.

Const invalidArgument = 5 ' E_INVALIDARG
Const summaryCountNotAppropriate = &H80047CBF
Const crossTabGraph = 2
Const pie = 30
Const stackedArea = 21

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
    Refusals report, crossTab, chart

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

    ' Saved again, the report opens once more with the same chart.
    report.Save path
    Set report = Nothing
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(path)
    CheckEqual report.Areas("RH").Sections(1).ReportObjects(2).Title, "Sales by customer", "the title after two saves"
End Sub

Sub Refusals(report, crossTab, chart)
    On Error Resume Next
    chart.GraphType = 50
    CheckError summaryCountNotAppropriate, "Number of Summary fields is not appropriate for Chart type.", _
        "a 3D chart of one summary by one field"
    CheckEqual chart.GraphType, pie, "the kind before the refusal"
    Dim refused
    Set refused = report.Areas("D").Sections(1).AddGraphObject(crossTabGraph, 0, 0, crossTab)
    CheckError invalidArgument, "", "a chart in the details"
    Set refused = report.Areas("RH").Sections(1).AddGraphObject(crossTabGraph, 0, 0)
    CheckError invalidArgument, "", "a cross-tab's chart without its cross-tab"
    On Error GoTo 0
End Sub
