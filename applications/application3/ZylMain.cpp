// The process entry of a program built on the application shell; the
// program supplies its one application object.
#include "ZylWglApplication.h"

int main (int iArgc, char** apcArgv)
{
    return Zyl::RunApplication(iArgc, apcArgv);
}
