' A script makes a report, walks its areas and sections, changes them, and finds the changes again after saving and
' reopening it. Wrong indexes and types, refused values and deleted sections reach Err.

Const badIndex = 9 ' DISP_E_BADINDEX, as a script sees it
Const typeMismatch = 13 ' DISP_E_TYPEMISMATCH
Const invalidPointer = &H80004003

Sub Main
    Dim application, report
    Set application = CreateObject("ZentyrDesignRunTime.Application.10")
    Set report = application.NewReport()
    CheckEqual report.Kind, 1, "a new report is columnar"
    CheckEqual report.NumberOfGroup, 0, "a new report has no groups"
    Check report.Parent Is Nothing, "a main report has no parent"
    Check report.Application Is application, "the report's Application"

    WalkAreas report
    ChangeSections report
    RefuseWhatIsWrong report

    Dim path
    path = CreateObject("Scripting.FileSystemObject").GetAbsolutePathName("layout.rpt")
    report.Save path
    Set report = Nothing
    Set report = application.OpenReport(path)
    FindChangesAgain report
    Unloaded
End Sub

Sub WalkAreas(report)
    Dim areas, area, codes
    Set areas = report.Areas
    CheckEqual areas.Count, 5, "areas of a report without groups"
    For Each area In areas
        codes = codes & area.Kind & " "
    Next
    CheckEqual codes, "1 2 4 8 7 ", "the areas from top to bottom"
    CheckEqual areas("PF").Kind, 7, "the page footer by its code"
    CheckEqual areas(3).Name, areas("D").Name, "the details by position and by code"
    Check areas.Parent Is report, "the areas' parent"
End Sub

Sub ChangeSections(report)
    Dim details, added, section
    Set details = report.Areas("D").Sections
    Set added = details.Add()
    CheckEqual details.Count, 2, "a section was added to the details"
    CheckEqual report.Sections("Db").Name, added.Name, "the new section by its code"
    CheckEqual details("b").Name, added.Name, "the new section by its letters within its area"

    added.Name = "Totals"
    added.Suppress = True
    added.Height = 500
    added.ConditionFormula("BackColor") = "crRed"
    CheckEqual report.Totals.Name, "Totals", "a section as a member of its report"
    Check report.Sections("Totals").Suppress, "the section is suppressed"
    CheckEqual added.Height, 500, "the section's height"
    CheckEqual added.ConditionFormula(8), "crRed", "the section's background formula"
    CheckEqual added.Parent.Kind, 4, "the section's area"
    CheckEqual added.ReportObjects.Count, 0, "a new section is empty"

    Set section = details.Add(0)
    CheckEqual details(1).Name, section.Name, "a section added before the first"
    details.Delete 1
    CheckEqual details.Count, 2, "the section was deleted"

    On Error Resume Next
    Dim name
    name = section.Name
    CheckError invalidPointer, "", "a deleted section's automation object"
End Sub

Sub RefuseWhatIsWrong(report)
    On Error Resume Next
    Dim area
    Set area = report.Areas(6)
    CheckError badIndex, "", "an area past the end"
    Set area = report.Areas("gh1")
    CheckError badIndex, "", "area codes are case-sensitive"
    Set area = report.Areas(1.5)
    CheckError typeMismatch, "", "an area by a number that is no integer"
    Set area = report.Areas("RH")
    area.SortDirection = 1
    CheckError &H80047CB3, "Not group area.", "a group's option on the report header"
    area.Name = ""
    CheckError &H80047CB2, "Invalid Name.", "an empty name"
    ' Within an area, the code of another area's section names nothing there.
    report.Areas("RH").Sections.Delete "Db"
    CheckError 5, "", "the code of another area's section"
    CheckEqual report.Areas("D").Sections.Count, 2, "the other area keeps its section"
    report.Areas("RH").Sections.Delete 1
    CheckError &H800478D4, "", "the last section of an area stays"
    report.Areas("RH").Sections("RHa").ConditionFormula("ShowArea") = "true"
    CheckError &H800478CC, "Invalid formula name.", "a formula that sections do not have"
End Sub

Sub FindChangesAgain(report)
    Dim details
    Set details = report.Areas("D").Sections
    CheckEqual details.Count, 2, "the reopened report's detail sections"
    CheckEqual report.Sections.Count, 6, "the reopened report's sections"
    Dim totals
    Set totals = details("Totals")
    Check totals.Suppress, "the reopened section is suppressed"
    CheckEqual totals.Height, 500, "the reopened section's height"
    CheckEqual totals.ConditionFormula("backcolor"), "crRed", "the reopened section's formula"
End Sub

' A report that a host makes by itself has nothing in it until it is loaded, and a script is told so.
Sub Unloaded
    Dim report, areas
    Set report = CreateObject("ZentyrDesignRunTime.Report.10")
    On Error Resume Next
    Set areas = report.Areas
    CheckError &H80047CD6, "Load report failed.", "the areas of an empty report"
End Sub
