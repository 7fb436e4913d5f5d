; SPDX-License-Identifier: MIT
; The plug-in folders of the image editors we know how to find, and lists of folders.
;
; A folder list is a string of entries "BITS>FOLDER<LABEL|": BITS is 64 or 32 (the word size of
; the module the folder gets), FOLDER its path, LABEL what the editors page shows. '<', '>' and
; '|' cannot appear in a Windows path.
;
; Found (docs/windows-installer.md says why): Adobe Photoshop, whose every version's key under
; HKLM\SOFTWARE\Adobe\Photoshop holds its folder in the string value ApplicationPath; its
; plug-ins folder is "Plug-ins" inside it. The 64-bit registry view gives 64-bit editors, the
; 32-bit view 32-bit ones.

Var EntryRest    ; the list being walked; NextEntry takes its first entry off
Var EntryBits
Var EntryFolder
Var EntryLabel

; Takes the first entry off EntryRest into EntryBits, EntryFolder and EntryLabel; all empty at the end.
Function NextEntry
  StrCpy $Rest $EntryRest
  Push "|"
  Call TakeUpTo
  StrCpy $EntryRest $Rest
  StrCpy $EntryBits $Head 2
  StrCpy $Rest $Head "" 3
  Push "<"
  Call TakeUpTo
  StrCpy $EntryFolder $Head
  StrCpy $EntryLabel $Rest
FunctionEnd

; Stack: LIST, then FOLDER on top -> 1 when LIST has an entry for FOLDER, else 0. NSIS compares
; strings without regard to case, as Windows compares paths. Uses the Entry variables.
Function ListHasFolder
  Exch $0  ; folder
  Exch
  Exch $1  ; list
  StrCpy $EntryRest $1
  StrCpy $1 0
  ${Do}
    Call NextEntry
    ${If} $EntryFolder == ""
      ${Break}
    ${EndIf}
    ${If} $EntryFolder == $0
      StrCpy $1 1
      ${Break}
    ${EndIf}
  ${Loop}
  Exch      ; the saved $1 below the saved $0
  Pop $0
  Exch $1   ; the result on the stack
FunctionEnd

; AddEntry LIST BITS FOLDER LABEL: appends an entry to the variable LIST unless it has FOLDER.
; FOLDER and LABEL must not name $0.
!macro AddEntry list bits folder label
  Push $0
  Push ${list}
  Push `${folder}`
  Call ListHasFolder
  Pop $0
  ${If} $0 == 0
    StrCpy ${list} `${list}${bits}>${folder}<${label}|`
  ${EndIf}
  Pop $0
!macroend

; A folder without its trailing backslashes.
!macro TrimBackslash var
  ${Do}
    StrCpy $EntryBits ${var} 1 -1
    ${If} $EntryBits != "\"
      ${Break}
    ${EndIf}
    StrCpy ${var} ${var} -1
  ${Loop}
!macroend

; The Photoshop versions of the current registry view, into LIST with word size BITS.
!macro FindPhotoshops list bits
  Push $0
  Push $1
  Push $2
  StrCpy $0 0
  ${Do}
    EnumRegKey $1 HKLM "SOFTWARE\Adobe\Photoshop" $0
    ${If} $1 == ""
      ${Break}
    ${EndIf}
    ReadRegStr $2 HKLM "SOFTWARE\Adobe\Photoshop\$1" "ApplicationPath"
    ${If} $2 != ""
      !insertmacro TrimBackslash $2
      ${If} ${FileExists} "$2\Plug-ins\*.*"
        !insertmacro AddEntry ${list} ${bits} "$2\Plug-ins" "Adobe Photoshop $1 (${bits}-bit)"
      ${EndIf}
    ${EndIf}
    IntOp $0 $0 + 1
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
!macroend

; Every editor's folder found on this computer, into the variable LIST.
!macro FindEditors list
  ${If} ${RunningX64}
    SetRegView 64
    !insertmacro FindPhotoshops ${list} 64
    SetRegView 32
    !insertmacro FindPhotoshops ${list} 32
    SetRegView lastused
  ${Else}
    !insertmacro FindPhotoshops ${list} 32
  ${EndIf}
!macroend

; AddFolders LIST FOLDERS BITS: appends each folder of "A;B;..." to the variable LIST.
!macro AddFolders list folders bits
  Push $1
  StrCpy $Rest `${folders}`
  ${Do}
    ${If} $Rest == ""
      ${Break}
    ${EndIf}
    Push ";"
    Call TakeUpTo
    StrCpy $1 $Head
    ${If} $1 != ""
      Push $Rest  ; AddEntry walks a list of its own
      !insertmacro TrimBackslash $1
      !insertmacro AddEntry ${list} ${bits} $1 "$1 (${bits}-bit)"
      Pop $Rest
    ${EndIf}
  ${Loop}
  Pop $1
!macroend
