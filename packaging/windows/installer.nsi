; SPDX-License-Identifier: MIT
; The Windows installer: both word sizes of the plug-in, the command, the help page and the
; licences into an install folder, and the module of the right word size into the plug-in folders
; of the image editors chosen. Per machine (elevated) or per user; an uninstaller in Apps and
; features that removes what the install copied and keeps the user's settings.
;
; makensis -DVERSION=1.2.3 -DSTAGE=FOLDER -DOUTFILE=FILE installer.nsi
;   STAGE holds 64-bit\ and 32-bit\ (Ondamere.8bf, ondamere.exe, the help page), README.txt,
;   LICENSES.txt and CHANGELOG.txt: the Windows zip's contents.
;
; Silent use (docs/windows-installer.md):
;   setup.exe /S [/ALLUSERS | /CURRENTUSER] [/NOFOUND] [/PLUGINS=DIR;DIR] [/PLUGINS32=DIR;DIR] [/D=FOLDER]
;   uninstall.exe /S
Unicode true
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user  ; per machine asks for elevation when chosen (ElevateForMachine)

!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include MUI2.nsh
!include nsDialogs.nsh
!include text.nsh
!include editors.nsh
!include record.nsh

!define PRODUCT "Ondamere"
!define PUBLISHER "Veltmoor Plugins"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ondamere"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} setup"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey LegalCopyright "MIT licence"

Var Machine       ; 1: for everyone on this computer, 0: for the current user
Var FolderGiven   ; 1 when /D= named the install folder
Var Found         ; the editors' folders found and those named by /PLUGINS= (editors.nsh)
Var Chosen        ; the folders that get the module: all of Found when silent
Var Dialog
Var MachineRadio
Var UserRadio
Var FoundBoxes    ; the editors page's check boxes, "HWND|HWND|...", in the order of Found
Var OtherBox
Var OtherText
Var Other64Radio

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSES.txt"
Page custom ModePage ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!insertmacro MUI_PAGE_DIRECTORY
Page custom EditorsPage EditorsPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  StrCpy $FolderGiven 0
  ${If} $INSTDIR != ""
    StrCpy $FolderGiven 1
  ${EndIf}
  ${GetParameters} $R0
  Push $R0
  Call StripQuotes  ; "/PLUGINS=C:\A B" and /PLUGINS="C:\A B" alike: no option has a / in it
  Pop $R0
  StrCpy $Machine 0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $Machine 1
  ${EndIf}
  ; The editors found, then the folders named (shown ticked on the editors page too).
  StrCpy $Found ""
  ClearErrors
  ${GetOptions} $R0 "/NOFOUND" $R1
  ${If} ${Errors}
    !insertmacro FindEditors $Found
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/PLUGINS=" $R1
  ${IfNot} ${Errors}
    ${If} ${RunningX64}
      !insertmacro AddFolders $Found $R1 64
    ${Else}
      !insertmacro AddFolders $Found $R1 32
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/PLUGINS32=" $R1
  ${IfNot} ${Errors}
    !insertmacro AddFolders $Found $R1 32
  ${EndIf}
  StrCpy $Chosen $Found
  Call ApplyMode
  ${If} ${Silent}
    Call ElevateForMachine
  ${EndIf}
FunctionEnd

; Stack: TEXT -> TEXT without its double quotes.
Function StripQuotes
  Exch $0
  Push $1
  Push $2
  StrCpy $1 ""
  ${Do}
    StrCpy $2 $0 1
    ${If} $2 == ""
      ${Break}
    ${EndIf}
    StrCpy $0 $0 "" 1
    ${If} $2 != '"'
      StrCpy $1 "$1$2"
    ${EndIf}
  ${Loop}
  StrCpy $0 $1
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; The shell folders, registry root and default install folder of the mode chosen.
Function ApplyMode
  ${If} $Machine == 1
    SetShellVarContext all
    ${If} $FolderGiven == 0
      ${If} ${RunningX64}
        StrCpy $INSTDIR "$PROGRAMFILES64\Veltmoor\Ondamere"
      ${Else}
        StrCpy $INSTDIR "$PROGRAMFILES\Veltmoor\Ondamere"
      ${EndIf}
    ${EndIf}
  ${Else}
    SetShellVarContext current
    ${If} $FolderGiven == 0
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Veltmoor\Ondamere"
    ${EndIf}
  ${EndIf}
FunctionEnd

