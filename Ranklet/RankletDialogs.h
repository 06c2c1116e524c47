#ifndef RANKLETDIALOGS_H
#define RANKLETDIALOGS_H

#include <QString>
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
};

class QtRankletDialogs : public RankletDialogs
{
public:
    std::optional<QString> Prompt (const QString& rkTitle,
        const QString& rkMessage, const QString& rkDefault) override;
    void ShowMessage (const QString& rkTitle, const QString& rkText) override;
};

}

#endif
