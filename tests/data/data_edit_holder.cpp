// Plays another running copy of the program for the "in use elsewhere" tests.
//   data_edit_holder DBPATH edit   opens the database, starts an edit and adds a Member row "다른 곳"
//   data_edit_holder DBPATH open   only opens the database
// Then prints "ready" and waits for one line on standard input: "post" posts the edit, anything else
// (or end of input) cancels it. Exit code 0 when every step went as asked.
#include "data/AddressTables.h"
#include "data/Database.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    data::Database db(QString::fromLocal8Bit(argv[1]));
    if (!db.open().ok()) return 3;
    const std::string mode = argv[2];
    if (mode == "edit") {
        if (!db.beginEdit(data::Table::Member).ok()) return 4;
        if (!data::MemberTable::insert(db, data::MemberRow{0, "다른 곳", "010-9999-0000", "", "", 99}).ok())
            return 5;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    if (line == "post") {
        if (!db.post().ok()) return 6;
    } else {
        db.cancel();
    }
    db.close();
    return 0;
}
