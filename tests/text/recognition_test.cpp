// Recognition of rendered screen text: the character error rate over the generated set, and the
// recogniser's behaviour around it (cancel, progress, languages, joined lines).
#include "TextSamples.h"
#include "text/Recognition.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>

using namespace textsamples;

namespace {

text::RecognitionResult read(const QImage& picture, text::RecognitionOptions options = {}) {
    // The cancel flag is never set, so the reading always runs to the end.
    std::atomic_bool cancel{false};
    return text::recognise(picture, options, cancel);
}

// Reads every picture of one script, prints each error rate (the README's figures come from here) and
// returns the average.
double averageErrorRate(Script script) {
    // Goes through the whole rendered set and skips the other script. It prints each rate, and
    // prints the true and read text when the rate is above 2 %.
    double sum = 0, worst = 0;
    int count = 0;
    for (const Sample& s : renderedSet()) {
        if (s.script != script) continue;
        const text::RecognitionResult r = read(s.picture);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        const double cer = characterErrorRate(s.truth, r.text);
        sum += cer;
        worst = std::max(worst, cer);
        ++count;
        std::printf("%-28s CER %5.2f %%\n", qPrintable(s.name), cer * 100);
        if (cer > 0.02)
            std::printf("  truth: %s\n  read:  %s\n", qPrintable(QString(s.truth).replace('\n', " | ")),
                        qPrintable(QString(r.text).replace('\n', " | ")));
    }
    // With no samples the divisor is 1, so the average is 0 instead of a division by zero.
    const double average = sum / std::max(1, count);
    std::printf("average CER %.2f %% (worst %.2f %%) over %d pictures\n", average * 100, worst * 100, count);
    return average;
}

} // namespace

// Thresholds sit just above the measured averages (Korean 2.91 %, English 0.28 %), so a change that
// makes recognition worse fails here.
TEST(TextRecognition, KoreanErrorRateOfTheRenderedSet) {
    EXPECT_LE(averageErrorRate(Script::Korean), 0.030);
}

TEST(TextRecognition, EnglishErrorRateOfTheRenderedSet) {
    EXPECT_LE(averageErrorRate(Script::English), 0.005);
}

TEST(TextRecognition, ErrorRateCountsCharactersWithoutWhitespace) {
    // Whitespace is dropped before the texts are compared: both texts become "가나다", so the rate is
    // 0. One wrong letter out of four gives 0.25. An empty reading of "ab" costs two edits over
    // two characters, which gives 1.0.
    EXPECT_DOUBLE_EQ(characterErrorRate(QStringLiteral("가 나다"), QStringLiteral("가나\n다")), 0.0);
    EXPECT_DOUBLE_EQ(characterErrorRate(QStringLiteral("abcd"), QStringLiteral("abxd")), 0.25);
    EXPECT_DOUBLE_EQ(characterErrorRate(QStringLiteral("ab"), QString()), 1.0);
}

TEST(TextRecognition, CancelStopsAndProgressRisesToTheEnd) {
    const Sample screen = fullScreen();
    std::atomic_bool cancel{true};
    // A flag that is already set stops the run before any text is read.
    EXPECT_EQ(text::recognise(screen.picture, {}, cancel).status, text::RecognitionResult::Status::Cancelled);

    // Cancelled from the progress callback once a quarter is done: the run stops without a text.
    std::atomic_bool later{false};
    int last = -1;
    bool rising = true;
    const text::RecognitionResult stopped = text::recognise(screen.picture, {}, later, [&](int p) {
        // Each progress value must be greater than the one before.
        rising = rising && p > last;
        last = p;
        // The flag is set from the callback once progress reaches 25. The run then stops as
        // Cancelled and never reports 100.
        if (p >= 25) later = true;
    });
    EXPECT_EQ(stopped.status, text::RecognitionResult::Status::Cancelled);
    EXPECT_TRUE(rising);
    EXPECT_LT(last, 100);

    const Sample small = render(Script::English, 12, Theme::Light, Layout::Lines);
    std::atomic_bool never{false};
    last = -1;
    EXPECT_TRUE(text::recognise(small.picture, {}, never, [&](int p) { last = p; }).ok());
    // An uncancelled run reports 100 last.
    EXPECT_EQ(last, 100);
}

TEST(TextRecognition, OneThreadReadsWhatTwoRead) {
    const Sample s = render(Script::Korean, 11, Theme::Dark, Layout::Lines);
    text::RecognitionOptions one;
    one.threads = 1;
    text::RecognitionOptions two;
    two.threads = 2;
    // The number of threads must not change the text that is read.
    EXPECT_EQ(read(s.picture, one).text, read(s.picture, two).text);
}

TEST(TextRecognition, MissingTrainedDataIsReported) {
    text::RecognitionOptions options;
    // One known language and one unknown. The run fails, and the error names the unknown one.
    options.languages = QStringLiteral("kor+xyz");
    const text::RecognitionResult r =
        read(render(Script::Korean, 12, Theme::Light, Layout::Lines).picture, options);
    EXPECT_EQ(r.status, text::RecognitionResult::Status::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("xyz"))) << r.error.toStdString();
}

TEST(TextRecognition, BlankAndTinyPicturesGiveNoText) {
    // A single pixel, a strip three pixels wide, and a large blank page: each reading succeeds and
    // gives no text.
    for (const QSize size : {QSize(1, 1), QSize(3, 500), QSize(800, 600)}) {
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const text::RecognitionResult r = read(blank);
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.text.isEmpty()) << r.text.toStdString();
    }
    // A null image is only checked for empty text; its status is not checked.
    EXPECT_TRUE(read(QImage()).text.isEmpty());
}

TEST(TextRecognition, JoinedLinesKeepParagraphs) {
    // Single newlines become spaces and a blank line stays as a paragraph break. The trailing
    // newline is dropped.
    EXPECT_EQ(text::joinLines(QStringLiteral("첫 줄\n둘째 줄\n\n새 문단\n")),
              QStringLiteral("첫 줄 둘째 줄\n\n새 문단"));
    EXPECT_EQ(text::joinLines(QString()), QString());
}
