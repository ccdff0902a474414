' A cross-tab in the report header, customers down and regions across with the sum of the amounts and the count of the
' orders, is read and exported as a PDF: every customer and region, every cell, every total and the grand total stand
' in the PDF's text as SQL's GROUP BY gives them over the same orders, the count under the sum in each cell as a whole
' number; the total column and the total row are headed "Total".

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function Sqlite(statements)
    Sqlite = SqliteLines("orders.db", statements)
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
    crossTab.SummaryFields.Add "{Orders.Customer}"
    report.ReadRecords
    ExportPdf report, "crosstab.pdf"
    text = PdfText("crosstab.pdf")
    CheckEqual pdfPages, 1, "the pages of a small cross-tab"

    ' The regions, the cells of each customer in the regions' order and the customer's total, then each region's
    ' total and the grand total; a region where a customer bought nothing shows 0.
    Dim headings, rows, total, parts, i, at
    headings = Sqlite("SELECT group_concat(Region, ' ') FROM (SELECT DISTINCT Region FROM Orders ORDER BY 1);")
    headings = Replace(headings, "|", "")
    rows = Sqlite("SELECT c.Customer, " & _
                  Figures("sum(o.Amount)", "sum(c.Amount)", "o.Customer = c.Customer", "%.2f") & _
                  ", " & Figures("count(o.Id)", "count(*)", "o.Customer = c.Customer", "%d") & _
                  " FROM Orders c GROUP BY c.Customer ORDER BY c.Customer;")
    total = Sqlite("SELECT " & Figures("sum(o.Amount)", "sum(c.Amount)", "1", "%.2f") & ", " & _
                   Figures("count(o.Id)", "count(*)", "1", "%d") & " FROM Orders c;")
    Check InStr(text, headings & " Total|") = 1, "the regions and the total column's heading above the cells: " & text
    parts = Split(rows, "|")
    Check UBound(parts) >= 6, "customers from SQL: " & rows
    at = Len(headings) + 1
    For i = 0 To UBound(parts) - 2 Step 3
        Check InStr(text, "|" & parts(i) & "|") > 0 Or InStr(text, "|" & parts(i) & " ") > 0, _
              "the label of " & parts(i) & ": " & text
        at = FindFigures(text, at, parts(i + 1) & "|" & parts(i + 2))
        Check at > 0, "the sums and counts of " & parts(i) & ", " & parts(i + 1) & " over " & parts(i + 2) & ": " & text
    Next
    parts = Split(total, "|")
    Check InStr(at, text, "|Total " & parts(0) & "|") > 0, "the total row's heading beside its sums: " & text
    Check FindFigures(text, at, parts(0) & "|" & parts(1)) > 0, _
          "the totals of the regions and the grand total " & total & ": " & text
End Sub

' The figures of one summary in the regions' order, then its total: `cell` over the orders o of a region that `which`
' takes, `whole` over all the orders c of the row, each written as `form` writes it.
Function Figures(cell, whole, which, form)
    Figures = "(SELECT group_concat(v, ' ') FROM (SELECT printf('" & form & "', coalesce(" & cell & ", 0)) AS v " & _
              "FROM (SELECT DISTINCT Region FROM Orders) r LEFT JOIN Orders o ON o.Region = r.Region " & _
              "AND " & which & " GROUP BY r.Region ORDER BY r.Region)) || ' ' || printf('" & form & "', " & whole & ")"
End Function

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
