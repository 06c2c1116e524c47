// The game program's one application object. The shell's entry finds it
// through Application::GetInstance; test programs link the game without it.
#include "Ashvane.h"

namespace
{

Zyl::Ashvane gs_kTheApp;

}
