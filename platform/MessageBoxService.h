#ifndef MESSAGEBOXSERVICE_H
#define MESSAGEBOXSERVICE_H

#include <string>

namespace Zyl
{

// A modal message box with one OK button. The programs reach it through
// Get(); tests install a fake with Set(), since a real box would wait for a
// click forever.
class MessageBoxService
{
public:
    virtual ~MessageBoxService () = default;
    virtual void Show (const std::string& rkTitle, const std::string& rkText) = 0;

    static MessageBoxService& Get ();
    // Installs a service (null: the default one again); the caller keeps it.
    static void Set (MessageBoxService* pkService);
};

// The default: an SDL message box, or standard error when no display can
// show one. On a bare X server the box is SDL's own, drawn with the server's
// core fonts (Debian's xfonts-base); without them it cannot be shown. While
// the box is open, SIGTERM and SIGINT end the process, and the box with it.
class SdlMessageBox : public MessageBoxService
{
public:
    void Show (const std::string& rkTitle, const std::string& rkText) override;
};

}

#endif