; An install for everyone needs an administrator: without the rights, the installer starts itself
; again through the system's elevation prompt with the same options, and this one ends.
Function ElevateForMachine
  ${If} $Machine != 1
    Return
  ${EndIf}
  UserInfo::GetAccountType
  Pop $R0
  ${If} $R0 == "Admin"
    Return
  ${EndIf}
  ${GetParameters} $R1
  ${If} $FolderGiven == 1
    StrCpy $R1 "$R1 /D=$INSTDIR"
  ${EndIf}
  ClearErrors
  ExecShell "runas" "$EXEPATH" "/ALLUSERS $R1"
  ${If} ${Errors}
    ${IfNot} ${Silent}
      MessageBox MB_ICONSTOP "An install for everyone on this computer needs an administrator's rights."
    ${EndIf}
    SetErrorLevel 5
  ${EndIf}
  Quit
FunctionEnd

Function ModePage
  !insertmacro MUI_HEADER_TEXT "Who uses Ondamere" "Install for everyone on this computer, or only for you."
  nsDialogs::Create 1018
  Pop $Dialog
  ${NSD_CreateRadioButton} 0 10u 100% 12u "For &everyone on this computer (asks for an administrator's rights)"
  Pop $MachineRadio
  ${NSD_CreateRadioButton} 0 30u 100% 12u "Only for &me (no administrator's rights needed)"
  Pop $UserRadio
  ${NSD_CreateLabel} 0 55u 100% 36u "The plug-in folders of image editors installed for everyone usually need an administrator's rights. Your settings and presets stay yours either way."
  Pop $R0
  ${If} $Machine == 1
    ${NSD_Check} $MachineRadio
  ${Else}
    ${NSD_Check} $UserRadio
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $MachineRadio $R0
  ${If} $R0 == ${BST_CHECKED}
    StrCpy $Machine 1
  ${Else}
    StrCpy $Machine 0
  ${EndIf}
  Call ApplyMode
  Call ElevateForMachine
FunctionEnd

Function DirectoryPre
  Call ApplyMode
FunctionEnd

Function EditorsPage
  !insertmacro MUI_HEADER_TEXT "Image editors" "Choose the plug-in folders that get Ondamere.8bf."
  nsDialogs::Create 1018
  Pop $Dialog
  StrCpy $FoundBoxes ""
  ${If} $Found == ""
    ${NSD_CreateLabel} 0 0 100% 20u "No image editor that this installer knows was found. Name the plug-in folder of yours below, or copy the files later (README.txt in the install folder says how)."
    Pop $R0
    StrCpy $R1 24
  ${Else}
    ${NSD_CreateLabel} 0 0 100% 10u "Found on this computer (each gets the plug-in of its word size):"
    Pop $R0
    StrCpy $R1 12
    StrCpy $EntryRest $Found
    ${Do}
      Call NextEntry
      ${If} $EntryFolder == ""
        ${Break}
      ${EndIf}
      ${NSD_CreateCheckbox} 0 $R1u 100% 12u "$EntryLabel: $EntryFolder"
      Pop $R0
      ${NSD_Check} $R0
      StrCpy $FoundBoxes "$FoundBoxes$R0|"
      IntOp $R1 $R1 + 13
    ${Loop}
  ${EndIf}
  IntOp $R1 $R1 + 6
  ${NSD_CreateCheckbox} 0 $R1u 100% 12u "Another plug-ins &folder:"
  Pop $OtherBox
  IntOp $R1 $R1 + 14
  ${NSD_CreateDirRequest} 0 $R1u 75% 12u ""
  Pop $OtherText
  ${NSD_CreateBrowseButton} 77% $R1u 23% 12u "&Browse..."
  Pop $R0
  ${NSD_OnClick} $R0 BrowseOther
  IntOp $R1 $R1 + 16
  ${NSD_CreateRadioButton} 0 $R1u 45% 12u "for a &64-bit editor"
  Pop $Other64Radio
  ${NSD_CreateRadioButton} 50% $R1u 45% 12u "for a &32-bit editor"
  Pop $R0
  ${If} ${RunningX64}
    ${NSD_Check} $Other64Radio
  ${Else}
    ${NSD_Check} $R0
    EnableWindow $Other64Radio 0
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function BrowseOther
  Pop $R0
  ${NSD_GetText} $OtherText $R1
  nsDialogs::SelectFolderDialog "The plug-ins folder of your image editor" $R1
  Pop $R1
  ${If} $R1 != "error"
    ${NSD_SetText} $OtherText $R1
    ${NSD_Check} $OtherBox
  ${EndIf}
FunctionEnd

