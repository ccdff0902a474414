' A cross-tab in the report header, customers down and regions across with the sum of the amounts, is read and
' exported as a PDF: every customer and region, every cell, every total and the grand total stand in the PDF's text as
' SQL's GROUP BY gives them over the same orders.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function Sqlite(statements)
    Dim script, text
    Set script = fso.CreateTextFile("judge.sql", True)
    script.WriteLine ".output " & UnixPath("judge.txt")
    script.WriteLine statements
    script.WriteLine "SELECT 'end';"
    script.Close
    text = RunUntil("/usr/bin/sqlite3 -batch -init " & UnixPath("judge.sql") & " " & UnixPath("orders.db") & " .quit", _
                    "judge.txt", "end")
    text = Replace(Replace(text, vbCr, ""), "end" & vbLf, "")
    Sqlite = Replace(text, vbLf, "|")
End Function

Sub Main
    Dim database, report, crossTab, text
    database = fso.GetAbsolutePathName("orders.db")
    fso.CopyFile SourceFolder() & "\tests\fixtures\data\orders.db", database
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add database, "Orders"
    Set crossTab = report.Areas("RH").Sections(1).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.ColumnGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    report.ReadRecords
    ExportPdf report, "crosstab.pdf"
    text = PdfText("crosstab.pdf")
    CheckEqual pdfPages, 1, "the pages of a small cross-tab"

    ' The regions, the cells of each customer in the regions' order and the customer's total, then each region's
    ' total and the grand total; a region where a customer bought nothing shows 0.
    Dim headings, rows, total, parts, i, at
    headings = Sqlite("SELECT group_concat(Region, ' ') FROM (SELECT DISTINCT Region FROM Orders ORDER BY 1);")
    rows = Sqlite("SELECT c.Customer, (SELECT group_concat(v, ' ') FROM (" & _
                  "SELECT printf('%.2f', coalesce(sum(o.Amount), 0)) AS v FROM (SELECT DISTINCT Region FROM Orders) r " & _
                  "LEFT JOIN Orders o ON o.Region = r.Region AND o.Customer = c.Customer GROUP BY r.Region " & _
                  "ORDER BY r.Region)) || ' ' || printf('%.2f', sum(c.Amount)) FROM Orders c GROUP BY c.Customer " & _
                  "ORDER BY c.Customer;")
    total = Sqlite("SELECT (SELECT group_concat(v, ' ') FROM (SELECT printf('%.2f', sum(Amount)) AS v FROM Orders " & _
                   "GROUP BY Region ORDER BY Region)) || ' ' || printf('%.2f', (SELECT sum(Amount) FROM Orders));")
    Check InStr(text, headings) = 1, "the regions above the cells: " & text
    parts = Split(rows, "|")
    Check UBound(parts) >= 4, "customers from SQL: " & rows
    at = Len(headings) + 1
    For i = 0 To UBound(parts) - 1 Step 2
        Check InStr(text, "|" & parts(i) & "|") > 0 Or InStr(text, "|" & parts(i) & " ") > 0, _
              "the label of " & parts(i) & ": " & text
        at = FindFigures(text, at, parts(i + 1))
        Check at > 0, "the cells of " & parts(i) & ", " & parts(i + 1) & ": " & text
    Next
    Check FindFigures(text, at, Replace(total, "|", "")) > 0, "the totals of the regions and the grand total " & total & ": " & text
End Sub

' Where figures stand as a line's end, from a place of the text on: after a row's label or alone on their line.
Function FindFigures(text, from, figures)
    Dim at, before
    FindFigures = 0
    at = InStr(from, text, figures & "|")
    Do While at > 0
        before = Mid(text, at - 1, 1)
        If before = "|" Or before = " " Then
            FindFigures = at + Len(figures)
            Exit Function
        End If
        at = InStr(at + 1, text, figures & "|")
    Loop
End Function
