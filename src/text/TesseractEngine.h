#pragma once

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace text {

// One Tesseract instance. An instance is used by one thread at a time; the recogniser keeps one per
// worker thread, since loading the trained data takes a while.
class TesseractEngine {
public:
    TesseractEngine();
    ~TesseractEngine();
    TesseractEngine(const TesseractEngine&) = delete;
    TesseractEngine& operator=(const TesseractEngine&) = delete;

    // Folder of the installed trained data.
    static QString dataFolder();
    // Languages with trained data installed ("eng", "kor", ...), sorted.
    static QStringList installedLanguages();

    // Loads `languages` ("kor+eng"). False with a reason when the trained data cannot be loaded. With
    // several languages the first is loaded once more on its own: lines that come out mixed (Hangul
    // with Latin letters) are read again by it alone and its reading wins when it is surer, since the
    // mixed model now and then takes a Korean word for a Latin one.
    bool load(const QString& languages, QString* why);
    const QString& languages() const { return languages_; }

    // Reads the text of `block`, an 8-bit grey picture of dark text on a light ground, read as one
    // uniform block of lines. `cancel` is polled while it runs; `progress` gets 0-100.
    // Empty when cancelled or nothing was found.
    QString read(const QImage& block, const std::atomic_bool& cancel,
                 const std::function<void(int)>& progress = {});

private:
    struct Api;
    std::unique_ptr<Api> api_;
    std::unique_ptr<Api> first_; // the first language alone, when there are several
    QString languages_;
};

} // namespace text
