' A cross-tab of regions and their customers down and the months across, with the sum of the amounts and the number of
' orders in every cell, over the examples' sales: wider than a sheet, its months go on over the following sheets of
' the PDF. Every cell, subtotal and total of every sheet, of the text export and of the pages that a viewer shows of the
' saved report as HTML is judged by SQL's GROUP BY over the same table (lib/crosstab_wide.py). Placed lower, the grid
' goes on down as well: the viewer counts the pages down, each of which shows the sheets across side by side.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function Judge(arguments)
    Judge = JudgeLine("crosstab_wide.py", arguments)
End Function

Function WideReport(top)
    Dim report, crossTab
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add fso.GetAbsolutePathName("sales.db"), "Orders"
    report.Areas("D").Sections(1).Suppress = True
    report.FormulaFields.Add "Month", """M"" & ToText(Month({Orders.OrderDate}), 0)"
    Set crossTab = report.Areas("RH").Sections(1).AddCrossTabObject(0, top)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.ColumnGroups.Add "{@Month}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    crossTab.SummaryFields.Add "{Orders.OrderId}"
    crossTab.SummaryFields(2).SummaryType = 6 ' ztSTCount
    report.ReadRecords
    Set WideReport = report
End Function

Sub Main
    Dim made, report, answer
    made = Judge("sales " & UnixPath("sales.db"))
    Check Left(made, 4) = "made", "the sales: " & made
    Set report = WideReport(0)
    ExportPdf report, "wide.pdf"
    answer = Judge("judge-pdf " & UnixPath("sales.db") & " " & UnixPath("wide.pdf"))
    Check Left(answer, 5) = "agree", "the wide cross-tab's PDF: " & answer
    WScript.Echo answer
    ' As text the grid stands in one piece, a line a row's figure.
    report.ExportOptions.FormatType = 8 ' ztEFTText
    report.ExportOptions.DestinationType = 1
    report.ExportOptions.DiskFileName = "wide.txt"
    report.Export False
    answer = Judge("judge-text " & UnixPath("sales.db") & " " & UnixPath("wide.txt"))
    Check Left(answer, 5) = "agree", "the wide cross-tab's text: " & answer
    WScript.Echo answer
    ' The viewer's pages of the report saved with its data, as HTML.
    report.Save "wide.rpt"
    Set report = Nothing
    answer = JudgeViewerPages()
    Check Left(answer, 5) = "agree", "the wide cross-tab's pages: " & answer
    WScript.Echo answer

    ' Half a page lower its rows go on over a second page down: the PDF has two sheets across for each of the two
    ' pages, and the viewer has two pages, each with all the columns of its rows.
    Set report = WideReport(7200)
    ExportPdf report, "wide.pdf"
    answer = Judge("judge-pdf " & UnixPath("sales.db") & " " & UnixPath("wide.pdf"))
    CheckEqual answer, "agree: 17 rows in 2 blocks of columns on 4 pages", _
               "the PDF of the wide cross-tab half a page lower"
    report.Save "wide.rpt"
    Set report = Nothing
    answer = JudgeViewerPages()
    CheckEqual answer, "agree: 17 rows in 1 blocks of columns on 2 pages", _
               "the viewer's pages of the wide cross-tab half a page lower"
End Sub

Function JudgeViewerPages()
    WriteViewerPages "wide.rpt", "wide-pages"
    JudgeViewerPages = Judge("judge-html " & UnixPath("sales.db") & " " & UnixPath("wide-pages"))
End Function
