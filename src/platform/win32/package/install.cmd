@echo off
rem Registers Corvane.dll for this user (the default, no administrator rights
rem needed) or, with /machine, for every user of this computer (from a prompt
rem run as administrator). On 64-bit Windows it registers x64\Corvane.dll
rem with the 64-bit regsvr32 and x86\Corvane.dll with the 32-bit one; on
rem 32-bit Windows x86\Corvane.dll alone. The registration points at the DLLs
rem in this folder, so the folder must stay where it is.
rem uninstall.cmd runs this script with /uninstall first to remove the same.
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
) else (
  set "done=registered"
  set "doing=registering"
)

rem The bitness of Windows itself; a 32-bit cmd on 64-bit Windows reaches the
rem 64-bit System32 as Sysnative.
set "windows=%PROCESSOR_ARCHITECTURE%"
if defined PROCESSOR_ARCHITEW6432 set "windows=%PROCESSOR_ARCHITEW6432%"
set "failed="
if /i "%windows%"=="AMD64" goto windows64
if /i "%windows%"=="x86" goto windows32
echo Corvane: this Windows runs %windows% programs; Corvane.dll is built for x86 and x64 only.
exit /b 1

:windows64
set "system64=%SystemRoot%\System32"
if defined PROCESSOR_ARCHITEW6432 set "system64=%SystemRoot%\Sysnative"
call :regsvr x64 "%system64%\regsvr32.exe" 64-bit
call :regsvr x86 "%SystemRoot%\SysWOW64\regsvr32.exe" 32-bit
goto summary

:windows32
call :regsvr x86 "%SystemRoot%\System32\regsvr32.exe" 32-bit
goto summary

:summary
if defined failed goto incomplete
if defined undo (
  echo Corvane is uninstalled %whom%.
) else (
  echo Corvane is installed %whom%: CreateObject^("Corvane.clsHelper"^) now works in those programs.
  echo Keep this folder where it is: the registration points at its DLLs.
)
exit /b 0

:incomplete
if defined undo (
  echo Corvane: uninstalling %whom% is incomplete; see the lines above.
) else (
  echo Corvane: installing %whom% is incomplete; see the lines above.
)
if "%scope%"=="machine" echo Corvane: /machine needs a command prompt run as administrator.
exit /b 1

rem :regsvr FOLDER REGSVR32 BITNESS - one DLL with one regsvr32.
:regsvr
set "dll=%here%%~1\Corvane.dll"
if exist "%dll%" goto regsvr_run
echo Corvane: %~1\Corvane.dll is missing from %here%; unzip the whole package again.
set "failed=1"
exit /b
:regsvr_run
"%~2" /s %switches% "%dll%"
set "code=%errorlevel%"
if "%code%"=="0" goto regsvr_done
echo Corvane: %doing% %~1\Corvane.dll for %~3 programs %whom% failed (regsvr32 exit code %code%).
set "failed=1"
exit /b
:regsvr_done
echo Corvane: %done% %~1\Corvane.dll for %~3 programs %whom%.
exit /b

:usage
echo usage: install.cmd [/machine]   or   uninstall.cmd [/machine]
echo   without /machine: for this user alone, no administrator rights needed
echo   /machine: for every user of this computer, from a prompt run as administrator
exit /b 2
