// The owner of the windows: the main window's and the guide's hand-overs.
#include "startup/windowowner.h"

#include "guide/frmhowtomakeyourownskin.h"
#include "main/frmsvvevevoz.h"

#include <QObject>

namespace WindowOwner {

namespace {

// The help button: the guide is loaded (its load step takes the main window's picture, the main
// window still loaded) and shown, given the main window's Top, then its Left, and the main window
// is unloaded.
void openGuide(frmSVVevevoz* mainWindow) {
    frmHowToMakeYourOwnSkin* guide = rt::Form::Load<frmHowToMakeYourOwnSkin>(mainWindow->Picture());
    if (guide) {
        QObject::connect(guide, &frmHowToMakeYourOwnSkin::CloseAsked, guide, [guide] {
            frmSVVevevoz* back = LoadMainWindow();
            if (back) {
                back->Show();
                back->setTop(guide->Top());
                back->setLeft(guide->Left());
            }
            guide->Unload();
        });
        guide->Show();
        guide->setTop(mainWindow->Top());
        guide->setLeft(mainWindow->Left());
    }
    mainWindow->Unload();
}

}  // namespace

frmSVVevevoz* LoadMainWindow() {
    frmSVVevevoz* mainWindow = rt::Form::Load<frmSVVevevoz>();
    if (mainWindow)
        QObject::connect(mainWindow, &frmSVVevevoz::GuideAsked, mainWindow, [mainWindow] { openGuide(mainWindow); });
    return mainWindow;
}

}  // namespace WindowOwner
