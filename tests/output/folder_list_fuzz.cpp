// Feeds random and mutated inputs to the FolderList.txt reader and checks that it answers every
// one with names or an error, and that what it reads survives the writer unchanged.
//   fuzz_folder_list [--seed N] [--iterations N] [--seconds S] [files...]
// Files given on the command line are checked first and serve as nothing more than extra cases.
#include "FolderListMutator.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool check(const QByteArray& input, long index) {
    using output::FolderListFile;
    const FolderListFile::ReadResult first = FolderListFile::parse(input);
    if (!first.ok() && !first.names.isEmpty()) {
        std::fprintf(stderr, "case %ld: names returned with an error\n", index);
        return false;
    }
    // What was read, written and read again must be a fixed point of the writer.
    const QByteArray written = FolderListFile::format(first.names);
    const FolderListFile::ReadResult again = FolderListFile::parse(written);
    if (!again.ok() || FolderListFile::format(again.names) != written) {
        std::fprintf(stderr, "case %ld: read-write-read changed the names\n", index);
        return false;
    }
    return true;
}

void dump(const QByteArray& input, long index) {
    const QString name = QStringLiteral("fuzz-failure-%1.txt").arg(index);
    QFile file(name);
    if (file.open(QIODevice::WriteOnly)) file.write(input);
    std::fprintf(stderr, "input saved as %s\n", qPrintable(name));
}

} // namespace

int main(int argc, char** argv) {
    std::uint32_t seed = 1;
    long iterations = 100000;
    double seconds = 0;
    QList<QByteArray> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--iterations") && i + 1 < argc)
            iterations = std::strtol(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::strtod(argv[++i], nullptr);
        else
            files << argv[i];
    }

    long index = 0;
    for (const QByteArray& path : files) {
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", path.constData());
            return 2;
        }
        if (!check(file.readAll(), index++)) return 1;
    }

    FolderListMutator mutator(seed);
    QElapsedTimer clock;
    clock.start();
    long errors = 0;
    for (long i = 0; seconds > 0 ? clock.elapsed() < seconds * 1000 : i < iterations; ++i, ++index) {
        const QByteArray input = mutator.next();
        if (!output::FolderListFile::parse(input).ok()) ++errors;
        if (!check(input, index)) {
            dump(input, index);
            return 1;
        }
    }
    std::printf("%ld inputs (seed %u), %ld answered with an error, %lld ms\n", index, seed, errors,
                static_cast<long long>(clock.elapsed()));
    return 0;
}
