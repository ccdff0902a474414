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

On Error Resume Next
Main
If Err.Number <> 0 Then Fail "error " & Hex(Err.Number) & ": " & Err.Description
WScript.Echo "PASSED"
