/*
 * Produces a repeatable stream of folder list inputs from a seed. Out of ten draws, next() returns
 * plain noise once, a file written by FolderListFile::format once, and eight times such a file
 * damaged by one to eight random edits. Noise and edits lean on quotes, commas, percent signs,
 * line ends, NUL, high bytes and header-like snippets rather than uniform bytes, so the reader's
 * quoted, header and field paths are reached more often. The same seed always gives the same
 * sequence, so a failing input can be made again from its seed.
 */
#pragma once

// Random and mutated FolderList.txt inputs for the reader's robustness test and fuzz loop.
#include "output/FolderListFile.h"

#include <QByteArray>
#include <QStringList>
#include <random>

class FolderListMutator {
public:
    explicit FolderListMutator(std::uint32_t seed)
        : rng_(seed) {}

    // A valid file, a mutation of one, or plain noise.
    QByteArray next() {
        switch (pick(10)) {
        case 0:
            return noise();
        case 1:
            return output::FolderListFile::format(randomNames());
        default: {
            QByteArray bytes = output::FolderListFile::format(randomNames());
            const int steps = 1 + pick(8);
            for (int i = 0; i < steps; ++i)
                mutate(bytes);
            return bytes;
        }
        }
    }

private:
    // Uniform over 0 to n−1. n must be at least 1, and every caller keeps to that.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    char interestingByte() {
        static const char bytes[] = {'"', ',', '%', 'c',    'n',    '0',    '\r',   '\n',   '\0',
                                     '@', '=', ' ', '\x81', '\xB0', '\xA1', '\xFF', '\x80', 'L'};
        // sizeof a char array is its element count, 18 here, so any entry can be chosen.
        return bytes[pick(sizeof bytes)];
    }

    QByteArray noise() {
        QByteArray bytes;
        // Up to 299 bytes. Two draws in three take an interesting byte, and the third takes any of
        // the 256 byte values.
        const int size = pick(300);
        for (int i = 0; i < size; ++i)
            bytes.append(pick(3) ? interestingByte() : char(pick(256)));
        return bytes;
    }

    QStringList randomNames() {
        static const char* const pieces[] = {
            "보고서", "a",   "\"", ",", "%", "%%", "\r\n", "\n", " ", "똠", "★", "", "@@TABLEDEF START@@",
            "List",   "x,y", "%0"};
        QStringList names;
        // Zero to five names, each of zero to three pieces, so both empty lists and empty names
        // occur. One name in eight also gets a NUL character appended.
        const int rows = pick(6);
        for (int r = 0; r < rows; ++r) {
            QString name;
            const int parts = pick(4);
            for (int p = 0; p < parts; ++p)
                name += QString::fromUtf8(pieces[pick(sizeof pieces / sizeof *pieces)]);
            if (pick(8) == 0) name.append(QChar(0));
            names << name;
        }
        return names;
    }

    void mutate(QByteArray& bytes) {
        static const char* const snippets[] = {"\"@@TABLEDEF START@@\"\r\n",
                                               "\"@@TABLEDEF END@@\"\r\n",
                                               "\"@@INDEXDEF START@@\"\r\n",
                                               "\"X=Bogus,1\"\r\n",
                                               "\"Y=Integer,4,\"\"List\"\"\"\r\n",
                                               "\"LIST\",\"y\",\r\n",
                                               "\"@@FILE VERSION@@\"\r\n",
                                               ",\r\n",
                                               "\"\"\"\"",
                                               "=",
                                               "\"Other=String,10,\"\"Other\"\"\"\r\n"};
        const qsizetype size = bytes.size();
        // at is a position inside the current bytes, or 0 for empty input, so inserting or
        // truncating there stays in range. Overwrites are skipped when there is no byte to
        // overwrite.
        const qsizetype at = size ? pick(int(size)) : 0;
        switch (pick(7)) {
        case 0:
            if (size) bytes[at] = char(pick(256));
            break;
        case 1:
            bytes.insert(at, interestingByte());
            break;
        case 2:
            // QByteArray::remove clamps a length that runs past the end, so up to 19 bytes from at
            // are dropped.
            bytes.remove(at, pick(20));
            break;
        case 3:
            // Copies a slice of up to 39 bytes from anywhere in the input, possibly an empty one
            // from the end, back in at at, which duplicates existing structure.
            bytes.insert(at, bytes.mid(pick(int(size) + 1), pick(40)));
            break;
        case 4:
            bytes.truncate(at);
            break;
        case 5:
            bytes.insert(at, snippets[pick(sizeof snippets / sizeof *snippets)]);
            break;
        case 6:
            if (size) bytes[at] = interestingByte();
            break;
        }
    }

    std::mt19937 rng_;
};
