' A page of every kind of chart that a script can choose, each chart titled by its kind, over the made-up table of
' yearly sales and over the sales database that scripts/example makes: chart_kinds.pdf holds the kinds that show the
' regions by year, chart_kinds_orders.pdf the points, bubbles and stock charts of the orders.
' usage: cscript chart_kinds.vbs FOLDER   (the folder holds sales.db and yearly.db; the outputs go there too)

Const pdfFormat = 31         ' ztEFTPortableDocFormat
Const toDisk = 1             ' ztEDTDiskFile
Const detailGraph = 1        ' ztDetailGraph
Const maximum = 4            ' ztSTMaximum
Const minimum = 5            ' ztSTMinimum
Const average = 1            ' ztSTAverage
Const countOf = 6            ' ztSTCount
Const median = 13            ' ztSTDMedian

Sub Main(folder)
    Dim application
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    YearlyKinds application, folder
    OrderKinds application, folder
End Sub

' A chart of the details in a new section of the report header, 6 by 2.5 inches, by the given fields.
Function AddChart(report, title, conditions, summaries)
    Dim sections, chart, field
    Set sections = report.Areas("RH").Sections
    sections.Add
    Set chart = sections(sections.Count).AddGraphObject(detailGraph, 0, 100)
    For Each field In conditions
        chart.ConditionFields.Add field
    Next
    For Each field In summaries
        chart.SummaryFields.Add field
    Next
    chart.Title = title
    chart.Width = 8640
    chart.Height = 3600
    Set AddChart = chart
End Function

' The kinds by their type library's numbers: those of one field show the regions, those of two the regions by year.
Sub YearlyKinds(application, folder)
    Dim report, kinds, i, chart, byYear
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\yearly.db", "YearlySales"
    report.ReportTitle = "Every kind of chart"
    report.Areas("D").Sections(1).Suppress = True
    kinds = Array( _
        0, "Bars side by side", 2, 1, "Stacked bars", 2, 2, "Percent bars", 2, _
        3, "Bars side by side, 3D look", 2, 4, "Stacked bars, 3D look", 2, 5, "Percent bars, 3D look", 2, _
        10, "Lines", 2, 11, "Stacked lines", 2, 12, "Percent lines", 2, _
        13, "Lines with markers", 2, 14, "Stacked lines with markers", 2, 15, "Percent lines with markers", 2, _
        21, "Stacked areas", 2, 22, "Percent areas", 2, 24, "Stacked areas, 3D look", 2, _
        25, "Percent areas, 3D look", 2, _
        30, "Pie", 1, 31, "Pie, 3D look", 1, 32, "Pies", 2, 33, "Proportional pies", 2, _
        40, "Doughnut", 1, 41, "Doughnuts", 2, 42, "Proportional doughnuts", 2, _
        50, "3D risers", 2, 51, "3D pyramids", 2, 52, "3D octagons", 2, 53, "3D cut corners", 2, _
        60, "3D surface", 2, 61, "3D surface with sides", 2, 62, "3D honeycomb surface", 2, _
        80, "Radar", 2, 81, "Stacked radar", 2)
    For i = 0 To UBound(kinds) Step 3
        If kinds(i + 2) = 2 Then
            byYear = Array("{YearlySales.Region}", "{YearlySales.Year}")
        Else
            byYear = Array("{YearlySales.Region}")
        End If
        Set chart = AddChart(report, kinds(i + 1) & " (" & kinds(i) & ")", byYear, Array("{YearlySales.Amount}"))
        chart.GraphType = kinds(i)
    Next
    report.Save folder & "\chart_kinds.rpt"
    ExportTo report, pdfFormat, folder & "\chart_kinds.pdf"
End Sub

' The kinds whose values come in sets: a point for each order, a bubble for each customer, a stock bar for each
' region.
Sub OrderKinds(application, folder)
    Dim report, chart
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    report.ReportTitle = "Points, bubbles and stock charts"
    report.Areas("D").Sections(1).Suppress = True

    Set chart = AddChart(report, "XY scatter (70)", Array(), Array("{Orders.Quantity}", "{Orders.Amount}"))
    chart.EnableForEachRecord = True
    chart.GraphType = 70

    Set chart = AddChart(report, "Bubbles (90)", Array("{Orders.Customer}"), _
                         Array("{Orders.Quantity}", "{Orders.Amount}", "{Orders.OrderId}"))
    chart.SummaryFields(3).SummaryType = countOf
    chart.GraphType = 90

    Set chart = AddChart(report, "High-low (100)", Array("{Orders.Region}"), Array("{Orders.Amount}", "{Orders.Amount}"))
    chart.SummaryFields(1).SummaryType = maximum
    chart.SummaryFields(2).SummaryType = minimum
    chart.GraphType = 100

    Set chart = AddChart(report, "High-low-open-close (104)", Array("{Orders.Region}"), _
                         Array("{Orders.Amount}", "{Orders.Amount}", "{Orders.Amount}", "{Orders.Amount}"))
    chart.SummaryFields(1).SummaryType = maximum
    chart.SummaryFields(2).SummaryType = minimum
    chart.SummaryFields(3).SummaryType = average
    chart.SummaryFields(4).SummaryType = median
    chart.GraphType = 104

    report.Save folder & "\chart_kinds_orders.rpt"
    ExportTo report, pdfFormat, folder & "\chart_kinds_orders.pdf"
End Sub

Sub ExportTo(report, format, path)
    Dim options
    Set options = report.ExportOptions
    options.FormatType = format
    options.DestinationType = toDisk
    options.DiskFileName = path
    report.Export False
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
Main WScript.Arguments(0)
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "Wrote chart_kinds.pdf and chart_kinds_orders.pdf"
