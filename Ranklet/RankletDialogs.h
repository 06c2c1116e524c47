#ifndef RANKLETDIALOGS_H
#define RANKLETDIALOGS_H

#include <QString>
#include <functional>
#include <optional>

namespace Zyl
{

// The modal dialogs of the score program. Tests put scripted stand-ins in
// their place, since a real one would wait for a player.
class RankletDialogs
{
public:
    virtual ~RankletDialogs () = default;

    // A text prompt with a default answer; no value when it is cancelled.
    virtual std::optional<QString> Prompt (const QString& rkTitle,
        const QString& rkMessage, const QString& rkDefault) = 0;

    // A message box with an OK button.
    virtual void ShowMessage (const QString& rkTitle, const QString& rkText) = 0;

    // A window with the text and a "Give Up" button, shown while rkTry
    // fails: rkTry is called again every so often. True once rkTry
    // succeeds, false when the player gives up. What rkTry throws closes
    // the window and reaches the caller.
    virtual bool WaitUntil (const QString& rkTitle, const QString& rkText,
        const std::function<bool ()>& rkTry) = 0;
};

class QtRankletDialogs : public RankletDialogs
{
public:
    std::optional<QString> Prompt (const QString& rkTitle,
        const QString& rkMessage, const QString& rkDefault) override;
    void ShowMessage (const QString& rkTitle, const QString& rkText) override;
    bool WaitUntil (const QString& rkTitle, const QString& rkText,
        const std::function<bool ()>& rkTry) override;

    // How long the wait window lets pass between two tries.
    enum { RETRY_MILLISECONDS = 200 };
};

}

#endif
