' The report wizard from a script: RunReportWizard shows the report gallery and the wizard over a report of a table,
' which the build's drive_report_wizard program goes through by control id beside the script, on the sales data and on
' a second database: a grouped report with summaries and a chart, a Top N report, a filtered report, a cross-tab report
' and mailing labels. Each prints the figures that SQLite gives, and prints the same after saving and opening again.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

' The databases: one table each, a text to group by, a number to sum and a value of the text to filter on. The two
' groups of the smallest totals are not among the five largest, so that Top N has groups to leave out.
Function Databases()
    Databases = Array( _
        Array("sales", "orders", "customer", "amount", "Di", _
              "CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));" & _
              "INSERT INTO orders VALUES (1, 'Ana', 120.5), (2, 'Bo', 80.75), (3, 'Ana', 40.25), (4, 'Cy', 215.25)," & _
              "(5, 'Di', 310.5), (6, 'Ed', 18.5), (7, 'Fay', 92.25), (8, 'Gus', 7.75), (9, 'Di', 61.5);"), _
        Array("shipments", "shipments", "port", "weight", "Riga", _
              "CREATE TABLE shipments(ref INTEGER, port TEXT, weight DOUBLE);" & _
              "INSERT INTO shipments VALUES (10, 'Oslo', 1250.5), (11, 'Riga', 730.25), (12, 'Oslo', 96.75)," & _
              "(13, 'Kiel', 2045.5), (14, 'Bari', 510.75), (15, 'Vigo', 33.5), (16, 'Brest', 802.25), (17, 'Cork', 14.5)," & _
              "(18, 'Riga', 66.25), (19, 'Bari', 405.5);"))
End Function

' The cases: the driver's name of the way through the gallery and the wizard, the figures that the report prints (its
' query, "{group}", "{figure}" and "{table}" standing for the database's names), whether it prints those alone, and
' those that it must not print.
Function Cases()
    Dim largest, kept, left
    largest = "SELECT {group} FROM {table} GROUP BY {group} ORDER BY SUM({figure}) DESC LIMIT 5"
    kept = " FROM {table} WHERE {group} IN (" & largest & ")"
    left = " FROM {table} WHERE {group} NOT IN (" & largest & ")"
    Cases = Array( _
        Array("grouped", "SELECT {figure} FROM {table} UNION ALL SELECT SUM({figure}) FROM {table} GROUP BY {group} " & _
                         "UNION ALL SELECT SUM({figure}) FROM {table}", False, ""), _
        Array("top-n", "SELECT {figure}" & kept & " UNION ALL SELECT SUM({figure})" & kept & " GROUP BY {group}", False, _
              "SELECT {figure}" & left & " UNION ALL SELECT SUM({figure})" & left & " GROUP BY {group}"), _
        Array("filtered", "SELECT {figure} FROM {table} WHERE {group} = '{filtered}'", False, _
              "SELECT {figure} FROM {table} WHERE {group} <> '{filtered}'"), _
        Array("cross-tab", "SELECT SUM({figure}) FROM {table} GROUP BY {group} UNION ALL SELECT SUM({figure}) FROM {table}", _
              True, ""), _
        Array("labels", "SELECT {figure} FROM {table}", True, ""))
End Function

' The query with the database's names in it.
Function Named(query, database)
    Named = Replace(Replace(Replace(Replace(query, "{table}", database(1)), "{group}", database(2)), _
                    "{figure}", database(3)), "{filtered}", database(4))
End Function

' How often each figure stands among SQLite's answers to the query, each as the report prints it with two decimals.
Function SqlFigures(file, query)
    Dim figures, line
    Set figures = CreateObject("Scripting.Dictionary")
    If query = "" Then
        Set SqlFigures = figures
        Exit Function
    End If
    For Each line In Split(SqliteLines(file, "WITH answer(figure) AS (" & query & ") SELECT printf('%.2f', figure) FROM answer;"), "|")
        If line <> "" Then figures(line) = figures(line) + 1
    Next
    Set SqlFigures = figures
End Function

' How often each figure of two decimals stands among the words of the printed text, without its thousands' commas.
Function PrintedFigures(text)
    Dim figures, figure, word
    Set figures = CreateObject("Scripting.Dictionary")
    Set figure = New RegExp
    figure.Pattern = "^-?[0-9,]+\.[0-9][0-9]$"
    For Each word In Split(Replace(text, "|", " "), " ")
        If figure.Test(word) Then figures(Replace(word, ",", "")) = figures(Replace(word, ",", "")) + 1
    Next
    Set PrintedFigures = figures
End Function

' Waits for the driver's last line, after the wizard has closed and RunReportWizard has come back.
Function DriverOutcome(name)
    Dim i, text, lines
    For i = 1 To 150
        If fso.FileExists(name) Then
            If fso.GetFile(name).Size > 0 Then text = fso.OpenTextFile(name).ReadAll()
        End If
        If InStr(text, "end") > 0 Then
            lines = Split(Replace(text, vbCr, ""), vbLf)
            DriverOutcome = lines(0)
            Exit Function
        End If
        Pause
    Next
    DriverOutcome = "no answer from the driver"
End Function

' The report that the wizard makes on the database's table, driven the case's way, printed, saved and opened again.
Sub MakeAndJudge(application, database, file, way)
    Dim report, name, printed, figures, expected, unwanted, figure, reopened
    name = database(0) & "-" & way(0)
    Set report = application.NewReport()
    report.Database.Tables.Add fso.GetAbsolutePathName(file), database(1)
    CreateObject("WScript.Shell").Run BuildProgram("drive_report_wizard") & " " & name & ".txt " & way(0) & " " & _
                                      database(2) & " " & database(3) & " " & database(4), 0, False
    application.RunReportWizard report
    CheckEqual DriverOutcome(name & ".txt"), "driven", name & ": the driver's way through the gallery and the wizard"

    ExportPdf report, name & ".pdf"
    printed = PdfText(name & ".pdf")
    Set figures = PrintedFigures(printed)
    Set expected = SqlFigures(file, Named(way(1), database))
    For Each figure In expected.Keys
        Check figures(figure) >= expected(figure), name & ": " & figure & " is printed " & expected(figure) & _
                                                   " times: " & printed
    Next
    If way(2) Then
        For Each figure In figures.Keys
            CheckEqual figures(figure), expected(figure), name & ": how often " & figure & " is printed, in " & printed
        Next
    End If
    Set unwanted = SqlFigures(file, Named(way(3), database))
    Check unwanted.Count > 0 Or way(3) = "", name & ": the fixture has figures to leave out"
    For Each figure In unwanted.Keys
        Check Not figures.Exists(figure), name & ": " & figure & " is not printed: " & printed
    Next

    report.Save fso.GetAbsolutePathName(name & ".rpt")
    Set reopened = application.OpenReport(fso.GetAbsolutePathName(name & ".rpt"))
    ExportPdf reopened, name & "-reopened.pdf"
    CheckEqual PdfText(name & "-reopened.pdf"), printed, name & ": the saved report prints the same"
End Sub

Sub Main
    Dim application, database, file, way
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    For Each database In Databases()
        file = database(0) & ".db"
        SqliteLines file, database(5)
        For Each way In Cases()
            MakeAndJudge application, database, file, way
        Next
    Next
End Sub
