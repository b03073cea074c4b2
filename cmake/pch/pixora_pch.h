// Headers nearly every translation unit includes, compiled once per build.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#endif
