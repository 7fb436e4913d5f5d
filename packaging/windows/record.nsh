; SPDX-License-Identifier: MIT
; The record of what an install copied, in the install folder: one line per folder it made
; ("folder<TAB>PATH", outer folders first) and per file it wrote ("file<TAB>PATH"), in UTF-16.
; A reinstall adds to it. The uninstaller removes every recorded file, then every recorded folder
; that is empty, innermost first, and nothing else.

!define RECORD_FILE "installed-files.txt"

Var Record          ; the record's handle while installing
Var CopyFailures    ; the folders that could not be written, one per line
Var MadeFolders     ; record lines of folders made and not yet written to the record

Function OpenRecord
  FileOpen $Record "$INSTDIR\${RECORD_FILE}" a
  FileSeek $Record 0 END
FunctionEnd

Function FlushMadeFolders
  FileWriteUTF16LE $Record $MadeFolders
  StrCpy $MadeFolders ""
FunctionEnd

Function CloseRecord
  FileClose $Record
FunctionEnd

; Stack: FOLDER -> makes FOLDER and every missing folder above it, noting each one made in
; MadeFolders (FlushMadeFolders records them). Sets the error flag when it cannot.
Function MakeFolder
  Exch $0
  Push $1
  ${IfNot} ${FileExists} "$0\*.*"
    ${GetParent} $0 $1
    ${If} $1 != ""
      Push $1
      Call MakeFolder
    ${EndIf}
    ${IfNot} ${Errors}
      CreateDirectory $0
      ${If} ${FileExists} "$0\*.*"
        StrCpy $1 "folder$\t$0$\r$\n"
        StrCpy $MadeFolders "$MadeFolders$1"
      ${Else}
        SetErrors
      ${EndIf}
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Stack: FILE -> records a file this install wrote.
Function RecordFile
  Exch $0
  FileWriteUTF16LE $Record "file$\t$0$\r$\n"
  Pop $0
FunctionEnd

; Stack: FOLDER -> records every file in FOLDER (the install folder's own, just extracted).
Function RecordFolderFiles
  Exch $0
  Push $1
  Push $2
  FindFirst $1 $2 "$0\*.*"
  ${DoWhile} $2 != ""
    ${IfNot} ${FileExists} "$0\$2\*.*"
    ${AndIf} $2 != "${RECORD_FILE}"
      Push "$0\$2"
      Call RecordFile
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Stack: SOURCE_FOLDER, then TARGET_FOLDER on top -> copies the module and its help page (every
; file of SOURCE_FOLDER but the command) into TARGET_FOLDER, recording each; a folder that cannot
; be written is added to CopyFailures and left as it was.
Function CopyModule
  Exch $0  ; target
  Exch
  Exch $1  ; source
  Push $2
  Push $3
  ClearErrors
  Push $0
  Call MakeFolder
  Call FlushMadeFolders
  ${If} ${Errors}
    StrCpy $CopyFailures "$CopyFailures$0$\r$\n"
  ${Else}
    FindFirst $2 $3 "$1\*.*"
    ${DoWhile} $3 != ""
      ${IfNot} ${FileExists} "$1\$3\*.*"
      ${AndIf} $3 != "ondamere.exe"
        ClearErrors
        CopyFiles /SILENT /FILESONLY "$1\$3" "$0"
        ${If} ${Errors}
          StrCpy $CopyFailures "$CopyFailures$0\$3$\r$\n"
        ${Else}
          Push "$0\$3"
          Call RecordFile
          DetailPrint "Copied $3 into $0"
        ${EndIf}
      ${EndIf}
      FindNext $2 $3
    ${Loop}
    FindClose $2
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Line without its line end.
!macro TrimLine var
  ${Do}
    StrCpy $9 ${var} 1 -1
    ${If} $9 != "$\r"
    ${AndIf} $9 != "$\n"
      ${Break}
    ${EndIf}
    StrCpy ${var} ${var} -1
  ${Loop}
!macroend

; Removes what the record in $INSTDIR lists, then the record. Uses $0 to $9.
Function un.RemoveRecorded
  StrCpy $3 ""  ; the recorded folders, innermost first
  ClearErrors
  FileOpen $0 "$INSTDIR\${RECORD_FILE}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileReadUTF16LE $0 $1
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      !insertmacro TrimLine $1
      StrCpy $2 $1 5
      ${If} $2 == "file$\t"
        StrCpy $2 $1 "" 5
        Delete $2
        ${If} ${FileExists} $2
          DetailPrint "Could not remove $2"
        ${EndIf}
      ${EndIf}
      StrCpy $2 $1 7
      ${If} $2 == "folder$\t"
        StrCpy $2 $1 "" 7
        StrCpy $3 "$2|$3"
      ${EndIf}
    ${Loop}
    FileClose $0
  ${EndIf}
  Delete "$INSTDIR\${RECORD_FILE}"
  ; Folders only when empty: a file the user put there keeps its folder.
  StrCpy $Rest $3
  ${Do}
    ${If} $Rest == ""
      ${Break}
    ${EndIf}
    Push "|"
    Call un.TakeUpTo
    RMDir $Head
  ${Loop}
FunctionEnd
