' Builds a report of the sales by region through automation alone, over the database that scripts/example makes, and
' exports it as HTML twice: as one web page that holds every page of the report below the other, and as a page a file
' with the page navigator, which leads from each page to the first, the previous, the next and the last.
' examples/check_html.py then judges every order, region total and the grand total of both by SQL.
' usage: cscript html.vbs FOLDER   (the folder holds sales.db; the outputs go there too)

Const groupOnAnyValue = 14   ' ztGCAnyValue
Const ascending = 0
Const sumOf = 0              ' ztSTSum
Const html40 = 32            ' ztEFTHTML40
Const toDisk = 1             ' ztEDTDiskFile

Sub Main(folder)
    Dim application, report, orders, details
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    report.Database.Tables.Add folder & "\sales.db", "Orders"
    Set orders = report.Database.Tables(1)

    ' Each region's orders under its name, its total below them, a page a region, and the grand total at the end.
    report.AddGroup 0, orders.Fields.GetItemByName("Region"), groupOnAnyValue, ascending
    report.Areas("GH1").Sections(1).AddFieldObject "{Orders.Region}", 0, 60
    Set details = report.Areas("D").Sections(1)
    details.AddFieldObject "{Orders.OrderId}", 0, 60
    details.AddFieldObject "{Orders.OrderDate}", 1000, 60
    details.AddFieldObject("{Orders.Customer}", 2500, 60).Width = 2300
    details.AddFieldObject("{Orders.Amount}", 8000, 60).Width = 1600
    report.Areas("GF1").Sections(1).AddSummaryFieldObject("{Orders.Amount}", sumOf, 8000, 60).Width = 1600
    report.Areas("GF1").Sections(1).NewPageAfter = True
    report.Areas("RF").Sections(1).AddTextObject "Total", 0, 60
    report.Areas("RF").Sections(1).AddSummaryFieldObject("{Orders.Amount}", sumOf, 8000, 60).Width = 1600

    Dim options
    Set options = report.ExportOptions
    options.FormatType = html40
    options.DestinationType = toDisk
    options.DiskFileName = folder & "\html.html"
    report.Export False
    ' The pages after the first are written beside the first, named after the HTML file name.
    options.DiskFileName = folder & "\html-pages.html"
    options.HTMLFileName = folder & "\html-pages.html"
    options.HTMLEnableSeparatedPages = True
    options.HTMLHasPageNavigator = True
    report.Export False
End Sub

' Wine's script host shows nothing of an uncaught error, so the script reports its own.
On Error Resume Next
Main WScript.Arguments(0)
If Err.Number <> 0 Then
    WScript.Echo "FAILED: error " & Hex(Err.Number) & ": " & Err.Description
    WScript.Quit 1
End If
WScript.Echo "Wrote html.html and html-pages.html"
