#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// Another running copy of the program holding the database for an edit: the data_edit_holder program
// of tests/data, which starts an edit (adding a `Member` row "다른 곳") and posts it when told to.
class OtherCopyEditing {
public:
    ~OtherCopyEditing() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    // Starts `holder` on the database at `dbPath`; true once its edit is in progress.
    bool start(const QString& holder, const QString& dbPath) {
        process_.start(holder, {dbPath, QStringLiteral("edit")});
        if (!process_.waitForStarted(5000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (!process_.canReadLine() && waited.elapsed() < 10000)
            process_.waitForReadyRead(500);
        return process_.readLine().trimmed() == "ready";
    }
    // Posts the edit; true when the holder ended well.
    bool post() {
        process_.write("post\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(10000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
};
