#pragma once

#include <string>
#include <vector>

namespace pelinor {

// The arguments after the program's name, in UTF-8. Windows hands a program
// its narrow argv in the ANSI code page, which cannot hold every name a user
// types ("Connexion réseau", "план Ω.csv"), so there they are read from the
// wide command line instead; and "/?", every Windows program's word for
// help, comes as "--help". On POSIX, argv as it is.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// True when the console this program writes to is its own and closes with
// it: Windows made one because the program was started from Explorer, not
// from a command prompt. Always false on POSIX.
bool ConsoleClosesOnExit();

// Waits until a key is pressed on the console; returns at once when there is
// none to read from.
void WaitForKey();

}  // namespace pelinor
