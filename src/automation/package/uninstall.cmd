@echo off
rem Removes what install.cmd registered: for this user (the default) or, with
rem /machine, for every user (from a prompt run as administrator).
call "%~dp0install.cmd" /uninstall %*