Function EditorsPageLeave
  StrCpy $Chosen ""
  StrCpy $R2 $FoundBoxes
  StrCpy $EntryRest $Found
  ${Do}
    Call NextEntry
    ${If} $EntryFolder == ""
      ${Break}
    ${EndIf}
    StrCpy $Rest $R2  ; the next box's handle
    Push "|"
    Call TakeUpTo
    StrCpy $R2 $Rest
    ${NSD_GetState} $Head $R4
    ${If} $R4 == ${BST_CHECKED}
      StrCpy $Chosen "$Chosen$EntryBits>$EntryFolder<$EntryLabel|"
    ${EndIf}
  ${Loop}
  ${NSD_GetState} $OtherBox $R4
  ${If} $R4 == ${BST_CHECKED}
    ${NSD_GetText} $OtherText $R1
    ${If} $R1 == ""
      MessageBox MB_ICONEXCLAMATION "Name the other plug-ins folder, or clear its box."
      Abort
    ${EndIf}
    ${NSD_GetState} $Other64Radio $R4
    ${If} $R4 == ${BST_CHECKED}
      !insertmacro AddFolders $Chosen $R1 64
    ${Else}
      !insertmacro AddFolders $Chosen $R1 32
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Ondamere"
  StrCpy $CopyFailures ""
  ClearErrors
  Push $INSTDIR
  Call MakeFolder  ; before the record exists: the folders are recorded once it is open
  ${If} ${Errors}
    ${IfNot} ${Silent}
      MessageBox MB_ICONSTOP "Cannot make the install folder $INSTDIR."
    ${EndIf}
    SetErrorLevel 2
    Abort "Cannot make the install folder $INSTDIR."
  ${EndIf}
  Call OpenRecord
  Call FlushMadeFolders
  SetOutPath "$INSTDIR"
  File "${STAGE}\README.txt" "${STAGE}\LICENSES.txt" "${STAGE}\CHANGELOG.txt"
  SetOutPath "$INSTDIR\64-bit"
  File "${STAGE}\64-bit\*.*"
  SetOutPath "$INSTDIR\32-bit"
  File "${STAGE}\32-bit\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  Push "$INSTDIR"
  Call RecordFolderFiles
  Push "$INSTDIR\64-bit"
  Call RecordFolderFiles
  Push "$INSTDIR\32-bit"
  Call RecordFolderFiles
  FileWriteUTF16LE $Record "folder$\t$INSTDIR\64-bit$\r$\n"
  FileWriteUTF16LE $Record "folder$\t$INSTDIR\32-bit$\r$\n"

  StrCpy $EntryRest $Chosen
  ${Do}
    Call NextEntry
    ${If} $EntryFolder == ""
      ${Break}
    ${EndIf}
    Push "$INSTDIR\$EntryBits-bit"
    Push $EntryFolder
    Call CopyModule
  ${Loop}
  Call CloseRecord
  Call RegisterUninstaller

  ${If} $CopyFailures != ""
    DetailPrint "Could not write: $CopyFailures"
    ${IfNot} ${Silent}
      MessageBox MB_ICONEXCLAMATION "These could not be written (an install for everyone may have the rights):$\r$\n$\r$\n$CopyFailures"
    ${EndIf}
    SetErrorLevel 3
  ${EndIf}
SectionEnd

; The entry in Apps and features: for everyone under HKLM (the 64-bit view on 64-bit Windows),
; for the user under HKCU.
Function RegisterUninstaller
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size in KB: the install folder and every copy.
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  StrCpy $EntryRest $Chosen
  ${Do}
    Call NextEntry
    ${If} $EntryFolder == ""
      ${Break}
    ${EndIf}
    ${GetSize} "$INSTDIR\$EntryBits-bit" "/S=0K /M=*.8bf" $R1 $R2 $R3
    IntOp $R0 $R0 + $R1
    ${GetSize} "$INSTDIR\$EntryBits-bit" "/S=0K /M=om*" $R1 $R2 $R3
    IntOp $R0 $R0 + $R1
  ${Loop}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $R0
  SetRegView lastused
FunctionEnd

Function un.onInit
  ; Everyone's install is the one whose entry under HKLM names this folder.
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  SetRegView lastused
  ${If} $R0 == $INSTDIR
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $R1
    ${If} $R1 != "Admin"
      ${GetParameters} $R2
      ExecShell "runas" "$EXEPATH" "$R2"
      Quit
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

; Removes what the install recorded and the entry; HKCU\Software\Veltmoor (the settings and
; presets) is left alone.
Section "Uninstall"
  Call un.RemoveRecorded
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
  ReadRegStr $R0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == $INSTDIR
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ${EndIf}
  SetRegView lastused
SectionEnd
