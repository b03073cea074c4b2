#include "ScriptedPorts.h"
#include "TempAppDir.h"
#include "TinyHttpServer.h"
#include "app/SiteAddresses.h"
#include "app/TFormMain.h"
#include "app/UpdateCheck.h"
#include "core/IniFile.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using app::UpdateCheck;

TEST(UpdateMarker, OnlyExactlyTenMeansCurrent) {
    EXPECT_EQ(UpdateCheck::judge("10"), UpdateCheck::Outcome::Current);
    for (const QByteArray& body : {QByteArray("10\r\n"), QByteArray("11"), QByteArray(""), QByteArray(" 10")})
        EXPECT_EQ(UpdateCheck::judge(body), UpdateCheck::Outcome::NewVersion) << body.toStdString();
}

namespace {
UpdateCheck::Outcome fetch(const QUrl& url) {
    UpdateCheck check;
    QSignalSpy done(&check, &UpdateCheck::finished);
    check.start(url);
    EXPECT_TRUE(done.wait(10000));
    return done.isEmpty() ? UpdateCheck::Outcome::Failed : done.first().first().value<UpdateCheck::Outcome>();
}
} // namespace

TEST(UpdateMarker, FetchedOverHttpWithTheClassicHeaders) {
    TinyHttpServer site("11");
    EXPECT_EQ(fetch(QUrl(site.base() + "marker.txt")), UpdateCheck::Outcome::NewVersion);
    EXPECT_TRUE(site.request.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
    EXPECT_TRUE(site.request.contains("Accept: text/html, */*"));

    TinyHttpServer current("10");
    EXPECT_EQ(fetch(QUrl(current.base() + "marker.txt")), UpdateCheck::Outcome::Current);
    TinyHttpServer missing("not here", 404);
    EXPECT_EQ(fetch(QUrl(missing.base() + "marker.txt")), UpdateCheck::Outcome::Failed);
}

TEST(UpdateMarker, UnreachableServerFails) {
    quint16 port;
    {
        TinyHttpServer gone("10");
        port = gone.serverPort();
    }
    EXPECT_EQ(fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/m").arg(port))), UpdateCheck::Outcome::Failed);
}

TEST(UpdateQuestion, NewerVersionAsksAndNoLeavesTheProgramRunning) {
    TempAppDir appDir;
    TinyHttpServer site("11");
    core::IniFile(app::SiteAddresses::settingsFile()).WriteString("Default", "Site", site.base());
    ScriptedMessages messages;
    messages.answer(core::Answer::No);
    app::TFormMain form;
    form.show();
    QTRY_COMPARE_WITH_TIMEOUT(messages.asked.size(), 1, 10000);
    EXPECT_EQ(messages.asked[0].text, "새로운 업그레이드 판이 나왔습니다! 업데이트하시기 바랍니다!");
    EXPECT_EQ(messages.asked[0].buttons, core::Buttons::YesNo);
    EXPECT_FALSE(form.endingForUpdate());
    EXPECT_TRUE(form.isVisible());
}

TEST(UpdateQuestion, NoAddressMeansNoCheck) {
    TempAppDir appDir;
    EXPECT_TRUE(app::SiteAddresses::updateMarker().isEmpty());
    core::IniFile(app::SiteAddresses::settingsFile()).WriteString("Default", "Site", "file:///etc/passwd");
    EXPECT_TRUE(app::SiteAddresses::updateMarker().isEmpty()) << "only web addresses are fetched";
}
