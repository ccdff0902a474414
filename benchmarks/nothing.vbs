' The floor of the start-up measure: the script host starting and doing nothing.
WScript.Echo "exported"
