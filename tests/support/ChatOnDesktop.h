// The chat window on the system's own desktop and clipboard, with two
// actions: 挥手 (/huishou) in row 0 and 鞠躬 (/jugong) in row 1. For the
// tests of the clipboard as other programs see it.
#pragma once

#include "Fixtures.h"
#include "core/App.h"
#include "core/SystemEnvironment.h"
#include "lookup/FrmChat.h"
#include "lookup/TextListModel.h"
#include "lookup/TextListView.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

// The system's environment with the program folder of a test.
class FolderEnvironment : public SystemEnvironment {
public:
    explicit FolderEnvironment(QString folder) : m_folder(std::move(folder)) {}
    QString programFolder() const override { return m_folder; }

private:
    QString m_folder;
};

class ChatOnDesktop {
public:
    // Shows the chat window; false (with a test failure) when it could not.
    bool show()
    {
        FixtureData data;
        data.chat = {{QStringLiteral("挥手"), QStringLiteral("/huishou"), QStringLiteral("hs")},
                     {QStringLiteral("鞠躬"), QStringLiteral("/jugong"), QStringLiteral("jg")}};
        if (!writeFixtureDatabase(m_dir.path(), data))
            return false;
        m_env = std::make_unique<FolderEnvironment>(m_dir.path());
        m_app = std::make_unique<App>(*m_env);
        m_chat = &m_app->frmChat.show();
        return QTest::qWaitForWindowExposed(m_chat);
    }

    // A click in the middle of a row of the list.
    void click(int row)
    {
        TextListView *list = m_chat->LstChatInfo;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->textModel()->index(row, 0)).center());
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FolderEnvironment> m_env;
    std::unique_ptr<App> m_app;
    FrmChat *m_chat = nullptr;
};
