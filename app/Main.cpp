// The program's entry: the shell's main function, over the application that
// CreateApplication makes. The command line is not read.
#include "platform/system/Debug.h"
#include "shell/app/AppMain.h"

int main() {
  // AppMain only returns when the application could not start.
  plat::ExitProcess(om::AppMain());
}
