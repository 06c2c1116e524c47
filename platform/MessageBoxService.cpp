#include "MessageBoxService.h"
#include <SDL2/SDL_messagebox.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

MessageBoxService* gs_pkInstalled = nullptr;

// The signals that SDL turns into a quit event. Only the message loop reads
// that event, never a modal box; so while a box is open they end the process
// as they end any program that does not handle them.
const int gs_aiQuitSignals[] = { SIGTERM, SIGINT };
const int QUIT_SIGNALS = (int)(sizeof(gs_aiQuitSignals) / sizeof(gs_aiQuitSignals[0]));

// SDL may show the box from a child process of its own and wait for it. The
// process that opens a box, while it does; 0 otherwise.
std::atomic<pid_t> gs_iBoxOwner(0);

// Runs in every child forked while a box opens: the child ends with the
// process that opened the box, so no box is left behind when that one ends.
void EndWithBoxOwner ()
{
    pid_t iOwner = gs_iBoxOwner.load();
    if (iOwner == 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The owner may have ended before the line above took effect.
    if (getppid() != iOwner)
        _exit(1);
}

// While it lives, the quit signals end the process and the processes it
// forks to show the box.
class QuitSignalsEndProcess
{
public:
    QuitSignalsEndProcess ()
    {
        static const int s_iTied = pthread_atfork(nullptr, nullptr, &EndWithBoxOwner);
        (void)s_iTied;
        struct sigaction kDefault = {};
        kDefault.sa_handler = SIG_DFL;
        for (int i = 0; i < QUIT_SIGNALS; i++)
            sigaction(gs_aiQuitSignals[i], &kDefault, &m_akPrevious[i]);
        gs_iBoxOwner = getpid();
    }

    ~QuitSignalsEndProcess ()
    {
        gs_iBoxOwner = 0;
        for (int i = 0; i < QUIT_SIGNALS; i++)
            sigaction(gs_aiQuitSignals[i], &m_akPrevious[i], nullptr);
    }

    QuitSignalsEndProcess (const QuitSignalsEndProcess&) = delete;
    QuitSignalsEndProcess& operator= (const QuitSignalsEndProcess&) = delete;

private:
    struct sigaction m_akPrevious[QUIT_SIGNALS];
};

}

MessageBoxService& MessageBoxService::Get ()
{
    static SdlMessageBox s_kDefault;
    return gs_pkInstalled ? *gs_pkInstalled : s_kDefault;
}

void MessageBoxService::Set (MessageBoxService* pkService)
{
    gs_pkInstalled = pkService;
}

void SdlMessageBox::Show (const std::string& rkTitle, const std::string& rkText)
{
    QuitSignalsEndProcess kWhileOpen;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, rkTitle.c_str(), rkText.c_str(),
            nullptr) != 0)
    {
        std::fprintf(stderr, "%s: %s\n", rkTitle.c_str(), rkText.c_str());
    }
}

}
