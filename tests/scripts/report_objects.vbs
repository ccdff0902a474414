' A script writes a text, draws a line and a box and places a field in the details, changes them, deletes an object by name, and
' finds them again after saving and reopening the report. Refused values and deleted objects reach Err.

Const badIndex = 9 ' DISP_E_BADINDEX, as a script sees it
Const invalidArgument = 5 ' E_INVALIDARG
Const invalidPointer = &H80004003

Sub Main
    Dim application, report, details
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    Set details = report.Areas("D").Sections(1)

    Dim title, line, box, spare
    Set title = details.AddTextObject("Orders", 100, 300)
    CheckEqual title.Font.Name, "Arial", "a new text's face, by the name that the report keeps"
    CheckEqual title.Font.Bold, False, "a new text is not bold"
    title.SetText "Orders by customer"
    title.HorAlignment = 2
    title.Font.Size = 14
    Set line = details.AddLineObject(100, 50, 2500, 50)
    Set box = details.AddBoxObject(80, 20, 3000, 180)
    Set spare = details.AddLineObject(100, 120, 900, 120)
    CheckEqual line.Kind, 3, "a line's kind"
    CheckEqual box.Kind, 4, "a box's kind"
    CheckEqual details.ReportObjects.Count, 4, "the section's objects"

    line.LineThickness = 40
    line.Right = 2000
    box.CornerEllipseWidth = 100
    box.CornerEllipseHeight = 100
    box.LineColor = RGB(255, 0, 0)
    box.Bottom = 600
    CheckEqual details.Height >= 600, True, "the section grows to hold the box"
    Check box.CloseAtPageBreak, "a rounded box is closed at a page break"

    Dim spareName
    spareName = spare.Name
    details.DeleteObject UCase(spareName)
    CheckEqual details.ReportObjects.Count, 3, "an object deleted by its name"
    Refusals details, line, box, spare

    ' The records come in the order of a formula, and an alert watches them.
    Dim rank
    Set rank = report.FormulaFields.Add("Rank", "1")
    report.RecordSortFields.Add rank, 1
    Dim shown
    Set shown = details.AddFieldObject("{@Rank}", 3200, 300)
    shown.HorAlignment = 3
    shown.Font.Bold = True
    shown.TextColor = -1
    CheckEqual shown.TextColor, -1, "a field of no colour of its own"
    shown.TextColor = RGB(200, 0, 0)
    CheckEqual shown.Field.Name, "{@Rank}", "the field that a field object shows"
    report.ReportAlerts.Add "Big order", "Look at this one", True, "true", ""
    CheckEqual report.RecordSortFields.Count, 1, "the report's sort"
    CheckEqual report.ReportAlerts("BIG ORDER").AlertInstances.Count, 0, "an alert that has not fired yet"

    Dim path
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("objects.rpt")
    report.Save path
    Set report = Nothing
    Set report = application.OpenReport(path)
    FindAgain report.Areas("D").Sections(1)
    CheckEqual report.RecordSortFields.Count, 1, "the reopened report's sort"
    CheckEqual report.RecordSortFields(1).SortDirection, 1, "the reopened sort is descending"
    CheckEqual report.RecordSortFields(1).Field.Name, "{@Rank}", "the reopened sort's field"
    CheckEqual report.ReportAlerts("Big order").DefaultMessage, "Look at this one", "the reopened alert"
    CheckEqual report.ReportAlerts("Big order").ConditionFormula, "true", "the reopened alert's condition"
End Sub

Sub Refusals(details, line, box, spare)
    On Error Resume Next
    details.DeleteObject 0
    CheckError badIndex, "", "an object before the first"
    details.DeleteObject "nothing of that name"
    CheckError invalidArgument, "", "an object of no name in the section"
    ' The section refuses an object that another section holds, and keeps it.
    Dim header, other
    Set header = details.Parent.Parent.Areas("RH").Sections(1)
    Set other = header.AddBoxObject(0, 0, 400, 100)
    details.DeleteObject other
    CheckError invalidArgument, "", "another section's object"
    CheckEqual header.ReportObjects.Count, 1, "the other section keeps its object"
    line.LineThickness = 71
    CheckError invalidArgument, "", "a line thicker than 70 twips"
    box.HasDropShadow = True
    CheckError &H80047CC8, "DropShadow cannot set to be true for rounded corner box object.", "a rounded box's shadow"
    spare.Right = 500
    CheckError invalidPointer, "", "a deleted line's automation object"
End Sub

Sub FindAgain(details)
    Dim drawing, kinds
    For Each drawing In details.ReportObjects
        kinds = kinds & drawing.Kind & " "
    Next
    CheckEqual kinds, "2 3 4 1 ", "the reopened section's text, line, box and field"
    Dim title, line, box
    Set title = details.ReportObjects(1)
    Set line = details.ReportObjects(2)
    Set box = details.ReportObjects(3)
    CheckEqual title.Text, "Orders by customer", "the reopened text"
    CheckEqual title.HorAlignment, 2, "the reopened text's alignment"
    CheckEqual Round(title.Font.Size), 14, "the reopened text's font, changed through its font object"
    CheckEqual line.Left, 100, "the reopened line's start"
    CheckEqual line.Right, 2000, "the reopened line's end"
    CheckEqual line.LineThickness, 40, "the reopened line's thickness"
    CheckEqual box.CornerEllipseWidth, 100, "the reopened box's rounded corners"
    CheckEqual box.Bottom, 600, "the reopened box's bottom"
    Dim shown
    Set shown = details.ReportObjects(4)
    CheckEqual shown.Field.Name, "{@Rank}", "the reopened field object's field"
    CheckEqual shown.HorAlignment, 3, "the reopened field object's alignment"
    Check shown.Font.Bold, "the reopened field object's font, changed through its font object"
    CheckEqual shown.TextColor, RGB(200, 0, 0), "the reopened field object's colour"
End Sub
