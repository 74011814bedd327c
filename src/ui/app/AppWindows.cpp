// App's making and ending (core/App.h): the five windows put together.
#include "core/App.h"

#include "core/ChoicesFile.h"
#include "core/PlainFiles.h"
#include "app/FrmMain.h"
#include "lookup/FrmChat.h"
#include "lookup/FrmExam.h"
#include "maptools/FrmMap.h"
#include "maptools/FrmOption.h"

#include <QCoreApplication>

// Each window is given this App, through which it reaches the settings and the other windows.
App::App(Environment &environment)
    : env(environment), frmMain(*this), frmMap(*this), frmChat(*this), frmExam(*this),
      frmOption(*this)
{
}

App::~App()
{
    frmChat.discard();
    frmExam.discard();
    frmOption.discard();
    frmMap.discard();
    frmMain.discard();
}

SettingsLocation App::settingsLocation() const
{
    return {env.programFolder(), env.userConfigFolder()};
}

bool App::writeChoices() const
{
    const QString settings = settingsLocation().readPath();
    // The choices are written beside the settings file, and only when that file exists at the read
    // path.
    return FileExists(settings) && ChoicesFile::write(ChoicesFile::beside(settings), choices);
}

void App::endProgram()
{
    // The flag is set before the windows go, so code run while they are discarded can see that the
    // program is ending.
    m_ending = true;
    if (FrmChat *chat = frmChat.get())
        chat->discardSilently();
    if (FrmExam *exam = frmExam.get())
        exam->discardSilently();
    if (FrmOption *option = frmOption.get())
        option->discardSilently();
    if (FrmMap *map = frmMap.get())
        map->discardSilently();
    // An explicit quit is needed because closing the last window does not end the program.
    QCoreApplication::quit();
}
