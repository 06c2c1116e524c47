#ifndef LAUNCHSERVICES_H
#define LAUNCHSERVICES_H

#include <QString>

namespace Zyl
{

// What the launcher asks of the desktop: starting the game and telling the
// player what went wrong. Tests put a recording stand-in in their place.
class LaunchServices
{
public:
    virtual ~LaunchServices () = default;

    // Starts the program without arguments in the working folder, without
    // waiting for it; false when it could not be started.
    virtual bool StartProgram (const QString& rkProgram,
        const QString& rkWorkingFolder) = 0;

    virtual void ShowError (const QString& rkText) = 0;
};

// The real services: a detached process and a modal message box.
class QtLaunchServices : public LaunchServices
{
public:
    bool StartProgram (const QString& rkProgram,
        const QString& rkWorkingFolder) override;
    void ShowError (const QString& rkText) override;
};

}

#endif
