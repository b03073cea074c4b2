#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace data {

// The word search of the capture history, the part that differs between database engines. The history
// table `History` keeps the recognised text in its column `words`; an index keeps that column
// searchable by any part of a word, in Korean and in Latin letters alike.
class HistoryTextIndex {
public:
    virtual ~HistoryTextIndex() = default;

    // Statements that create the index and keep it in step with `History` (idempotent).
    virtual QStringList schema() const = 0;
    // Statements that fill the index again from `History` (after the index was lost or changed).
    virtual QStringList rebuild() const = 0;
    // An SQL condition on `History` that holds for rows whose text contains `term` (one word or part of
    // a word, without blanks), ignoring the case of Latin letters. Values go into `values`.
    virtual QString contains(const QString& term, QVariantList& values) const = 0;
};

// SQLite: an FTS5 table with the trigram tokenizer over `History.words`. Terms of three characters or
// more are looked up in the index; shorter ones (Korean words are often two syllables) are matched by
// LIKE over the texts.
std::unique_ptr<HistoryTextIndex> sqliteTrigramIndex();

} // namespace data
