/*
 * Implements the SQLite word index as an external-content FTS5 table over History.words with the
 * trigram tokenizer, kept current by insert, delete and update triggers. contains turns each
 * search term into either an FTS MATCH or a LIKE condition on History.
 */
#include "data/HistoryTextIndex.h"

namespace data {

namespace {

// Backslash is escaped first so that the escapes added for % and _ are not doubled. For example,
// 50%_a becomes %50\%\_a% under ESCAPE '\'.
QString likePattern(const QString& term) {
    QString escaped = term;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

class SqliteTrigramIndex final : public HistoryTextIndex {
public:
    // With content='History' the FTS table keeps no text of its own, so removals pass the old
    // words through the 'delete' command. The update trigger fires only when words changes.
    QStringList schema() const override {
        return {
            QStringLiteral(
                "CREATE VIRTUAL TABLE IF NOT EXISTS HistoryWords USING fts5(words, content='History', "
                "content_rowid='id', tokenize='trigram')"),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS HistoryWordsInsert AFTER INSERT ON History BEGIN "
                           "INSERT INTO HistoryWords(rowid, words) VALUES (new.id, new.words); END"),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS HistoryWordsDelete AFTER DELETE ON History BEGIN "
                           "INSERT INTO HistoryWords(HistoryWords, rowid, words) VALUES ('delete', old.id, "
                           "old.words); END"),
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS HistoryWordsUpdate AFTER UPDATE OF words ON History "
                           "BEGIN INSERT INTO HistoryWords(HistoryWords, rowid, words) VALUES ('delete', "
                           "old.id, old.words); INSERT INTO HistoryWords(rowid, words) VALUES (new.id, "
                           "new.words); END"),
        };
    }

    QStringList rebuild() const override {
        return {QStringLiteral("INSERT INTO HistoryWords(HistoryWords) VALUES ('rebuild')")};
    }

    QString contains(const QString& term, QVariantList& values) const override {
        // The trigram index answers LIKE itself, but only for patterns of three characters or more; a
        // MATCH of a quoted string is the fastest form of that.
        if (term.size() >= 3) {
            // Doubling inner quotes and wrapping the term in quotes makes it a single FTS5 string,
            // so words such as OR or a * inside it are matched as text.
            QString quoted = term;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            values << QLatin1Char('"') + quoted + QLatin1Char('"');
            return QStringLiteral(
                "History.id IN (SELECT rowid FROM HistoryWords WHERE HistoryWords MATCH ?)");
        }
        values << likePattern(term);
        // The escape character is the backslash that likePattern uses.
        return QStringLiteral("History.words LIKE ? ESCAPE '\\'");
    }
};

} // namespace

std::unique_ptr<HistoryTextIndex> sqliteTrigramIndex() {
    return std::make_unique<SqliteTrigramIndex>();
}

} // namespace data
