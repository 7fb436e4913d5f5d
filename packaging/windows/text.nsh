; SPDX-License-Identifier: MIT
; Splitting text at a delimiter, for the installer and the uninstaller.

Var Rest  ; the text being split
Var Head

; Stack: DELIMITER -> Head = Rest up to the first DELIMITER (all of it when there is none);
; Rest = what follows the DELIMITER.
!macro TakeUpToFunction un
  Function ${un}TakeUpTo
    Exch $0
    Push $1
    StrCpy $1 0
    ${Do}
      StrCpy $Head $Rest 1 $1
      ${If} $Head == $0
      ${OrIf} $Head == ""
        ${Break}
      ${EndIf}
      IntOp $1 $1 + 1
    ${Loop}
    StrCpy $Head $Rest $1
    IntOp $1 $1 + 1
    StrCpy $Rest $Rest "" $1
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro TakeUpToFunction ""
!insertmacro TakeUpToFunction "un."
