@echo off
rem The console of the Start menu's "Pelinor command prompt": the programs of
rem this folder found by name, in the user's own folder.
title Pelinor command prompt
set "PATH=%~dp0;%PATH%"
cd /d "%USERPROFILE%"
pelinor-cli --version
echo Type pelinor-cli search to find the boards; pelinor-cli --help lists every command.
