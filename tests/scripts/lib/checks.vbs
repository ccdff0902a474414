' Appended to every test script. A script defines Sub Main, and runs in an empty folder of its own.

Sub Fail(message)
    WScript.Echo "FAILED: " & message
    WScript.Quit 1
End Sub

Sub Check(condition, what)
    If Not condition Then Fail what
End Sub

Sub CheckEqual(actual, expected, what)
    If IsNull(actual) Or actual <> expected Then Fail what & ": expected """ & expected & """, got """ & actual & """"
End Sub

' Call this under "On Error Resume Next", after a statement that must fail.
Sub CheckError(number, description, what)
    Dim actualNumber, actualDescription
    actualNumber = Err.Number
    actualDescription = Err.Description
    Err.Clear
    CheckEqual Hex(actualNumber), Hex(number), what & " (" & actualDescription & ")"
    If description <> "" Then CheckEqual actualDescription, description, what
End Sub

' The root of the source tree.
Function SourceFolder()
    SourceFolder = WScript.Arguments(0)
End Function

' A new report on the fixtures' table of orders, which shows each order's customer.
Function NewOrdersReport()
    Set NewOrdersReport = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    NewOrdersReport.Database.Tables.Add SourceFolder() & "\tests\fixtures\data\orders.db", "Orders"
    NewOrdersReport.Areas("D").Sections(1).AddFieldObject "{Orders.Customer}", 0, 0
End Function

' A report on the table of orders in a database, its details hidden, whose report header holds a cross-tab of the
' customers in the specified order of the named groups given (names in the first row, conditions in the second); the
' cross-tab comes back through the last argument.
Function NewNamedCustomersReport(database, groups, crossTab)
    Dim report
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").NewReport()
    report.Database.Tables.Add database, "Orders"
    report.Areas("D").Sections(1).Suppress = True
    Set crossTab = report.Areas("RH").Sections(1).AddCrossTabObject(0, 0)
    crossTab.RowGroups.Add "{Orders.Customer}"
    crossTab.RowGroups(1).SortDirection = 3 ' ztSpecifiedOrder
    crossTab.RowGroups(1).SpecifiedGroups = groups
    Set NewNamedCustomersReport = report
End Function

' Wine's script host has no WScript.Sleep.
Sub Pause
    Dim deadline
    deadline = Timer + 0.2
    Do While Timer < deadline
    Loop
End Sub

' The path of a file of this folder as the programs outside Wine name it.
Function UnixPath(name)
    UnixPath = Replace(Mid(CreateObject("Scripting.FileSystemObject").GetAbsolutePathName(name), 3), "\", "/")
End Function

' Runs a program outside Wine, which goes on beside the script, and waits for the last line that it writes to a file.
Function RunUntil(command, outputName, lastLine)
    Dim fso, i, text, lines
    Set fso = CreateObject("Scripting.FileSystemObject")
    If fso.FileExists(outputName) Then fso.DeleteFile outputName
    CreateObject("WScript.Shell").Run "start /unix " & command, 0, True
    For i = 1 To 150
        text = ""
        If fso.FileExists(outputName) Then
            If fso.GetFile(outputName).Size > 0 Then text = fso.OpenTextFile(outputName).ReadAll()
        End If
        lines = Split(Replace(text, vbCr, ""), vbLf)
        If UBound(lines) >= 1 Then
            If lines(UBound(lines) - 1) = lastLine Then
                RunUntil = text
                Exit Function
            End If
        End If
        Pause
    Next
    Fail "no answer from " & command
End Function

' The first line of what a Python judge of tests/scripts/lib answers to its arguments, which name files of this folder
' by their Unix paths; the judge writes its answer to the file that its last argument names, then a line "end".
Function JudgeLine(judge, arguments)
    Dim text, lines
    text = RunUntil("/usr/bin/python3 " & Replace(Mid(SourceFolder(), 3), "\", "/") & "/tests/scripts/lib/" & judge & _
                    " " & arguments & " " & UnixPath("answer.txt"), "answer.txt", "end")
    lines = Split(Replace(text, vbCr, ""), vbLf)
    JudgeLine = lines(0)
End Function

'' What SQLite answers to the statements over a database file of this folder: its lines, each followed by "|".
Function SqliteLines(database, statements)
    Dim fso, script, text
    Set fso = CreateObject("Scripting.FileSystemObject")
    Set script = fso.CreateTextFile("judge.sql", True)
    script.WriteLine ".output " & UnixPath("judge.txt")
    script.WriteLine statements
    script.WriteLine "SELECT 'end';"
    script.Close
    text = RunUntil("/usr/bin/sqlite3 -batch -init " & UnixPath("judge.sql") & " " & UnixPath(database) & " .quit", _
                    "judge.txt", "end")
    text = Replace(Replace(text, vbCr, ""), "end" & vbLf, "")
    SqliteLines = Replace(text, vbLf, "|")
End Function

' How many pages the last PDF that PdfText read has.
Dim pdfPages

' The text of a PDF file as pdftotext reads it: its lines with their runs of blanks as one, each followed by "|".
Function PdfText(name)
    Dim fso, script, text, line, blanks
    Set fso = CreateObject("Scripting.FileSystemObject")
    Set blanks = New RegExp
    blanks.Pattern = " +"
    blanks.Global = True
    ' The shell takes a carriage return for part of a name.
    Set script = fso.CreateTextFile("pdftotext.sh", True)
    script.Write "/usr/bin/pdftotext -layout " & UnixPath(name) & " - > " & UnixPath(name & ".part") & vbLf
    script.Write "(echo; echo end) >> " & UnixPath(name & ".part") & vbLf
    script.Write "mv " & UnixPath(name & ".part") & " " & UnixPath(name & ".txt") & vbLf
    script.Close
    RunUntil "/bin/sh " & UnixPath("pdftotext.sh"), name & ".txt", "end"
    Set text = fso.OpenTextFile(name & ".txt")
    pdfPages = 0
    Do While Not text.AtEndOfStream
        line = text.ReadLine()
        ' Each page ends with a form feed.
        pdfPages = pdfPages + Len(line) - Len(Replace(line, Chr(12), ""))
        line = Trim(blanks.Replace(Replace(line, Chr(12), ""), " "))
        If line <> "" And line <> "end" Then PdfText = PdfText & line & "|"
    Loop
End Function

' A program of the build whose server runs this script, by its word size, quoted for a command line.
Function BuildProgram(program)
    Dim build
    build = "checked"
    If CreateObject("WScript.Shell").Environment("Process")("PROCESSOR_ARCHITECTURE") = "x86" Then build = "checked32"
    BuildProgram = """" & SourceFolder() & "\build\" & build & "\bin\" & program & ".exe"""
End Function

' Writes the pages that a viewer gets of a saved report of this folder, as HTML, into a new folder of this folder:
' FOLDER/page-1.html and on.
Sub WriteViewerPages(report, folder)
    Dim fso, code
    Set fso = CreateObject("Scripting.FileSystemObject")
    If fso.FolderExists(folder) Then fso.DeleteFolder folder
    fso.CreateFolder folder
    code = CreateObject("WScript.Shell").Run(BuildProgram("html_pages") & " """ & fso.GetAbsolutePathName(report) & _
                                             """ """ & fso.GetAbsolutePathName(folder) & """", 0, True)
    CheckEqual code, 0, "the viewer's pages of " & report
End Sub

' Exports the report as separated values, to a file of this folder.
Sub ExportValues(report, name)
    report.ExportOptions.FormatType = 5 ' ztEFTCommaSeparatedValues
    report.ExportOptions.DestinationType = 1
    report.ExportOptions.DiskFileName = name
    report.Export False
End Sub

' For a script that judges a cross-tab by SQL, whose Judge(ARGUMENTS) answers its judge of lib/ and whose
' NewReport(DATABASE) makes its report over a database file of this folder: makes the table NAME.db by the judge's
' MAKING, and judges the report's separated values and PDF; the viewer's pages of the report saved with its data; and,
' with the database moved away, the pages again and the outputs of the report opened from its saved data.
Sub CheckJudgedTable(name, making)
    Dim fso, made, report
    Set fso = CreateObject("Scripting.FileSystemObject")
    made = Judge(making & " " & UnixPath(name & ".db"))
    Check Left(made, 4) = "made", "the table " & name & ": " & made
    WScript.Echo name & ": " & made
    Set report = NewReport(fso.GetAbsolutePathName(name & ".db"))
    report.ReadRecords
    CheckJudgedOutputs report, name, name & ".db", ""

    report.Save name & ".rpt"
    Set report = Nothing
    CheckJudgedPages name, name & ".db"
    fso.MoveFile name & ".db", name & "-moved.db"
    CheckJudgedPages name, name & "-moved.db"
    Set report = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(name & ".rpt")
    CheckEqual report.HasSavedData, True, name & " saved with its data"
    CheckJudgedOutputs report, name, name & "-moved.db", "-reopened"
End Sub

' The separated values and the PDF of the report, judged over the database.
Sub CheckJudgedOutputs(report, name, database, suffix)
    Dim answer
    ExportValues report, name & suffix & ".csv"
    answer = Judge("judge " & UnixPath(database) & " " & UnixPath(name & suffix & ".csv"))
    Check Left(answer, 5) = "agree", name & suffix & "'s separated values: " & answer
    ExportPdf report, name & suffix & ".pdf"
    answer = Judge("judge-pdf " & UnixPath(database) & " " & UnixPath(name & suffix & ".pdf"))
    Check Left(answer, 5) = "agree", name & suffix & "'s PDF: " & answer
End Sub

' The pages that a viewer gets of the saved report NAME.rpt, as HTML, judged over the database.
Sub CheckJudgedPages(name, database)
    Dim answer
    WriteViewerPages name & ".rpt", name & "-pages"
    answer = Judge("judge-html " & UnixPath(database) & " " & UnixPath(name & "-pages"))
    Check Left(answer, 5) = "agree", name & "'s pages from " & database & ": " & answer
End Sub

' Exports the report as a PDF file of this folder.
Sub ExportPdf(report, name)
    report.ExportOptions.FormatType = 31
    report.ExportOptions.DestinationType = 1
    report.ExportOptions.DiskFileName = name
    report.Export False
End Sub

On Error Resume Next
Main
If Err.Number <> 0 Then Fail "error " & Hex(Err.Number) & ": " & Err.Description
WScript.Echo "PASSED"
