/*
 * Renders pictures of interface-like text (lines, a table, a dialog) whose exact wording is known,
 * and scores recognised text against it. render turns one choice of script, size, theme and layout
 * into a picture plus its truth: the drawn texts, top to bottom, one per line. renderedSet covers
 * every combination, and fullScreen tiles many rendered samples into one 1920x1080 picture and
 * joins their truths. characterErrorRate compares recognised text with a truth using editDistance,
 * ignoring whitespace.
 */
#include "TextSamples.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace textsamples {

namespace {

// Texts of the kind screens show: menu items, messages, labels, table cells.
const QStringList kKorean = {
    QStringLiteral("파일을 저장하지 못했습니다"),
    QStringLiteral("다른 이름으로 저장"),
    QStringLiteral("캡쳐된 이미지를 클립보드로 복사"),
    QStringLiteral("설정을 바꾸려면 관리자 권한이 필요합니다"),
    QStringLiteral("네트워크 연결이 끊어졌습니다"),
    QStringLiteral("변경 내용을 저장하시겠습니까?"),
    QStringLiteral("새 폴더 만들기"),
    QStringLiteral("프로그램을 다시 시작하십시오"),
    QStringLiteral("주소록에서 받는 사람 찾기"),
    QStringLiteral("화면 전체를 캡쳐합니다"),
    QStringLiteral("인쇄 미리 보기"),
    QStringLiteral("업데이트를 확인하는 중입니다"),
    QStringLiteral("비밀번호가 올바르지 않습니다"),
    QStringLiteral("보낸 날짜와 받은 날짜"),
    QStringLiteral("선택한 항목을 삭제합니다"),
    QStringLiteral("최근에 사용한 문서"),
    QStringLiteral("글꼴 크기와 줄 간격"),
    QStringLiteral("저장 공간이 부족합니다"),
    QStringLiteral("작업이 완료되었습니다"),
    QStringLiteral("전화번호 목록 불러오기"),
    QStringLiteral("이 창을 닫으면 내용이 사라집니다"),
    QStringLiteral("검색 결과가 없습니다"),
    QStringLiteral("환경설정 열기"),
    QStringLiteral("모든 창 닫기"),
    QStringLiteral("예약 발송 시간 지정"),
    QStringLiteral("문자 메시지 보내기"),
    QStringLiteral("개인정보 처리방침에 동의합니다"),
    QStringLiteral("첨부 파일이 너무 큽니다"),
    QStringLiteral("오늘 하루 보지 않기"),
    QStringLiteral("계속하려면 아무 키나 누르십시오"),
};
// Table cells. The table layout picks 18 of these 20.
const QStringList kKoreanCells = {
    QStringLiteral("이름"),   QStringLiteral("휴대폰번호"), QStringLiteral("비고"),
    QStringLiteral("김민수"), QStringLiteral("이서연"),     QStringLiteral("박지훈"),
    QStringLiteral("최유진"), QStringLiteral("정다은"),     QStringLiteral("서울"),
    QStringLiteral("부산"),   QStringLiteral("대구"),       QStringLiteral("인천"),
    QStringLiteral("완료"),   QStringLiteral("대기"),       QStringLiteral("실패"),
    QStringLiteral("보류"),   QStringLiteral("거래처"),     QStringLiteral("담당자"),
    QStringLiteral("금액"),   QStringLiteral("수량"),
};
const QStringList kEnglish = {
    QStringLiteral("The file could not be saved"),
    QStringLiteral("Save as a different name"),
    QStringLiteral("Copy the captured image to the clipboard"),
    QStringLiteral("Administrator rights are required"),
    QStringLiteral("The network connection was lost"),
    QStringLiteral("Do you want to save your changes?"),
    QStringLiteral("Create a new folder"),
    QStringLiteral("Please restart the program"),
    QStringLiteral("Find a recipient in the address book"),
    QStringLiteral("Capture the whole screen"),
    QStringLiteral("Print preview"),
    QStringLiteral("Checking for updates"),
    QStringLiteral("The password is incorrect"),
    QStringLiteral("Date sent and date received"),
    QStringLiteral("Delete the selected items"),
    QStringLiteral("Recently used documents"),
    QStringLiteral("Font size and line spacing"),
    QStringLiteral("There is not enough storage space"),
    QStringLiteral("The task has been completed"),
    QStringLiteral("Import the phone number list"),
    QStringLiteral("Closing this window discards its contents"),
    QStringLiteral("No search results were found"),
    QStringLiteral("Open the preferences"),
    QStringLiteral("Close all windows"),
    QStringLiteral("Schedule the delivery time"),
    QStringLiteral("Send a text message"),
    QStringLiteral("I agree to the privacy policy"),
    QStringLiteral("The attachment is too large"),
    QStringLiteral("Error 404: page not found"),
    QStringLiteral("Press any key to continue"),
};
const QStringList kEnglishCells = {
    QStringLiteral("Name"),   QStringLiteral("Phone"),    QStringLiteral("Notes"),
    QStringLiteral("Alice"),  QStringLiteral("Bob"),      QStringLiteral("Charlie"),
    QStringLiteral("Dana"),   QStringLiteral("Evan"),     QStringLiteral("London"),
    QStringLiteral("Seoul"),  QStringLiteral("Paris"),    QStringLiteral("Berlin"),
    QStringLiteral("Done"),   QStringLiteral("Pending"),  QStringLiteral("Failed"),
    QStringLiteral("Held"),   QStringLiteral("Customer"), QStringLiteral("Contact"),
    QStringLiteral("Amount"), QStringLiteral("Quantity"),
};

struct Colours {
    QColor window, text, frame, button;
};
// The light theme has light window and button colours with near-black text, and the dark theme the
// reverse.
Colours colours(Theme theme) {
    if (theme == Theme::Light)
        return {QColor(240, 240, 240), QColor(20, 20, 20), QColor(160, 160, 160), QColor(225, 225, 225)};
    return {QColor(43, 43, 43), QColor(220, 220, 220), QColor(90, 90, 90), QColor(60, 60, 60)};
}

// The font family follows the script. Sizes are set in pixels, so 9 pt gives 12 px, 11 pt gives 15
// px (14.67 rounded) and 14 pt gives 19 px.
QFont fontFor(Script script, int points) {
    QFont font(script == Script::Korean ? QStringLiteral("NanumGothic") : QStringLiteral("DejaVu Sans"));
    // 96 dpi: one point is 4/3 pixel.
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Picks `count` texts from `from`, starting at a place that depends on the sample, so samples differ.
QStringList pick(const QStringList& from, int count, int seed) {
    QStringList out;
    // The start index is seed * 7 modulo the size and each further pick moves 3 on, wrapping
    // around. With seed 0 and 30 phrases, three picks are 0, 3 and 6.
    for (int i = 0; i < count; ++i)
        out << from.at((seed * 7 + i * 3) % from.size());
    return out;
}

QImage canvas(int w, int h, const Colours& c) {
    QImage image(w, h, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dpi (3780 × 0.0254 ≈ 96.01), which matches the pixel sizes
    // fontFor uses.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(c.window);
    return image;
}

} // namespace

Sample render(Script script, int points, Theme theme, Layout layout) {
    const Colours c = colours(theme);
    const QFont font = fontFor(script, points);
    const QFontMetrics fm(font);
    // Line spacing is the font height plus a third of it, so a height of 15 gives 20.
    const int lineHeight = fm.height() + fm.height() / 3;
    // Mixing every parameter into the seed makes each combination start its picks at a different
    // place.
    const int seed = points * 3 + int(theme) * 11 + int(layout) * 5 + int(script);
    const QStringList& phrases = script == Script::Korean ? kKorean : kEnglish;
    const QStringList& cells = script == Script::Korean ? kKoreanCells : kEnglishCells;
    Sample s;
    s.script = script;
    s.points = points;
    s.theme = theme;
    s.layout = layout;
    // For example "kor-10pt-light-table".
    s.name = QStringLiteral("%1-%2pt-%3-%4")
                 .arg(script == Script::Korean ? QStringLiteral("kor") : QStringLiteral("eng"))
                 .arg(points)
                 .arg(theme == Theme::Light ? QStringLiteral("light") : QStringLiteral("dark"))
                 .arg(layout == Layout::Lines   ? QStringLiteral("lines")
                      : layout == Layout::Table ? QStringLiteral("table")
                                                : QStringLiteral("dialog"));
    QStringList truth;
    switch (layout) {
    case Layout::Lines: {
        const QStringList lines = pick(phrases, 8, seed);
        int width = 0;
        for (const QString& l : lines)
            width = std::max(width, fm.horizontalAdvance(l));
        // The canvas has a 20 px margin on the left and right and 15 px above and below the lines,
        // and each line's baseline sits an ascent below its slot.
        s.picture = canvas(width + 40, lineHeight * int(lines.size()) + 30, c);
        QPainter p(&s.picture);
        p.setFont(font);
        p.setPen(c.text);
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(20, 15 + i * lineHeight + fm.ascent(), lines.at(i));
        truth = lines;
        break;
    }
    case Layout::Table: {
        constexpr int kColumns = 3, kRows = 6;
        // Items are laid out row by row. Each column is as wide as its widest cell plus 24, giving
        // 12 px of padding on each side of the text.
        const QStringList items = pick(cells, kColumns * kRows, seed);
        std::vector<int> widths(kColumns, 0);
        for (int i = 0; i < items.size(); ++i)
            widths[size_t(i % kColumns)] =
                std::max(widths[size_t(i % kColumns)], fm.horizontalAdvance(items.at(i)) + 24);
        int total = 0;
        for (int w : widths)
            total += w;
        const int rowHeight = fm.height() + 10;
        s.picture = canvas(total + 40, rowHeight * kRows + 40, c);
        QPainter p(&s.picture);
        p.setFont(font);
        p.setPen(c.frame);
        // Grid lines, as list views and spreadsheets draw them.
        for (int r = 0; r <= kRows; ++r)
            p.drawLine(20, 20 + r * rowHeight, 20 + total, 20 + r * rowHeight);
        // Draws kColumns + 1 vertical lines: one at the left edge and one after each column width.
        for (int x = 20, col = 0; col <= kColumns; ++col) {
            p.drawLine(x, 20, x, 20 + kRows * rowHeight);
            if (col < kColumns) x += widths[size_t(col)];
        }
        p.setPen(c.text);
        for (int r = 0; r < kRows; ++r) {
            QStringList row;
            for (int col = 0, x = 20; col < kColumns; x += widths[size_t(col)], ++col) {
                const QString& cell = items.at(r * kColumns + col);
                p.drawText(x + 12, 20 + r * rowHeight + 5 + fm.ascent(), cell);
                row << cell;
            }
            // Each table row becomes one truth line, with its cells joined by spaces.
            truth << row.join(QLatin1Char(' '));
        }
        break;
    }
    case Layout::Dialog: {
        const QStringList message = pick(phrases, 3, seed);
        // Starting five seeds further on moves the title's pick away from the first message line.
        const QString title = pick(phrases, 1, seed + 5).first();
        const QStringList buttons = script == Script::Korean
                                        ? QStringList{QStringLiteral("확인"), QStringLiteral("취소")}
                                        : QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")};
        int width = fm.horizontalAdvance(title) + 40;
        for (const QString& l : message)
            width = std::max(width, fm.horizontalAdvance(l) + 40);
        width = std::max(width, 260);
        const int titleHeight = fm.height() + 12;
        const int buttonHeight = fm.height() + 10;
        // Title bar, gap, three message lines, gap, button row and bottom margin. The frame sits
        // 20 px inside a canvas that is 40 px larger.
        const int height = titleHeight + 20 + lineHeight * 3 + 20 + buttonHeight + 20;
        s.picture = canvas(width + 40, height + 40, c);
        QPainter p(&s.picture);
        p.setFont(font);
        const QRect frame(20, 20, width, height);
        // Title bar in the highlight colour with light text, as dialogs of most desktops have it.
        p.fillRect(QRect(frame.left(), frame.top(), frame.width(), titleHeight), QColor(0, 84, 153));
        p.setPen(Qt::white);
        p.drawText(frame.left() + 10, frame.top() + 6 + fm.ascent(), title);
        p.setPen(c.frame);
        p.drawRect(frame);
        p.setPen(c.text);
        for (int i = 0; i < message.size(); ++i)
            p.drawText(frame.left() + 20, frame.top() + titleHeight + 20 + i * lineHeight + fm.ascent(),
                       message.at(i));
        // Buttons are placed right to left from 20 px inside the frame's right edge, with 10 px
        // gaps. Walking the list backwards keeps the on-screen order the same as the joined truth
        // line, with Cancel rightmost.
        const int by = frame.bottom() - 20 - buttonHeight;
        int bx = frame.right() - 20;
        QStringList buttonLine;
        for (int i = int(buttons.size()) - 1; i >= 0; --i) {
            const int bw = std::max(80, fm.horizontalAdvance(buttons.at(i)) + 30);
            bx -= bw;
            const QRect b(bx, by, bw, buttonHeight);
            p.fillRect(b, c.button);
            p.setPen(c.frame);
            p.drawRect(b);
            p.setPen(c.text);
            p.drawText(b, Qt::AlignCenter, buttons.at(i));
            bx -= 10;
        }
        // The truth holds the title, the three message lines and then all buttons on one line.
        truth << title << message << buttons.join(QLatin1Char(' '));
        break;
    }
    }
    s.truth = truth.join(QLatin1Char('\n'));
    return s;
}

// Two scripts, five sizes, two themes and three layouts give 60 samples.
QList<Sample> renderedSet() {
    QList<Sample> set;
    for (Script script : {Script::Korean, Script::English})
        for (int points : {9, 10, 11, 12, 14})
            for (Theme theme : {Theme::Light, Theme::Dark})
                for (Layout layout : {Layout::Lines, Layout::Table, Layout::Dialog})
                    set << render(script, points, theme, layout);
    return set;
}

Sample fullScreen() {
    Sample screen;
    screen.name = QStringLiteral("screen-1920x1080");
    screen.picture = canvas(1920, 1080, colours(Theme::Light));
    QPainter p(&screen.picture);
    QStringList truth;
    // Three columns of windows, each a stack of the rendered pieces, until the screen is full.
    const int columnWidth = 640;
    int index = 0;
    for (int col = 0; col < 3; ++col) {
        int y = 0;
        for (;;) {
            // The sample's parameters come from a counter that runs on across columns: scripts
            // alternate, every fifth sample is dark, and sizes cycle from 9 to 12 pt.
            const Script script = (index % 2) ? Script::English : Script::Korean;
            const Layout layout = Layout(index % 3);
            const Theme theme = (index % 5 == 4) ? Theme::Dark : Theme::Light;
            const int points = 9 + (index % 4);
            const Sample s = render(script, points, theme, layout);
            ++index;
            // A sample wider than its column is skipped, but the counter has already moved on, so
            // the next try differs.
            if (s.picture.width() > columnWidth) continue;
            // The first sample that would run past the bottom ends the column and is not drawn.
            // The next column starts from the following index.
            if (y + s.picture.height() > 1080) break;
            p.drawImage(col * columnWidth, y, s.picture);
            truth << s.truth;
            y += s.picture.height();
        }
    }
    screen.truth = truth.join(QLatin1Char('\n'));
    return screen;
}

// Levenshtein distance over Unicode code points, so a character outside the Basic Multilingual
// Plane counts once and not as two UTF-16 units. For "abc" and "abd" it is 1. Only two rows of the
// table are kept.
int editDistance(const QString& a, const QString& b) {
    const QList<uint> x = a.toUcs4(), y = b.toUcs4();
    std::vector<int> previous(size_t(y.size()) + 1), current(size_t(y.size()) + 1);
    for (size_t j = 0; j <= size_t(y.size()); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            // Taking the diagonal costs nothing when the characters match and 1 for a
            // substitution, and the other two candidates are a deletion and an insertion.
            const int substitution = previous[size_t(j - 1)] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        // After the swap, `previous` holds row i, ready for the next row of `a`.
        std::swap(previous, current);
    }
    // When `a` is empty the loop never runs, and the result is the length of `b`.
    return previous[size_t(y.size())];
}

// All whitespace is removed from both texts, and the distance is divided by the truth's length in
// code points. An empty truth scores 0. The rate can exceed 1: truth "ab" against "xyzw" is 4 / 2
// = 2.0.
double characterErrorRate(const QString& truth, const QString& recognised) {
    auto squeeze = [](QString s) {
        s.remove(QRegularExpression(QStringLiteral("\\s+")));
        return s;
    };
    const QString t = squeeze(truth);
    if (t.isEmpty()) return 0.0;
    return double(editDistance(t, squeeze(recognised))) / double(t.toUcs4().size());
}

} // namespace textsamples
