' Cross-tabs grouped on other values than texts. One whose columns are the months of a date, in the report footer and
' in the header of each month's group: its headings name each month as the group's own name field does in the
' group's header, never the date's bytes read as text. One in each region's header, grouped on whole numbers that
' formulas give: its headings show the numbers. Every cell is SQL's sum over the same sales.

Const monthly = 4 ' ztGCMonthly
Const ascending = 0

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function Sqlite(statements)
    Sqlite = SqliteLines("sales.db", statements)
End Function

Sub Main
    MonthsAcross
    NumbersInGroupHeaders
End Sub

' 30 sales over six months of two years, in two regions; a month's sales fall on different days.
Sub MakeSales
    If fso.FileExists("sales.db") Then Exit Sub
    Sqlite "CREATE TABLE Sales(Id INTEGER, Region TEXT, Amount NUMERIC, Placed DATE); " & _
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) " & _
           "INSERT INTO Sales SELECT i, CASE i % 2 WHEN 0 THEN 'East' ELSE 'West' END, i * 10 + 0.25, " & _
           "date('2024-11-03', '+' || (i * 5) || ' days') FROM n;"
End Sub

Sub NumbersInGroupHeaders
    Dim report, header, crossTab, text, regions, i, grid
    MakeSales
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add fso.GetAbsolutePathName("sales.db"), "Sales"
    report.FormulaFields.Add "Hundreds", "Truncate({Sales.Amount} / 100)"
    report.FormulaFields.Add "Tens", "Truncate({Sales.Id} / 10)"
    report.AddGroup 0, report.Database.Tables(1).Fields.GetItemByName("Region"), 14, ascending
    Set header = report.Areas("GH1").Sections(1)
    header.AddFieldObject "{Sales.Region}", 0, 0
    Set crossTab = header.AddCrossTabObject(0, 300)
    crossTab.RowGroups.Add "{@Hundreds}"
    crossTab.ColumnGroups.Add "{@Tens}"
    crossTab.SummaryFields.Add "{Sales.Amount}"
    ExportPdf report, "numbers.pdf"
    text = "|" & PdfText("numbers.pdf")
    regions = Split(Sqlite("SELECT DISTINCT Region FROM Sales ORDER BY 1;"), "|")
    For i = 0 To UBound(regions) - 1
        ' The region's tens across, then a line a hundred: its sum in each ten (0.00 where none), then its total;
        ' the tens' totals and the region's.
        grid = Sqlite("CREATE TEMP VIEW s AS SELECT Id / 10 AS t, CAST(Amount / 100 AS INTEGER) AS h, Amount " & _
                      "FROM Sales WHERE Region = '" & regions(i) & "';" & _
                      "SELECT group_concat(printf('%.2f', t), ' ') || ' Total' FROM (SELECT DISTINCT t FROM s ORDER BY 1);" & _
                      "SELECT printf('%.2f', h.h) || ' ' || group_concat(printf('%.2f', coalesce(v, 0)), ' ') || ' ' || " & _
                      "(SELECT printf('%.2f', sum(Amount)) FROM s WHERE s.h = h.h) FROM (SELECT DISTINCT h FROM s) h " & _
                      "CROSS JOIN (SELECT DISTINCT t FROM s ORDER BY 1) k LEFT JOIN (SELECT h, t, sum(Amount) v FROM s " & _
                      "GROUP BY 1, 2) c ON c.h = h.h AND c.t = k.t GROUP BY h.h ORDER BY h.h;" & _
                      "SELECT 'Total ' || group_concat(v, ' ') || ' ' || (SELECT printf('%.2f', sum(Amount)) FROM s) " & _
                      "FROM (SELECT printf('%.2f', sum(Amount)) v FROM s GROUP BY t ORDER BY t);")
        Check UBound(Split(grid, "|")) >= 4, "the lines of " & regions(i) & "'s grid from SQL: " & grid
        Check InStr(text, "|" & regions(i) & "|" & Grouped(grid)) > 0, _
              "the grid of " & regions(i) & ": " & grid & " in " & text
    Next
End Sub

