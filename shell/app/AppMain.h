#pragma once
// The shell's main function and the factory it asks for the application.
#include <cstdint>

namespace om {
class Application;
}

// Supplied by the program built on the shell: makes the one application
// object (and whatever must exist before it), switching file scrambling on
// first when the program keeps its files scrambled.
om::Application* CreateApplication();

namespace om {

// Starts the window system, stores CreateApplication's object in g_app and
// runs it (RunApplication, with the run control of the environment, see
// shell/app/RunControl.h). Answers -1 when Init fails; otherwise the process
// ends with code 0 and this does not return.
int32_t AppMain();

}  // namespace om
