// The game folder question: the finder's folders offered, the choice recorded.
#include "main/gamefolderquestion.h"

#include "game/gamefinder.h"
#include "game/gamefolder.h"
#include "platform/runtime/runtime.h"

#include <QCoreApplication>
#include <QDir>

namespace GameFolderQuestion {

namespace {

// The player's choice among the folders found where the usual installations put the game.
QString askForGameFolder() {
    const QList<GameFinder::Candidate> found = GameFinder::find();
    if (found.isEmpty()) {
        const QString example = GameFinder::zPath(QDir::homePath() + QStringLiteral("/.q3a"));
        //: Message box (information icon, OK) after the apply button when the game is nowhere to be found; the box
        //: sizes itself. %1: the program's folder; %2: the example game folder as a Z: path. The command line between
        //: the blank lines is typed by the player: keep it exactly, in ASCII quotes. INSTALLPATH and the key are
        //: registry names.
        rt::MsgBox(QCoreApplication::translate(
                       "GameFolderQuestion",
                       "Quake III Arena was not found: the registry names no game folder with a Stormvault "
                       "folder in it (the value INSTALLPATH under HKEY_LOCAL_MACHINE\\SOFTWARE\\Id\\"
                       "Quake III Arena), and none of the usual installations holds one. Record the game "
                       "folder with svreg, the command beside this tool; for a game whose Stormvault folder "
                       "is in ~/.q3a:\n\n"
                       "\"%1/svreg\" add \"HKLM\\SOFTWARE\\Id\\Quake III Arena\" /v INSTALLPATH "
                       "/t REG_SZ /d \"%2\" /f\n\n"
                       "then apply the skin again.")
                       .arg(rt::appPath(), example),
                   rt::vbInformation, rt::appTitle());
        return QString();
    }
    GameFinder::Candidate chosen;
    if (found.size() == 1) {
        //: Message box (question icon, Yes and No) when one game folder was found; the box sizes itself. %1: the game
        //: folder's path, alone between blank lines. Yes puts the skin there and records the folder.
        const QString question =
            QCoreApplication::translate("GameFolderQuestion",
                                        "Quake III Arena was found in\n\n%1\n\nPut the skin in its "
                                        "Stormvault folder, and use this game folder from now on?")
                .arg(found.first().hostPath);
        if (rt::MsgBox(question, rt::vbYesNo + rt::vbQuestion, rt::appTitle()) != rt::vbYes) return QString();
        chosen = found.first();
    } else {
        QStringList folders;
        for (const GameFinder::Candidate& candidate : found) folders << candidate.hostPath;
        const qsizetype pick = folders.indexOf(
            //: Input box with a list of the folders found (OK, Cancel); the box sizes itself. Above a list of game
            //: folders to pick from. The box does not wrap this line: a translation much longer than the English
            //: makes the box wider.
            rt::InputBox(QCoreApplication::translate(
                             "GameFolderQuestion",
                             "Quake III Arena was found in several folders. Choose the one whose Stormvault "
                             "folder gets the skin; it is used from now on."),
                         folders, rt::appTitle()));
        if (pick < 0) return QString();
        chosen = found.at(pick);
    }
    if (const QString refusal = GameFolder::record(chosen); !refusal.isEmpty()) {
        rt::MsgBox(refusal, rt::vbExclamation, rt::appTitle());
        return QString();
    }
    return GameFolder::fromRegistry();  // as recorded
}

}  // namespace

QString fromRegistryOrAsk() {
    const QString folder = GameFolder::fromRegistry();
    return folder.isEmpty() ? askForGameFolder() : folder;
}

}  // namespace GameFolderQuestion