Sub MonthsAcross
    Dim report, header, text, months, grid, i, first
    MakeSales
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add fso.GetAbsolutePathName("sales.db"), "Sales"
    report.AddGroup 0, report.Database.Tables(1).Fields.GetItemByName("Placed"), monthly, ascending
    Set header = report.Areas("GH1").Sections(1)
    header.AddFieldObject report.GroupNameFields(1).Name, 0, 0
    AddCrossTab header, 400
    AddCrossTab report.Areas("RF").Sections(1), 0
    report.ReadRecords
    ExportPdf report, "dates.pdf"
    text = "|" & PdfText("dates.pdf")

    ' A month's name as the report names the period: its first day, month/day/year.
    Const monthName = "CAST(strftime('%m', Placed) AS INTEGER) || '/1/' || strftime('%Y', Placed)"
    months = Split(Sqlite("SELECT DISTINCT strftime('%Y-%m', Placed), " & monthName & " FROM Sales ORDER BY 1;"), "|")
    CheckEqual UBound(months), 12, "six months of sales, with the list's empty end"
    first = ""
    For i = 0 To UBound(months) - 2 Step 2
        ' The month's header: the group's name, then the month's own grid headed by the same name and by "Total",
        ' a line a region with its sum twice, and the total line.
        grid = Sqlite("SELECT Region || ' ' || printf('%.2f', sum(Amount)) || ' ' || printf('%.2f', sum(Amount)) " & _
                      "FROM Sales WHERE strftime('%Y-%m', Placed) = '" & months(i) & "' GROUP BY Region ORDER BY 1;" & _
                      "SELECT 'Total ' || printf('%.2f', sum(Amount)) || ' ' || printf('%.2f', sum(Amount)) " & _
                      "FROM Sales WHERE strftime('%Y-%m', Placed) = '" & months(i) & "';")
        Check InStr(text, "|" & months(i + 1) & "|" & months(i + 1) & " Total|" & Grouped(grid)) > 0, _
              "the header of " & months(i) & " and its grid: " & grid & " in " & text
        first = first & months(i + 1) & " "
    Next
    ' The footer's grid: every month's name across, in order, then the total column; each region's sum in every
    ' month (0.00 where it sold nothing), then its total; the months' totals and the grand total.
    grid = Sqlite("SELECT r.Region || ' ' || group_concat(printf('%.2f', coalesce(s, 0)), ' ') || ' ' || " & _
                  "(SELECT printf('%.2f', sum(Amount)) FROM Sales WHERE Region = r.Region) FROM " & _
                  "(SELECT DISTINCT Region FROM Sales) r CROSS JOIN (SELECT DISTINCT strftime('%Y-%m', Placed) m " & _
                  "FROM Sales ORDER BY 1) k LEFT JOIN (SELECT Region, strftime('%Y-%m', Placed) m, sum(Amount) s " & _
                  "FROM Sales GROUP BY 1, 2) t ON t.Region = r.Region AND t.m = k.m GROUP BY r.Region ORDER BY 1;" & _
                  "SELECT 'Total ' || group_concat(s, ' ') || ' ' || (SELECT printf('%.2f', sum(Amount)) FROM Sales) " & _
                  "FROM (SELECT printf('%.2f', sum(Amount)) s FROM Sales GROUP BY strftime('%Y-%m', Placed) ORDER BY " & _
                  "strftime('%Y-%m', Placed));")
    Check InStr(text, "|" & first & "Total|" & Grouped(grid)) > 0, "the footer's grid " & first & grid & " in " & text
End Sub

' Regions down, the months of the sales across, the sum of the amounts.
Sub AddCrossTab(section, top)
    Dim crossTab
    Set crossTab = section.AddCrossTabObject(0, top)
    crossTab.RowGroups.Add "{Sales.Region}"
    crossTab.ColumnGroups.Add "{Sales.Placed}"
    crossTab.ColumnGroups(1).Condition = monthly
    crossTab.SummaryFields.Add "{Sales.Amount}"
End Sub

' SQL's lines with thousands separated as the figures print.
Function Grouped(lines)
    Dim thousands
    Set thousands = New RegExp
    thousands.Pattern = "(\d)(\d{3}\.\d\d)"
    thousands.Global = True
    Grouped = thousands.Replace(lines, "$1,$2")
End Function
