' A cross-tab of regions and their customers down and the quarters across, with six summaries in every cell (the sum
' of the amounts, the average quantity, the number of orders, the number of distinct customers, each cell's share of
' its column's total of the order numbers and its share of its row's total of the amounts), whose customers are the two
' of each region with the largest sums and one row of the others; over the examples' sales and over orders made up from
' a printed seed with empty amounts and quantities, equal amounts and dates of two years. A script sets no Top N and no
' share of a row: the report is saved, given them by the build's crosstab_options program and opened again. Its
' separated values, the text of its PDF and the viewer's pages of the report saved with its data are judged by SQL's
' GROUP BY over the same table (lib/crosstab_figures.py): every cell, subtotal and grand total; and again with the
' database moved away, from the saved data.

Const average = 1         ' ztSTAverage
Const count = 6           ' ztSTCount
Const distinctCount = 9   ' ztSTDistinctCount
Const percentage = 19     ' ztSTDPercentage

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function Judge(arguments)
    Judge = JudgeLine("crosstab_figures.py", arguments)
End Function

Function NewReport(database)
    Dim report, crossTab
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add database, "Orders"
    report.Areas("D").Sections(1).Suppress = True
    report.FormulaFields.Add "Quarter", """Q"" & ToText(DatePart(""q"", {Orders.OrderDate}), 0)"
    Set crossTab = report.Areas("RH").Sections(1).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Region}"
    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.ColumnGroups.Add "{@Quarter}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    crossTab.SummaryFields.Add "{Orders.Quantity}"
    crossTab.SummaryFields(2).SummaryType = average
    crossTab.SummaryFields.Add "{Orders.OrderId}"
    crossTab.SummaryFields(3).SummaryType = count
    crossTab.SummaryFields.Add "{Orders.Customer}"
    crossTab.SummaryFields(4).SummaryType = distinctCount
    ' A share needs a summary of its own: the sum of the order numbers, which no other cell figure sums.
    crossTab.SummaryFields.Add "{Orders.OrderId}"
    crossTab.SummaryFields(5).SummaryType = percentage
    Set crossTab = Nothing
    Set NewReport = WithOptions(report, fso.GetBaseName(database))
End Function

' The report again, once its customers are cut to the two largest of each region and its cells show their share of
' the row's amounts too.
Function WithOptions(report, name)
    Dim design, code
    design = fso.GetAbsolutePathName(name & "-design.rpt")
    report.Save design
    ' The program opens the file alone.
    Set report = Nothing
    code = CreateObject("WScript.Shell").Run(BuildProgram("crosstab_options") & " """ & design & """ 2", 0, True)
    CheckEqual code, 0, "the options of " & name
    Set WithOptions = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(design)
End Function

' The row grand totals are each row's total: with that switch alone the total column goes from the PDF and the
' separated values, the total row stays, and the separated values are the same after the pages were laid out.
Sub CheckWithoutTotalColumn
    Dim made, report, answer
    made = Judge("sales " & UnixPath("nototal.db"))
    Check Left(made, 4) = "made", "the table nototal: " & made
    Set report = NewReport(fso.GetAbsolutePathName("nototal.db"))
    report.Areas("RH").Sections(1).ReportObjects(1).EnableSuppressRowGrandTotals = True
    report.ReadRecords
    ExportPdf report, "nototal.pdf"
    answer = Judge("judge-pdf without-total-column " & UnixPath("nototal.db") & " " & UnixPath("nototal.pdf"))
    Check Left(answer, 5) = "agree", "the PDF without the total column: " & answer
    ExportValues report, "nototal.csv"
    answer = Judge("judge without-total-column " & UnixPath("nototal.db") & " " & UnixPath("nototal.csv"))
    Check Left(answer, 5) = "agree", "the separated values without the total column: " & answer
End Sub

Sub Main
    Dim seed
    Randomize
    seed = Int(Rnd * 1000000)
    WScript.Echo "seed " & seed
    CheckWithoutTotalColumn
    CheckJudgedTable "sales", "sales"
    CheckJudgedTable "madeup", "made-up " & seed
End Sub
