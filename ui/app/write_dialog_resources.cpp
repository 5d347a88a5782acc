// A build tool, compiled for the build machine: writes the program's dialog
// templates as the resource script that the resource compiler turns into the
// executable's dialog resources, so that the file holds the very dialogs the
// tables describe.
//
//   write-dialog-resources OUTPUT.rc

#include <cstdio>
#include <fstream>
#include <string>

#include "ui/dialogs/resources.h"
#include "ui/framework/resource_script.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-dialog-resources OUTPUT.rc\n");
    return 2;
  }
  const std::string script = pelinor::DialogResourceScript(pelinor::AllDialogTemplates());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << script;
  out.close();
  if (!out) {
    std::fprintf(stderr, "write-dialog-resources: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
