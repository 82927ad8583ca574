// Every platform unit that publishes classes for form files, in the order they register: the one
// place that knows them all. Calling the units from here also links each of them into a program
// that uses the registry.

#include "vcl/streaming_units.h"

namespace vcl {

void RegisterGraphicsClasses();
void RegisterControlsClasses();
void RegisterFormsClasses();
void RegisterStdCtrlsClasses();
void RegisterButtonsClasses();
void RegisterGridsClasses();
void RegisterExtCtrlsClasses();
void RegisterComCtrlsClasses();
void RegisterMenusClasses();
void RegisterDialogsClasses();

void RegisterPlatformClasses() {
  RegisterGraphicsClasses();
  RegisterControlsClasses();
  RegisterFormsClasses();
  RegisterStdCtrlsClasses();
  RegisterButtonsClasses();
  RegisterGridsClasses();
  RegisterExtCtrlsClasses();
  RegisterComCtrlsClasses();
  RegisterMenusClasses();
  RegisterDialogsClasses();
}

}  // namespace vcl
