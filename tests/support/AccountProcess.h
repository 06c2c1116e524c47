#ifndef ACCOUNTPROCESS_H
#define ACCOUNTPROCESS_H

#include <csignal>
#include <cstdlib>
#include <exception>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Another player on the same machine: a child process with its own user
// and group, only the supplementary groups given, and its own umask, which
// runs a part of a test; or another program of the test's own player. The
// test and the child exchange lines, so that a test can keep the child at a
// step (holding a lock, say) while it acts. Only root may change its
// account; a test skips when it is not root.
class AccountProcess
{
public:
    struct Account
    {
        uid_t m_uiUser;
        gid_t m_uiGroup;
        std::vector<gid_t> m_kGroups;
        mode_t m_uiUmask;
    };

    // Runs in the child; what it throws is told to the test as
    // "error: <message>".
    using Work = std::function<void (AccountProcess&)>;

    static bool CanChangeAccount ()
    {
        return geteuid() == 0;
    }

    AccountProcess (const Account& rkAccount, const Work& rkWork)
        : AccountProcess(&rkAccount, rkWork)
    {
    }

    // A child of the test's own account.
    explicit AccountProcess (const Work& rkWork)
        : AccountProcess(nullptr, rkWork)
    {
    }

    // Ends the child's wait for the test's next line and waits for its end.
    ~AccountProcess ()
    {
        Finish();
        close(m_iHear);
    }

    AccountProcess (const AccountProcess&) = delete;
    AccountProcess& operator= (const AccountProcess&) = delete;

    // The test's side: ends the child at once, as a player's program can
    // be ended at any moment.
    void Kill ()
    {
        if (m_iChild > 0)
            kill(m_iChild, SIGKILL);
    }

    // Either side: one line to the other side, unless it has ended.
    void Tell (const std::string& rkLine)
    {
        std::string kLine = rkLine + "\n";
        ssize_t iIgnored = write(m_iTell, kLine.data(), kLine.size());
        (void)iIgnored;
    }

    // Either side: the other side's next line, "" once it has ended.
    std::string Hear ()
    {
        std::string kLine;
        char cNext;
        while (read(m_iHear, &cNext, 1) == 1 && cNext != '\n')
            kLine += cNext;
        return kLine;
    }

    // The test's side: waits for the child's end; true when its work ended
    // without an exception.
    bool Finish ()
    {
        if (m_iTell >= 0)
        {
            close(m_iTell);
            m_iTell = -1;
        }
        if (m_iChild > 0)
        {
            waitpid(m_iChild, &m_iStatus, 0);
            m_iChild = -1;
        }
        return WIFEXITED(m_iStatus) && WEXITSTATUS(m_iStatus) == 0;
    }

private:
    AccountProcess (const Account* pkAccount, const Work& rkWork)
    {
        // A child that ended early shows in the test's checks, not as a
        // signal that ends the test program.
        signal(SIGPIPE, SIG_IGN);
        int aiToChild[2], aiToTest[2];
        if (pipe(aiToChild) != 0 || pipe(aiToTest) != 0)
            std::abort();
        m_iChild = fork();
        if (m_iChild < 0)
            std::abort();
        bool bChild = m_iChild == 0;
        m_iHear = bChild ? aiToChild[0] : aiToTest[0];
        m_iTell = bChild ? aiToTest[1] : aiToChild[1];
        close(bChild ? aiToChild[1] : aiToTest[1]);
        close(bChild ? aiToTest[0] : aiToChild[0]);
        if (bChild)
            RunChild(pkAccount, rkWork);
    }

    [[noreturn]] void RunChild (const Account* pkAccount, const Work& rkWork)
    {
        int iResult = EXIT_FAILURE;
        if (pkAccount && !ChangeAccount(*pkAccount))
        {
            Tell("error: cannot change the account");
            _exit(iResult);
        }
        try
        {
            rkWork(*this);
            iResult = EXIT_SUCCESS;
        }
        catch (const std::exception& rkError)
        {
            Tell(std::string("error: ") + rkError.what());
        }
        // Not exit: the test program's own cleanup belongs to the test.
        _exit(iResult);
    }

    static bool ChangeAccount (const Account& rkAccount)
    {
        if (setgroups(rkAccount.m_kGroups.size(), rkAccount.m_kGroups.data()) != 0
            || setresgid(rkAccount.m_uiGroup, rkAccount.m_uiGroup, rkAccount.m_uiGroup) != 0
            || setresuid(rkAccount.m_uiUser, rkAccount.m_uiUser, rkAccount.m_uiUser) != 0)
        {
            return false;
        }
        umask(rkAccount.m_uiUmask);
        return true;
    }

    pid_t m_iChild;
    int m_iHear, m_iTell;
    int m_iStatus = -1;
};

#endif
