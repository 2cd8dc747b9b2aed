@echo off
rem Registers Corvane.dll for this user (the default, no administrator rights
rem needed) or, with /machine, for every user of this computer (from a prompt
rem run as administrator). On 64-bit Windows it registers x64\Corvane.dll
rem with the 64-bit regsvr32 and x86\Corvane.dll with the 32-bit one; on
rem 32-bit Windows x86\Corvane.dll alone. The registration points at the DLLs
rem in this folder, so the folder must stay where it is. After registering,
rem it creates Corvane.clsHelper with the script host of each bitness
rem (check.vbs) and says what programs will find.
rem uninstall.cmd runs this script with /uninstall first to remove the same.
rem Exit status: 0 done (and, installing, programs can create the object),
rem 1 failed, 2 usage, 3 registered but programs cannot create the object.
setlocal
set "here=%~dp0"
set "undo="
if /i "%~1"=="/uninstall" (
  set "undo=/u"
  shift
)
set "scope=user"
if /i "%~1"=="/machine" set "scope=machine"
if "%scope%"=="user" if not "%~1"=="" goto usage
if not "%~2"=="" goto usage

if "%scope%"=="user" (
  set "switches=%undo% /n /i:user"
  set "whom=for this user"
) else (
  set "switches=%undo%"
  set "whom=for all users"
)
if defined undo (
  set "done=unregistered"
  set "doing=unregistering"
  set "task=uninstalling"
) else (
  set "done=registered"
  set "doing=registering"
  set "task=installing"
)

rem The bitness of Windows itself; a 32-bit cmd on 64-bit Windows reaches the
rem 64-bit System32 as Sysnative.
set "windows=%PROCESSOR_ARCHITECTURE%"
if defined PROCESSOR_ARCHITEW6432 set "windows=%PROCESSOR_ARCHITEW6432%"
set "failed="
set "hidden="
set "unchecked="
if /i "%windows%"=="AMD64" goto rights
if /i "%windows%"=="x86" goto rights
echo Corvane: this Windows runs %windows% programs; Corvane.dll is built for x86 and x64 only.
exit /b 1

rem For every user the keys go under HKEY_LOCAL_MACHINE, which only an
rem administrator may change: tried first with a key of its own, so that a
rem prompt without those rights is told so before anything is registered.
:rights
if "%scope%"=="user" goto bitness
reg add "HKLM\Software\Classes\Corvane.InstallCheck" /f >nul 2>&1
if errorlevel 1 goto no_rights
reg delete "HKLM\Software\Classes\Corvane.InstallCheck" /f >nul 2>&1
goto bitness

:no_rights
echo Corvane: %task% %whom% needs administrator rights, which this prompt does not have.
echo Corvane: open a command prompt with "Run as administrator" and run this again, or
echo Corvane: install for yourself alone with install.cmd (no rights needed).
exit /b 1

:bitness
if /i "%windows%"=="x86" goto windows32
set "system64=%SystemRoot%\System32"
if defined PROCESSOR_ARCHITEW6432 set "system64=%SystemRoot%\Sysnative"
call :regsvr x64 "%system64%" 64-bit
call :regsvr x86 "%SystemRoot%\SysWOW64" 32-bit
goto summary

:windows32
call :regsvr x86 "%SystemRoot%\System32" 32-bit
goto summary

:summary
if defined failed goto incomplete
if defined undo (
  echo Corvane is uninstalled %whom%.
  if "%scope%"=="user" call :machine_stays
  exit /b 0
)
if defined hidden goto not_visible
if defined unchecked (
  echo Corvane is registered %whom%; whether programs can create Corvane.clsHelper could not be checked.
  echo Keep this folder where it is: the registration points at its DLLs.
  exit /b 0
)
echo Corvane is installed %whom%: programs can create Corvane.clsHelper.
echo Keep this folder where it is: the registration points at its DLLs.
exit /b 0

:not_visible
echo Corvane is registered %whom%, but programs cannot create Corvane.clsHelper.
if "%scope%"=="machine" (
  echo Corvane: see the lines above.
  exit /b 3
)
echo Corvane: this system does not look classes up per user ^(Wine does not, nor does
echo Corvane: Windows where policy turns per-user classes off^). Run uninstall.cmd, then
echo Corvane: install.cmd /machine from a command prompt run as administrator.
exit /b 3

:incomplete
echo Corvane: %task% %whom% is incomplete; see the lines above.
exit /b 1

rem A registration for every user is not this user's to remove: said when
rem one is there.
:machine_stays
reg query "HKLM\Software\Classes\Corvane.clsHelper" >nul 2>&1
if errorlevel 1 exit /b
echo Corvane: the registration for all users stays; remove it with uninstall.cmd /machine
echo Corvane: from a command prompt run as administrator.
exit /b

rem :regsvr FOLDER SYSTEM BITNESS - one DLL with the regsvr32 (and, installing,
rem the script host) in the SYSTEM folder of that bitness.
:regsvr
set "dll=%here%%~1\Corvane.dll"
if exist "%dll%" goto regsvr_run
echo Corvane: %~1\Corvane.dll is missing from %here%: unzip the whole package again.
set "failed=1"
exit /b
:regsvr_run
"%~2\regsvr32.exe" /s %switches% "%dll%"
set "code=%errorlevel%"
if "%code%"=="0" goto regsvr_done
rem regsvr32's own exit codes.
set "why=regsvr32 exit code %code%"
if "%code%"=="1" set "why=%why%: regsvr32 did not take its arguments"
if "%code%"=="2" set "why=%why%: OLE could not be started"
if "%code%"=="3" set "why=%why%: the DLL could not be loaded (damaged, or not a %~3 DLL)"
if "%code%"=="4" set "why=%why%: the DLL has no registration entry point (not Corvane.dll)"
if "%code%"=="5" set "why=%why%: the DLL's own registration failed"
echo Corvane: %doing% %~1\Corvane.dll for %~3 programs %whom% failed: %why%.
set "failed=1"
exit /b
:regsvr_done
echo Corvane: %done% %~1\Corvane.dll for %~3 programs %whom%.
if defined undo exit /b
rem What programs of that bitness now find.
"%~2\cscript.exe" //nologo "%here%check.vbs"
set "code=%errorlevel%"
if "%code%"=="0" exit /b
if "%code%"=="1" (
  set "hidden=1"
  exit /b
)
echo Corvane: %~3 programs could not be checked: %~2\cscript.exe answered %code%.
set "unchecked=1"
exit /b

:usage
echo usage: install.cmd [/machine]   or   uninstall.cmd [/machine]
echo   without /machine: for this user alone, no administrator rights needed
echo   /machine: for every user of this computer, from a prompt run as administrator
exit /b 2
