#pragma once

#include "core/AppPaths.h"

#include <QTemporaryDir>

// A fresh AppDir for one test; removed afterwards.
class TempAppDir {
public:
    TempAppDir() { core::AppPaths::setAppDir(dir_.path()); }
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + "/" + relative; }

private:
    QTemporaryDir dir_;
};
