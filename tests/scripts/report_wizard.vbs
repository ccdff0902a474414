' The report wizard from a script: RunReportWizard shows the report gallery and the standard wizard over a report of
' the fixtures' orders, which the build's drive_report_wizard program goes through by control id beside the script
' (the gallery's standard wizard, every field of the table, Finish). The report that the wizard made prints each order
' as SQLite gives it, its numbers with two decimals, saves, and opens again to print the same.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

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

Sub Main
    Dim application, report, database, orders, printed, i, reopened
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    fso.CopyFile SourceFolder() & "\tests\fixtures\data\orders.db", "orders.db"
    database = fso.GetAbsolutePathName("orders.db")
    report.Database.Tables.Add database, "Orders"
    CreateObject("WScript.Shell").Run BuildProgram("drive_report_wizard") & " driven.txt", 0, False
    application.RunReportWizard report
    CheckEqual DriverOutcome("driven.txt"), "driven", "the driver's way through the gallery and the wizard"

    ExportPdf report, "wizard.pdf"
    printed = PdfText("wizard.pdf")
    orders = Split(SqliteLines("orders.db", "SELECT printf('%.2f', Id) || ' ' || Customer || ' ' || Region || ' ' || " & _
                                            "printf('%.2f', Amount) || ' ' || Ordered FROM Orders ORDER BY Id;"), "|")
    For i = 0 To UBound(orders) - 1
        Check InStr(printed, "|" & orders(i) & "|") > 0, "order " & orders(i) & " is printed: " & printed
    Next

    report.Save fso.GetAbsolutePathName("wizard.rpt")
    Set reopened = application.OpenReport(fso.GetAbsolutePathName("wizard.rpt"))
    ExportPdf reopened, "reopened.pdf"
    CheckEqual PdfText("reopened.pdf"), printed, "the saved report prints the same"
End Sub
