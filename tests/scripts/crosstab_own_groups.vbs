' A cross-tab of the customers down and the regions across, with the sum of the amounts and the number of orders in
' every cell, whose customers stand in two named groups in the order given while every other customer keeps a group of
' its own, headed by its name; over the examples' sales and over orders made up from a printed seed, some of no
' customer. A script cannot say that the other records keep their own groups: the report is saved, given it by the
' build's crosstab_options program and opened again. Its separated values and the text of its PDF, the viewer's pages
' of the report saved with its data, and the separated values and the PDF again with the database moved away, are
' judged by SQL's GROUP BY over the same table (lib/crosstab_own_groups.py): every heading, cell and total.

Dim fso
Set fso = CreateObject("Scripting.FileSystemObject")

Function Judge(arguments)
    Judge = JudgeLine("crosstab_own_groups.py", arguments)
End Function

Function Either(customers)
    Dim i
    For i = 0 To UBound(customers)
        If i > 0 Then Either = Either & " Or "
        Either = Either & "{Orders.Customer} = """ & Replace(customers(i), """", """""") & """"
    Next
End Function

Function NewReport(database)
    Dim report, crossTab, customers, g, design, code, name
    name = fso.GetBaseName(database)
    customers = Judge("groups " & UnixPath(database))
    Check UBound(Split(customers, "|")) = 2, "three customers to name in " & name & ": " & customers
    customers = Split(customers, "|")
    ReDim g(1, 1)
    g(0, 0) = "Pair"
    g(1, 0) = Either(Array(customers(0), customers(1)))
    g(0, 1) = "Last"
    g(1, 1) = Either(Array(customers(2)))
    Set report = NewNamedCustomersReport(database, g, crossTab)
    crossTab.ColumnGroups.Add "{Orders.Region}"
    crossTab.SummaryFields.Add "{Orders.Amount}"
    crossTab.SummaryFields.Add "{Orders.OrderId}"
    crossTab.SummaryFields(2).SummaryType = 6 ' ztSTCount
    Set crossTab = Nothing
    design = fso.GetAbsolutePathName(name & "-design.rpt")
    report.Save design
    ' The program opens the file alone.
    Set report = Nothing
    code = CreateObject("WScript.Shell").Run(BuildProgram("crosstab_options") & " """ & design & """ own", 0, True)
    CheckEqual code, 0, "the other customers of " & name & " in their own groups"
    Set NewReport = CreateObject("ZentyrDesignRunTime.Application.10").OpenReport(design)
End Function

Sub Main
    Dim seed
    Randomize
    seed = Int(Rnd * 1000000)
    WScript.Echo "seed " & seed
    CheckJudgedTable "sales", "sales"
    CheckJudgedTable "madeup", "made-up " & seed
End Sub
